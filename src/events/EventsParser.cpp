#include "EventsParser.h"

#include "EventsLogContext.h"
#include "EventsText.h"

#include "core/Log.h"

#include <QDate>
#include <QElapsedTimer>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

enum class Conversion { Text, Date, Decimal, Kind, Action };

struct KnownKey
{
    const char* name;
    quint32 length;
    Conversion conversion;
    int target; // an EventsObject::Field for texts, else which number
};

enum NumberTarget { Latitude, Longitude, Duration };

constexpr int textField(EventsObject::Field field)
{
    return int(field);
}

using F = EventsObject::Field;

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
constexpr quint32 LongestKnownKey = 15;

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// The known key a key of the file names, compared in lower case; null for any other.
const KnownKey* knownKey(const char* key, quint32 length)
{
    char lowered[LongestKnownKey];
    const char* probe = key;
    QByteArray folded; // only for keys with non-ASCII letters
    for (quint32 i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(key[i]) >= 0x80) {
            folded = QString::fromUtf8(key, qsizetype(length)).toLower().toUtf8();
            probe = folded.constData();
            length = quint32(folded.size());
            break;
        }
    }
    if (length > LongestKnownKey || length == 0)
        return nullptr;
    for (quint32 i = 0; i < length; ++i)
        lowered[i] = asciiLower(probe[i]);
    for (const KnownKey& candidate : knownKeys) {
        if (candidate.length == length && std::memcmp(candidate.name, lowered, length) == 0)
            return &candidate;
    }
    return nullptr;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The integer at the start of the text after blanks and a sign; 0 when there is none.
qint64 leadingInteger(const char* begin, const char* end)
{
    while (begin < end && isBlank(*begin))
        ++begin;
    bool negative = false;
    if (begin < end && (*begin == '+' || *begin == '-'))
        negative = *begin++ == '-';
    quint64 magnitude = 0;
    const auto [stop, error] = std::from_chars(begin, end, magnitude);
    if (error == std::errc::result_out_of_range)
        return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    if (stop == begin)
        return 0;
    if (magnitude > quint64(std::numeric_limits<qint64>::max()))
        return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return negative ? -qint64(magnitude) : qint64(magnitude);
}

// The decimal number at the start of the text after blanks and a sign; 0 when there is
// none or it is not finite.
double leadingDecimal(const char* begin, const char* end)
{
    while (begin < end && isBlank(*begin))
        ++begin;
    bool negative = false;
    if (begin < end && (*begin == '+' || *begin == '-'))
        negative = *begin++ == '-';
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
    if (stop == begin || error != std::errc() || !std::isfinite(value))
        return 0;
    return negative ? -value : value;
}

int twoDigits(const char* p)
{
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9')
        return -1;
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// Milliseconds since 1970 of "yyyyMMddTHHmmss…" read as UTC; none when it does not read.
std::optional<qint64> dateMilliseconds(const char* text, qsizetype length)
{
    if (length < 15 || text[8] != 'T')
        return std::nullopt;
    const int century = twoDigits(text);
    const int yearInCentury = twoDigits(text + 2);
    const int month = twoDigits(text + 4);
    const int day = twoDigits(text + 6);
    const int hour = twoDigits(text + 9);
    const int minute = twoDigits(text + 11);
    const int second = twoDigits(text + 13);
    if (century < 0 || yearInCentury < 0 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0
        || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const QDate date(century * 100 + yearInCentury, month, day);
    if (!date.isValid())
        return std::nullopt;
    constexpr qint64 JulianDayOf1970 = 2440588;
    const qint64 days = date.toJulianDay() - JulianDayOf1970;
    return ((days * 24 + hour) * 60 + minute) * 60 * 1000 + qint64(second) * 1000;
}

// Finds the first of the bytes in `stops` from `from`; `end` when none.
template <char... Stops>
const char* findFirst(const char* from, const char* end)
{
    for (; from < end; ++from) {
        const char c = *from;
        if (((c == Stops) || ...))
            return from;
    }
    return end;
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

EventsList EventsParser::parse(const QByteArray& utf8, const EventsLogContext* context, std::shared_ptr<void> keepAlive)
{
    QElapsedTimer timer;
    timer.start();

    auto shared = std::make_shared<EventsText>();
    shared->bytes = utf8;
    shared->keepAlive = std::move(keepAlive);
    EventsText& text = *shared;
    EventsList events;

    const char* const base = text.bytes.constData();
    const char* const end = base + text.bytes.size();
    const char* pos = base;
    EventsObject current;
    current.m_text = shared;
    current.m_firstPair = 0;

    auto offsetOf = [base](const char* p) { return quint32(p - base); };
    auto completeEvent = [&] {
        events.append(std::move(current));
        current = EventsObject();
        current.m_text = shared;
        current.m_firstPair = quint32(text.pairs.size());
    };

    while (pos < end) {
        // A line feed where a key would start ends the line: blank lines, a stray CR or
        // text without "=" never run into the next line's first key.
        const char* separator = findFirst<';', '=', '\n'>(pos, end);
        if (separator == end)
            break;
        if (*separator == '\n') {
            if (current.m_pairCount > 0)
                completeEvent();
            pos = separator + 1;
            continue;
        }
        if (*separator == ';') {
            pos = separator + 1;
            continue;
        }
        const char* keyBegin = pos;
        const quint32 keyLength = quint32(separator - keyBegin);
        const char* valueBegin = separator + 1;
        if (valueBegin < end && *valueBegin == '"')
            ++valueBegin;
        const char* terminator = findFirst<'"', ';', '\n'>(valueBegin, end);
        if (terminator == end)
            break;
        const char* valueEnd = terminator;
        if (*terminator == '\n' && valueEnd > valueBegin && valueEnd[-1] == '\r')
            --valueEnd;

        text.pairs.push_back({offsetOf(keyBegin), keyLength, offsetOf(valueBegin), quint32(valueEnd - valueBegin)});
        ++current.m_pairCount;

        if (const KnownKey* key = knownKey(keyBegin, keyLength)) {
            const qsizetype valueLength = valueEnd - valueBegin;
            switch (key->conversion) {
            case Conversion::Text:
                current.m_fields[key->target] = {offsetOf(valueBegin), quint32(valueLength), true};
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
                if (word == "INSERT")
                    current.m_action = 0;
                else if (word == "DELETE")
                    current.m_action = 1;
                else if (word == "UPDATE")
                    current.m_action = 2;
                break;
            }
            }
        }

        pos = terminator;
        if (*pos == '"')
            ++pos;
        if (pos < end && *pos == ';')
            ++pos;
        if (pos + 1 < end && *pos == '\r' && pos[1] == '\n')
            ++pos;
        if (pos < end && *pos == '\n') {
            completeEvent();
            ++pos;
        }
    }

    if (context) {
        QV_LOG_VERBOSE("%1 Parser loop with %2 event(s) finished in %3s", context->prefix(), events.size(),
                       timer.nsecsElapsed() / 1e9);
    }
    return events;
}
