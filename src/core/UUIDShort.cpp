#include "UUIDShort.h"

#include <cstring>

namespace UUIDShort {

QString UUIDShortString(const QUuid& uuid)
{
    // 16 bytes give 22 characters once the two padding characters are left out.
    return QString::fromLatin1(
        uuid.toRfc4122().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

namespace {

QRandomGenerator64 seededGenerator()
{
    // As much seed as a UUID holds, twice over.
    quint32 seed[8];
    QRandomGenerator::system()->fillRange(seed);
    return QRandomGenerator64(seed);
}

} // namespace

Generator::Generator()
    : m_random(seededGenerator())
{
}

QString Generator::next()
{
    QByteArray bytes(16, Qt::Uninitialized);
    const quint64 words[2] = {m_random.generate64(), m_random.generate64()};
    std::memcpy(bytes.data(), words, sizeof words);
    // Version 4 (random), variant 10 (RFC 4122), as QUuid::createUuid makes them.
    bytes[6] = char((quint8(bytes[6]) & 0x0F) | 0x40);
    bytes[8] = char((quint8(bytes[8]) & 0x3F) | 0x80);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString defaultUUIDShortString()
{
    return QStringLiteral("0000000000000000000000");
}

QString UUIDWithoutNumber(const QUuid& uuid)
{
    return base32StringFromData(uuid.toRfc4122());
}

QString base32StringFromData(const QByteArray& data)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef";
    QString text;
    text.reserve((data.size() * 8 + 4) / 5);
    quint32 buffer = 0;
    int bits = 0;
    for (const char byte : data) {
        buffer = (buffer << 8) | static_cast<quint8>(byte);
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            text.append(QLatin1Char(alphabet[(buffer >> bits) & 0x1F]));
        }
    }
    if (bits > 0)
        text.append(QLatin1Char(alphabet[(buffer << (5 - bits)) & 0x1F]));
    return text;
}

bool isInAlphabet(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool allowed =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_';
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace UUIDShort
