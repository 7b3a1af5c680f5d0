/*
 * Turns UTF-8 text made of key=value lines into events whose text fields are offsets and lengths
 * into one shared EventsText. The entry points wrap the bytes, let lineBounds cut them just after
 * line feeds, and let parseSlices run parseLines on each piece, with extra threads when there are
 * several. parseLines feeds EventsGrammar::scan two callbacks: one looks up a key and converts its
 * value, the other closes the event at the line's end. The slices only read the shared text and
 * each fills its own list, so they take no lock, and the lists are joined or handed over in text
 * order.
 */
#include "EventsParser.h"

#include "EventsLogContext.h"
#include "EventsText.h"

#include "core/Log.h"

#include <QDate>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace {

enum class Conversion
{
    Text,
    Date,
    Decimal,
    Kind,
    Action
};

struct KnownKey
{
    const char* name;
    quint32 length;
    Conversion conversion;
    int target; // an EventsObject::Field for texts, else which number
};

// Values of KnownKey::target for Decimal keys. A target is a plain int, so it has a meaning only
// together with the conversion of its entry.
enum NumberTarget
{
    Latitude,
    Longitude,
    Duration
};

constexpr int textField(EventsObject::Field field)
{
    return int(field);
}

using F = EventsObject::Field;

// Names are in lower case because only the file's key is lowered before the comparison. Entries
// are sorted by length because firstKeyOfLength describes ranges of indexes: a key added out of
// order would not be found.
constexpr KnownKey knownKeys[] = {
    {"id", 2, Conversion::Text, textField(F::ID)},
    {"ip", 2, Conversion::Text, textField(F::IP)},
    {"date", 4, Conversion::Date, 0},
    {"kind", 4, Conversion::Kind, 0},
    {"city", 4, Conversion::Text, textField(F::City)},
    {"email", 5, Conversion::Text, textField(F::Email)},
    {"region", 6, Conversion::Text, textField(F::Region)},
    {"action", 6, Conversion::Action, 0},
    {"country", 7, Conversion::Text, textField(F::Country)},
    {"browser", 7, Conversion::Text, textField(F::Browser)},
    {"send_id", 7, Conversion::Text, textField(F::Send_ID)},
    {"latitude", 8, Conversion::Decimal, Latitude},
    {"postcode", 8, Conversion::Text, textField(F::Postcode)},
    {"language", 8, Conversion::Text, textField(F::Language)},
    {"duration", 8, Conversion::Decimal, Duration},
    {"kindinfo", 8, Conversion::Text, textField(F::KindInfo)},
    {"recipient", 9, Conversion::Text, textField(F::Recipient)},
    {"longitude", 9, Conversion::Decimal, Longitude},
    {"trackingid", 10, Conversion::Text, textField(F::TrackingID)},
    {"application", 11, Conversion::Text, textField(F::Application)},
    {"recipientemail", 14, Conversion::Text, textField(F::RecipientEmail)},
    {"operatingsystem", 15, Conversion::Text, textField(F::OperatingSystem)},
};
// Has to equal the greatest length in the table: knownKey turns longer keys away, and
// firstKeyOfLength is sized from it.
constexpr quint32 LongestKnownKey = 15;

// firstKeyOfLength[n]: the index of the first key of length n or more.
constexpr auto firstKeyOfLength = [] {
    // Two slots more than the longest length: one for length 0, and one past the end so that
    // `length + 1` is a valid index for a key of 15. That last slot holds the size of the table.
    std::array<int, LongestKnownKey + 2> first{};
    const int count = int(std::size(knownKeys));
    for (quint32 length = 0; length <= LongestKnownKey + 1; ++length) {
        int i = 0;
        while (i < count && knownKeys[i].length < length)
            ++i;
        first[length] = i;
    }
    return first;
}();

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// Lowers only `key`, so `candidate` must be in lower case already. Neither is read as a
// null-terminated string: both need `length` readable bytes.
bool equalsLowered(const char* candidate, const char* key, quint32 length)
{
    for (quint32 i = 0; i < length; ++i) {
        if (candidate[i] != asciiLower(key[i]))
            return false;
    }
    return true;
}

// The known key a key of the file names, compared in lower case; null for any other.
const KnownKey* knownKey(const char* key, quint32 length)
{
    // Keeps key[0] readable and `length + 1` inside firstKeyOfLength for the lookup below.
    if (length == 0 || length > LongestKnownKey)
        return nullptr;
    for (quint32 i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(key[i]) >= 0x80) {
            // Letters outside ASCII may fold to ASCII ones (the Kelvin sign to "k").
            const QByteArray folded = QString::fromUtf8(key, qsizetype(length)).toLower().toUtf8();
            for (const char c : folded) {
                if (static_cast<unsigned char>(c) >= 0x80)
                    return nullptr;
            }
            // Starts over because folding changes the length: "kind" written with the Kelvin sign
            // takes 6 bytes and folds to 4. The folded key is all ASCII here, so the recursion
            // goes one level deep.
            return knownKey(folded.constData(), quint32(folded.size()));
        }
    }
    // The table is ordered by length: only the keys of this length are tried, first
    // letter first.
    const char first = asciiLower(key[0]);
    // A key of 4 bytes tries indexes 2 to 4 (date, kind, city). For 12 bytes both bounds are 20,
    // so nothing is tried.
    for (int i = firstKeyOfLength[length]; i < firstKeyOfLength[length + 1]; ++i) {
        const KnownKey& candidate = knownKeys[i];
        if (candidate.name[0] == first && equalsLowered(candidate.name, key, length))
            return &candidate;
    }
    return nullptr;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Moves past leading blanks and a sign; true for a minus sign.
bool skipBlanksAndSign(const char*& begin, const char* end)
{
    while (begin < end && isBlank(*begin))
        ++begin;
    // Takes one sign and no blanks after it: "- 5" leaves " 5", where std::from_chars finds no
    // number, so the callers answer 0.
    if (begin < end && (*begin == '+' || *begin == '-'))
        return *begin++ == '-';
    return false;
}

// The integer at the start of the text after blanks and a sign; 0 when there is none.
qint64 leadingInteger(const char* begin, const char* end)
{
    const bool negative = skipBlanksAndSign(begin, end);
    // Read without a sign, which is applied at the end; text after the digits is ignored, so
    // "-42abc" gives -42.
    quint64 magnitude = 0;
    const auto [stop, error] = std::from_chars(begin, end, magnitude);
    // On overflow std::from_chars leaves magnitude at 0, so this has to be caught before magnitude
    // is used. The result stops at the limit on the side of the sign.
    if (error == std::errc::result_out_of_range)
        return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    if (stop == begin)
        return 0;
    // Fits 64 unsigned bits but not qint64: 9223372036854775808 gives the maximum, or with a minus
    // sign the minimum. This also keeps the conversion and negation below in range.
    if (magnitude > quint64(std::numeric_limits<qint64>::max()))
        return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return negative ? -qint64(magnitude) : qint64(magnitude);
}

// The decimal number at the start of the text after blanks and a sign; 0 when there is
// none or it is not finite.
double leadingDecimal(const char* begin, const char* end)
{
    const bool negative = skipBlanksAndSign(begin, end);
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
    // A number out of range gives 0 here, where leadingInteger stops at a limit. The finite test
    // is needed because std::from_chars also accepts "inf" and "nan".
    if (stop == begin || error != std::errc() || !std::isfinite(value))
        return 0;
    return negative ? -value : value;
}

// Answers -1 unless both characters are digits. It reads p[0] and p[1] unchecked, so the caller
// checks the length first.
int twoDigits(const char* p)
{
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9')
        return -1;
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// Milliseconds since 1970 of "yyyyMMddTHHmmss…" read as UTC; none when it does not read.
std::optional<qint64> dateMilliseconds(const char* text, qsizetype length)
{
    // Fifteen characters reach just as far as the seconds at text[13] and text[14]; what follows
    // them is not looked at.
    if (length < 15 || text[8] != 'T')
        return std::nullopt;
    const int century = twoDigits(text);
    const int yearInCentury = twoDigits(text + 2);
    const int month = twoDigits(text + 4);
    const int day = twoDigits(text + 6);
    const int hour = twoDigits(text + 9);
    const int minute = twoDigits(text + 11);
    const int second = twoDigits(text + 13);
    if (century < 0 || yearInCentury < 0 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const QDate date(century * 100 + yearInCentury, month, day);
    // Month and day were only tested for being digits: QDate is what turns away month 13, day 00
    // or 29 February 2023.
    if (!date.isValid())
        return std::nullopt;
    constexpr qint64 JulianDayOf1970 = 2440588;
    // For "19700102T000001" days is 1, and the result is 86,400,000 + 1,000 = 86,401,000. Dates
    // before 1970 give negative values.
    const qint64 days = date.toJulianDay() - JulianDayOf1970;
    return ((days * 24 + hour) * 60 + minute) * 60 * 1000 + qint64(second) * 1000;
}

} // namespace

qint64 EventsParser::activityKindForServiceKind(qint64 serviceKind)
{
    switch (serviceKind) {
    case 0:
        return 3; // CLICK
    case 1:
        return 0; // OPEN
    case 2:
        return 18; // UNSUBSCRIBESHOW
    case 3:
        return 19; // UNSUBSCRIBEREAL
    case 4:
        return 5; // PRINT
    case 7:
        return 26; // TECHNO
    default:
        // Codes without a case are kept as they are.
        return serviceKind;
    }
}

QDateTime EventsParser::dateFromISO8601String(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QByteArray latin = text.toLatin1();
    const std::optional<qint64> ms = dateMilliseconds(latin.constData(), latin.size());
    return ms ? QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC) : QDateTime();
}

EventsList EventsParser::parse(const QString& text, const EventsLogContext* context)
{
    return parse(text.toUtf8(), context);
}

EventsList EventsParser::parseLines(const std::shared_ptr<const EventsText>& shared, const char* from, const char* to)
{
    const char* const base = shared->bytes.constData();
    EventsList events;
    // A line feed closes at most one event, so this is enough room for the whole slice; blank
    // lines make it a little too much.
    events.reserve(qsizetype(std::count(from, to, '\n')));
    EventsObject current;
    current.m_text = shared;
    bool hasPairs = false;

    // Counted from the start of the whole text, not from `from`, so that offsets mean the same in
    // events of every slice.
    auto offsetOf = [base](const char* p) { return quint32(p - base); };

    auto onPair = [&](const char* keyBegin, const char* keyEnd, const char* valueBegin, const char* valueEnd) {
        if (!hasPairs) {
            // Runs before the key lookup, so a pair with an unknown key also marks the line's
            // start and makes the line an event.
            current.m_lineOffset = offsetOf(keyBegin);
            hasPairs = true;
        }
        const KnownKey* key = knownKey(keyBegin, quint32(keyEnd - keyBegin));
        if (!key)
            return;
        const qsizetype valueLength = valueEnd - valueBegin;
        switch (key->conversion) {
        case Conversion::Text:
            // Stores only where the value lies; a key repeated on the line replaces the earlier
            // place.
            current.m_fields[key->target] = {offsetOf(valueBegin), quint32(valueLength)};
            break;
        case Conversion::Date:
            current.m_date = dateMilliseconds(valueBegin, valueLength);
            break;
        case Conversion::Kind:
            current.m_kind = activityKindForServiceKind(leadingInteger(valueBegin, valueEnd));
            break;
        case Conversion::Decimal: {
            const double number = leadingDecimal(valueBegin, valueEnd);
            (key->target == Latitude    ? current.m_latitude
             : key->target == Longitude ? current.m_longitude
                                        : current.m_duration) = number;
            break;
        }
        case Conversion::Action: {
            const QByteArrayView word(valueBegin, valueLength);
            // Compared exactly, capitals included. Any other word leaves the action as it was.
            if (word == "INSERT")
                current.m_action = 0;
            else if (word == "DELETE")
                current.m_action = 1;
            else if (word == "UPDATE")
                current.m_action = 2;
            break;
        }
        }
    };
    auto onLineEnd = [&] {
        if (hasPairs) {
            events.append(std::move(current));
            // A new object, so that no value of this line shows up in the next one; it needs the
            // shared text again, since its fields are offsets into it.
            current = EventsObject();
            current.m_text = shared;
            hasPairs = false;
        }
        return true;
    };
    EventsGrammar::scan(from, to, onPair, onLineEnd);
    return events;
}

namespace {

int parserThreads()
{
    // At least 1, because the result is also the upper bound of a std::clamp whose lower bound is
    // 1.
    return std::max(1, std::min(4, QThread::idealThreadCount()));
}

// The bounds of up to `count` slices of whole lines from `from` (no value holds a line
// feed, so a slice starts where an event starts): each cut moves to the end of the line
// it falls in. With `sliceBytes`, slices of about that size, the last bound where they
// end; without, `count` slices of about equal size up to `end`.
QList<const char*> lineBounds(const char* from, const char* end, qsizetype count, qsizetype sliceBytes)
{
    QList<const char*> bounds{from};
    const qsizetype size = end - from;
    // The first pass runs even for an empty text, so there are at least two bounds and parseSlices
    // gets at least one slice.
    for (qsizetype i = 1; i <= count && (i == 1 || bounds.last() < end); ++i) {
        const qsizetype offset = sliceBytes > 0 ? sliceBytes * i : size * i / count;
        // A long line can push the last bound past this offset. With cuts at 25 and 50 and the
        // first line feed at 60, the second cut moves to 61, so the bounds never go backwards.
        const char* cut = std::max(from + std::min(offset, size), bounds.last());
        const char* lineEnd = cut < end ? static_cast<const char*>(std::memchr(cut, '\n', size_t(end - cut))) : nullptr;
        bounds.append(lineEnd ? lineEnd + 1 : end);
    }
    return bounds;
}

} // namespace

QList<EventsList> EventsParser::parseSlices(const std::shared_ptr<const EventsText>& shared,
                                            const QList<const char*>& bounds)
{
    // One slice fewer than bounds. The list has its full size before a thread starts, because each
    // thread writes to its own element in place.
    QList<EventsList> slices(bounds.size() - 1);
    if (slices.size() == 1) {
        slices[0] = parseLines(shared, bounds[0], bounds[1]);
        return slices;
    }
    std::vector<std::thread> threads;
    // The calling thread parses slice 0 itself, so four slices take three more threads. `i` is
    // captured by value because the loop changes it while the threads run.
    for (qsizetype i = 1; i < slices.size(); ++i)
        threads.emplace_back([&, i] { slices[i] = parseLines(shared, bounds[i], bounds[i + 1]); });
    slices[0] = parseLines(shared, bounds[0], bounds[1]);
    // The threads use `slices` and `bounds` by reference, so they must have ended before the
    // return.
    for (std::thread& thread : threads)
        thread.join();
    return slices;
}

EventsList EventsParser::parse(const QByteArray& utf8, const EventsLogContext* context, std::shared_ptr<void> keepAlive)
{
    QElapsedTimer timer;
    timer.start();

    auto shared = std::make_shared<EventsText>();
    shared->bytes = utf8;
    shared->keepAlive = std::move(keepAlive);
    const char* const base = shared->bytes.constData();
    const char* const end = base + shared->bytes.size();

    // A large file is read in slices of whole lines on several threads.
    const qsizetype sliceCount = std::clamp<qsizetype>(shared->bytes.size() / ParallelSliceBytes, 1, parserThreads());
    // With two or more threads allowed, 20 MiB gives 20 / 8 = 2 slices; below 16 MiB there is one.
    // The 0 asks lineBounds for equal shares.
    QList<EventsList> slices = parseSlices(shared, lineBounds(base, end, sliceCount, 0));
    EventsList events;
    if (slices.size() == 1) {
        events = std::move(slices[0]);
    } else {
        qsizetype total = 0;
        for (const EventsList& slice : std::as_const(slices))
            total += slice.size();
        events.reserve(total);
        for (EventsList& slice : slices) {
            for (EventsObject& event : slice)
                events.append(std::move(event));
            // Gives back the emptied slice's storage before the next one is moved.
            slice = EventsList();
        }
    }

    if (context) {
        QV_LOG_VERBOSE("%1 Parser loop with %2 event(s) finished in %3s", context->prefix(), events.size(),
                       timer.nsecsElapsed() / 1e9);
    }
    return events;
}

qsizetype EventsParser::parseInSlices(const QByteArray& utf8, const std::function<void(EventsList&&)>& onSlice,
                                      std::shared_ptr<void> keepAlive, qsizetype sliceBytes)
{
    auto shared = std::make_shared<EventsText>();
    shared->bytes = utf8;
    shared->keepAlive = std::move(keepAlive);
    const char* const end = shared->bytes.constData() + shared->bytes.size();
    const char* from = shared->bytes.constData();
    qsizetype count = 0;
    // A few slices are parsed at once, then handed over in order and let go before the
    // next ones are read.
    while (from < end) {
        // The floor of 1 matters: lineBounds takes 0 as a request to share out all the remaining
        // text, which would parse it in a single round.
        const QList<const char*> bounds = lineBounds(from, end, parserThreads(), std::max<qsizetype>(sliceBytes, 1));
        QList<EventsList> slices = parseSlices(shared, bounds);
        for (EventsList& slice : slices) {
            // Has to come before the exchange, which leaves the slice empty.
            count += slice.size();
            onSlice(std::exchange(slice, EventsList()));
        }
        // While text remains, the last bound lies beyond `from`, so each round moves forward.
        from = bounds.last();
    }
    return count;
}
