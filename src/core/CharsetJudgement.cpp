#include "CharsetJudgement.h"

#include "CharsetDetector.h"
#include "TextDecoder.h"
#include "TextValidity.h"

#include <QSet>
#include <QString>
#include <QStringDecoder>

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>
#include <unicode/uset.h>

#include <array>
#include <memory>
#include <span>

namespace charsetjudgement {

namespace {

// ICU's detector reads no more than this of a sample: its confidence settles long before.
constexpr qsizetype kWeighedBytes = 64 << 10;
// A short sample is repeated up to this size for ICU's weighing of multi-byte sets.
constexpr qsizetype kRepeatedBytes = 4 << 10;

bool hasHighByte(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (c & 0x80)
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

QByteArray byteOrderMarkCharset(QByteArrayView start)
{
    if (start.startsWith("\xEF\xBB\xBF"))
        return "UTF-8";
    // FF FE 00 00 may start UTF-32, which the detector tells apart.
    if (start.startsWith("\xFF\xFE") && !start.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)))
        return "UTF-16LE";
    if (start.startsWith("\xFE\xFF"))
        return "UTF-16BE";
    return {};
}

// The text of `sample` in `charset` when the set reads it cleanly: no byte outside the
// set and no character that no text holds. The sample may end inside a sequence.
std::optional<QString> cleanText(QByteArrayView sample, const QByteArray& charset)
{
    const std::unique_ptr<TextDecoder> decoder = TextDecoder::forCharset(charset);
    if (!decoder)
        return std::nullopt;
    QStringView text;
    if (!decoder->decode(sample, false, &text) || !textvalidity::isText(text))
        return std::nullopt;
    return text.toString();
}

// Whether a set of several bytes a character reads most of the sample's lines that are
// not plain ASCII: a file in it with a damaged line, which its reader refuses alone.
bool readsMostLines(QByteArrayView sample, const QByteArray& charset)
{
    qsizetype read = 0;
    qsizetype unread = 0;
    std::unique_ptr<TextDecoder> decoder;
    for (qsizetype start = 0; start < sample.size();) {
        qsizetype end = sample.indexOf('\n', start);
        end = end < 0 ? sample.size() : end + 1;
        const QByteArrayView line = sample.sliced(start, end - start);
        start = end;
        if (!hasHighByte(line) && !hasIso2022Escapes(line))
            continue;
        if (!decoder) {
            decoder = TextDecoder::forCharset(charset);
            if (!decoder)
                return false;
            decoder->startInsideText();
        }
        QStringView text;
        if (decoder->decode(line, false, &text) && textvalidity::isText(text)) {
            ++read;
        } else {
            ++unread;
            decoder.reset();
        }
    }
    return read > unread;
}

// ICU's confidence (0 to 100) that `bytes` are text in one of `names`.
int icuConfidence(QByteArrayView bytes, std::span<const char* const> names)
{
    UErrorCode status = U_ZERO_ERROR;
    UCharsetDetector* detector = ucsdet_open(&status);
    if (U_FAILURE(status))
        return 0;
    const qsizetype size = std::min(bytes.size(), kWeighedBytes);
    ucsdet_setText(detector, bytes.data(), int32_t(size), &status);
    int32_t count = 0;
    const UCharsetMatch** matches = U_SUCCESS(status) ? ucsdet_detectAll(detector, &count, &status) : nullptr;
    int best = 0;
    for (int32_t i = 0; matches && U_SUCCESS(status) && i < count; ++i) {
        const char* name = ucsdet_getName(matches[i], &status);
        for (const char* wanted : names) {
            if (name && wanted && qstricmp(name, wanted) == 0)
                best = std::max(best, int(ucsdet_getConfidence(matches[i], &status)));
        }
    }
    ucsdet_close(detector);
    return best;
}

// A set of several bytes a character, with the names ICU's detector gives it.
struct WideSet
{
    const char* charset;
    std::array<const char*, 1> icuNames;
};

// In the order they win a tie.
const std::array<WideSet, 5> kMultiByteSets{{
    {"WINDOWS-31J", {"Shift_JIS"}},
    {"EUC-JP", {"EUC-JP"}},
    {"GBK", {"GB18030"}},
    {"WINDOWS-949", {"EUC-KR"}},
    {"BIG5", {"Big5"}},
}};

// The single-byte sets a file of an unknown set may be in, in the order they win a tie.
constexpr std::array<const char*, 18> kSingleByteSets{
    "WINDOWS-1252", "WINDOWS-1250", "WINDOWS-1251", "WINDOWS-1253", "WINDOWS-1254", "WINDOWS-1257",
    "WINDOWS-1255", "WINDOWS-1256", "ISO-8859-2",   "ISO-8859-7",   "ISO-8859-13",  "ISO-8859-15",
    "KOI8-R",       "IBM866",       "IBM855",       "IBM850",       "IBM852",       "MACINTOSH",
};

// The sets whose text ICU's detector weighs by the words of their languages, with the
// names it gives them: text read in any single-byte set is weighed in the first of
// these that holds its letters.
struct ModelledSet
{
    const char* charset;
    std::array<const char*, 3> icuNames; // null past the last
};

constexpr std::array<ModelledSet, 7> kModelledSets{{
    {"ISO-8859-1", {"ISO-8859-1", "windows-1252"}},
    {"ISO-8859-2", {"ISO-8859-2", "windows-1250"}},
    {"windows-1251", {"windows-1251", "ISO-8859-5", "KOI8-R"}},
    {"ISO-8859-7", {"ISO-8859-7", "windows-1253"}},
    {"ISO-8859-9", {"ISO-8859-9", "windows-1254"}},
    {"ISO-8859-8", {"ISO-8859-8", "ISO-8859-8-I", "windows-1255"}},
    {"windows-1256", {"ISO-8859-6", "windows-1256"}},
}};

// The characters of each modelled set (ICU's own tables), made once for the process and
// closed at its end.
class ModelledCharacters
{
public:
    ModelledCharacters()
    {
        for (std::size_t i = 0; i < kModelledSets.size(); ++i) {
            UErrorCode status = U_ZERO_ERROR;
            m_sets[i] = uset_openEmpty();
            UConverter* converter = ucnv_open(kModelledSets[i].charset, &status);
            if (U_SUCCESS(status))
                ucnv_getUnicodeSet(converter, m_sets[i], UCNV_ROUNDTRIP_SET, &status);
            if (converter)
                ucnv_close(converter);
            uset_freeze(m_sets[i]);
        }
    }
    ~ModelledCharacters()
    {
        for (USet* set : m_sets)
            uset_close(set);
    }
    ModelledCharacters(const ModelledCharacters&) = delete;
    ModelledCharacters& operator=(const ModelledCharacters&) = delete;

    const USet* of(const char* charset) const
    {
        for (std::size_t i = 0; i < kModelledSets.size(); ++i) {
            if (qstrcmp(kModelledSets[i].charset, charset) == 0)
                return m_sets[i];
        }
        return nullptr;
    }

private:
    std::array<USet*, kModelledSets.size()> m_sets{};
};

const USet* charactersOf(const char* charset)
{
    static const ModelledCharacters characters;
    return characters.of(charset);
}

// Punctuation and spaces say nothing of a language: they may be missing from the set
// the text is weighed in.
bool isNeutral(QChar c)
{
    return c.isPunct() || c.isSpace() || c.category() == QChar::Symbol_Currency;
}

// A sign that stands inside words: apostrophes, hyphens and dashes, the middle dot.
bool joinsWords(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\u2019' || u == u'\u2018' || u == u'\u00B7' || c.category() == QChar::Punctuation_Dash;
}

// Whether the character at `i` is lost to the weighing: a character no modelled set
// holds, or punctuation between two letters that no word holds there (the quotes and
// daggers a text read in the wrong set gets in place of its accented letters).
bool isLost(const QString& text, qsizetype i, const USet* set)
{
    const QChar c = text.at(i);
    if (c.unicode() < 0x80)
        return false;
    if (!isNeutral(c))
        return !uset_contains(set, c.unicode());
    return c.isPunct() && !joinsWords(c) && i > 0 && i + 1 < text.size() && text.at(i - 1).isLetter() &&
           text.at(i + 1).isLetter();
}

// How ICU's detector weighs text read in a single-byte set: by its language model of the
// set that holds most of its letters, scaled down by the characters no such set holds
// (the box-drawing signs and odd letters of a text read in the wrong set).
int weighSingleByteText(const QString& decoded)
{
    // The words that hold a character of the high bytes: the rest reads alike in every
    // set, and would weigh the language of its ASCII words.
    QString text;
    for (qsizetype start = 0; start < decoded.size();) {
        qsizetype end = start;
        bool high = false;
        while (end < decoded.size() && !decoded.at(end).isSpace() && decoded.at(end) != u';' &&
               decoded.at(end) != u',' && decoded.at(end) != u':') {
            high = high || decoded.at(end).unicode() >= 0x80;
            ++end;
        }
        if (high)
            text.append(QStringView(decoded).sliced(start, end - start)).append(u' ');
        start = end + 1;
    }
    qsizetype nonAscii = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        nonAscii += text.at(i).unicode() >= 0x80 && (!isNeutral(text.at(i)) || isLost(text, i, nullptr)) ? 1 : 0;
    const ModelledSet* bestSet = nullptr;
    qsizetype bestLost = nonAscii + 1;
    for (const ModelledSet& modelled : kModelledSets) {
        const USet* set = charactersOf(modelled.charset);
        qsizetype lost = 0;
        for (qsizetype i = 0; i < text.size(); ++i)
            lost += isLost(text, i, set) ? 1 : 0;
        if (lost < bestLost) {
            bestSet = &modelled;
            bestLost = lost;
        }
    }
    if (!bestSet)
        return 0;
    // The text in that set, a space for what it lacks.
    QString kept = text;
    const USet* set = charactersOf(bestSet->charset);
    for (QChar& c : kept) {
        if (c.unicode() >= 0x80 && !uset_contains(set, c.unicode()))
            c = u' ';
    }
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(bestSet->charset, &status);
    if (U_FAILURE(status))
        return 0;
    QByteArray bytes(kept.size() + 1, Qt::Uninitialized);
    const int32_t size = ucnv_fromUChars(converter, bytes.data(), int32_t(bytes.size()),
                                         reinterpret_cast<const UChar*>(kept.utf16()), int32_t(kept.size()), &status);
    ucnv_close(converter);
    if (U_FAILURE(status))
        return 0;
    bytes.truncate(size);
    const int confidence = icuConfidence(bytes, bestSet->icuNames);
    return nonAscii == 0 ? confidence : int(confidence * (nonAscii - bestLost) / nonAscii);
}

// Whether at least a third of the high bytes stand next to another one.
bool highBytesInRuns(QByteArrayView bytes)
{
    qsizetype high = 0;
    qsizetype inRuns = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (!(bytes.at(i) & 0x80))
            continue;
        ++high;
        if ((i > 0 && (bytes.at(i - 1) & 0x80)) || (i + 1 < bytes.size() && (bytes.at(i + 1) & 0x80)))
            ++inRuns;
    }
    return high > 0 && inRuns * 3 >= high;
}

// Only when the detector has no answer that reads the sample: the sets that read it
// cleanly, weighed by ICU's detector, the multi-byte ones first. A multi-byte set counts
// only when ICU finds its characters in the sample and no byte against it.
QByteArray weighCandidates(QByteArrayView sample, const QByteArray& fallback)
{
    // Control bytes other than white space and the odd end-of-file mark or NUL: no set
    // makes text of them (a binary file), whatever it reads.
    for (const char c : sample) {
        const uchar u = uchar(c);
        if (u < 0x20 && u != 0 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != '\v' && u != 0x1A)
            return fallback;
    }
    const QByteArrayView weighed = sample.first(std::min(sample.size(), kWeighedBytes));
    QByteArray best;
    int bestScore = -1;
    // ICU weighs a multi-byte set by its most common characters only past ten of them: a
    // short sample is weighed as if it came again and again, the share of those
    // characters in it unchanged (whole lines, so that no character is cut).
    QByteArray repeated = weighed.toByteArray();
    const qsizetype lastLineEnd = repeated.lastIndexOf('\n');
    if (lastLineEnd >= 0 && repeated.size() < kRepeatedBytes) {
        const QByteArray lines = repeated.first(lastLineEnd + 1);
        while (repeated.size() < kRepeatedBytes)
            repeated += lines;
    }
    // Of two multi-byte sets ICU weighs alike, the one that reads more of the bytes as
    // pairs (fewer characters): EUC-JP rather than Shift_JIS's half-width katakana.
    qsizetype bestLength = 0;
    for (const WideSet& wide : kMultiByteSets) {
        if (!cleanText(sample, wide.charset))
            continue;
        const int confidence = icuConfidence(repeated, wide.icuNames);
        const qsizetype length = cleanText(weighed, wide.charset)->size();
        if (confidence >= 10 && (confidence > bestScore || (confidence == bestScore && length < bestLength))) {
            best = wide.charset;
            bestScore = confidence;
            bestLength = length;
        }
    }
    // A multi-byte set that reads every pair of the sample, and in which ICU finds its
    // common characters, or whose high bytes come in runs as a multi-byte text's do (not
    // alone between ASCII letters as accents are), comes before the single-byte sets,
    // which read any bytes.
    if (!best.isEmpty() && (bestScore > 10 || highBytesInRuns(weighed)))
        return best;
    for (const char* charset : kSingleByteSets) {
        if (!cleanText(sample, charset))
            continue;
        const int score = weighSingleByteText(*cleanText(weighed, charset));
        if (score > bestScore) {
            best = charset;
            bestScore = score;
        }
    }
    return best.isEmpty() ? fallback : best;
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

// The Windows set that holds an ISO-8859 set's letters and adds signs and letters at
// 0x80 to 0x9F, where the ISO set has controls; empty for any other set.
QByteArray windowsSetOf(const QByteArray& charset)
{
    static constexpr std::array<std::pair<const char*, const char*>, 8> windowsSets{{
        {"ISO-8859-2", "WINDOWS-1250"},
        {"ISO-8859-4", "WINDOWS-1257"},
        {"ISO-8859-5", "WINDOWS-1251"},
        {"ISO-8859-6", "WINDOWS-1256"},
        {"ISO-8859-7", "WINDOWS-1253"},
        {"ISO-8859-8", "WINDOWS-1255"},
        {"ISO-8859-13", "WINDOWS-1257"},
        {"ISO-8859-15", "WINDOWS-1252"},
    }};
    for (const auto& [iso, windows] : windowsSets) {
        if (charset == iso)
            return windows;
    }
    return {};
}

// The canonical name ICU gives a label; empty when ICU does not know it.
QByteArray icuCanonical(QByteArrayView label)
{
    UErrorCode status = U_ZERO_ERROR;
    const char* name = ucnv_getAlias(label.toByteArray().constData(), 0, &status);
    return U_SUCCESS(status) && name ? QByteArray(name) : QByteArray();
}

} // namespace

QByteArray standardCharset(QByteArrayView label)
{
    const QByteArray name = label.toByteArray().trimmed().toUpper();
    if (name.isEmpty())
        return {};
    // The labels browsers read in another set than their own.
    struct Alias
    {
        const char* label;
        const char* charset;
    };
    static constexpr std::array<Alias, 10> aliases{{
        {"US-ASCII", "WINDOWS-1252"},
        {"ISO-8859-1", "WINDOWS-1252"},
        {"ISO-8859-9", "WINDOWS-1254"},
        {"ISO-8859-11", "WINDOWS-874"},
        {"TIS-620", "WINDOWS-874"},
        {"GB2312", "GBK"},
        {"EUC-KR", "WINDOWS-949"},
        {"WINDOWS-949", "WINDOWS-949"}, // ks_c_5601-1987 and the like, in ICU
        {"SHIFT_JIS", "WINDOWS-31J"},
        {"UTF-16", "UTF-16LE"},
    }};
    const QByteArray canonical = icuCanonical(name);
    if (!canonical.isEmpty()) {
        for (const Alias& alias : aliases) {
            if (canonical == icuCanonical(alias.label))
                return alias.charset;
        }
        // The name the label's set goes by.
        UErrorCode status = U_ZERO_ERROR;
        const char* standard = ucnv_getStandardName(canonical.constData(), "MIME", &status);
        if (!standard || U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            standard = ucnv_getStandardName(canonical.constData(), "IANA", &status);
        }
        const QByteArray known = standard && U_SUCCESS(status) ? QByteArray(standard).toUpper() : name;
        if (TextDecoder::forCharset(known))
            return known;
    }
    // A set ICU does not know, which the C library may (ISO-8859-16, VISCII…).
    return TextDecoder::forCharset(name) ? name : QByteArray();
}

bool hasIso2022Escapes(QByteArrayView bytes)
{
    // ESC "$" designates a set of two bytes a character, ESC "(" and ESC ")" one of one.
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes.at(i) == '\x1B' && (bytes.at(i + 1) == '$' || bytes.at(i + 1) == '(' || bytes.at(i + 1) == ')'))
            return true;
    }
    return false;
}

QByteArray judge(QByteArrayView sample, QByteArrayView declared)
{
    const QByteArray marked = byteOrderMarkCharset(sample);
    if (!marked.isEmpty())
        return marked;
    if (!declared.isEmpty()) {
        const QByteArray charset = standardCharset(declared);
        if (!charset.isEmpty())
            return charset;
    }
    const bool sevenBit = !hasHighByte(sample);
    const bool shifted = sevenBit && hasIso2022Escapes(sample);
    // The escapes are control bytes, as the high bytes of UTF-16 units are.
    if (const auto wide = shifted ? std::nullopt : wideEncoding(sample))
        return *wide == QStringConverter::Utf16LE ? "UTF-16LE" : "UTF-16BE";
    if (sevenBit && !shifted)
        return "UTF-8";
    // Multi-byte sequences that are all valid UTF-8 practically never come from another
    // character set, while the detector, given a few accents in much ASCII text, may
    // answer ISO-8859-1.
    if (!sevenBit && isUtf8(sample))
        return "UTF-8";
    CharsetDetector detector;
    detector.feed(sample);
    const QByteArray detected = standardCharset(detector.finish());
    if (!detected.isEmpty() && detected != "UTF-8" &&
        (cleanText(sample, detected) || (!isSingleByte(detected) && readsMostLines(sample, detected))))
        return detected;
    // An ISO-8859 answer whose bytes 0x80 to 0x9F are letters and signs: the Windows set
    // of the same script, which keeps them there.
    if (const QByteArray windows = windowsSetOf(detected); !windows.isEmpty() && cleanText(sample, windows))
        return windows;
    if (sevenBit) {
        // Escapes the detector did not place: ICU's detector knows the ISO-2022 sets too.
        for (const char* charset : {"ISO-2022-JP", "ISO-2022-KR", "ISO-2022-CN"}) {
            if (icuConfidence(sample, std::array<const char*, 1>{charset}) > 0 && cleanText(sample, charset))
                return charset;
        }
        return "UTF-8";
    }
    return weighCandidates(sample, detected);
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

bool isSingleByte(const QByteArray& charset)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(charset.constData(), &status);
    if (U_FAILURE(status)) {
        if (converter)
            ucnv_close(converter);
        // The sets only the C library reads here (ISO-8859-16, VISCII, the Mac
        // Central European set by its detector name) have one byte a character.
        return TextDecoder::forCharset(charset) != nullptr;
    }
    const bool single = ucnv_getMaxCharSize(converter) == 1;
    ucnv_close(converter);
    return single;
}

} // namespace charsetjudgement
