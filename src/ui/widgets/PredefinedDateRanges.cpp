/*
 * Turns the number of a predefined period into a first and a last instant in a given time zone.
 * bounds() works in two steps: the switch picks the two days, at whatever time of day they carry,
 * and the end of the function widens them to whole local days. LocalDay does the calendar
 * arithmetic through ICU, and kRows supplies the list order and title keys.
 */
#include "ui/widgets/PredefinedDateRanges.h"

#include "core/DateManager.h"
#include "core/IcuSupport.h"
#include "core/TimeZones.h"

namespace PredefinedDateRanges {
namespace {

struct Row
{
    int number;
    const char* key;
};

// The order here is the order of the list, not of the numbers: LastMonth (12) stands before
// Last30Days (11). A new row also needs its case in bounds(), which otherwise returns nothing for
// it.
constexpr Row kRows[] = {
    {Custom, "DateRangeSelector_PersonnalisedSelect"},
    {Today, "DateRangeSelector_Today"},
    {Yesterday, "DateRangeSelector_Yesterday"},
    {ThisWeek, "DateRangeSelector_ThisWeekMonday"},
    {Last7Days, "DateRangeSelector_Last7Days"},
    {LastWeekMondaySunday, "DateRangeSelector_LastWeekMondaySunday"},
    {LastWeekMondayFriday, "DateRangeSelector_LastWeekMondayFriday"},
    {Last14Days, "DateRangeSelector_Last14Days"},
    {ThisMonth, "DateRangeSelector_ThisMonth"},
    {LastMonth, "DateRangeSelector_LastMonth"},
    {Last30Days, "DateRangeSelector_Last30Days"},
    {Last90Days, "DateRangeSelector_Last90Days"},
    {Last180Days, "DateRangeSelector_Last180Days"},
    {ThisYear, "DateRangeSelector_ThisYear"},
    {CurrentYear, "DateRangeSelector_CurrentYear"},
    {NoFilter, "DateRangeSelector_NoFilter"},
};

// A Gregorian calendar of the user's zone set to one instant; additions keep the day
// within a shorter month (31 March - 1 month = 28 or 29 February).
class LocalDay
{
public:
    LocalDay(const QTimeZone& zone, const QDateTime& date)
        : m_calendar(IcuSupport::calendar(zone))
    {
        UErrorCode status = U_ZERO_ERROR;
        m_calendar->setTime(IcuSupport::toUDate(date), status);
    }
    // Returns the object itself for chaining. On a temporary LocalDay the chain must end in time()
    // or at() within the same statement, as the reference dies with the temporary.
    LocalDay& add(UCalendarDateFields field, int amount)
    {
        // ICU calls do nothing when handed a failed status, so each call starts with a fresh one.
        UErrorCode status = U_ZERO_ERROR;
        m_calendar->add(field, amount, status);
        return *this;
    }
    LocalDay& toMonday()
    {
        const int weekday = get(UCAL_DAY_OF_WEEK); // Sunday 1 ... Saturday 7
        // Weeks start on Monday: Wednesday (4) goes back 4 - 2 = 2 days, and Sunday (1) goes back
        // 6, to the Monday before it.
        return add(UCAL_DATE, -(weekday == UCAL_SUNDAY ? 6 : weekday - UCAL_MONDAY));
    }
    LocalDay& toDay(int day)
    {
        m_calendar->set(UCAL_DATE, day);
        return *this;
    }
    LocalDay& toLastDayOfMonth()
    {
        UErrorCode status = U_ZERO_ERROR;
        return toDay(m_calendar->getActualMaximum(UCAL_DATE, status));
    }
    LocalDay& toFirstDayOfYear()
    {
        m_calendar->set(UCAL_DAY_OF_YEAR, 1);
        return *this;
    }
    QDateTime at(int hour, int minute, int second)
    {
        m_calendar->set(UCAL_HOUR_OF_DAY, hour);
        m_calendar->set(UCAL_MINUTE, minute);
        m_calendar->set(UCAL_SECOND, second);
        m_calendar->set(UCAL_MILLISECOND, 0);
        return time();
    }
    QDateTime time()
    {
        UErrorCode status = U_ZERO_ERROR;
        const UDate date = m_calendar->getTime(status);
        // A failed conversion becomes an invalid date, which bounds() leaves as it is.
        return U_SUCCESS(status) ? IcuSupport::fromUDate(date) : QDateTime();
    }

private:
    int get(UCalendarDateFields field)
    {
        UErrorCode status = U_ZERO_ERROR;
        return m_calendar->get(field, status);
    }

    std::unique_ptr<icu::Calendar> m_calendar;
};

} // namespace

QList<int> orderedKeys()
{
    QList<int> keys;
    for (const Row& row : kRows)
        keys << row.number;
    return keys;
}

QString titleKey(int number)
{
    for (const Row& row : kRows) {
        if (row.number == number)
            return QString::fromLatin1(row.key);
    }
    return QString();
}

std::optional<Bounds> bounds(int number, const Inputs& inputs)
{
    const QTimeZone& zone = inputs.zone;
    const QDateTime& now = inputs.now;
    auto day = [&zone](const QDateTime& date) { return LocalDay(zone, date); };
    // Counts calendar days, not blocks of 24 hours, so a change to or from summer time does not
    // shift the local time of day.
    auto daysAgo = [&](int days) { return day(now).add(UCAL_DATE, -days).time(); };
    Bounds result;
    switch (number) {
    case Custom:
        result = {inputs.customFirst, inputs.customSecond};
        // Swapped before the widening below, so that the earlier day gets 00:00:00 and the later
        // one 23:59:59. With only one valid date there is nothing to order.
        if (result.first.isValid() && result.second.isValid() &&
            result.first.toSecsSinceEpoch() > result.second.toSecsSinceEpoch())
            std::swap(result.first, result.second);
        break;
    case Today:
        result = {now, now};
        break;
    case Yesterday:
        result.first = daysAgo(1);
        result.second = result.first;
        break;
    case ThisWeek:
        result = {day(now).toMonday().time(), now};
        break;
    case Last7Days:
        // Today counts as one of the days, so seven days reach back six: on 15 March, from 9 to 15
        // March. The 14, 30, 90 and 180 day periods follow the same rule.
        result = {daysAgo(6), now};
        break;
    case LastWeekMondaySunday:
    case LastWeekMondayFriday:
        result.first = day(daysAgo(6)).toMonday().time();
        // From Monday the 4th, six days on is Sunday the 10th and four days on is Friday the 8th.
        result.second = day(result.first).add(UCAL_DATE, number == LastWeekMondaySunday ? 6 : 4).time();
        break;
    case Last14Days:
        result = {daysAgo(13), now};
        break;
    case ThisMonth:
        result = {day(now).toDay(1).time(), now};
        break;
    case LastMonth:
        // Going to the 1st before stepping back a month avoids any shortening of the day: 31 March
        // becomes 1 March, then 1 February, and the second bound is 28 or 29 February.
        result.first = day(now).toDay(1).add(UCAL_MONTH, -1).time();
        result.second = day(result.first).toLastDayOfMonth().time();
        break;
    case Last30Days:
        result = {daysAgo(29), now};
        break;
    case Last90Days:
        result = {daysAgo(89), now};
        break;
    case Last180Days:
        result = {daysAgo(179), now};
        break;
    case ThisYear:
        result = {day(now).toFirstDayOfYear().time(), now};
        break;
    case CurrentYear:
        // One year back from today, unlike ThisYear, which starts on 1 January: on 15 March 2024
        // it begins on 15 March 2023.
        result = {day(now).add(UCAL_YEAR, -1).time(), now};
        break;
    case NoFilter:
        // An invalid periodStart stays invalid, leaving the period without a first bound.
        result = {inputs.periodStart, now};
        break;
    default:
        return std::nullopt;
    }
    if (result.first.isValid())
        result.first = day(result.first).at(0, 0, 0);
    // Where the period ends today, the second bound is the end of the day and so usually later
    // than now.
    if (result.second.isValid())
        result.second = day(result.second).at(23, 59, 59);
    return result;
}

QTimeZone zoneOf(const DateManager* dates)
{
    if (dates && dates->userTimeZone().isValid())
        return dates->userTimeZone();
    return TimeZones::defaultTimeZone();
}

const DateManager& datesOrDefault(const DateManager* dates)
{
    // The result may refer to the caller's own object, so it must not be kept longer than `dates`
    // lives.
    return dates ? *dates : DateManager::defaultInstance();
}

} // namespace PredefinedDateRanges
