#include "FreshIdentifier.h"

#include "UUIDShort.h"

#include <QRandomGenerator>
#include <QUuid>

QString freshRowIdentifier()
{
    thread_local QRandomGenerator64 generator(QRandomGenerator::system()->generate64());
    quint64 words[2] = {generator.generate(), generator.generate()};
    auto* bytes = reinterpret_cast<uchar*>(words);
    bytes[6] = uchar((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = uchar((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return UUIDShort::UUIDShortString(QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(bytes), 16)));
}
