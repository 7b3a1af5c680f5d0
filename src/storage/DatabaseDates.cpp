#include "DatabaseDates.h"

#include "core/DateManager.h"
#include "core/TimeZones.h"

#include <cmath>

namespace DatabaseDates {

namespace {

constexpr qint64 kSecondsLimit = 10'000'000'000LL;

// Date texts name days in the Gregorian calendar from 15 October 1582 and in the
// Julian calendar before, as the platform's calendar does (Qt counts proleptic
// Gregorian days). The minimum date is 1 January of year 1 in the Julian calendar.
constexpr qint64 kFirstGregorianDay = 2299161; // Julian day number of 1582-10-15

struct CalendarDay
{
    int year = 0;
    int month = 0;
    int day = 0;
};

bool beforeGregorianChange(int year, int month, int day)
{
    return year < 1582 || (year == 1582 && (month < 10 || (month == 10 && day < 15)));
}

// Julian calendar day → Julian day number (years counted astronomically, ≥ 1 here).
qint64 julianDayNumber(int year, int month, int day)
{
    const qint64 a = (14 - month) / 12;
    const qint64 y = year + 4800 - a;
    const qint64 m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
}

CalendarDay julianCalendarDay(qint64 number)
{
    const qint64 c = number + 32082;
    const qint64 d = (4 * c + 3) / 1461;
    const qint64 e = c - 1461 * d / 4;
    const qint64 m = (5 * e + 2) / 153;
    return {int(d - 4800 + m / 10), int(m + 3 - 12 * (m / 10)), int(e - (153 * m + 2) / 5 + 1)};
}

int julianMonthLength(int year, int month)
{
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (month == 2 && year % 4 == 0) ? 29 : lengths[month - 1];
}

CalendarDay calendarDayOf(const QDate& date)
{
    const qint64 number = date.toJulianDay();
    if (number < kFirstGregorianDay) {
        const CalendarDay julian = julianCalendarDay(number);
        if (julian.year >= 1)
            return julian;
    }
    return {date.year(), date.month(), date.day()};
}

// The day a text names; days of the ten left out in October 1582 count as Julian
// days, as the platform's calendar reads them.
QDate dateOfCalendarDay(int year, int month, int day)
{
    if (year < 1 || !beforeGregorianChange(year, month, day))
        return QDate(year, month, day);
    if (month < 1 || month > 12 || day < 1 || day > julianMonthLength(year, month))
        return {};
    return QDate::fromJulianDay(julianDayNumber(year, month, day));
}

// Writes `value` as `width` decimal digits (more when it needs more).
void appendNumber(QString& out, int value, int width)
{
    char digits[16];
    int count = 0;
    unsigned v = static_cast<unsigned>(value < 0 ? -value : value);
    do {
        digits[count++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0 && count < 16);
    if (value < 0)
        out += QLatin1Char('-');
    for (int i = count; i < width; ++i)
        out += QLatin1Char('0');
    while (count > 0)
        out += QLatin1Char(digits[--count]);
}

// "yyyy-MM-dd HH:mm:ss" of the wall clock, then `fractionDigits` (0, 3 or 6) and
// the trailing text.
QString formatWallClock(const QDate& date, const QTime& time, int fractionDigits, QLatin1StringView tail)
{
    const CalendarDay day = calendarDayOf(date);
    QString out;
    out.reserve(32);
    appendNumber(out, day.year, 4);
    out += QLatin1Char('-');
    appendNumber(out, day.month, 2);
    out += QLatin1Char('-');
    appendNumber(out, day.day, 2);
    out += QLatin1Char(' ');
    appendNumber(out, time.hour(), 2);
    out += QLatin1Char(':');
    appendNumber(out, time.minute(), 2);
    out += QLatin1Char(':');
    appendNumber(out, time.second(), 2);
    if (fractionDigits > 0) {
        out += QLatin1Char('.');
        appendNumber(out, time.msec(), 3);
        for (int i = 3; i < fractionDigits; ++i)
            out += QLatin1Char('0');
    }
    out += tail;
    return out;
}

// An invalid zone formats in UTC.
QString formatInZone(const QDateTime& date, const QTimeZone& zone, int fractionDigits, QLatin1StringView tail)
{
    if (!date.isValid())
        return {};
    const QDateTime local = zone.isValid() ? date.toTimeZone(zone) : date.toUTC();
    return formatWallClock(local.date(), local.time(), fractionDigits, tail);
}

// Character codes of a UTF-16 or Latin-1 text.
inline char16_t codeAt(QStringView text, qsizetype i)
{
    return text[i].unicode();
}
inline char16_t codeAt(QLatin1StringView text, qsizetype i)
{
    return char16_t(uchar(text[i].toLatin1()));
}

inline bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

template <typename View> int digitsAt(View text, qsizetype at, int count, bool* ok)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = codeAt(text, at + i);
        if (!isDigit(c)) {
            *ok = false;
            return 0;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Reads "yyyy-MM-dd HH:mm:ss[.f…]Z" as a wall clock. The fraction may have any
// number of digits; the milliseconds keep the first three.
template <typename View> bool parseWallClock(View text, bool requireFraction, QDate* date, QTime* time)
{
    const qsizetype size = text.size();
    if (size < 20 || codeAt(text, size - 1) != u'Z')
        return false;
    bool ok = true;
    const int year = digitsAt(text, 0, 4, &ok);
    const int month = digitsAt(text, 5, 2, &ok);
    const int day = digitsAt(text, 8, 2, &ok);
    const int hour = digitsAt(text, 11, 2, &ok);
    const int minute = digitsAt(text, 14, 2, &ok);
    const int second = digitsAt(text, 17, 2, &ok);
    if (!ok || codeAt(text, 4) != u'-' || codeAt(text, 7) != u'-' || codeAt(text, 10) != u' ' ||
        codeAt(text, 13) != u':' || codeAt(text, 16) != u':')
        return false;
    // Between the seconds and the "Z": nothing, or "." and at least one digit.
    int msec = 0;
    const qsizetype fractionEnd = size - 1;
    if (fractionEnd == 19) {
        if (requireFraction)
            return false;
    } else {
        if (codeAt(text, 19) != u'.' || fractionEnd < 21)
            return false;
        for (qsizetype i = 20; i < fractionEnd; ++i) {
            if (!isDigit(codeAt(text, i)))
                return false;
        }
        for (qsizetype i = 20; i < 23; ++i)
            msec = msec * 10 + (i < fractionEnd ? codeAt(text, i) - u'0' : 0);
    }
    *date = dateOfCalendarDay(year, month, day);
    *time = QTime(hour, minute, second, msec);
    return date->isValid() && time->isValid();
}

// "No date" is written by its name in every zone, unshifted, so that statement texts
// match the column texts of the rows that hold it.
QString minDateText(int fractionDigits, QLatin1StringView tail)
{
    const QDateTime min = DateManager::minDateValue();
    return formatWallClock(min.date(), min.time(), fractionDigits, tail);
}

int systemOffsetAt(const QDateTime& date)
{
    return QTimeZone::systemTimeZone().offsetFromUtc(date);
}

} // namespace

QDateTime minDateValue()
{
    return DateManager::minDateValue();
}

QTimeZone defaultTimeZone()
{
    return TimeZones::defaultTimeZone();
}

QString columnText(const QDateTime& date)
{
    return formatInZone(date, QTimeZone(), 3, QLatin1StringView("Z"));
}

template <typename View> QDateTime parseColumnText(View text)
{
    QDate date;
    QTime time;
    if (!parseWallClock(text, true, &date, &time))
        return {};
    return QDateTime(date, time, Qt::UTC);
}

QDateTime fromColumnText(QStringView text)
{
    return parseColumnText(text);
}

QDateTime fromColumnText(QLatin1StringView text)
{
    return parseColumnText(text);
}

QDateTime toUTC(const QDateTime& date)
{
    if (!date.isValid())
        return {};
    return date.addSecs(-systemOffsetAt(date)).toUTC();
}

QDateTime fromUTC(const QDateTime& date)
{
    if (!date.isValid())
        return {};
    return date.addSecs(systemOffsetAt(date)).toUTC();
}

QString literalText(const QDateTime& date)
{
    if (date == minDateValue())
        return minDateText(6, QLatin1StringView("Z"));
    return formatInZone(toUTC(date), defaultTimeZone(), 6, QLatin1StringView("Z"));
}

QString csvText(const QDateTime& date)
{
    if (date == minDateValue())
        return minDateText(0, QLatin1StringView(""));
    return formatInZone(toUTC(date), defaultTimeZone(), 0, QLatin1StringView(""));
}

QString sqlText(const QDateTime& date)
{
    if (date == minDateValue())
        return minDateText(6, QLatin1StringView("Z"));
    return formatInZone(toUTC(date), QTimeZone(), 6, QLatin1StringView("Z"));
}

QDateTime fromLiteralText(const QString& text)
{
    QDate date;
    QTime time;
    if (text.isEmpty() || !parseWallClock(QStringView(text), false, &date, &time))
        return {};
    if (QDateTime(date, time, Qt::UTC) == minDateValue())
        return minDateValue();
    const QDateTime wallClock(date, time, defaultTimeZone());
    return wallClock.isValid() ? fromUTC(wallClock) : QDateTime();
}

QString literalPatternForText(const QString& text)
{
    static const QString base = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    static const QString zulu = QStringLiteral("'Z'");
    const qsizetype plainLength = base.size() + zulu.size();
    if (text.size() > plainLength)
        return base + QLatin1Char('.') + QString(text.size() - plainLength, QLatin1Char('S')) + zulu;
    return base + zulu;
}

std::optional<qint64> toEpochValue(const QDateTime& date)
{
    if (!date.isValid())
        return std::nullopt;
    const double seconds = static_cast<double>(toUTC(date).toMSecsSinceEpoch()) / 1000.0;
    // Always milliseconds: unscaled seconds beyond the limit would read back as
    // milliseconds.
    return static_cast<qint64>(std::trunc(seconds)) * 1000;
}

QDateTime fromEpochValue(qint64 value)
{
    const qint64 seconds = (value >= 0 && value < kSecondsLimit) ? value : value / 1000;
    return fromUTC(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC));
}

std::optional<qint64> toEpochSeconds(const QDateTime& date)
{
    if (!date.isValid())
        return std::nullopt;
    const qint64 ms = toUTC(date).toMSecsSinceEpoch();
    return ms / 1000; // C++ division cuts towards zero
}

} // namespace DatabaseDates
