#include "FreshIdentifier.h"

#include <QByteArray>
#include <QRandomGenerator>

QString freshRowIdentifier()
{
    thread_local QRandomGenerator64 generator(QRandomGenerator::system()->generate64());
    quint64 words[2] = {generator.generate(), generator.generate()};
    auto* bytes = reinterpret_cast<uchar*>(words);
    bytes[6] = uchar((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = uchar((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    // The short form straight from the bytes, as UUIDShortString writes a UUID's.
    return QString::fromLatin1(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), sizeof words)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}
