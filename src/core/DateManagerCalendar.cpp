// The calendar operations of DateManager: arithmetic, building dates, fields, weeks,
// comparisons, differences, names and relative-time texts.
#include "DateManager.h"

#include "Clock.h"
#include "DateFormatter.h"
#include "IcuSupport.h"
#include "StringAdditions.h"
#include "Strings.h"
#include "TimeZones.h"

#include <unicode/dtfmtsym.h>

#include <cmath>
#include <tuple>

namespace {

// A Gregorian calendar set to one instant.
class Calendar
{
public:
    explicit Calendar(const QTimeZone& zone)
        : m_calendar(IcuSupport::calendar(zone))
    {
    }
    static Calendar utc() { return Calendar(TimeZones::utc()); }
    // The invalid zone stands for the default time zone, by the convention stated in the header.
    static Calendar byDefault() { return Calendar(QTimeZone()); }

    // Returns the object itself so that a whole reading fits in one expression, as in
    // utc().at(date).get(field). The temporary lives until the end of that expression, so only the
    // resulting value may be kept, not the reference.
    Calendar& at(const QDateTime& date)
    {
        // ICU functions do nothing when handed a status that already holds a failure. A fresh
        // status in each method keeps one failed call from blocking the next.
        UErrorCode status = U_ZERO_ERROR;
        m_calendar->setTime(IcuSupport::toUDate(date), status);
        return *this;
    }
    int get(UCalendarDateFields field)
    {
        UErrorCode status = U_ZERO_ERROR;
        return m_calendar->get(field, status);
    }
    // ICU moves the field in the calendar's zone and keeps the smaller fields where it can. A day
    // that the target month lacks is pulled back to that month's last day: 31 March plus one month
    // is 30 April.
    Calendar& add(UCalendarDateFields field, int amount)
    {
        UErrorCode status = U_ZERO_ERROR;
        m_calendar->add(field, amount, status);
        return *this;
    }
    // Counts the whole units from the calendar's instant to the given one, negative when that one
    // is earlier. ICU also moves the calendar forward by the units it counted, so it no longer
    // stands at the starting date afterwards.
    int difference(const QDateTime& to, UCalendarDateFields field)
    {
        UErrorCode status = U_ZERO_ERROR;
        return m_calendar->fieldDifference(IcuSupport::toUDate(to), field, status);
    }
    int actualMaximum(UCalendarDateFields field)
    {
        UErrorCode status = U_ZERO_ERROR;
        return m_calendar->getActualMaximum(field, status);
    }
    // Out-of-range fields roll over (day 32 of January is 1 February).
    Calendar& set(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
    {
        // Without this, the milliseconds of an earlier instant would survive, since the call below
        // does not set them.
        m_calendar->clear();
        // ICU counts months from 0, callers here from 1.
        m_calendar->set(year, month - 1, day, hour, minute, second);
        return *this;
    }
    // For fields that set() does not cover, such as the week number and the week-based year.
    icu::Calendar& raw() { return *m_calendar; }
    // ICU turns fields into an instant only when asked for the time, so a failure to resolve them
    // shows up here and becomes "no date".
    QDateTime time()
    {
        UErrorCode status = U_ZERO_ERROR;
        const UDate date = m_calendar->getTime(status);
        return U_SUCCESS(status) ? IcuSupport::fromUDate(date) : QDateTime();
    }

private:
    std::unique_ptr<icu::Calendar> m_calendar;
};

// Takes the fields as UTC and lets them roll over, which callers rely on: month 13 of 2023 is
// January 2024.
QDateTime utcDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return Calendar::utc().set(year, month, day, hour, minute, second).time();
}

// Months count from 1 here, so the values can go straight back into utcDate().
struct Ymd
{
    int year, month, day;
};

Ymd fields(Calendar& calendar)
{
    return {calendar.get(UCAL_YEAR), calendar.get(UCAL_MONTH) + 1, calendar.get(UCAL_DATE)};
}

Ymd utcFields(const QDateTime& date)
{
    Calendar calendar = Calendar::utc();
    return fields(calendar.at(date));
}

// Reads a number or a text as an integer. Floating-point values are handled apart because
// QVariant::toInt() rounds to the nearest integer, while here 3.7 must give 3.
int integerOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return int(StringAdditions::leadingInteger(value.toString()));
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return int(std::trunc(value.toDouble()));
    return value.toInt();
}

int presentHourByDefault()
{
    return Calendar::byDefault().at(Clock::now()).get(UCAL_HOUR_OF_DAY);
}

double secondsBetween(const QDateTime& a, const QDateTime& b)
{
    return double(a.toMSecsSinceEpoch() - b.toMSecsSinceEpoch()) / 1000.0;
}

// The sign is the reverse of the usual comparison: 1 means that a is the smaller. Tuples compare
// from their first element on, so the fields must go from year down to minute: (2023, 12) against
// (2024, 1) is settled by the year and gives 1.
int compareTuples(auto a, auto b)
{
    return a < b ? 1 : (a == b ? 0 : -1);
}

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

} // namespace

// --- Adding to a date ---------------------------------------------------------------------

QDateTime DateManager::dateMoreDays(const QDateTime& date, int count)
{
    if (!date.isValid())
        return QDateTime();
    // Adds calendar days, not blocks of 24 hours: across a change to summer time the local clock
    // time stays the same although only 23 hours pass.
    return Calendar::byDefault().at(date).add(UCAL_DATE, count).time();
}

QDateTime DateManager::dateMoreHours(const QDateTime& date, int count)
{
    // Adds elapsed time, so no time zone matters. The count is widened before the multiplication
    // because 596,524 hours in seconds already exceed a 32-bit int.
    return date.isValid() ? date.toUTC().addSecs(qint64(count) * 3600) : QDateTime();
}

QDateTime DateManager::dateMoreMinutes(const QDateTime& date, int count)
{
    return date.isValid() ? date.toUTC().addSecs(qint64(count) * 60) : QDateTime();
}

QDateTime DateManager::dateMoreMonths(const QDateTime& date, int count)
{
    if (!date.isValid())
        return QDateTime();
    return Calendar::byDefault().at(date).add(UCAL_MONTH, count).time();
}

QDateTime DateManager::dateMoreYear(const QDateTime& date, int count)
{
    if (!date.isValid())
        return QDateTime();
    // 29 February 2024 plus one year gives 28 February 2025.
    return Calendar::byDefault().at(date).add(UCAL_YEAR, count).time();
}

QDateTime DateManager::getPreviousYearFromDate(const QDateTime& date)
{
    return dateMoreYear(date, -1);
}

QDateTime DateManager::getPreviousMonthFromDate(const QDateTime& date, int n)
{
    // Both 3 and -3 go back three months, and 0 leaves the date where it is.
    return dateMoreMonths(date, n >= 1 ? -n : n);
}

QDateTime DateManager::getPreviousDateFromDate(const QDateTime& date)
{
    // Exactly 24 hours back, unlike dateMoreDays(date, -1), which keeps the local clock time when
    // the offset changes.
    return date.isValid() ? date.toUTC().addSecs(-86400) : QDateTime();
}

QDateTime DateManager::getNextDateFromDate(const QDateTime& date)
{
    return date.isValid() ? date.toUTC().addSecs(86400) : QDateTime();
}

QDateTime DateManager::getNextMonthFromDate(const QDateTime& date)
{
    if (!date.isValid())
        return QDateTime();
    Calendar calendar = Calendar::byDefault();
    const Ymd f = fields(calendar.at(date));
    // The day is read in the default zone but the result is midnight UTC, so the time of day is
    // dropped. From December, month 13 rolls over into January of the next year.
    return utcDate(f.year, f.month + 1, f.day);
}

// --- Building dates ---------------------------------------------------------------------

QDateTime DateManager::dateWithHour(const QVariant& hour, const QVariant& day, const QVariant& month,
                                    const QVariant& year)
{
    return utcDate(integerOf(year), integerOf(month), integerOf(day), integerOf(hour));
}

QDateTime DateManager::getDateWithDay(const QString& day, int withMonth, int withYear)
{
    return dateWithDay(int(StringAdditions::leadingInteger(day)), withMonth, withYear);
}

QDateTime DateManager::dateWithDay(int day, int month, int year)
{
    // The hour is read off the default zone's clock and then used as a UTC hour: at 15:20 local
    // time the result is at 15:00 UTC.
    return utcDate(year, month, day, presentHourByDefault());
}

QDateTime DateManager::getFirstDayOfMonthWithMonthNumber(int month, int inYear)
{
    Calendar now = Calendar::byDefault();
    // The clock is read once, so the hour, minute and second belong to the same moment even when a
    // minute ends during the call.
    now.at(Clock::now());
    return utcDate(inYear, month, 1, now.get(UCAL_HOUR_OF_DAY), now.get(UCAL_MINUTE), now.get(UCAL_SECOND));
}

QDateTime DateManager::getToday()
{
    return dateAtBeginningOfDayForDate(Clock::now());
}

QDateTime DateManager::dateAtBeginningOfDayForDate(const QDateTime& date)
{
    if (!date.isValid())
        return QDateTime();
    const Ymd f = utcFields(date);
    return utcDate(f.year, f.month, f.day);
}

QDateTime DateManager::dateAtBeginningOfHourForDate(const QDateTime& date)
{
    if (!date.isValid())
        return QDateTime();
    const Ymd f = utcFields(date);
    return utcDate(f.year, f.month, f.day, getHourNumberOfDate(date));
}

QDateTime DateManager::dateAtBeginningOfMonthForDate(const QDateTime& date)
{
    if (!date.isValid())
        return QDateTime();
    const Ymd f = utcFields(date);
    return utcDate(f.year, f.month, 1);
}

QDateTime DateManager::firstDayOfYear(const QDateTime& date)
{
    if (!date.isValid())
        return QDateTime();
    Calendar calendar = Calendar::byDefault();
    // The year is that of the default zone, the result midnight UTC. In a zone one hour ahead, 31
    // December 2023 at 23:30 UTC is already in 2024 and gives 1 January 2024.
    return utcDate(fields(calendar.at(date)).year, 1, 1);
}

QDateTime DateManager::firstDayOfMonth(const QDateTime& date)
{
    if (!date.isValid())
        return QDateTime();
    Calendar calendar = Calendar::byDefault();
    // Reads the month in the default zone, whereas dateAtBeginningOfMonthForDate() reads it in
    // UTC. The two differ for instants near a month's end.
    const Ymd f = fields(calendar.at(date));
    return utcDate(f.year, f.month, 1);
}

QDateTime DateManager::lastDayOfMonth(const QDateTime& date)
{
    if (!date.isValid())
        return QDateTime();
    // The day, month and year are all read in UTC. The date's own time is not kept: dateWithDay()
    // puts in the present hour.
    return dateWithDay(getLastDayNumberOfMonth(date), getMonthNumberOfDate(date), getYearNumberOfDate(date));
}

QDateTime DateManager::firstDayOfWeek(const QDateTime& date)
{
    if (!date.isValid())
        return QDateTime();
    Calendar calendar = Calendar::byDefault();
    calendar.at(date);
    const int weekday = calendar.get(UCAL_DAY_OF_WEEK); // Sunday 1 ... Saturday 7
    const int firstWeekday = UCAL_MONDAY;
    // Steps back to Monday: 0 days from Monday (2), 5 from Saturday (7), 6 from Sunday, which ICU
    // numbers 1 and which would otherwise step forward. The calendar handles month borders:
    // Wednesday 1 May 2024 goes back 2 days to 29 April.
    calendar.add(UCAL_DATE, -(weekday == UCAL_SUNDAY ? 6 : weekday - firstWeekday));
    const Ymd f = fields(calendar);
    return utcDate(f.year, f.month, f.day);
}

QDateTime DateManager::getFirstDayOfWeekNumber(int week, int inYear)
{
    Calendar calendar = Calendar::utc();
    icu::Calendar& raw = calendar.raw();
    raw.clear();
    // The week-based year, not the calendar year: week 1 of 2025 starts on Monday 30 December
    // 2024. Nothing else may be set after clear(), since ICU picks the fields to resolve from
    // those set last.
    raw.set(UCAL_YEAR_WOY, inYear);
    raw.set(UCAL_WEEK_OF_YEAR, week);
    raw.set(UCAL_DAY_OF_WEEK, UCAL_MONDAY);
    return calendar.time();
}

QDateTime DateManager::getLastDayOfWeekNumber(int week, int inYear)
{
    const QDateTime monday = getFirstDayOfWeekNumber(week, inYear);
    // Six days of 86,400 seconds after Monday, so the result is the Sunday at 00:00 UTC, not the
    // end of that day.
    return monday.isValid() ? monday.addSecs(518400) : QDateTime();
}

QDateTime DateManager::getNextWeekFromDate(const QDateTime& date)
{
    if (!date.isValid())
        return QDateTime();
    const int week = getNumberOfWeekFromDate(date);
    // Steps forward by 24 hours until the week number changes. Testing for a different number, not
    // a greater one, also works at the turn of the year, where 52 is followed by 1. From Wednesday
    // 1 May 2024 (week 18), the fifth step reaches Monday 6 May.
    for (int k = 1; k <= 14; ++k) {
        const QDateTime candidate = date.toUTC().addSecs(qint64(k) * 86400);
        if (getNumberOfWeekFromDate(candidate) != week)
            return candidate;
    }
    return QDateTime();
}

QDateTime DateManager::getPreviousDayOfWeek(int weekday, const QDateTime& fromDate)
{
    if (!fromDate.isValid() || weekday < 1 || weekday > 7)
        return QDateTime();
    // Starts at 0, so a date that already falls on the requested weekday is returned itself.
    for (int k = 0; k < 7; ++k) {
        const QDateTime candidate = fromDate.toUTC().addSecs(-qint64(k) * 86400);
        if (getDayOfWeek(candidate) == weekday)
            return candidate;
    }
    return QDateTime();
}

QDateTime DateManager::getValideDateFrome(const QDateTime& date, const QDateTime& andTime)
{
    if (!date.isValid())
        return QDateTime();
    // The day comes from the UTC fields, while the time of day is read and put together in the
    // default zone.
    const Ymd day = utcFields(date);
    Calendar now = Calendar::byDefault();
    now.at(Clock::now());
    int hour = now.get(UCAL_HOUR_OF_DAY);
    int minute = now.get(UCAL_MINUTE);
    // A given time replaces the hour and minute only; the seconds below still come from the
    // present moment.
    if (andTime.isValid()) {
        Calendar time = Calendar::byDefault();
        time.at(andTime);
        hour = time.get(UCAL_HOUR_OF_DAY);
        minute = time.get(UCAL_MINUTE);
    }
    return Calendar::byDefault().set(day.year, day.month, day.day, hour, minute, now.get(UCAL_SECOND)).time();
}

// --- Fields -----------------------------------------------------------------------------

int DateManager::getYearNumberOfDate(const QDateTime& date)
{
    return Calendar::utc().at(date).get(UCAL_YEAR);
}

int DateManager::getMonthNumberOfDate(const QDateTime& date)
{
    return Calendar::utc().at(date).get(UCAL_MONTH) + 1;
}

int DateManager::getDateNumberOfDate(const QDateTime& date)
{
    return Calendar::utc().at(date).get(UCAL_DATE);
}

int DateManager::getDayNumberOfDate(const QDateTime& date)
{
    return getDateNumberOfDate(date);
}

int DateManager::getHourNumberOfDate(const QDateTime& date)
{
    // UCAL_HOUR_OF_DAY runs from 0 to 23; UCAL_HOUR would give the 12-hour clock.
    return Calendar::utc().at(date).get(UCAL_HOUR_OF_DAY);
}

int DateManager::getMinuteNumberOfDate(const QDateTime& date)
{
    return Calendar::utc().at(date).get(UCAL_MINUTE);
}

int DateManager::getLastDayNumberOfMonth(const QDateTime& date)
{
    return Calendar::utc().at(date).actualMaximum(UCAL_DATE);
}

int DateManager::countDaysInMonthFromDate(const QDateTime& date)
{
    // The date's own day counts too: 1 April gives 30 and 30 April gives 1.
    return getLastDayNumberOfMonth(date) - getDateNumberOfDate(date) + 1;
}

int DateManager::getDayOfWeek(const QDateTime& date)
{
    const int weekday = Calendar::byDefault().at(date).get(UCAL_DAY_OF_WEEK); // Sunday 1
    // Turns ICU's numbering into Monday 1 to Sunday 7: Sunday 1 gives 6 % 7 + 1 = 7, Monday 2
    // gives 7 % 7 + 1 = 1.
    return (weekday + 5) % 7 + 1;
}

int DateManager::getNumberOfWeekFromDate(const QDateTime& date)
{
    // The number may belong to the neighbouring year's weeks: 30 December 2024 is in week 1.
    return Calendar::byDefault().at(date).get(UCAL_WEEK_OF_YEAR);
}

bool DateManager::isYearWith53Weeks(int year)
{
    // 31 December, or the last day before it that is not in the next year's week 1.
    for (int day = 31; day >= 25; --day) {
        const int week = getNumberOfWeekFromDate(utcDate(year, 12, day));
        // The last days of December can already be in week 1, which says nothing about this year's
        // length. For 2024 the 31st and 30th are skipped and the 29th gives 52, so false; for 2020
        // the 31st gives 53 at once.
        if (week != 1)
            return week == 53;
    }
    return false;
}

// --- Comparing ----------------------------------------------------------------------------

bool DateManager::isSameWeekBetween(const QDateTime& a, const QDateTime& b)
{
    return getNumberOfWeekFromDate(a) == getNumberOfWeekFromDate(b);
}

bool DateManager::isSameMonthBetween(const QDateTime& a, const QDateTime& b)
{
    // The year plays no part here; isSameMonthAndYearBetween() checks it as well.
    return getMonthNumberOfDate(a) == getMonthNumberOfDate(b);
}

bool DateManager::isSameMonthAndYearBetween(const QDateTime& a, const QDateTime& b)
{
    const Ymd x = utcFields(a);
    const Ymd y = utcFields(b);
    return x.year == y.year && x.month == y.month;
}

int DateManager::isSameMonthYearBetween(const QDateTime& a, const QDateTime& andDate)
{
    const Ymd x = utcFields(a);
    const Ymd y = utcFields(andDate);
    return compareTuples(std::tuple(x.year, x.month), std::tuple(y.year, y.month));
}

int DateManager::isSameDayMonthYearBetween(const QDateTime& a, const QDateTime& andDate)
{
    const Ymd x = utcFields(a);
    const Ymd y = utcFields(andDate);
    return compareTuples(std::tuple(x.year, x.month, x.day), std::tuple(y.year, y.month, y.day));
}

int DateManager::isSameMinuteHourDayMonthYearBetween(const QDateTime& a, const QDateTime& andDate)
{
    const Ymd x = utcFields(a);
    const Ymd y = utcFields(andDate);
    // Seconds are left out, so 10:05:01 and 10:05:59 on one day compare as equal.
    return compareTuples(
        std::tuple(x.year, x.month, x.day, getHourNumberOfDate(a), getMinuteNumberOfDate(a)),
        std::tuple(y.year, y.month, y.day, getHourNumberOfDate(andDate), getMinuteNumberOfDate(andDate)));
}

// --- Differences ------------------------------------------------------------------------

qint64 DateManager::nbMinutesBetweenTwoDate(const QDateTime& a, const QDateTime& b)
{
    // The absolute value makes the order of the arguments irrelevant, and only full minutes count:
    // 119 seconds give 1.
    return qint64(std::trunc(std::fabs(secondsBetween(a, b) / 60)));
}

qint64 DateManager::nbHoursBetweenTwoDate(const QDateTime& a, const QDateTime& b)
{
    return qint64(std::trunc(std::fabs(secondsBetween(a, b) / 3600)));
}

qint64 DateManager::nbDayBetweenTwoDate(const QDateTime& a, const QDateTime& b)
{
    // Counts full periods of 24 hours, not changes of date: from 23:00 to 01:00 the next day gives
    // 0.
    return qint64(std::trunc(std::fabs(secondsBetween(a, b) / 86400)));
}

qint64 DateManager::nbWeeksBetweenTwoDate(const QDateTime& a, const QDateTime& b)
{
    return qint64(std::trunc(std::fabs(secondsBetween(a, b) / 604800)));
}

qint64 DateManager::relativeNbDayBetweenTwoDate(const QDateTime& a, const QDateTime& b)
{
    // Truncates towards zero, so -36 hours give -1, and less than a day either way gives 0.
    return qint64(std::trunc(secondsBetween(a, b) / 86400));
}

int DateManager::nbMonthBetweenFromDate(const QDateTime& from, const QDateTime& toDate)
{
    // Positive when toDate is the later one. Only completed months count: 15 January to 14 March
    // gives 1.
    return Calendar::byDefault().at(from).difference(toDate, UCAL_MONTH);
}

int DateManager::nbYearsBetweenFromDate(const QDateTime& from, const QDateTime& to)
{
    return Calendar::byDefault().at(from).difference(to, UCAL_YEAR);
}

// --- Names and texts ----------------------------------------------------------------------

QString DateManager::getDayOfTheWeek(int n)
{
    if (n < 0 || n > 7)
        return QString();
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(IcuSupport::locale(applicationLocaleIdentifier()), status);
    if (U_FAILURE(status))
        return QString();
    int32_t count = 0;
    // Indexed by UCAL_SUNDAY (1) ... UCAL_SATURDAY (7).
    const icu::UnicodeString* names =
        symbols.getWeekdays(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    // ICU's names start with Sunday at 1, so Monday 1 becomes index 2 and Saturday 6 becomes index
    // 7.
    const int index = (n == 0 || n == 7) ? UCAL_SUNDAY : n + 1;
    if (index >= count)
        return QString();
    const QString name = IcuSupport::fromIcu(names[index]);
    // Full Chinese weekday names have three characters and differ only in the last, which is kept
    // as a short form. The length test leaves a name of another length whole.
    if (text("lang").toLower() == u"zh-hans" && name.size() == 3)
        return name.mid(2, 1);
    return name;
}

QString DateManager::getDayOfTheWeekfordate(const QDateTime& date)
{
    if (!date.isValid())
        return QString();
    return DateFormatter(QStringLiteral("EEE")).stringFromDate(dateAtBeginningOfDayForDate(date));
}

QString DateManager::getMonthNameWithMonthNumber(int n)
{
    if (n < 1 || n > 12)
        return QString();
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(IcuSupport::locale(applicationLocaleIdentifier()), status);
    if (U_FAILURE(status))
        return QString();
    int32_t count = 0;
    const icu::UnicodeString* names =
        symbols.getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
    return n - 1 < count ? IcuSupport::fromIcu(names[n - 1]) : QString();
}

QString DateManager::relativeTimeFromDate(const QDateTime& date, const QDateTime& now)
{
    if (!date.isValid())
        return text("RelativeDateTime_NotYet");
    // Fixed once for all the counts below, so that minutes, hours, days and months are measured to
    // the same moment.
    const QDateTime present = now.isValid() ? now : Clock::now();

    // The tests run from the smallest unit up, and each relies on the earlier ones having
    // returned. Changing their order or limits changes which text a date gets.
    const qint64 minutes = nbMinutesBetweenTwoDate(date, present);
    if (minutes < 1)
        return text("RelativeDateTime_JustNow");
    if (minutes == 1)
        return text("RelativeDateTime_AMinuteAgo");
    if (minutes <= 59)
        return text("RelativeDateTime_MinutesAgo").arg(minutes);

    const qint64 hours = nbHoursBetweenTwoDate(date, present);
    // At least 60 minutes have passed here, so the count is never 0; this text covers 60 to 119
    // minutes.
    if (hours == 1)
        return text("RelativeDateTime_AHourAgo");
    if (hours <= 23)
        return text("RelativeDateTime_HoursAgo").arg(hours);

    const qint64 days = nbDayBetweenTwoDate(date, present);
    // Reached from 24 hours on, so "yesterday" means 24 to 47 full hours ago, whatever the
    // calendar day.
    if (days == 1)
        return text("RelativeDateTime_Yesterday");
    if (days <= 6)
        return text("RelativeDateTime_DaysAgo").arg(days);
    if (days <= 13)
        return text("RelativeDateTime_LastWeek");
    if (days <= 20)
        return text("RelativeDateTime_TwoWeeksAgo");
    if (days <= 27)
        return text("RelativeDateTime_ThreeWeeksAgo");

    // Absolute, like the counts above: 28 days or more within one calendar month is at
    // least "last month", never "0 months ago", and a date ahead of the clock reads
    // like one as far behind it.
    const int months = std::abs(nbMonthBetweenFromDate(date, present));
    if (months <= 1)
        return text("RelativeDateTime_LastMonth");
    if (months <= 11)
        return text("RelativeDateTime_MonthsAgo").arg(months);
    // At least 12 completed months lie between the dates here, so the count of years starts at 1.
    return text("RelativeDateTime_YearsAgo").arg(std::abs(nbYearsBetweenFromDate(date, present)));
}
