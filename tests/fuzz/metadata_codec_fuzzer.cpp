// Fuzz target of the ".metadata" and ".local" file encodings: Base64 text read both
// ways, then the MessagePack array unpacked. Besides crashes and sanitizer findings it
// checks that what unpacks packs again and unpacks to the same values.
#include "storage/MetadataCodec.h"

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void unpackAndRepack(const QByteArray& bytes)
{
    const std::optional<QVariantList> values = MetadataCodec::unpackArray(bytes);
    if (!values)
        return;
    const std::optional<QByteArray> packed = MetadataCodec::packArray(*values);
    check(packed.has_value());
    const std::optional<QVariantList> again = MetadataCodec::unpackArray(*packed);
    check(again.has_value() && MetadataCodec::packArray(*again) == packed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    unpackAndRepack(input);
    for (const auto mode : {MetadataCodec::Base64Reading::Lenient, MetadataCodec::Base64Reading::StopAtPadding}) {
        if (const std::optional<QByteArray> decoded = MetadataCodec::decodeBase64(input, mode))
            unpackAndRepack(*decoded);
    }
    const QByteArray encoded = MetadataCodec::encodeBase64(input);
    check(MetadataCodec::decodeBase64(encoded, MetadataCodec::Base64Reading::Lenient) == input);
    check(MetadataCodec::decodeBase64(encoded, MetadataCodec::Base64Reading::StopAtPadding) == input);
    (void)MetadataCodec::isValidUtf8(input);
    return 0;
}
