/*
 * Compares DataMD5::MD5 with known digests, the one for empty input included.
 */
#include "core/DataMD5.h"

#include <gtest/gtest.h>

TEST(DataMD5, KnownDigests)
{
    const std::pair<QByteArray, QString> cases[] = {
        {QByteArray(), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e")},
        {QByteArray("abc"), QStringLiteral("900150983cd24fb0d6963f7d28e17f72")},
        {QByteArray("The quick brown fox jumps over the lazy dog"), QStringLiteral("9e107d9d372bb6826bd81d3542a419d6")},
    };
    for (const auto& [data, digest] : cases) {
        SCOPED_TRACE(data.toHex().toStdString());
        EXPECT_EQ(DataMD5::MD5(data), digest);
        // Being equal to the result, the digest shows its form too: 16 bytes as 32 lower-case hex
        // digits.
        EXPECT_EQ(digest.size(), 32);
        EXPECT_EQ(digest, digest.toLower());
    }
}
