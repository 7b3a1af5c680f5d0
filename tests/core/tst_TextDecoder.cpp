/*
 * Checks that TextDecoder turns bytes of a named character set into text, in one call or in many.
 * The helper decodeAll gets a decoder from forCharset, feeds it pieces, gathers the text and
 * closes with an empty last call; a failure at any of these steps gives nullopt. Errors are then
 * checked on a decoder called directly.
 */
#include "core/TextDecoder.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Decodes the bytes in pieces of `pieceSize` bytes (0: in one piece).
std::optional<QString> decodeAll(const QByteArray& charset, const QByteArray& bytes, qsizetype pieceSize = 0)
{
    auto decoder = TextDecoder::forCharset(charset);
    if (!decoder)
        return std::nullopt;
    QString text;
    QStringView piece;
    // At least 1, so the loop advances. Cutting 7 bytes by 3 gives pieces of 3, 3 and 1.
    const qsizetype step = pieceSize > 0 ? pieceSize : qMax<qsizetype>(1, bytes.size());
    for (qsizetype at = 0; at < bytes.size(); at += step) {
        if (!decoder->decode(QByteArrayView(bytes).sliced(at, qMin(step, bytes.size() - at)), false, &piece))
            return std::nullopt;
        // The piece is only a view, so its characters are copied before the next call reuses the
        // variable.
        text.append(piece);
    }
    // Tells the decoder that the input has ended. A character begun but not finished, such as e2
    // 82, becomes an error only here.
    if (!decoder->decode({}, true, &piece))
        return std::nullopt;
    return text.append(piece);
}

struct DecodeCase
{
    const char* charset;
    QByteArray bytes;
    QString text;
};

} // namespace

TEST(TextDecoder, DecodesEachCharacterSetWhateverTheChunking)
{
    // Literals are split after some escapes because a following b or e would be read as another
    // hex digit. The UTF-16 bytes contain zeros, so their length is given explicitly.
    const DecodeCase cases[] = {
        {"UTF-8", "Zo\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", QStringLiteral("Zoé € 😀")},
        {"UTF-8",
         "\xef\xbb\xbf"
         "bom",
         QStringLiteral("bom")},
        {"ASCII", "plain", QStringLiteral("plain")},
        {"ISO-8859-1",
         "Cr\xe8me br\xfbl\xe9"
         "e \x80",
         QStringLiteral("Crème brûlée \u0080")},
        {"WINDOWS-1252", "\x93Zo\xe9\x94 \x80", QStringLiteral("“Zoé” €")},
        {"ISO-8859-15", "\xa4 \xbd", QStringLiteral("€ œ")},
        {"UTF-16",
         QByteArray("\xff\xfe"
                    "a\0\xe9\0",
                    6),
         QStringLiteral("aé")},
        {"UTF-16LE",
         QByteArray("\xff\xfe"
                    "a\0\xe9\0",
                    6),
         QStringLiteral("aé")},
        {"UTF-16BE", QByteArray("\0a\0\xe9", 4), QStringLiteral("aé")},
        {"SHIFT_JIS", "\x93\xfa\x96\x7b", QStringLiteral("日本")},
        {"MAC-CENTRALEUROPE", "\x8e", QStringLiteral("é")},
    };
    for (const DecodeCase& c : cases) {
        // Pieces of 1 cut through each multi-byte character and byte order mark, so the decoder
        // must carry the unfinished bytes over.
        for (qsizetype piece : {0, 1, 3}) {
            EXPECT_EQ(decodeAll(c.charset, c.bytes, piece), c.text) << c.charset << " in pieces of " << piece;
        }
    }
}

TEST(TextDecoder, InvalidOrTruncatedBytesAreErrors)
{
    const std::pair<const char*, QByteArray> cases[] = {
        {"UTF-8", "ab\xff"
                  "cd"},
        {"UTF-8", "ends in the middle \xc3"},
        {"UTF-8", "\xe2\x82"},
        {"ISO-8859-6", "unassigned \xa1"},
        {"SHIFT_JIS", "\x93"},
        {"UTF-16LE", QByteArray("a\0b", 3)},
    };
    for (const auto& [charset, bytes] : cases) {
        for (qsizetype piece : {0, 1}) {
            EXPECT_FALSE(decodeAll(charset, bytes, piece)) << charset << " " << bytes.toHex().constData();
        }
        // A fresh decoder gets the whole input as its last piece, so the error shows in a single
        // call.
        const auto decoder = TextDecoder::forCharset(charset);
        ASSERT_TRUE(decoder) << charset;
        QStringView text;
        Error error;
        EXPECT_FALSE(decoder->decode(bytes, true, &text, &error)) << charset;
        EXPECT_EQ(error, Error(TextDecoder::ErrorDomain, TextDecoder::InvalidBytes)) << charset;
    }
}

TEST(TextDecoder, UnknownCharacterSetsAreRefused)
{
    for (const char* name : {"", "NO-SUCH-SET", "X-ISO-10646-UCS-4-3412"}) {
        Error error;
        EXPECT_FALSE(TextDecoder::forCharset(name, &error)) << name;
        EXPECT_EQ(error, Error(TextDecoder::ErrorDomain, TextDecoder::UnsupportedCharset)) << name;
        EXPECT_FALSE(error.description().isEmpty()) << name;
    }
}
