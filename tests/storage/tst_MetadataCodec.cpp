/*
 * Pins down how lists of variants become MessagePack bytes and back, and how the Base64 text
 * around them is read. Packing is compared with bytes written out in hex, so a change of format
 * shows even if the codec could still read its own output. The unpacking tests then feed it round
 * trips, foreign maps and damaged input. Failure is an empty optional, with details in an Error
 * when the caller passes one.
 */
#include "MetadataTestSupport.h"
#include "storage/MetadataCodec.h"

#include <QDateTime>

#include <limits>

using namespace metadatatest;
using MetadataCodec::Base64Reading;
using MetadataCodec::IntKeyMap;

namespace {

// fromHex skips characters that are not hex digits, so the spaces in some literals only separate
// the parts: "93 01 02" is three bytes.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

TEST(MetadataPacking, IntegersTakeTheirShortestForm)
{
    struct Case
    {
        QVariant value;
        const char* bytes; // after the array header
    };
    // The values sit at the edges of the forms. 127 fits in one byte and 128 needs the cc prefix;
    // 65535 is cd with two bytes and 65536 is ce with four. -33 is just below -32, the lowest
    // one-byte negative, so it takes d0.
    const Case cases[] = {
        {qint64(5), "05"},
        {qint64(127), "7f"},
        {qint64(128), "cc80"},
        {qint64(65535), "cdffff"},
        {qint64(65536), "ce00010000"},
        {qint64(1700000000000), "cf0000018bcfe56800"},
        {qint64(-1), "ff"},
        {qint64(-33), "d0df"},
        {int(300), "cd012c"},
        {std::numeric_limits<quint64>::max(), "cfffffffffffffffff"},
    };
    for (const Case& c : cases) {
        const auto bytes = MetadataCodec::packArray({c.value});
        ASSERT_TRUE(bytes);
        // 0x91 is the header of a one-element array: 0x90 plus the count.
        EXPECT_EQ(*bytes, hex("91") + hex(c.bytes)) << c.value.toString().toStdString();
    }
}

TEST(MetadataPacking, WholeDoublesBeyondTheIntegersStayDoubles)
{
    // A double without a fraction is packed as an integer while it fits, so 3.0 becomes 03. 2^64
    // is past the quint64 range and has to keep the nine-byte double form.
    const struct
    {
        double value;
        const char* bytes; // after the array header
    } cases[] = {
        {3.0, "03"},
        {-2.0, "fe"},
        {1.5, "cb3ff8000000000000"},
        {18446744073709551616.0, "cb43f0000000000000"}, // 2^64, one past the largest integer
        {36893488147419103232.0, "cb4400000000000000"}, // 2^65
    };
    for (const auto& c : cases) {
        const auto bytes = MetadataCodec::packArray({c.value});
        ASSERT_TRUE(bytes);
        EXPECT_EQ(*bytes, hex("91") + hex(c.bytes)) << c.value;
        const auto back = MetadataCodec::unpackArray(*bytes);
        ASSERT_TRUE(back && back->size() == 1);
        // Compared as a double because 3.0 and -2.0 were stored as integers.
        EXPECT_EQ(back->first().toDouble(), c.value);
    }
}

TEST(MetadataPacking, KindsAsPublished)
{
    const auto bytes =
        MetadataCodec::packArray({QVariant(), true, false, 1.5, QStringLiteral("é"), QByteArray("\x01\x02", 2),
                                  QVariantList{qint64(1)}, QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}},
                                  QVariant::fromValue(IntKeyMap{{qint64(2), QStringLiteral("x")}})});
    ASSERT_TRUE(bytes);
    // 99 announces nine elements. Text lengths count UTF-8 bytes, so "é" is a2 c3 a9, while a byte
    // array has its own form, c4 and a length. The last two entries are one-entry maps (81), with
    // a text key and an integer key.
    EXPECT_EQ(*bytes, hex("99"
                          "c0"
                          "c3"
                          "c2"
                          "cb3ff8000000000000"
                          "a2c3a9"
                          "c4020102"
                          "9101"
                          "81a16ba176"
                          "8102a178"));
}

TEST(MetadataPacking, EmptyArrayIsOneByte)
{
    EXPECT_EQ(MetadataCodec::packArray({}), hex("90"));
    // One byte fills two characters and two pads: 0x90 splits into 100100 and 0000 filled up to
    // 000000, giving k and A.
    EXPECT_EQ(MetadataCodec::encodeBase64(hex("90")), QByteArray("kA=="));
}

TEST(MetadataPacking, ValuesMessagePackCannotCarryFail)
{
    Error error;
    const QVariantList withDate{QVariantList{QDateTime::currentDateTimeUtc()}};
    EXPECT_FALSE(MetadataCodec::packArray(withDate, &error));
    EXPECT_EQ(error, Error(MetadataCodec::ErrorDomain, MetadataCodec::CannotStore));
    EXPECT_FALSE(error.description().isEmpty());

    QVariant nested = QVariantList{};
    // Each turn wraps the value in another one-element list, so the nesting ends up beyond
    // kMaxDepth.
    for (int i = 0; i < MetadataCodec::kMaxDepth + 5; ++i)
        nested = QVariantList{nested};
    EXPECT_FALSE(MetadataCodec::packArray({nested}));
}

TEST(MetadataUnpacking, RoundTrip)
{
    const QVariantList values{QVariant(),
                              true,
                              qint64(-7),
                              qint64(1) << 40,
                              2.25,
                              QStringLiteral("text"),
                              QByteArray("bytes"),
                              QVariantList{QStringLiteral("a"), qint64(2)},
                              QVariantMap{{QStringLiteral("k"), QVariantList{}}},
                              QVariant::fromValue(IntKeyMap{{1, QStringLiteral("one")}, {-2, QVariant()}})};
    const auto bytes = MetadataCodec::packArray(values);
    ASSERT_TRUE(bytes);
    const auto back = MetadataCodec::unpackArray(*bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), values.size());
    EXPECT_TRUE(back->at(0).isNull());
    EXPECT_EQ(back->at(1), QVariant(true));
    EXPECT_EQ(back->at(2).toLongLong(), -7);
    EXPECT_EQ(back->at(3).toLongLong(), qint64(1) << 40);
    EXPECT_EQ(back->at(4).toDouble(), 2.25);
    EXPECT_EQ(back->at(5), QVariant(QStringLiteral("text")));
    EXPECT_EQ(back->at(6).typeId(), QMetaType::QByteArray);
    EXPECT_EQ(back->at(7).toList().size(), 2);
    EXPECT_EQ(back->at(8).toMap().value(QStringLiteral("k")).typeId(), QMetaType::QVariantList);
    // A map with integer keys throughout comes back as IntKeyMap, not as a QVariantMap with text
    // keys.
    ASSERT_EQ(back->at(9).metaType(), QMetaType::fromType<IntKeyMap>());
    const IntKeyMap ints = back->at(9).value<IntKeyMap>();
    EXPECT_EQ(ints.value(1), QVariant(QStringLiteral("one")));
    // Tests for the key itself: its value is null, and value() would also give an invalid variant
    // for a missing key.
    EXPECT_TRUE(ints.contains(-2));
}

TEST(MetadataUnpacking, MapsWithMixedKeysKeepTheirKeysAsText)
{
    // Written with the packer directly, since neither map type used here can mix keys. Keys and
    // values alternate: 1 maps to "one", and "two" maps to 2.
    const QByteArray bytes = packed([](auto& pk) {
        pk.pack_array(1);
        pk.pack_map(2);
        pk.pack(1);
        pk.pack(std::string("one"));
        pk.pack(std::string("two"));
        pk.pack(2);
    });
    const auto back = MetadataCodec::unpackArray(bytes);
    ASSERT_TRUE(back);
    const QVariantMap map = back->at(0).toMap();
    EXPECT_EQ(map.value(QStringLiteral("1")), QVariant(QStringLiteral("one")));
    EXPECT_EQ(map.value(QStringLiteral("two")).toLongLong(), 2);
}

TEST(MetadataUnpacking, RejectsWhatIsNotOneArray)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    // 93 promises three elements but two follow, a5 promises five bytes of text but two follow,
    // and c1 is never used by MessagePack. The forged headers each claim 4294967295 entries or
    // bytes with nothing behind them.
    const Case cases[] = {
        {"a map", hex("80")},
        {"a number", hex("05")},
        {"a truncated array", hex("93 01 02")},
        {"a truncated text", hex("91 a5 61 62")},
        {"a reserved byte", hex("91 c1")},
        {"an empty input", QByteArray()},
        // Counts no input of this size can hold: refused before anything is allocated.
        {"a forged array count", hex("dd ffffffff")},
        {"a forged map count", hex("91 df ffffffff")},
        {"a forged text length", hex("91 db ffffffff")},
    };
    for (const Case& c : cases) {
        Error error;
        EXPECT_FALSE(MetadataCodec::unpackArray(c.bytes, &error)) << c.what;
        EXPECT_EQ(error, Error(MetadataCodec::ErrorDomain, MetadataCodec::NotAnArray)) << c.what;
        EXPECT_FALSE(error.description().isEmpty()) << c.what;
    }
}

TEST(MetadataUnpacking, RefusesDeepNesting)
{
    // Each 0x91 opens an array holding the next one, and the final 0x90 is an empty array. The
    // input is well formed, so only its depth can get it refused.
    QByteArray bytes(MetadataCodec::kMaxDepth + 10, char(0x91));
    bytes.append(char(0x90));
    EXPECT_FALSE(MetadataCodec::unpackArray(bytes));
}

TEST(MetadataUnpacking, IgnoresBytesAfterTheArray)
{
    // 91 05 is already a complete array; the two bytes after it must not cause an error.
    const auto back = MetadataCodec::unpackArray(hex("9105 ffff"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 1);
}

struct Base64Case
{
    const char* what;
    QByteArray text;
    Base64Reading mode;
    // nullopt means the text must be refused, which is not the same as decoding to no bytes.
    std::optional<QByteArray> bytes;
};

class Base64Decoding : public ::testing::TestWithParam<Base64Case>
{};

TEST_P(Base64Decoding, Decodes)
{
    const Base64Case c = GetParam();
    EXPECT_EQ(MetadataCodec::decodeBase64(c.text, c.mode), c.bytes) << c.what;
}

// "kQU" carries 18 bits, enough for 91 05, and Lenient accepts it without padding. StopAtPadding
// drops such an unfinished group: "kgXAkQU" gives only the 92 05 c0 of its first four characters.
// Non-ASCII bytes go the other way: Lenient refuses the text, StopAtPadding skips them.
INSTANTIATE_TEST_SUITE_P(
    Modes, Base64Decoding,
    ::testing::Values(
        Base64Case{"padded", "kgXA", Base64Reading::Lenient, QByteArray::fromHex("9205c0")},
        Base64Case{"line breaks", "k\ngX\r\nA", Base64Reading::Lenient, QByteArray::fromHex("9205c0")},
        Base64Case{"with padding", "kQU=", Base64Reading::Lenient, QByteArray::fromHex("9105")},
        Base64Case{"without padding", "kQU", Base64Reading::Lenient, QByteArray::fromHex("9105")},
        Base64Case{"other ASCII skipped", "k*Q.U", Base64Reading::Lenient, QByteArray::fromHex("9105")},
        Base64Case{"non-ASCII", "kQU\xc3\xa9", Base64Reading::Lenient, std::nullopt},
        Base64Case{"padded local", "kQU=", Base64Reading::StopAtPadding, QByteArray::fromHex("9105")},
        Base64Case{"unpadded last group dropped", "kgXAkQU", Base64Reading::StopAtPadding,
                   QByteArray::fromHex("9205c0")},
        Base64Case{"stops at the first =", "kQU=kgXA", Base64Reading::StopAtPadding, QByteArray::fromHex("9105")},
        Base64Case{"non-ASCII skipped", "kQ\xc3\xa9U=", Base64Reading::StopAtPadding, QByteArray::fromHex("9105")}));

TEST(MetadataText, Utf8Check)
{
    EXPECT_TRUE(MetadataCodec::isValidUtf8(QByteArray("kQU=")));
    EXPECT_TRUE(MetadataCodec::isValidUtf8(QByteArray("\xc3\xa9")));
    // The byte ff cannot occur anywhere in UTF-8, whereas c3 a9 above is a complete two-byte
    // character.
    EXPECT_FALSE(MetadataCodec::isValidUtf8(QByteArray("k\xffQ")));
}

} // namespace
