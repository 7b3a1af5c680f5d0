#include "VCardReader.h"

#include "LineCutter.h"
#include "VCardText.h"
#include "core/CharsetJudgement.h"
#include "core/LineSplitter.h"
#include "core/TextDecoder.h"
#include "core/TextValidity.h"

#include <QChar>
#include <QStringView>
#include <QUtf8StringView>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The searches and comparisons below read sixteen bytes at a time, up to fifteen bytes
// past the end of what they read: they run only over bytes held in RoomyBytes (the
// card's lines, and views into them), which keep that much room after their end.
constexpr qsizetype kRoom = 16;

// The index of the first byte at or after `from` that is `a` or `b`; `size` when none.
qsizetype findEither(const char* chars, qsizetype from, qsizetype size, char a, char b)
{
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(a);
    const __m128i second = _mm_set1_epi8(b);
    for (qsizetype at = from; at < size; at += kRoom) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + at));
        const unsigned bits =
            unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, first), _mm_cmpeq_epi8(block, second))));
        if (bits != 0)
            return qMin(size, at + qCountTrailingZeroBits(bits));
    }
    return size;
#else
    qsizetype at = from;
    while (at < size && chars[at] != a && chars[at] != b)
        ++at;
    return qMin(at, size);
#endif
}

qsizetype findEither(QByteArrayView text, qsizetype from, char a, char b)
{
    return findEither(text.data(), from, text.size(), a, b);
}

// Bytes followed by at least kRoom bytes of room.
class RoomyBytes
{
public:
    void clear() { m_size = 0; }
    void append(QByteArrayView more)
    {
        reserve(more.size());
        if (!more.isEmpty())
            std::memcpy(m_bytes.data() + m_size, more.data(), std::size_t(more.size()));
        m_size += more.size();
    }
    void append(char c)
    {
        reserve(1);
        m_bytes[std::size_t(m_size++)] = c;
    }
    void truncate(qsizetype size) { m_size = qMin(m_size, size); }
    // Makes room for `more` bytes after the present ones.
    void reserve(qsizetype more)
    {
        if (m_size + more + kRoom > qsizetype(m_bytes.size()))
            m_bytes.resize(std::size_t(2 * (m_size + more) + kRoom));
    }
    qsizetype size() const { return m_size; }
    QByteArrayView view() const { return QByteArrayView(m_bytes.data(), m_size); }

private:
    std::vector<char> m_bytes;
    qsizetype m_size = 0;
};

// A value with its escapes undone ("\n" and "\N" are a line break, any other escaped
// character stands for itself): the value itself when it holds none, else `scratch`
// filled with it.
QByteArrayView unescaped(QByteArrayView value, RoomyBytes& scratch)
{
    const qsizetype first = findEither(value, 0, '\\', '\\');
    if (first == value.size())
        return value;
    scratch.clear();
    scratch.append(value.first(first));
    for (qsizetype i = first; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '\\' || i + 1 == value.size()) {
            scratch.append(c);
            continue;
        }
        const char next = value[++i];
        scratch.append(next == 'n' || next == 'N' ? '\n' : next);
    }
    return scratch.view();
}

#if defined(__SSE2__)
// One bit per byte of the sixteen at `chars` (the lowest for the first) that is `a` or `b`.
unsigned bytesEither(const char* chars, char a, char b)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars));
    return unsigned(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(a)), _mm_cmpeq_epi8(block, _mm_set1_epi8(b)))));
}
#else
unsigned bytesEither(const char* chars, char a, char b)
{
    unsigned bits = 0;
    for (qsizetype j = 0; j < kRoom; ++j)
        bits |= unsigned(chars[j] == a || chars[j] == b) << j;
    return bits;
}
#endif

// Whether the value holds a backslash.
Q_ALWAYS_INLINE bool holdsBackslash(QByteArrayView value)
{
    for (qsizetype base = 0; base < value.size(); base += kRoom) {
        const unsigned bits = bytesEither(value.data() + base, '\\', '\\');
        if (bits != 0)
            return base + qCountTrailingZeroBits(bits) < value.size();
    }
    return false;
}

// Views that start unset: an array of views would be cleared first, in a loop that
// cost more than the split that fills it.
template <std::size_t N> struct Components
{
    Components() {}
    QByteArrayView operator[](std::size_t i) const { return parts[i]; }
    union
    {
        QByteArrayView parts[N];
    };
};

// The first components of a structured value, split at each unescaped ";" (escapes
// kept): views into the value, null past its last component. `escapes` tells whether
// the value holds a backslash among what was read of it.
template <std::size_t N> Q_ALWAYS_INLINE Components<N> components(QByteArrayView value, bool* escapes)
{
    Components<N> found;
    QByteArrayView* parts = found.parts;
    std::size_t part = 0;
    qsizetype start = 0;
    // Nothing before it splits: the character after a backslash is escaped.
    qsizetype free = 0;
    *escapes = false;
    const char* chars = value.data();
    const qsizetype size = value.size();
    for (qsizetype base = 0; base < size; base += kRoom) {
        // Most blocks hold no backslash, and nothing escaped runs into them: each ";" there
        // splits, with no byte to look at.
        if (Q_LIKELY(base >= free && bytesEither(chars + base, '\\', '\\') == 0)) {
            for (unsigned bits = bytesEither(chars + base, ';', ';'); bits != 0; bits &= bits - 1) {
                const qsizetype i = base + qCountTrailingZeroBits(bits);
                if (i >= size)
                    break;
                parts[part++] = value.sliced(start, i - start);
                start = i + 1;
                if (part == N)
                    return found;
            }
            continue;
        }
        for (unsigned bits = bytesEither(chars + base, ';', '\\'); bits != 0; bits &= bits - 1) {
            const qsizetype i = base + qCountTrailingZeroBits(bits);
            if (i >= size)
                break; // past the value, and so are the block's later bytes
            if (i < free)
                continue;
            if (chars[i] == '\\') {
                *escapes = true;
                free = i + 2;
                continue;
            }
            parts[part++] = value.sliced(start, i - start);
            start = i + 1;
            if (part == N)
                return found;
        }
    }
    parts[part] = value.sliced(qMin(start, size));
    while (++part < N)
        parts[part] = QByteArrayView();
    return found;
}

// The character at `i`: text decoded, or bytes of ASCII.
QChar charAt(QStringView text, qsizetype i)
{
    return text[i];
}
QChar charAt(QByteArrayView text, qsizetype i)
{
    return QChar(char16_t(static_cast<unsigned char>(text[i])));
}

// Whether the character at `i` is punctuation / a decimal digit: for bytes of ASCII
// the answer of QChar, without its table.
bool punctAt(QStringView text, qsizetype i)
{
    return text[i].isPunct();
}
bool punctAt(QByteArrayView text, qsizetype i)
{
    // The ASCII characters Unicode files as punctuation ($ + < = > ^ ` | ~ are symbols),
    // one bit each.
    static constexpr std::array<std::uint64_t, 2> kPunctuation = [] {
        std::array<std::uint64_t, 2> bits{};
        for (const char c : std::string_view("!\"#%&'()*,-./:;?@[\\]_{}"))
            bits[std::size_t(c) / 64] |= std::uint64_t(1) << (c % 64);
        return bits;
    }();
    const auto c = static_cast<unsigned char>(text[i]);
    return c < 128 && (kPunctuation[c / 64] >> (c % 64) & 1) != 0;
}
bool digitAt(QStringView text, qsizetype i)
{
    return text[i].isDigit();
}
bool digitAt(QByteArrayView text, qsizetype i)
{
    return text[i] >= '0' && text[i] <= '9';
}

// The value of a run of ASCII digits; -1 when a character is not one.
template <typename Text> int digitsValue(Text digits)
{
    int value = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const QChar c = charAt(digits, i);
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// The date of a day of the Gregorian calendar (year 1 or later), null when the month or
// the day is out of range: what QDate(year, month, day) gives, with the day number
// worked out here rather than through the calendar's general validation path.
Q_ALWAYS_INLINE QDate gregorianDate(int year, int month, int day)
{
    // The days of each month of a common year, and those before it.
    static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static constexpr int kBefore[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    if (year < 1 || unsigned(month - 1) > 11u || day < 1)
        return {};
    // The day before 1 January of a year, and whether the year is a leap year: worked
    // out once for the years most birthdays fall in, and otherwise when asked. Unsigned:
    // dividing by a constant is then a multiplication alone.
    constexpr unsigned kFirstKnown = 1800;
    constexpr unsigned kKnownYears = 400;
    const auto yearStart = [](unsigned y, bool* leap) {
        *leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
        // The day number of 1 January of year 1 is 1721426.
        const unsigned past = y - 1;
        return 1721425u + 365u * past + past / 4 - past / 100 + past / 400;
    };
    // The day number times two, plus one for a leap year.
    static constexpr std::array<std::uint32_t, kKnownYears> kYears = [yearStart] {
        std::array<std::uint32_t, kKnownYears> years{};
        for (unsigned i = 0; i < kKnownYears; ++i) {
            bool leap = false;
            years[i] = yearStart(kFirstKnown + i, &leap) * 2 + unsigned(leap);
        }
        return years;
    }();
    const unsigned y = unsigned(year);
    bool leap = false;
    unsigned start = 0;
    if (y - kFirstKnown < kKnownYears) {
        const std::uint32_t known = kYears[y - kFirstKnown];
        start = known >> 1;
        leap = (known & 1) != 0;
    } else {
        start = yearStart(y, &leap);
    }
    if (day > kDays[month] + int(month == 2 && leap))
        return {};
    return QDate::fromJulianDay(qint64(start + unsigned(kBefore[month] + int(month > 2 && leap) + day)));
}

// The date of a BDAY value: "1985-04-12" (any punctuation between the parts, and
// something other than a digit may follow) or "19850412", either followed by a time
// after "T". Anything else (vCard 4's "--0412", other orders, a month or day out of
// range) is no date; the caller keeps the text.
template <typename Text> QDate dateOfText(Text text)
{
    qsizetype time = 0;
    while (time < text.size() && charAt(text, time) != u'T')
        ++time;
    if (time == text.size())
        time = -1;
    const Text day = time < 0 ? text : text.first(time);
    int year = -1;
    int month = -1;
    int dayOfMonth = -1;
    if (day.size() >= 10 && punctAt(day, 4) && punctAt(day, 7) && (day.size() == 10 || !digitAt(day, 10))) {
        year = digitsValue(day.first(4));
        month = digitsValue(day.sliced(5, 2));
        dayOfMonth = digitsValue(day.sliced(8, 2));
    } else if (day.size() == 8) {
        year = digitsValue(day.first(4));
        month = digitsValue(day.sliced(4, 2));
        dayOfMonth = digitsValue(day.sliced(6, 2));
    }
    if (year <= 0 || month < 0 || dayOfMonth < 0)
        return {};
    return gregorianDate(year, month, dayOfMonth);
}

// The same for UTF-8: read as it is while ASCII, where a byte is a character.
QDate dateOf(QByteArrayView utf8)
{
    // The usual "1985-04-12" at once: with punctuation at 4 and 7 (ASCII) it is a date
    // exactly when the eight others are ASCII digits.
    if (utf8.size() == 10 && punctAt(utf8, 4) && punctAt(utf8, 7)) {
        const auto digit = [&](qsizetype i) { return int(static_cast<unsigned char>(utf8[i])) - '0'; };
#if defined(__SSE2__)
        // The value lies in bytes with room after them: one block read checks the eight.
        const __m128i offsets =
            _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(utf8.data())), _mm_set1_epi8('0'));
        const unsigned digits =
            unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(offsets, _mm_set1_epi8(9)), _mm_setzero_si128())));
        constexpr unsigned kDigitPlaces = 0b11'0110'1111;
        if ((digits & kDigitPlaces) != kDigitPlaces)
            return {};
#else
        for (const qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9}) {
            if (unsigned(digit(i)) > 9)
                return {};
        }
#endif
        return gregorianDate(digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3), digit(5) * 10 + digit(6),
                             digit(8) * 10 + digit(9));
    }
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return dateOfText(QStringView(QString::fromUtf8(utf8)));
    }
    return dateOfText(utf8);
}

// The character that starts at `at` in checked UTF-8, and its length in bytes.
char32_t codePointAt(QByteArrayView utf8, qsizetype at, qsizetype* length)
{
    const auto byte = [&](qsizetype i) { return char32_t(static_cast<unsigned char>(utf8[at + i])); };
    const char32_t lead = byte(0);
    *length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (*length > utf8.size() - at)
        *length = utf8.size() - at; // cannot happen in checked UTF-8; reads no further
    switch (*length) {
    case 1:
        return lead;
    case 2:
        return ((lead & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
        return ((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
        return ((lead & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    }
}

// The UTF-8 text without the white space around it, as QString::trimmed cuts it: the
// text and its first or last character is white space or outside ASCII.
Q_NEVER_INLINE QByteArrayView trimmedEnds(QByteArrayView utf8)
{
    qsizetype length = 0;
    while (!utf8.isEmpty() && QChar::isSpace(codePointAt(utf8, 0, &length)))
        utf8 = utf8.sliced(length);
    while (!utf8.isEmpty()) {
        qsizetype start = utf8.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80)
            --start;
        if (!QChar::isSpace(codePointAt(utf8, start, &length)))
            break;
        utf8 = utf8.first(start);
    }
    return utf8;
}

// The same for any text: most have neither end to look at.
Q_ALWAYS_INLINE QByteArrayView trimmed(QByteArrayView utf8)
{
    // White space is either ASCII up to the space or outside ASCII.
    const auto plain = [](char c) { return static_cast<unsigned char>(c) - 0x21u < 0x7Fu - 0x21u; };
    if (utf8.isEmpty() || (plain(utf8.front()) && plain(utf8.back())))
        return utf8;
    return trimmedEnds(utf8);
}

enum class Property
{
    Email,
    Phone,
    Name,
    Birthday,
    Title,
    Organization,
    Address,
    FullName,
    Kind,
    Agent,
    // "item1.BEGIN:VCARD": a card's first or last line written with a group.
    Begin,
    End,
    Other,
    // A line that is no property.
    None
};

// An upper-case ASCII name of at most sixteen characters, held in sixteen bytes so that
// a name in the card's lines is compared with it in one go.
struct Name
{
    template <std::size_t N>
    constexpr Name(const char (&text)[N])
        : size(N - 1)
    {
        static_assert(N - 1 <= 16);
        for (std::size_t i = 0; i + 1 < N; ++i)
            chars[i] = text[i];
    }
    alignas(16) char chars[16] = {};
    qsizetype size;
};

// Whether the text (in the card's lines) is this name, whatever its case.
Q_ALWAYS_INLINE bool named(QByteArrayView text, const Name& name)
{
    if (text.size() != name.size)
        return false;
#if defined(__SSE2__)
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data()));
    const __m128i lower =
        _mm_and_si128(_mm_cmpgt_epi8(chars, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(chars, _mm_set1_epi8('z' + 1)));
    const __m128i upper = _mm_sub_epi8(chars, _mm_and_si128(lower, _mm_set1_epi8('a' - 'A')));
    const unsigned same = unsigned(
        _mm_movemask_epi8(_mm_cmpeq_epi8(upper, _mm_load_si128(reinterpret_cast<const __m128i*>(name.chars)))));
    const unsigned wanted = (1u << name.size) - 1;
    return (same & wanted) == wanted;
#else
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != name.chars[i] && !(c >= 'a' && c <= 'z' && c - ('a' - 'A') == name.chars[i]))
            return false;
    }
    return true;
#endif
}

constexpr Name kN("N");
constexpr Name kTel("TEL");
constexpr Name kAdr("ADR");
constexpr Name kOrg("ORG");
constexpr Name kBday("BDAY");
constexpr Name kEmail("EMAIL");
constexpr Name kTitle("TITLE");
constexpr Name kFn("FN");
constexpr Name kKind("KIND");
constexpr Name kAgent("AGENT");
constexpr Name kBeginName("BEGIN");
constexpr Name kEndName("END");
constexpr Name kBegin("BEGIN:VCARD");
constexpr Name kEnd("END:VCARD");
constexpr Name kVcard("VCARD");
constexpr Name kQuotedPrintable("QUOTED-PRINTABLE");

// The names of the properties read, in the order of Property.
constexpr Name kPropertyNames[] = {kEmail, kTel, kN,    kBday,  kTitle,     kOrg,
                                   kAdr,   kFn,  kKind, kAgent, kBeginName, kEndName};

// The property of this name: its length and first letter leave one name to compare,
// found in a table rather than through a jump. The name's bytes (room follows them) are
// compared in one word: with 0x20 set in each, an ASCII letter reads as its lower case,
// and only letters read as one.
Q_ALWAYS_INLINE Property propertyNamed(QByteArrayView name)
{
    constexpr qsizetype kLongest = 5;
    // Each name by its shape: in lower case and the bytes it takes, as words read from
    // memory, with its property. One table, so that a name costs one look-up. Every
    // entry is written here, none left to a member default: GCC 12 once wrote such
    // defaults as zeros past the first entry set, so that every other name read as EMAIL.
    struct Word
    {
        std::uint64_t lower;
        std::uint64_t mask;
        Property property;
    };
    static constexpr std::array<Word, (kLongest + 1)* 32> kByShape = [] {
        std::array<Word, (kLongest + 1) * 32> shapes{};
        // A shape no name has matches no bytes: none read through an empty mask is 1.
        for (Word& word : shapes)
            word = Word{1, 0, Property::Other};
        for (std::size_t p = 0; p < std::size(kPropertyNames); ++p) {
            const Name& known = kPropertyNames[p];
            Word& word = shapes[std::size_t(known.size * 32 + (known.chars[0] & 0x1F))];
            if (word.mask != 0)
                throw "two names of one length start with the same letter";
            word = Word{0, 0, Property(p)};
            for (qsizetype i = 0; i < known.size; ++i) {
                const int shift =
                    8 * int(std::endian::native == std::endian::little ? i : qsizetype(sizeof(std::uint64_t)) - 1 - i);
                word.lower |= std::uint64_t(static_cast<unsigned char>(known.chars[i] | 0x20)) << shift;
                word.mask |= std::uint64_t(0xFF) << shift;
            }
        }
        return shapes;
    }();
    static_assert(std::size_t(Property::Other) == std::size(kPropertyNames));
    const qsizetype size = name.size();
    if (size == 0 || size > kLongest)
        return Property::Other;
    const Word& word = kByShape[std::size_t(size * 32 + (name.front() & 0x1F))];
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, name.data(), sizeof bytes);
    const bool same = ((bytes | 0x2020202020202020u) & word.mask) == word.lower;
    return same ? word.property : Property::Other;
}

// Whether the parameters hold "pref", whatever its case: each "p" of a block is looked
// at with the three bytes after it as one word, read in lower case as a name is.
Q_ALWAYS_INLINE bool holdsPref(QByteArrayView parameters)
{
    constexpr std::uint32_t kPref = std::endian::native == std::endian::little ? 0x66657270u : 0x70726566u;
    const char* chars = parameters.data();
    // The last place where "pref" can start.
    const qsizetype last = parameters.size() - 4;
    for (qsizetype base = 0; base <= last; base += kRoom) {
        for (unsigned bits = bytesEither(chars + base, 'p', 'P'); bits != 0; bits &= bits - 1) {
            const qsizetype i = base + qCountTrailingZeroBits(bits);
            if (i > last)
                return false;
            std::uint32_t word = 0;
            std::memcpy(&word, chars + i, sizeof word);
            if ((word | 0x20202020u) == kPref)
                return true;
        }
    }
    return false;
}

bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Whether the line, white space around it aside, is this card marker, whatever its case.
Q_NEVER_INLINE bool isSpacedMarker(QByteArrayView line, const Name& marker)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && isAsciiSpace(line[start]))
        ++start;
    while (end > start && isAsciiSpace(line[end - 1]))
        --end;
    return named(line.sliced(start, end - start), marker);
}

// The same, at once for the usual line: the marker alone, or a line of another length
// with nothing to trim.
Q_ALWAYS_INLINE bool isMarker(QByteArrayView line, const Name& marker)
{
    if (line.size() == marker.size)
        return named(line, marker);
    if (!isAsciiSpace(line.front()) && !isAsciiSpace(line.back()))
        return false;
    return isSpacedMarker(line, marker);
}

// Where a property line's parts end: the name (after its group, "item1." in
// "item1.EMAIL") and the parameters. `colon` is -1 when the line is no property: it has
// no name, or no ":" ends the name or the parameters (a ":" inside a quoted parameter
// value ends nothing).
struct PropertyLine
{
    qsizetype nameEnd = 0;
    qsizetype colon = -1;
    Property property = Property::None;
};

// Where the ":" that ends the parameters lies, looked for from `from` (a quote there or
// after it opens a quoted value, in which ":" ends nothing); the line's size when none.
qsizetype parametersEnd(QByteArrayView line, qsizetype from)
{
    const qsizetype size = line.size();
    qsizetype colon = findEither(line, from, ':', '"');
    while (colon < size && line[colon] == '"') {
        const qsizetype closing = findEither(line, colon + 1, '"', '"');
        colon = closing < size ? findEither(line, closing + 1, ':', '"') : size;
    }
    return colon;
}

Q_ALWAYS_INLINE PropertyLine propertyLine(QByteArrayView line)
{
    PropertyLine parts;
    const qsizetype size = line.size();
    // Most names (their group included) lie in the line's first sixteen bytes, and most
    // often the ":" after them or their parameters too: one block read finds them.
    // The block's bytes past the line's end (the next line's) are looked at, not taken.
    const unsigned ends = bytesEither(line.data(), ';', ':');
    if (ends != 0 && qsizetype(qCountTrailingZeroBits(ends)) < size) {
        const qsizetype nameEnd = qCountTrailingZeroBits(ends);
        if (nameEnd == 0)
            return parts;
        qsizetype colon = nameEnd;
        if (line[nameEnd] == ';') {
            const unsigned after = bytesEither(line.data(), ':', '"') & ~((2u << nameEnd) - 1);
            colon = qMin(after != 0 ? qsizetype(qCountTrailingZeroBits(after)) : kRoom, size);
            if (colon < size && line[colon] != ':')
                colon = parametersEnd(line, colon);
            if (colon == size)
                return parts;
        }
        parts.nameEnd = nameEnd;
        parts.colon = colon;
        parts.property = propertyNamed(line.first(nameEnd));
        if (parts.property == Property::Other) {
            // A name after a group ("item1.EMAIL") is none of the short names read.
            const unsigned dots = bytesEither(line.data(), '.', '.') & ((1u << nameEnd) - 1);
            if (dots != 0) {
                const qsizetype nameStart = 32 - qCountLeadingZeroBits(dots);
                parts.property = propertyNamed(line.sliced(nameStart, nameEnd - nameStart));
            }
        }
        return parts;
    }
    const qsizetype nameEnd = findEither(line, 0, ';', ':');
    if (nameEnd == 0 || nameEnd == size)
        return parts;
    const qsizetype colon = line[nameEnd] == ';' ? parametersEnd(line, nameEnd) : nameEnd;
    if (colon == size)
        return parts;
    qsizetype nameStart = nameEnd;
    while (nameStart > 0 && line[nameStart - 1] != '.')
        --nameStart;
    parts.nameEnd = nameEnd;
    parts.colon = colon;
    parts.property = propertyNamed(line.sliced(nameStart, nameEnd - nameStart));
    return parts;
}

// The value of a parameter ("CHARSET" in "N;CHARSET=ISO-8859-1;ENCODING=..."), found
// whatever its case; null when the parameters do not give it.
QByteArrayView parameterValue(QByteArrayView parameters, QByteArrayView name)
{
    for (qsizetype at = 0; at < parameters.size();) {
        qsizetype end = parameters.indexOf(';', at);
        if (end < 0)
            end = parameters.size();
        const QByteArrayView parameter = parameters.sliced(at, end - at);
        const qsizetype equals = parameter.indexOf('=');
        if (equals == name.size() && parameter.first(equals).compare(name, Qt::CaseInsensitive) == 0)
            return parameter.sliced(equals + 1);
        at = end + 1;
    }
    return {};
}

// Whether a property's value is in quoted-printable (vCard 2.1: "ENCODING=QUOTED-PRINTABLE"
// or the bare "QUOTED-PRINTABLE"). The parameters lie in the card's lines: each "q" of a
// block is looked at with the fifteen bytes after it, as a name is. Most parameters are
// shorter than the name, and have no block to look at.
Q_ALWAYS_INLINE bool isQuotedPrintable(QByteArrayView parameters)
{
    const qsizetype last = parameters.size() - kQuotedPrintable.size;
    for (qsizetype base = 0; base <= last; base += kRoom) {
        for (unsigned bits = bytesEither(parameters.data() + base, 'q', 'Q'); bits != 0; bits &= bits - 1) {
            const qsizetype i = base + qCountTrailingZeroBits(bits);
            if (i > last)
                return false;
            if (named(parameters.sliced(i, kQuotedPrintable.size), kQuotedPrintable))
                return true;
        }
    }
    return false;
}

// The bytes a quoted-printable value stands for: "=XX" is the byte of two hexadecimal
// digits; an "=" followed by anything else stays as written.
QByteArray quotedPrintableBytes(QByteArrayView value)
{
    const auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1;
    };
    QByteArray bytes;
    bytes.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '=' && i + 2 < value.size() && hex(value[i + 1]) >= 0 && hex(value[i + 2]) >= 0) {
            bytes.append(char(hex(value[i + 1]) * 16 + hex(value[i + 2])));
            i += 2;
        } else {
            bytes.append(value[i]);
        }
    }
    return bytes;
}

// The UTF-8 text of quoted-printable bytes in the character set the property names
// (when it names none: UTF-8 when they are UTF-8, else the book's set, Windows-1252 for
// a UTF-8 book); null when the character set is unknown or the bytes are not text in it
// (a C1 control or a replacement character among them).
QByteArray quotedPrintableText(QByteArrayView value, QByteArrayView charset, const QByteArray& bookCharset)
{
    const QByteArray bytes = quotedPrintableBytes(value);
    if (bytes.isEmpty())
        return QByteArray("");
    QByteArray name = charsetjudgement::standardCharset(charset);
    if (name.isEmpty() && !charset.trimmed().isEmpty())
        return {};
    if (name.isEmpty()) {
        const bool utf8 = QUtf8StringView(bytes).isValidUtf8();
        name = utf8                                              ? QByteArray("UTF-8")
               : bookCharset.isEmpty() || bookCharset == "UTF-8" ? QByteArray("WINDOWS-1252")
                                                                 : bookCharset;
    }
    if (name == "UTF-8")
        return QUtf8StringView(bytes).isValidUtf8() && textvalidity::isText(QByteArrayView(bytes)) ? bytes
                                                                                                   : QByteArray();
    const std::unique_ptr<TextDecoder> decoder = TextDecoder::forCharset(name);
    QStringView text;
    if (!decoder || !decoder->decode(bytes, true, &text) || !textvalidity::isText(text))
        return {};
    QByteArray utf8 = text.toUtf8();
    if (utf8.isNull())
        utf8 = QByteArray("");
    return utf8;
}

// The particles that belong to the last name that follows them ("Jean de La Fontaine").
bool isNameParticle(QByteArrayView word)
{
    static constexpr std::string_view kParticles[] = {"al",  "bin", "da",  "das", "de",  "del", "della", "der",
                                                      "des", "di",  "do",  "dos", "du",  "el",  "la",    "le",
                                                      "los", "ten", "ter", "van", "von", "y",   "zu"};
    for (const std::string_view particle : kParticles) {
        if (word.compare(QByteArrayView(particle.data(), qsizetype(particle.size())), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isNameSpace(char c)
{
    return c == ' ' || c == '\t';
}

// A formatted name ("Ann Martin", "Jean de La Fontaine", "Martin, Ann") as first and
// last name: a single word before a comma is the last name and what follows the first;
// otherwise what a comma ends ("Ann Martin, PhD"), its last word with the particles
// before it is the last name and the words before them the first name. A single word is
// a first name.
std::pair<QByteArrayView, QByteArrayView> namesOfFullName(QByteArrayView name)
{
    if (const qsizetype comma = name.indexOf(','); comma >= 0) {
        const QByteArrayView before = trimmed(name.first(comma));
        if (!before.contains(' ') && !before.contains('\t'))
            return {trimmed(name.sliced(comma + 1)), before};
        name = before;
    }
    qsizetype lastStart = name.size();
    while (lastStart > 0 && !isNameSpace(name[lastStart - 1]))
        --lastStart;
    if (lastStart == 0)
        return {name, {}};
    // Particles before the last word join it, as long as a first name stays before them.
    for (;;) {
        qsizetype end = lastStart;
        while (end > 0 && isNameSpace(name[end - 1]))
            --end;
        qsizetype start = end;
        while (start > 0 && !isNameSpace(name[start - 1]))
            --start;
        if (start == 0 || !isNameParticle(name.sliced(start, end - start)))
            break;
        lastStart = start;
    }
    return {trimmed(name.first(lastStart)), name.sliced(lastStart)};
}

// The number of a telephone written as a URI ("tel:+1-418-656-9254;ext=102"): the part
// before its parameters, and the extension among them (null when none). None when the
// value is not such a URI.
struct TelephoneUri
{
    QByteArrayView number;
    QByteArrayView extension;
};
std::optional<TelephoneUri> telephoneUri(QByteArrayView value)
{
    const QByteArrayView uri = trimmed(value);
    if (uri.size() < 4 || uri.first(4).compare(QByteArrayView("tel:"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    TelephoneUri telephone;
    const QByteArrayView rest = uri.sliced(4);
    const qsizetype parameters = rest.indexOf(';');
    telephone.number = parameters < 0 ? rest : rest.first(parameters);
    for (qsizetype at = parameters; at >= 0 && at < rest.size();) {
        qsizetype end = rest.indexOf(';', at + 1);
        if (end < 0)
            end = rest.size();
        const QByteArrayView parameter = rest.sliced(at + 1, end - at - 1);
        if (parameter.size() > 4 && parameter.first(4).compare(QByteArrayView("ext="), Qt::CaseInsensitive) == 0)
            telephone.extension = parameter.sliced(4);
        at = end;
    }
    return telephone;
}

// The card being read. The lines that hold its values stay in `lines` until the card
// ends, so that its values are views into them: nothing is copied per value, and
// reading a book allocates nothing per card once the longest cards have been seen.
// Lines that hold no value are dropped as soon as they are read.
//
// A line only chooses which value of its property the card keeps, as it is written: the
// values are trimmed, split and their escapes undone once the card ends, for the one
// value of each property kept, in one pass whose steps come in the same order for every
// card. A property given several times gives one value, by one rule for all: the first
// one marked preferred (PREF=1, a bare PREF, or "pref" among the TYPE values), else the
// first one.
class Card
{
public:
    void begin()
    {
        m_given = 0;
        m_severalAddresses = false;
        for (Primary& primary : m_primaries)
            primary.seen = false;
        m_notPerson = false;
        lines.clear();
        malformed = false;
    }

    // Takes a property line laid out as `layout` says: the last of `lines` (at
    // `lineStart`), or with `inPiece` a line of the piece being read, whose value stays
    // a view into it until `rehome`. `keeps` tells whether the card needs the line.
    Q_ALWAYS_INLINE void take(QByteArrayView line, const PropertyLine& layout, qsizetype lineStart, bool inPiece,
                              bool* keeps)
    {
        *keeps = false;
        if (Q_UNLIKELY(layout.property >= Property::Kind)) {
            if (layout.property == Property::Kind)
                takeKind(line.sliced(layout.colon + 1));
            return;
        }
        const QByteArrayView parameters = line.sliced(layout.nameEnd, layout.colon - layout.nameEnd);
        const QByteArrayView value = line.sliced(layout.colon + 1);
        const std::size_t k = std::size_t(layout.property);
        if (layout.property == Property::Email && !takesAddress(value))
            return;
        if (!m_primaries[k].wants(parameters, inPiece))
            return;
        *keeps = true;
        m_given |= 1u << k;
        m_values[k] = {value, inPiece ? qsizetype(-1) : lineStart + layout.colon + 1};
    }

    // The person read, valid until the lines change.
    const VCardPerson& finish()
    {
        m_unescaped.clear();
        m_roomMade = false;
        const QByteArrayView email = valueOf(Property::Email);
        m_person.email = text(email, true, true);
        m_person.severalAddresses = m_severalAddresses;

        bool escapes = false;
        const auto names = components<2>(valueOf(Property::Name), &escapes);
        m_person.lastName = text(names[0], false, escapes);
        m_person.firstName = text(names[1], false, escapes);

        m_person.birthdayText = text(valueOf(Property::Birthday), true, true);
        m_person.birthday = m_person.birthdayText.isNull() ? QDate() : dateOf(m_person.birthdayText);

        m_person.jobTitle = text(valueOf(Property::Title), false, true);
        const QByteArrayView organization = components<1>(valueOf(Property::Organization), &escapes)[0];
        m_person.organization = text(organization, false, escapes);

        m_person.address.reset();
        if ((m_given & (1u << std::size_t(Property::Address))) != 0) {
            // Post office box, extended address, street, city, region, ZIP, country.
            // Kept as street, city, country, ZIP.
            const auto parts = components<7>(valueOf(Property::Address), &escapes);
            m_person.address.emplace(
                std::array<QByteArrayView, 4>{text(parts[2], false, escapes), text(parts[3], false, escapes),
                                              text(parts[6], false, escapes), text(parts[5], false, escapes)});
        }

        m_person.phone = telephone(valueOf(Property::Phone));

        // Without a name in N (vCard 4 asks only for FN), the formatted name gives it,
        // unless it names no person: an organisation (the card's kind, or the same text
        // as its organisation) or an address.
        if (Q_UNLIKELY(m_person.firstName.isEmpty() && m_person.lastName.isEmpty())) {
            const QByteArrayView fullName = text(valueOf(Property::FullName), true, true);
            if (!fullName.isEmpty() && !m_notPerson && fullName != trimmed(m_person.organization) &&
                !fullName.contains('@')) {
                const auto fromFullName = namesOfFullName(fullName);
                m_person.firstName = fromFullName.first;
                m_person.lastName = fromFullName.second;
            }
        }
        return m_person;
    }

    // Copies the values still read in the piece to `lines`, before the piece goes. Never
    // while a line is held at the end of `lines`.
    void rehome()
    {
        for (Primary& primary : m_primaries)
            primary.settle();
        for (unsigned given = m_given; given != 0; given &= given - 1) {
            Value& value = m_values[std::size_t(qCountTrailingZeroBits(given))];
            if (value.at < 0) {
                value.at = lines.size();
                lines.append(value.inPiece);
            }
        }
    }

    // The lines that hold the card's values, the last line read at their end.
    RoomyBytes lines;
    bool malformed = false;

private:
    // The properties whose values the card keeps: those before Kind.
    static constexpr std::size_t kKept = std::size_t(Property::Kind);

    // A property given several times: the first value marked preferred wins, else the
    // first. Whether the first is marked is asked only once a second comes, as most
    // cards give each property once: until then its parameters are kept, while they lie
    // in the piece (`lazily`), which rehome settles before the piece goes.
    struct Primary
    {
        bool seen = false;
        bool preferred = false;
        QByteArrayView pending;
        // Whether a value with these parameters replaces the one held.
        Q_ALWAYS_INLINE bool wants(QByteArrayView parameters, bool lazily)
        {
            // Most properties have no parameters, or too few to say "pref".
            const bool mayPrefer = parameters.size() >= 4;
            if (!seen) {
                seen = true;
                preferred = false;
                pending = {};
                if (mayPrefer) {
                    if (lazily)
                        pending = parameters;
                    else
                        preferred = holdsPref(parameters);
                }
                return true;
            }
            settle();
            if (preferred || !mayPrefer || !holdsPref(parameters))
                return false;
            preferred = true;
            return true;
        }
        void settle()
        {
            if (!pending.isNull()) {
                preferred = holdsPref(pending);
                pending = {};
            }
        }
    };

    // The value kept of a property as written: in the piece, or at `at` in `lines`
    // (offsets, as the lines may move while the card is read).
    struct Value
    {
        QByteArrayView inPiece;
        qsizetype at = -1;
    };

    // The value kept of the property, as written; null when the card gives none.
    QByteArrayView valueOf(Property property) const
    {
        const std::size_t k = std::size_t(property);
        if ((m_given & (1u << k)) == 0)
            return {};
        const Value& value = m_values[k];
        return value.at < 0 ? value.inPiece : lines.view().sliced(value.at, value.inPiece.size());
    }

    // Whether an EMAIL value is an address: a blank one is none, neither kept nor told as
    // one left out. Tells another address than the one kept.
    Q_ALWAYS_INLINE bool takesAddress(QByteArrayView value)
    {
        const QByteArrayView address = trimmed(value);
        if (address.isEmpty())
            return false;
        if ((m_given & 1u << std::size_t(Property::Email)) != 0 && !m_severalAddresses) {
            QByteArrayView kept = valueOf(Property::Email);
            if (Q_UNLIKELY(holdsBackslash(kept)))
                kept = unescaped(kept, m_scratch);
            kept = trimmed(kept);
            m_severalAddresses = address.size() != kept.size() || address.compare(kept, Qt::CaseInsensitive) != 0;
        }
        return true;
    }

    // A card of an organisation, a group or a place names no person.
    Q_NEVER_INLINE void takeKind(QByteArrayView value)
    {
        const QByteArrayView kind = trimmed(value);
        m_notPerson = !kind.isEmpty() && kind.compare(QByteArrayView("individual"), Qt::CaseInsensitive) != 0;
    }

    // The text of a value (or of a component, null past the value's last): its escapes
    // undone (`escapes` false: it is known to hold none), trimmed on demand.
    Q_ALWAYS_INLINE QByteArrayView text(QByteArrayView value, bool trim, bool escapes)
    {
        if (value.isNull())
            return value;
        if (escapes && Q_UNLIKELY(holdsBackslash(value)))
            value = unescapedText(value);
        return trim ? trimmed(value) : value;
    }

    Q_NEVER_INLINE QByteArrayView unescapedText(QByteArrayView value)
    {
        makeRoom();
        const qsizetype at = m_unescaped.size();
        m_unescaped.append(unescaped(value, m_scratch));
        return m_unescaped.view().sliced(at);
    }

    // Undone escapes and telephone extensions are written after one another, never
    // longer than the values they come from by more than the extension's words: the
    // room for all of them is made before the first, so that the views into it stay
    // valid.
    void makeRoom()
    {
        if (m_roomMade)
            return;
        m_roomMade = true;
        qsizetype room = 16;
        for (unsigned given = m_given; given != 0; given &= given - 1)
            room += valueOf(Property(qCountTrailingZeroBits(given))).size() + 8;
        m_unescaped.reserve(room);
    }

    // The text of a TEL value: a telephone URI gives its number, and its extension after
    // " ext. " when it has one.
    Q_ALWAYS_INLINE QByteArrayView telephone(QByteArrayView value)
    {
        // Most telephones are text: a URI starts with its scheme, "tel:".
        if (const char lead = value.isEmpty() ? ' ' : char(value.front() | 0x20);
            Q_UNLIKELY(lead <= ' ' || lead == 't'))
            return telephoneOfUri(value);
        return text(value, true, true);
    }
    Q_NEVER_INLINE QByteArrayView telephoneOfUri(QByteArrayView value)
    {
        if (value.isNull())
            return value;
        const std::optional<TelephoneUri> uri = telephoneUri(value);
        if (!uri)
            return text(value, true, true);
        if (uri->extension.isEmpty())
            return text(uri->number, true, true);
        makeRoom();
        const qsizetype at = m_unescaped.size();
        m_unescaped.append(trimmed(uri->number));
        m_unescaped.append(QByteArrayView(" ext. "));
        m_unescaped.append(trimmed(uri->extension));
        return m_unescaped.view().sliced(at);
    }

    VCardPerson m_person;
    // One bit per property whose value `m_values` keeps.
    unsigned m_given = 0;
    std::array<Value, kKept> m_values;
    std::array<Primary, kKept> m_primaries;
    // Another address than the one kept came (the same one again, whatever its case, is
    // none).
    bool m_severalAddresses = false;
    bool m_notPerson = false;
    RoomyBytes m_unescaped;
    bool m_roomMade = false;
    RoomyBytes m_scratch;
};

// Reads a book piece by piece. Most lines lie whole inside a piece, and the next line
// shows there whether they are folded: those are read where they lie, in the same pass
// that finds their ends, and their values stay views into the piece until the piece
// ends or the card does. The other lines (cut by a piece's end, folded, or followed by
// blank lines) are cut here one by one and held in the card's lines until the line after
// them shows that no continuation follows.
//
// Every byte is kept: a NUL or another control character stays in its value, where the
// import refuses an address that holds one. A blank line is passed over, but it ends a
// quoted-printable value whose last line ends with a soft line break. A card held
// inside another (vCard 2.1's AGENT) is passed over: it is not the card's person.
class BookReader
{
public:
    BookReader(const VCardReader::PersonConsumer& onPerson, const QByteArray* bookCharset)
        : m_onPerson(onPerson)
        , m_bookCharset(bookCharset)
    {
    }

    // False once the consumer has asked to stop.
    bool feed(QByteArrayView piece)
    {
        const char* chars = piece.data();
        const qsizetype size = piece.size();
        qsizetype at = 0;
        while (at < size && !m_stopped) {
            if (m_split) {
                // Up to the start of a line that continues nothing: there no line is cut
                // and the held line is known to be whole.
                const qsizetype safe = safePoint(chars, at, size);
                if (!cutLines(piece.sliced(at, safe - at)))
                    return false;
                at = safe;
                if (at == size)
                    break;
                if (m_holding && !takeHeld())
                    return false;
                if (m_blankAfterHeld)
                    endBlankLine();
                m_lines.startLine();
                m_split = false;
            }
            at = readInPlace(chars, at, size);
            if (m_stopped)
                return false;
            // The rest starts on a line cut here: the piece's values move first.
            m_card.rehome();
            m_split = true;
        }
        return !m_stopped;
    }

    void finish()
    {
        if (m_stopped)
            return;
        if (m_lines.hasRest()) {
            const QByteArray last = m_lines.takeRest();
            if (!onSplitLine(last))
                return;
        }
        if (m_holding && !takeHeld())
            return;
        if (m_state.inCard)
            ++m_malformed;
    }

    qint64 malformed() const { return m_malformed; }
    qint64 malformedProperties() const { return m_malformedProperties; }

private:
    // The lines from `at` read where they lie, up to the first that cannot be (cut by
    // the piece's end, too near it for the block reads, folded, or followed by a blank
    // line when that may end a quoted-printable value): where that one starts. Line ends
    // are found in blocks of 64 bytes, each block read once for all the lines that end
    // in it.
    qsizetype readInPlace(const char* chars, qsizetype at, qsizetype size)
    {
        qsizetype base = at;
        if (base + kReach > size)
            return at;
        // The possible line ends of the block at `base`, at or after the present line.
        std::uint64_t bits = lineStops(chars + base);
        for (;;) {
            while (bits == 0) {
                base += kLineBlock;
                if (base + kReach > size)
                    return at;
                bits = lineStops(chars + base);
            }
            const qsizetype end = base + qCountTrailingZeroBits(bits);
            bits &= bits - 1;
            const char c = chars[end];
            // Most lines end with CR LF or LF and one line follows. The bytes after the end
            // are there: a block is read only with room after it.
            qsizetype next = end + 1;
            if (c == '\r' && chars[next] == '\n')
                ++next;
            if (Q_UNLIKELY(!startsPlainLine(chars[next]))) {
                // Blank lines: passed over, unless the line before them opens or goes on
                // with a quoted-printable value, which they may end. Those are cut one
                // by one.
                if (m_state.qpOpen || mayOpenQuotedPrintable(QByteArrayView(chars + at, end - at)))
                    return at;
                while (chars[next] == '\r' || chars[next] == '\n') {
                    if (++next == size)
                        return at;
                }
                if (!startsPlainLine(chars[next]))
                    return at;
            }
            if (end > at) {
                bool keeps = false;
                if (!handle(QByteArrayView(chars + at, end - at), 0, true, &keeps)) {
                    m_stopped = true;
                    return at;
                }
            }
            at = next;
            if (at - base < kLineBlock) {
                bits &= ~std::uint64_t(0) << (at - base);
            } else {
                base = at;
                if (base + kReach > size)
                    return at;
                bits = lineStops(chars + base);
            }
        }
    }

    // Lines are looked for in blocks of four reads: most lines are short, so that one
    // block often holds the ends of several lines, and there are few steps between
    // blocks.
    static constexpr qsizetype kLineBlock = 4 * linestops::kBlock;
    // A block is read where it and the room after it lie in the piece: the values of the
    // lines that end in it have their room.
    static constexpr qsizetype kReach = kLineBlock + kRoom;

    // One bit per byte of the block at `chars` that ends a line: a CR or an LF (a NUL or
    // another control character is a character of its line).
    static std::uint64_t lineStops(const char* chars)
    {
        return std::uint64_t(bytesEither(chars, '\n', '\r')) |
               std::uint64_t(bytesEither(chars + linestops::kBlock, '\n', '\r')) << 16 |
               std::uint64_t(bytesEither(chars + 2 * linestops::kBlock, '\n', '\r')) << 32 |
               std::uint64_t(bytesEither(chars + 3 * linestops::kBlock, '\n', '\r')) << 48;
    }

    // Whether a line that starts with this byte is read in place: not a line end (a blank
    // line) nor a continuation (blank or TAB).
    static bool startsPlainLine(char c) { return c != '\r' && c != '\n' && c != ' ' && c != '\t'; }

    // Whether the line may open a quoted-printable value or go on with one: it ends with
    // a soft line break.
    static bool mayOpenQuotedPrintable(QByteArrayView line) { return !line.isEmpty() && line.back() == '='; }

    // Where a line starts after `from` that continues no line: after CR or LF, and
    // neither blank nor a line end. `size` when none.
    static qsizetype safePoint(const char* chars, qsizetype from, qsizetype size)
    {
        for (qsizetype i = from; i + 1 < size; ++i) {
            if (chars[i] != '\n' && chars[i] != '\r')
                continue;
            if (startsPlainLine(chars[i + 1]))
                return i + 1;
        }
        return size;
    }

    // Cuts text into lines, each handed to onSplitLine; a line cut by the text's end
    // waits for the rest. False once the consumer has asked to stop.
    bool cutLines(QByteArrayView text)
    {
        return m_lines.feed(text, [this](QByteArrayView line) { return onSplitLine(line); });
    }

    // A line cut here: held at the end of the card's lines, a folded continuation joined
    // to the held one.
    bool onSplitLine(QByteArrayView line)
    {
        if (line.isEmpty()) {
            // A blank line: the held line may still go on in a fold after it; whether it
            // ended a quoted-printable value is known once the held line is taken.
            if (m_holding)
                m_blankAfterHeld = true;
            else
                endBlankLine();
            return true;
        }
        if ((line.front() == ' ' || line.front() == '\t') && m_holding) {
            m_card.lines.append(line.sliced(1));
            return true;
        }
        if (m_holding && !takeHeld()) {
            m_stopped = true;
            return false;
        }
        if (m_blankAfterHeld)
            endBlankLine();
        m_heldStart = m_card.lines.size();
        m_card.lines.append(line);
        m_holding = true;
        return true;
    }

    // A blank line has followed the lines taken: it ends an open quoted-printable value.
    void endBlankLine()
    {
        m_blankAfterHeld = false;
        if (m_state.qpOpen && m_state.inCard && m_agentDepth == 0) {
            bool kept = false;
            takeQuotedPrintable(m_card.lines.size(), true, &kept);
        }
    }

    // Takes the held line; false when the consumer asks to stop.
    bool takeHeld()
    {
        m_holding = false;
        bool keeps = false;
        const bool goOn = handle(m_card.lines.view().sliced(m_heldStart), m_heldStart, false, &keeps);
        if (!keeps)
            m_card.lines.truncate(m_heldStart);
        if (!goOn)
            m_stopped = true;
        return goOn;
    }

    enum class Marker
    {
        None,
        Begin,
        End
    };

    // Whether a property line is a card's first or last written with a group
    // ("item1.BEGIN:VCARD").
    static Marker groupedMarker(QByteArrayView line, const PropertyLine& layout)
    {
        if (!named(trimmed(line.sliced(layout.colon + 1)), kVcard))
            return Marker::None;
        return layout.property == Property::Begin ? Marker::Begin : Marker::End;
    }

    // A whole line: a card's start or end, or a line of the card. False when the
    // consumer asks to stop. Inlined in the line loops, as are the calls it makes for
    // most lines: a call per line cost about as much as the line's own work. Most lines
    // are a property of a card, after no soft line break nor agent, that starts at the
    // line's start: laid out once, they are taken at once. Any other line (a card's
    // first or last among them) is looked at whole, once.
    Q_ALWAYS_INLINE bool handle(QByteArrayView line, qsizetype lineStart, bool inPiece, bool* keeps)
    {
        *keeps = false;
        const std::uint32_t state = std::bit_cast<std::uint32_t>(m_state);
        if (Q_LIKELY(state == kPlainState) && !line.isEmpty() && static_cast<unsigned char>(line.front()) > ' ') {
            const PropertyLine layout = propertyLine(line);
            // A line named BEGIN or END may end the card, and an agent's starts one.
            if (Q_LIKELY((kWholeLineProperties >> unsigned(layout.property) & 1) == 0)) {
                takeProperty(line, layout, lineStart, inPiece, keeps);
                return true;
            }
            // The card's usual last line.
            if (layout.property == Property::End && named(line, kEnd))
                return endCard();
        } else if (state == 0 && named(line, kBegin)) {
            // The usual first line of a card, after the last one's end.
            startCard();
            return true;
        }
        return handleWhole(line, lineStart, inPiece, keeps);
    }

    void startCard()
    {
        m_state = State{true, false, false, false};
        m_agentDepth = 0;
        m_card.begin();
    }

    // The card's last line has come, after no open soft line break nor agent.
    bool endCard()
    {
        m_state.inCard = false;
        m_state.agentNext = false;
        if (m_card.malformed) {
            ++m_malformed;
            return true;
        }
        return m_onPerson(m_card.finish());
    }

    // The lines of these are looked at whole.
    static constexpr unsigned kWholeLineProperties = 1u << unsigned(Property::Agent) | 1u << unsigned(Property::Begin) |
                                                     1u << unsigned(Property::End) | 1u << unsigned(Property::None);

    // A property line of the card: a quoted-printable value is read to its end first.
    Q_ALWAYS_INLINE void takeProperty(QByteArrayView line, const PropertyLine& layout, qsizetype lineStart,
                                      bool inPiece, bool* keeps)
    {
        if (Q_UNLIKELY(layout.colon > layout.nameEnd &&
                       isQuotedPrintable(line.sliced(layout.nameEnd, layout.colon - layout.nameEnd)))) {
            m_qpColon = layout.colon;
            m_qp = line.toByteArray();
            continueQuotedPrintable(lineStart, inPiece, keeps);
            return;
        }
        m_card.take(line, layout, lineStart, inPiece, keeps);
    }

    // Any line, looked at whole.
    Q_NEVER_INLINE bool handleWhole(QByteArrayView line, qsizetype lineStart, bool inPiece, bool* keeps)
    {
        // Most lines start with a printable character; white space before it is passed.
        qsizetype first = 0;
        if (Q_UNLIKELY(line.isEmpty() || static_cast<unsigned char>(line.front()) <= ' ')) {
            while (first < line.size() && isAsciiSpace(line[first]))
                ++first;
        }
        // Only a line that starts with "B" or "E" can be a card's first or last, unless
        // it is written with a group.
        const char lead = first < line.size() ? char(line[first] | 0x20) : ' ';
        Marker marker = Marker::None;
        if (lead == 'b' && isMarker(line, kBegin))
            marker = Marker::Begin;
        else if (lead == 'e' && isMarker(line, kEnd))
            marker = Marker::End;
        PropertyLine layout;
        const bool laidOut = marker == Marker::None && !m_state.qpOpen && first < line.size();
        if (laidOut) {
            layout = propertyLine(line);
            if (Q_UNLIKELY(layout.property == Property::Begin || layout.property == Property::End))
                marker = groupedMarker(line, layout);
        }
        if (marker == Marker::Begin) {
            if (m_state.inCard) {
                if (m_agentDepth > 0 || m_state.agentNext) {
                    // The card of an agent, held inside the card.
                    ++m_agentDepth;
                    m_state.inAgent = true;
                    m_state.agentNext = false;
                    return true;
                }
                ++m_malformed; // a card that never ended
            }
            startCard();
            return true;
        }
        if (!m_state.inCard)
            return true; // text between cards
        if (Q_UNLIKELY(m_agentDepth > 0)) {
            if (marker == Marker::End)
                m_state.inAgent = --m_agentDepth > 0;
            return true;
        }
        m_state.agentNext = false;
        if (marker == Marker::End) {
            // A value whose last line wrongly ends with a soft break ends with its card.
            if (Q_UNLIKELY(m_state.qpOpen)) {
                bool kept = false;
                takeQuotedPrintable(m_card.lines.size(), true, &kept);
            }
            return endCard();
        }
        if (Q_UNLIKELY(m_state.qpOpen)) {
            // A soft line break: this line goes on with the value.
            m_qp.append(line.toByteArray());
            continueQuotedPrintable(lineStart, inPiece, keeps);
            return true;
        }
        if (!laidOut)
            return true;
        if (layout.colon < 0) {
            // A line that is no property is refused alone: the card's other values stay.
            ++m_malformedProperties;
            return true;
        }
        if (Q_UNLIKELY(layout.property == Property::Agent)) {
            // vCard 2.1 writes the agent's card on the lines after an empty value, or
            // after its first line.
            const QByteArrayView value = trimmed(line.sliced(layout.colon + 1));
            if (value.isEmpty())
                m_state.agentNext = true;
            else if (named(value, kBegin)) {
                m_agentDepth = 1;
                m_state.inAgent = true;
            }
            return true;
        }
        takeProperty(line, layout, lineStart, inPiece, keeps);
        return true;
    }

    // A line of a quoted-printable value has been added: a final "=" is a soft line break
    // (the value goes on in the next line), otherwise the property is whole.
    void continueQuotedPrintable(qsizetype lineStart, bool inPiece, bool* keeps)
    {
        m_state.qpOpen = m_qp.endsWith('=');
        if (m_state.qpOpen)
            m_qp.chop(1);
        else
            takeQuotedPrintable(lineStart, inPiece, keeps);
    }

    // The property of a quoted-printable value, its soft line breaks joined: its value
    // decoded into UTF-8 and read as any other line, kept in the card's lines. A value
    // that is not text in its character set refuses the property alone.
    void takeQuotedPrintable(qsizetype lineStart, bool inPiece, bool* keeps)
    {
        m_state.qpOpen = false;
        const QByteArrayView line(m_qp);
        const QByteArrayView parameters = line.first(m_qpColon);
        const QByteArray value =
            quotedPrintableText(line.sliced(m_qpColon + 1), parameterValue(parameters, QByteArrayView("CHARSET")),
                                m_bookCharset ? *m_bookCharset : QByteArray());
        if (value.isNull()) {
            ++m_malformedProperties;
            return;
        }
        // A line held here lies at the end of the card's lines: the decoded one takes its
        // place there.
        const qsizetype start = inPiece ? m_card.lines.size() : lineStart;
        m_card.lines.truncate(start);
        m_card.lines.append(parameters);
        m_card.lines.append(':');
        m_card.lines.append(value);
        const QByteArrayView decoded = m_card.lines.view().sliced(start);
        m_card.take(decoded, propertyLine(decoded), start, false, keeps);
        if (!*keeps)
            m_card.lines.truncate(start);
        else if (inPiece)
            *keeps = false; // the line kept is ours, not one of the piece
    }

    const VCardReader::PersonConsumer& m_onPerson;
    Card m_card;
    // Where the reading stands, read as one word on each line: in a card, within a
    // quoted-printable value, before or within an agent's card.
    struct State
    {
        bool inCard = false;
        bool qpOpen = false;
        bool agentNext = false;
        bool inAgent = false;
    };
    static_assert(sizeof(State) == sizeof(std::uint32_t));
    // A card's own lines, one after another.
    static constexpr std::uint32_t kPlainState = std::bit_cast<std::uint32_t>(State{true, false, false, false});
    State m_state;
    // Whether lines are cut here from here on (one may be cut by the piece's end).
    bool m_split = false;
    // Whether the last line cut is held at the end of the card's lines.
    bool m_holding = false;
    qsizetype m_heldStart = 0;
    // A blank line came after the held line.
    bool m_blankAfterHeld = false;
    // The lines cut here, one by one.
    LineCutter m_lines;
    // The cards of agents being passed over, and whether one starts at the next line.
    int m_agentDepth = 0;
    bool m_stopped = false;
    qint64 m_malformed = 0;
    qint64 m_malformedProperties = 0;
    // A quoted-printable property whose value goes on at the next line (its "=" cut),
    // and where its parameters end.
    QByteArray m_qp;
    qsizetype m_qpColon = 0;
    // The set the book's bytes were in, for a quoted-printable value that names none.
    const QByteArray* m_bookCharset = nullptr;
};

} // namespace

bool VCardReader::run(const PersonConsumer& onPerson, QString* error)
{
    m_malformed = 0;
    m_malformedProperties = 0;
    m_bytes = 0;
    VCardText text(m_path);
    BookReader book(onPerson, &text.charset());
    const bool read = text.run([&](QByteArrayView piece) { return book.feed(piece); }, error);
    m_notText = text.notText();
    if (!read)
        return false;
    book.finish();
    m_malformed = book.malformed();
    m_malformedProperties = book.malformedProperties() + text.refusedProperties();
    m_bytes = text.bytesRead();
    return true;
}
