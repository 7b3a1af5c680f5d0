/*
 * Pins two text forms of a UUID: 22 characters of URL-safe Base64, and 26 characters of a Base32
 * whose alphabet is A-Z then a-f, so it holds no digit. Fixed UUIDs check the exact encoding,
 * while fresh ones are checked by shape and for repeats. Row identifiers share the 22-character
 * form, so the last test also decodes them to a UUID and encodes that again.
 */
#include "core/FreshIdentifier.h"
#include "core/UUIDShort.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <thread>

namespace {

QUuid uuidOfBytes(char byte)
{
    return QUuid::fromRfc4122(QByteArray(16, byte));
}

} // namespace

TEST(UUIDShort, KnownIdentifiers)
{
    struct Case
    {
        const char* name;
        QUuid uuid;
        QString shortForm;
        QString lettersOnly;
    };
    // 128 bits make 21 groups of six plus two bits, or 25 groups of five plus three; zero bits
    // fill the last group. With all ones the last Base64 value is 110000, 48, "w", and the last
    // Base32 value is 11100, 28, "c".
    const Case cases[] = {
        {"all zero", uuidOfBytes('\x00'), QString(22, QLatin1Char('A')), QString(26, QLatin1Char('A'))},
        {"all ones", uuidOfBytes('\xFF'), QString(21, QLatin1Char('_')) + QLatin1Char('w'),
         QString(25, QLatin1Char('f')) + QLatin1Char('c')},
        {"textual", QUuid(QStringLiteral("123e4567-e89b-12d3-a456-426614174000")),
         QStringLiteral("Ej5FZ-ibEtOkVkJmFBdAAA"), QStringLiteral("CIfEKZfITMJNHJCWIJTBIFaAAA")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UUIDShort::UUIDShortString(c.uuid), c.shortForm);
        EXPECT_EQ(UUIDShort::UUIDWithoutNumber(c.uuid), c.lettersOnly);
    }
}

TEST(UUIDShort, FreshIdentifiersHaveTheShortShape)
{
    // The last character carries two bits and four zeros, so it can only be value 0, 16, 32 or 48:
    // A, Q, g or w.
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_-]{21}[AQgw]$"));
    static const QRegularExpression letters(QStringLiteral("^[A-Za-f]{26}$"));
    QSet<QString> seen;
    for (int i = 0; i < 100; ++i) {
        const QString id = UUIDShort::UUIDShortString();
        EXPECT_TRUE(shape.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
        const QString name = UUIDShort::UUIDWithoutNumber();
        EXPECT_TRUE(letters.match(name).hasMatch()) << name.toStdString();
    }
    EXPECT_EQ(seen.size(), 100);
}

TEST(UUIDShort, DefaultIsTwentyTwoZeros)
{
    // These are digits, unlike the all-zero UUID, which encodes to 22 times "A". No UUID encodes
    // to this text, since a short form cannot end in "0".
    EXPECT_EQ(UUIDShort::defaultUUIDShortString(), QString(22, QLatin1Char('0')));
}

TEST(UUIDShort, Base32OfPartialGroups)
{
    // 1, 2, 3, 4 and 5 bytes give 2, 4, 5, 7 and 8 characters, the last group
    // filled with zero bits.
    struct Case
    {
        QByteArray data;
        QString expected;
    };
    // The lengths are given because a zero byte would end the C string. 80 00 splits into 10000
    // 00000 00000 0, and the last bit is filled to 00000: "QAAA".
    const Case cases[] = {
        {QByteArray(), QString()},
        {QByteArray("\xFF", 1), QStringLiteral("fc")},
        {QByteArray("\x80\x00", 2), QStringLiteral("QAAA")},
        {QByteArray("\x00\x00\x01", 3), QStringLiteral("AAAAC")},
        {QByteArray("\xFF\xFF\xFF\xFF", 4), QStringLiteral("ffffffY")},
        {QByteArray("\x08\x42\x10\x84\x21", 5), QStringLiteral("BBBBBBBB")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.toHex().toStdString());
        EXPECT_EQ(UUIDShort::base32StringFromData(c.data), c.expected);
    }
}

TEST(UUIDShort, FreshRowIdentifiersAreRandomVersionFourUuidsNeverRepeated)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_-]{21}[AQgw]$"));
    constexpr int Count = 200'000;
    // Each thread draws from its own generator: two threads draw different identifiers too.
    QStringList other;
    std::thread drawing([&other] {
        for (int i = 0; i < Count; ++i)
            other.append(freshRowIdentifier());
    });
    QSet<QString> seen;
    for (int i = 0; i < Count; ++i) {
        const QString id = freshRowIdentifier();
        ASSERT_TRUE(shape.match(id).hasMatch()) << id.toStdString();
        const QUuid uuid = QUuid::fromRfc4122(QByteArray::fromBase64(id.toLatin1(), QByteArray::Base64UrlEncoding));
        ASSERT_EQ(UUIDShort::UUIDShortString(uuid), id);
        ASSERT_EQ(uuid.version(), QUuid::Random) << id.toStdString();
        ASSERT_EQ(uuid.variant(), QUuid::DCE) << id.toStdString();
        seen.insert(id);
    }
    // The thread may append to the list until it is joined, so the list is read only after this.
    drawing.join();
    for (const QString& id : other)
        seen.insert(id);
    EXPECT_EQ(seen.size(), 2 * Count);
}
