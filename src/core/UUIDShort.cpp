/*
 * Turns the 16 bytes of a UUID into short text, either URL-safe Base64 or a base 32 made of
 * letters only, and checks texts against the characters of the first form.
 */
#include "UUIDShort.h"

#include <cstring>

namespace UUIDShort {

QString UUIDShortString(const QUuid& uuid)
{
    // 16 bytes give 22 characters once the two padding characters are left out.
    return QString::fromLatin1(
        uuid.toRfc4122().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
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
    // Rounded up to whole characters: 16 bytes are 128 bits, and (128 + 4) / 5 = 26.
    text.reserve((data.size() * 8 + 4) / 5);
    quint32 buffer = 0;
    int bits = 0;
    for (const char byte : data) {
        // The cast keeps a negative char from setting the bits above it.
        buffer = (buffer << 8) | static_cast<quint8>(byte);
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            text.append(QLatin1Char(alphabet[(buffer >> bits) & 0x1F]));
        }
    }
    // With 16 bytes, 25 characters take 125 bits; the 3 left move up by 2.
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
