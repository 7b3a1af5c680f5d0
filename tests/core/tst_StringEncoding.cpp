/*
 * Checks percent-encoding of text for URLs and the way back. Encoding works on the UTF-8 bytes and
 * leaves URL delimiters as they are; decoding returns an optional that is empty when the bytes are
 * not UTF-8.
 */
#include "core/StringEncoding.h"

#include <gtest/gtest.h>

using StringEncoding::stringByDecodingForURL;
using StringEncoding::stringByEncodingForURL;

TEST(StringEncoding, EscapesWhatCannotStandInAURL)
{
    // The percent sign is itself escaped, 100% to 100%25, so encoding a text twice does not give
    // the same result as encoding it once.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("a b"), QStringLiteral("a%20b")},
        {QStringLiteral("http://host/p?a=1&b=2#top"), QStringLiteral("http://host/p?a=1&b=2#top")},
        {QStringLiteral("images/été.png"), QStringLiteral("images/%C3%A9t%C3%A9.png")},
        {QStringLiteral("100%"), QStringLiteral("100%25")},
        {QStringLiteral("a\"b<c>\n"), QStringLiteral("a%22b%3Cc%3E%0A")},
        {QStringLiteral("-._~"), QStringLiteral("-._~")},
    };
    for (const auto& [text, encoded] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(stringByEncodingForURL(text), encoded);
        EXPECT_EQ(stringByDecodingForURL(encoded), text);
    }
}

TEST(StringEncoding, DecodesEscapesOnly)
{
    // A plus sign stays a plus, not a blank, and hex digits may be lower case.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("%20"), QStringLiteral(" ")},
        {QStringLiteral("a+b"), QStringLiteral("a+b")},
        {QStringLiteral("%c3%a9"), QStringLiteral("é")},
        {QStringLiteral("déjà"), QStringLiteral("déjà")},
    };
    for (const auto& [text, decoded] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(stringByDecodingForURL(text), decoded);
    }
}

TEST(StringEncoding, DecodingToInvalidUTF8GivesNothing)
{
    // The byte FF does not occur in UTF-8, and C3 opens a two-byte character whose second byte is
    // absent.
    EXPECT_EQ(stringByDecodingForURL(QStringLiteral("%FF")), std::nullopt);
    EXPECT_EQ(stringByDecodingForURL(QStringLiteral("a%C3")), std::nullopt);
}
