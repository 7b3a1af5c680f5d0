#include "CharsetJudgement.h"

#include "CharsetDetector.h"
#include "TextDecoder.h"

#include <QSet>
#include <QStringDecoder>
#include <QUtf8StringView>

#include <array>
#include <memory>

namespace charsetjudgement {

namespace {

bool hasHighByte(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (c & 0x80)
            return true;
    }
    return false;
}

bool hasC1Byte(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (uchar(c) >= 0x80 && uchar(c) <= 0x9F)
            return true;
    }
    return false;
}

// A sample cut at an arbitrary byte may end inside a sequence: UTF-8 is judged on what
// it holds, the cut aside.
bool isUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

bool isAsciiLower(char16_t c)
{
    return c >= u'a' && c <= u'z';
}

bool isAsciiLetter(char16_t c)
{
    return isAsciiLower(c) || (c >= u'A' && c <= u'Z');
}

// How much the text of `sample` in `charset` reads as words: each character decoded
// from a high byte between two ASCII letters counts +1 when it fits there (a lower-case
// letter between lower-case ones, a letter between letters), -1 when it does not, -50 for
// a C1 control or a byte the set does not read. None when the set decodes nothing.
std::optional<qint64> plausibility(QByteArrayView sample, const QByteArray& charset)
{
    const std::unique_ptr<TextDecoder> decoder = TextDecoder::forCharset(charset);
    if (!decoder)
        return std::nullopt;
    qint64 score = 0;
    // Line by line, so that a byte that is not text costs its line only.
    qsizetype start = 0;
    while (start < sample.size()) {
        qsizetype end = start;
        while (end < sample.size() && sample.at(end) != '\n')
            ++end;
        const QByteArrayView line = sample.sliced(start, end - start);
        start = end + 1;
        if (!hasHighByte(line))
            continue;
        const std::unique_ptr<TextDecoder> lineDecoder = TextDecoder::forCharset(charset);
        lineDecoder->startInsideText();
        QStringView text;
        if (!lineDecoder->decode(line, true, &text)) {
            score -= 50;
            continue;
        }
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < 0x80)
                continue;
            if (c <= 0x9F) {
                score -= 50;
                continue;
            }
            const char16_t before = i > 0 ? text.at(i - 1).unicode() : u' ';
            const char16_t after = i + 1 < text.size() ? text.at(i + 1).unicode() : u' ';
            const QChar character(c);
            // Inside a word only: quotes and dashes stand at a word's edges.
            if (isAsciiLower(before) && isAsciiLower(after))
                score += character.isLower() ? 1 : -1;
            else if (isAsciiLetter(before) && isAsciiLetter(after))
                score += character.isLetter() ? 1 : -1;
        }
    }
    return score;
}

bool isDosCodePage(const QByteArray& charset)
{
    return charset.startsWith("IBM") || charset.startsWith("CP8");
}

// A unit no text holds: a control but tab and line ends, a noncharacter, an unassigned
// code point.
bool isInvalidUnit(char32_t code)
{
    if (code < 0x20)
        return code != u'\t' && code != u'\n' && code != u'\r';
    if (code >= 0x7F && code <= 0x9F)
        return true;
    if ((code & 0xFFFE) == 0xFFFE || (code >= 0xFDD0 && code <= 0xFDEF))
        return true;
    return QChar::category(code) == QChar::Other_NotAssigned;
}

struct WideReading
{
    qsizetype invalid = 0;
    qsizetype blocks = 0;
};

WideReading readWide(QByteArrayView bytes, bool littleEndian)
{
    WideReading reading;
    QSet<int> blocks;
    const qsizetype units = bytes.size() / 2;
    for (qsizetype i = 0; i < units; ++i) {
        const uchar a = uchar(bytes.at(2 * i));
        const uchar b = uchar(bytes.at(2 * i + 1));
        char32_t code = littleEndian ? char32_t(a | (b << 8)) : char32_t((a << 8) | b);
        if (QChar::isHighSurrogate(code)) {
            // A pair cut at the sample's end is no fault.
            if (i + 1 >= units)
                break;
            const uchar c = uchar(bytes.at(2 * i + 2));
            const uchar d = uchar(bytes.at(2 * i + 3));
            const char32_t low = littleEndian ? char32_t(c | (d << 8)) : char32_t((c << 8) | d);
            if (!QChar::isLowSurrogate(low)) {
                ++reading.invalid;
                continue;
            }
            code = QChar::surrogateToUcs4(char16_t(code), char16_t(low));
            ++i;
        } else if (QChar::isLowSurrogate(code)) {
            ++reading.invalid;
            continue;
        }
        if (isInvalidUnit(code))
            ++reading.invalid;
        blocks.insert(int(code >> 7));
    }
    reading.blocks = blocks.size();
    return reading;
}

} // namespace

QByteArray browserCharset(const QByteArray& detected)
{
    const QByteArray name = detected.toUpper();
    struct Superset
    {
        const char* iso;
        const char* windows;
    };
    static constexpr std::array<Superset, 9> supersets{{
        {"ISO-8859-1", "WINDOWS-1252"},
        {"ISO-8859-2", "WINDOWS-1250"},
        {"ISO-8859-7", "WINDOWS-1253"},
        {"ISO-8859-8", "WINDOWS-1255"},
        {"ISO-8859-9", "WINDOWS-1254"},
        {"ISO-8859-11", "WINDOWS-874"},
        {"ISO-8859-13", "WINDOWS-1257"},
        {"TIS-620", "WINDOWS-874"},
        {"US-ASCII", "WINDOWS-1252"},
    }};
    for (const Superset& superset : supersets) {
        if (name == superset.iso)
            return superset.windows;
    }
    return name;
}

QByteArray judge(QByteArrayView sample)
{
    // Multi-byte sequences that are all valid UTF-8 practically never come from another
    // character set.
    if (!hasHighByte(sample) || isUtf8(sample))
        return "UTF-8";
    CharsetDetector detector;
    detector.feed(sample);
    QByteArray answer = detector.finish().toUpper();
    if (answer.isEmpty() || answer == "ASCII" || answer == "UTF-8" || !TextDecoder::forCharset(answer))
        answer = "WINDOWS-1252";
    answer = browserCharset(answer);

    // The sets the detector takes for one another, weighed by the text they give; the
    // detector's answer wins a tie, but a DOS code page must read better than Windows.
    QList<QByteArray> candidates{answer};
    if (isDosCodePage(answer)) {
        if (answer == "IBM852")
            candidates.prepend("WINDOWS-1250");
        candidates.prepend("WINDOWS-1252");
    } else if (isSingleByte(answer) && hasC1Byte(sample)) {
        // Bytes 0x80 to 0x9F are letters in Windows and DOS sets, controls in ISO ones.
        for (const char* other : {"WINDOWS-1252", "WINDOWS-1250", "IBM850", "IBM852"}) {
            if (!candidates.contains(other) && (!answer.startsWith("WINDOWS-") || isDosCodePage(other)))
                candidates.append(other);
        }
    }
    QByteArray best;
    qint64 bestScore = 0;
    for (const QByteArray& candidate : std::as_const(candidates)) {
        const std::optional<qint64> score = plausibility(sample, candidate);
        if (score && (best.isEmpty() || *score > bestScore)) {
            best = candidate;
            bestScore = *score;
        }
    }
    return best.isEmpty() ? QByteArray("WINDOWS-1252") : best;
}

std::optional<QStringConverter::Encoding> wideEncoding(QByteArrayView start)
{
    if (start.startsWith("\xFF\xFE") && !start.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)))
        return QStringConverter::Utf16LE;
    if (start.startsWith("\xFE\xFF"))
        return QStringConverter::Utf16BE;
    // UTF-16 has an even number of bytes (a file's start handed over in pieces of a
    // mebibyte too).
    if (start.size() < 2 || start.size() % 2 != 0)
        return std::nullopt;
    const QByteArrayView sample = start.first(std::min<qsizetype>(start.size(), 1 << 16));
    // Text in an 8-bit set holds no NUL and no control byte but tab, line ends and the
    // odd end-of-file mark; UTF-16 has them in numbers (the NUL beside each Latin
    // letter, the 0x04 beside each Cyrillic one…).
    qsizetype controls = 0;
    for (const char c : sample) {
        const uchar u = uchar(c);
        controls += u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' ? 1 : 0;
    }
    if (controls < 4 || controls * 50 < sample.size())
        return std::nullopt;
    const WideReading little = readWide(sample, true);
    const WideReading big = readWide(sample, false);
    if (little.invalid == 0 && (big.invalid > 0 || little.blocks <= big.blocks))
        return QStringConverter::Utf16LE;
    if (big.invalid == 0)
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

bool hasC1Controls(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            return true;
    }
    return false;
}

bool isSingleByte(const QByteArray& charset)
{
    return charset.startsWith("ISO-8859-") || charset.startsWith("WINDOWS-") || isDosCodePage(charset) ||
           charset.startsWith("KOI8") || charset.startsWith("MAC-") || charset == "TIS-620" || charset == "VISCII";
}

} // namespace charsetjudgement
