/*
 * Checks the calendar rules of DateManager and DateAdditions: adding, building, reading fields,
 * week numbers, comparing, differences and names. What needs most care is which zone a method
 * works in. Some use the UTC fields of a date, others the default zone, and a few choose the day
 * in the default zone but return midnight UTC. The tests therefore set a default zone and pick
 * times near midnight, where the two disagree. Expected values are instants built by the date
 * helpers or days read in a named zone.
 */
#include "DateTestSupport.h"

#include "core/DateAdditions.h"
#include "core/DateFormatter.h"
#include "core/DateManager.h"

#include <gtest/gtest.h>

namespace {

// Paris has daylight saving, Kolkata a half-hour offset ahead of UTC, and New York lies behind
// UTC, so its local day can be the one before.
const QTimeZone kUtc("UTC");
const QTimeZone kParis("Europe/Paris");
const QTimeZone kKolkata("Asia/Kolkata");
const QTimeZone kNewYork("America/New_York");

// The day depends on the zone: 23:30 UTC on 7 March 2015 is already 8 March in Paris.
QDate localDay(const QDateTime& date, const QTimeZone& zone)
{
    return date.toTimeZone(zone).date();
}

} // namespace

// --- Adding -------------------------------------------------------------------------------

TEST(CalendarArithmetic, MonthsAndYearsClampToTheLastDayOfTheMonth)
{
    // A named variable, so that the zone stays set until the end of the test.
    DefaultTimeZone zone(kParis);
    struct Case
    {
        QDate from;
        int months;
        QDate to;
    };
    // 31 January plus one month stops at 28 February 2015, or at 29 in the leap year 2016, and 31
    // August minus six months stops at 28 February. getNextMonthFromDate, tested further down,
    // rolls over into March instead.
    const Case cases[] = {
        {{2015, 1, 31}, 1, {2015, 2, 28}},  {{2016, 1, 31}, 1, {2016, 2, 29}},  {{2015, 3, 31}, -1, {2015, 2, 28}},
        {{2015, 5, 31}, 1, {2015, 6, 30}},  {{2015, 12, 31}, 2, {2016, 2, 29}}, {{2015, 8, 31}, -6, {2015, 2, 28}},
        {{2016, 2, 29}, 12, {2017, 2, 28}}, {{2015, 1, 15}, 0, {2015, 1, 15}},
    };
    for (const Case& c : cases) {
        const QDateTime from = zoneDate(kParis, c.from.year(), c.from.month(), c.from.day(), 10, 30);
        const QDateTime to = DateManager::dateMoreMonths(from, c.months);
        EXPECT_EQ(to.toTimeZone(kParis).date(), c.to) << c.from.toString(Qt::ISODate).toStdString() << " " << c.months;
        EXPECT_EQ(to.toTimeZone(kParis).time(), QTime(10, 30));
    }
    EXPECT_EQ(localDay(DateManager::dateMoreYear(zoneDate(kParis, 2016, 2, 29, 12), 1), kParis), QDate(2017, 2, 28));
    EXPECT_EQ(localDay(DateManager::getPreviousYearFromDate(zoneDate(kParis, 2016, 2, 29, 12)), kParis),
              QDate(2015, 2, 28));
}

TEST(CalendarArithmetic, DaysKeepTheWallClockAcrossDaylightSaving)
{
    DefaultTimeZone zone(kParis);
    // Paris puts its clocks forward in the night to 29 March 2015, so from 10:00 to 10:00 just 23
    // hours pass.
    const QDateTime beforeChange = zoneDate(kParis, 2015, 3, 28, 10);
    const QDateTime next = DateManager::dateMoreDays(beforeChange, 1);
    EXPECT_EQ(next, zoneDate(kParis, 2015, 3, 29, 10));
    EXPECT_EQ(beforeChange.secsTo(next), 23 * 3600);
    EXPECT_EQ(DateManager::dateMoreDays(next, -1), beforeChange);
    // Hours and minutes are plain durations; the previous and next day are 86,400 s away.
    EXPECT_EQ(beforeChange.secsTo(DateManager::dateMoreHours(beforeChange, 24)), 24 * 3600);
    EXPECT_EQ(beforeChange.secsTo(DateManager::dateMoreMinutes(beforeChange, -90)), -90 * 60);
    // Across the same change this lands on 11:00 Paris time, where dateMoreDays lands on 10:00.
    // The two can't be swapped for each other.
    EXPECT_EQ(beforeChange.secsTo(DateManager::getNextDateFromDate(beforeChange)), 86400);
    EXPECT_EQ(beforeChange.secsTo(DateManager::getPreviousDateFromDate(beforeChange)), -86400);
}

TEST(CalendarArithmetic, PreviousMonthGoesBackWhateverTheSign)
{
    DefaultTimeZone zone(kUtc);
    const QDateTime may = utcDate(2015, 5, 15, 12);
    EXPECT_EQ(DateManager::getPreviousMonthFromDate(may, 2), utcDate(2015, 3, 15, 12));
    // Only the size of the count matters: 2 and -2 both lead from May to March.
    EXPECT_EQ(DateManager::getPreviousMonthFromDate(may, -2), utcDate(2015, 3, 15, 12));
    EXPECT_EQ(DateManager::getPreviousMonthFromDate(may, 0), may);
}

TEST(CalendarArithmetic, NextMonthRollsAMissingDayOver)
{
    for (const char* zoneId : {"UTC", "Europe/Paris", "Asia/Kolkata"}) {
        DefaultTimeZone zone(zoneId);
        // 31 January becomes "31 February", three days past the 28th, hence 3 March; in 2016 it is
        // two days past the 29th, hence 2 March. The noon time is dropped and the result is
        // midnight UTC in each zone.
        EXPECT_EQ(DateManager::getNextMonthFromDate(defaultZoneDate(2015, 1, 31, 12)), utcDate(2015, 3, 3)) << zoneId;
        EXPECT_EQ(DateManager::getNextMonthFromDate(defaultZoneDate(2016, 1, 31, 12)), utcDate(2016, 3, 2)) << zoneId;
        EXPECT_EQ(DateManager::getNextMonthFromDate(defaultZoneDate(2015, 12, 15, 12)), utcDate(2016, 1, 15)) << zoneId;
    }
}

// --- Building -------------------------------------------------------------------------------

TEST(CalendarBuilding, DatesFromNumbersOrTextsAreUtc)
{
    // The arguments run hour, day, month, year. Hour and month may come as texts, even without a
    // leading zero.
    EXPECT_EQ(DateManager::dateWithHour(QStringLiteral("9"), 7, QStringLiteral("3"), 2015), utcDate(2015, 3, 7, 9));
    EXPECT_EQ(DateManager::dateWithHour(23, 31, 12, 2015), utcDate(2015, 12, 31, 23));
    // The hour isn't compared here, so these two methods are held to the day and to zero minutes
    // and seconds.
    for (const QDateTime& date :
         {DateManager::getDateWithDay(QStringLiteral("7"), 3, 2015), DateManager::dateWithDay(7, 3, 2015)}) {
        EXPECT_EQ(date.toUTC().date(), QDate(2015, 3, 7));
        EXPECT_EQ(date.toUTC().time().minute(), 0);
        EXPECT_EQ(date.toUTC().time().second(), 0);
    }
    // A day the month lacks rolls over.
    EXPECT_EQ(DateManager::dateWithDay(32, 1, 2015).toUTC().date(), QDate(2015, 2, 1));
    EXPECT_EQ(DateManager::getFirstDayOfMonthWithMonthNumber(2, 2016).toUTC().date(), QDate(2016, 2, 1));
}

TEST(CalendarBuilding, BeginningsOfDayHourAndMonthUseUtcFields)
{
    DefaultTimeZone zone(kKolkata); // 05:30 ahead: the local day differs late in the UTC day
    // In Kolkata this is 05:15 on 1 April. So dateAtBeginningOfMonthForDate gives 1 March from the
    // UTC fields, while firstDayOfMonth below gives 1 April.
    const QDateTime late = utcDate(2015, 3, 31, 23, 45, 12);
    EXPECT_EQ(DateManager::dateAtBeginningOfDayForDate(late), utcDate(2015, 3, 31));
    EXPECT_EQ(DateManager::dateAtBeginningOfHourForDate(late), utcDate(2015, 3, 31, 23));
    EXPECT_EQ(DateManager::dateAtBeginningOfMonthForDate(late), utcDate(2015, 3, 1));
    // The first days of the year and month take the default zone's year and month.
    EXPECT_EQ(DateManager::firstDayOfMonth(late), utcDate(2015, 4, 1));
    // 20:00 UTC on 31 December is 01:30 on 1 January 2016 in Kolkata, which puts the date in the
    // next year.
    EXPECT_EQ(DateManager::firstDayOfYear(utcDate(2015, 12, 31, 20)), utcDate(2016, 1, 1));
    EXPECT_EQ(DateManager::getToday(), DateManager::dateAtBeginningOfDayForDate(QDateTime::currentDateTimeUtc()));
    EXPECT_EQ(DateManager::lastDayOfMonth(utcDate(2016, 2, 10)).toUTC().date(), QDate(2016, 2, 29));
}

TEST(CalendarBuilding, DayBeginningAndEndInTheDefaultZone)
{
    DefaultTimeZone zone(kParis);
    // Paris is one hour ahead in early March, so its 7 March runs from 23:00 UTC on the 6th to
    // 22:59:59 UTC on the 7th.
    const QDateTime afternoon = utcDate(2015, 3, 7, 15);
    EXPECT_EQ(DateAdditions::dateOfBeginningDay(afternoon), utcDate(2015, 3, 6, 23));
    EXPECT_EQ(DateAdditions::dateOfEndingDay(afternoon), utcDate(2015, 3, 7, 22, 59, 59));
}

TEST(CalendarBuilding, ValidDateTakesTheDayOfOneAndTheTimeOfTheOther)
{
    DefaultTimeZone zone(kParis);
    const QDateTime day = utcDate(2015, 3, 7, 12);
    // The year 2000 date must not show in the result; 09:30 is the part taken from it.
    const QDateTime time = zoneDate(kParis, 2000, 1, 1, 9, 30);
    const QDateTime result = DateManager::getValideDateFrome(day, time).toTimeZone(kParis);
    EXPECT_EQ(result.date(), QDate(2015, 3, 7));
    EXPECT_EQ(result.time().hour(), 9);
    EXPECT_EQ(result.time().minute(), 30);
    // An invalid time still gives the right day, whereas an invalid day makes the whole result
    // invalid.
    EXPECT_EQ(DateManager::getValideDateFrome(day, QDateTime()).toTimeZone(kParis).date(), QDate(2015, 3, 7));
    EXPECT_FALSE(DateManager::getValideDateFrome(QDateTime(), time).isValid());
}

// --- Fields -----------------------------------------------------------------------------

TEST(CalendarFields, LastDayOfTheMonthWhateverTheZone)
{
    // 1900 is divisible by 100 but not by 400 and has no 29 February; 2000 has one. The times late
    // on a month's last day would slip into the next month if read in a zone ahead of UTC.
    const struct
    {
        QDateTime date;
        int days;
    } cases[] = {
        {utcDate(2016, 2, 10), 29}, {utcDate(2015, 2, 10), 28},         {utcDate(2015, 12, 31, 23, 59), 31},
        {utcDate(2015, 4, 1), 30},  {utcDate(2016, 2, 29, 23, 30), 29}, {utcDate(2000, 2, 1), 29},
        {utcDate(1900, 2, 1), 28},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateManager::getLastDayNumberOfMonth(c.date), c.days) << c.date.toString(Qt::ISODate).toStdString();
        // The count runs to the end of the month and includes the date itself: 10 February 2016
        // gives 29 - 10 + 1 = 20.
        EXPECT_EQ(DateManager::countDaysInMonthFromDate(c.date), c.days - c.date.date().day() + 1);
    }
}

TEST(CalendarFields, UtcFieldsOfADate)
{
    // No default zone is set here, as these fields don't depend on it. In Paris this time would
    // already be 8 March.
    const QDateTime date = utcDate(2015, 3, 7, 23, 45);
    EXPECT_EQ(DateManager::getYearNumberOfDate(date), 2015);
    EXPECT_EQ(DateManager::getMonthNumberOfDate(date), 3);
    EXPECT_EQ(DateManager::getDateNumberOfDate(date), 7);
    // Same result as getDateNumberOfDate: the day of the month, not the weekday.
    EXPECT_EQ(DateManager::getDayNumberOfDate(date), 7);
    EXPECT_EQ(DateManager::getHourNumberOfDate(date), 23);
    EXPECT_EQ(DateManager::getMinuteNumberOfDate(date), 45);
    EXPECT_EQ(DateManager::getYearNumberOfDate(DateManager::minDateValue()), 1);
    EXPECT_EQ(DateManager::getMonthNumberOfDate(DateManager::minDateValue()), 1);
}

TEST(CalendarFields, WeekdaysRunFromMondayToSunday)
{
    DefaultTimeZone zone(kParis);
    const struct
    {
        QDate day;
        int weekday;
    } cases[] = {{{2015, 3, 9}, 1}, {{2015, 3, 11}, 3}, {{2015, 3, 14}, 6}, {{2015, 3, 15}, 7}};
    // 00:30 in Paris is 23:30 UTC on the day before, so a weekday read in UTC would be one day
    // off.
    for (const auto& c : cases)
        EXPECT_EQ(DateManager::getDayOfWeek(zoneDate(kParis, c.day.year(), c.day.month(), c.day.day(), 0, 30)),
                  c.weekday);
}

TEST(CalendarWeeks, NumbersFollowIso8601)
{
    DefaultTimeZone zone(kParis);
    // In ISO 8601 week 1 is the one holding the year's first Thursday. 29 December 2014 is the
    // Monday before Thursday 1 January 2015 and so falls in week 1, while Sunday 3 January 2016
    // still ends week 53 of 2015.
    const struct
    {
        QDate day;
        int week;
    } cases[] = {
        {{2014, 12, 29}, 1}, {{2015, 1, 1}, 1},   {{2015, 1, 4}, 1},    {{2015, 1, 5}, 2},  {{2015, 12, 31}, 53},
        {{2016, 1, 3}, 53},  {{2016, 1, 4}, 1},   {{2020, 12, 31}, 53}, {{2021, 1, 3}, 53}, {{2021, 1, 4}, 1},
        {{2019, 12, 30}, 1}, {{2018, 12, 31}, 1}, {{2017, 1, 1}, 52},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateManager::getNumberOfWeekFromDate(zoneDate(kParis, c.day.year(), c.day.month(), c.day.day(), 12)),
                  c.week)
            << c.day.toString(Qt::ISODate).toStdString();
}

TEST(CalendarWeeks, YearsWith53Weeks)
{
    DefaultTimeZone zone(kUtc);
    // A year has 53 weeks if it starts on a Thursday, as 2015 does, or is a leap year starting on
    // a Wednesday, as 2020 is.
    for (int year : {2004, 2009, 2015, 2020, 2026, 1998})
        EXPECT_TRUE(DateManager::isYearWith53Weeks(year)) << year;
    for (int year : {2014, 2016, 2017, 2018, 2019, 2021, 2000})
        EXPECT_FALSE(DateManager::isYearWith53Weeks(year)) << year;
}

TEST(CalendarWeeks, MondayOfANumberedWeek)
{
    DefaultTimeZone zone(kUtc);
    // Week 1 can start in the year before: for 2015 it is Monday 29 December 2014.
    const struct
    {
        int week, year;
        QDateTime monday;
    } cases[] = {
        {1, 2015, utcDate(2014, 12, 29)}, {53, 2015, utcDate(2015, 12, 28)}, {1, 2016, utcDate(2016, 1, 4)},
        {10, 2016, utcDate(2016, 3, 7)},  {1, 2021, utcDate(2021, 1, 4)},    {52, 2021, utcDate(2021, 12, 27)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateManager::getFirstDayOfWeekNumber(c.week, c.year), c.monday) << c.week << "/" << c.year;
        // The last day is the Sunday at midnight, six days after the Monday, not the end of that
        // Sunday.
        EXPECT_EQ(DateManager::getLastDayOfWeekNumber(c.week, c.year), c.monday.addDays(6));
    }
    // Every week of a year comes back to its own number, 53-week years included.
    for (int year : {2015, 2016, 2020}) {
        // The loop has to stop at 52 for 2016, because the Monday after that week belongs to week
        // 1 of 2017.
        const int weeks = DateManager::isYearWith53Weeks(year) ? 53 : 52;
        for (int week = 1; week <= weeks; ++week) {
            const QDateTime monday = DateManager::getFirstDayOfWeekNumber(week, year);
            EXPECT_EQ(DateManager::getNumberOfWeekFromDate(monday), week) << week << "/" << year;
            EXPECT_EQ(DateManager::getDayOfWeek(monday), 1);
        }
    }
}

TEST(CalendarWeeks, FirstDayOfWeekIsTheMondayOnOrBefore)
{
    DefaultTimeZone zone(kParis);
    // 9 to 15 March 2015 run from Monday to Sunday, and all seven lead to the same Monday.
    for (int day = 9; day <= 15; ++day)
        EXPECT_EQ(DateManager::firstDayOfWeek(zoneDate(kParis, 2015, 3, day, 12)), utcDate(2015, 3, 9)) << day;
    // This is still Sunday 23:30 in UTC. The week is chosen by the Paris day, yet the Monday
    // returned is midnight UTC, not midnight in Paris.
    EXPECT_EQ(DateManager::firstDayOfWeek(zoneDate(kParis, 2015, 3, 16, 0, 30)), utcDate(2015, 3, 16));
}

TEST(CalendarWeeks, NextWeekAndPreviousWeekday)
{
    DefaultTimeZone zone(kParis);
    const QDateTime sunday = zoneDate(kParis, 2015, 3, 15, 12);
    const QDateTime wednesday = zoneDate(kParis, 2015, 3, 11, 12);
    // The next week means its Monday at the same time of day: one day on from the Sunday, five
    // days on from the Wednesday.
    EXPECT_EQ(DateManager::getNextWeekFromDate(sunday), zoneDate(kParis, 2015, 3, 16, 12));
    EXPECT_EQ(DateManager::getNextWeekFromDate(wednesday), zoneDate(kParis, 2015, 3, 16, 12));
    EXPECT_EQ(DateManager::getPreviousDayOfWeek(1, wednesday), zoneDate(kParis, 2015, 3, 9, 12));
    // The date's own weekday gives the date back, not the one a week earlier. Sunday, day 7, goes
    // back to the 8th rather than on to the 15th.
    EXPECT_EQ(DateManager::getPreviousDayOfWeek(3, wednesday), wednesday);
    EXPECT_EQ(DateManager::getPreviousDayOfWeek(7, wednesday), zoneDate(kParis, 2015, 3, 8, 12));
    // Weekdays run from 1 to 7 here; 0 isn't taken as Sunday, although getDayOfTheWeek does so.
    EXPECT_FALSE(DateManager::getPreviousDayOfWeek(0, wednesday).isValid());
    EXPECT_FALSE(DateManager::getPreviousDayOfWeek(8, wednesday).isValid());
}

// --- Comparing and differences ---------------------------------------------------------

TEST(CalendarComparing, MonthsDaysAndMinutes)
{
    const QDateTime march2014 = utcDate(2014, 3, 5, 12);
    const QDateTime march2015 = utcDate(2015, 3, 9, 12);
    EXPECT_TRUE(DateManager::isSameMonthBetween(march2014, march2015));
    EXPECT_FALSE(DateManager::isSameMonthAndYearBetween(march2014, march2015));
    EXPECT_TRUE(DateManager::isSameMonthAndYearBetween(march2015, utcDate(2015, 3, 31, 23, 59)));

    // Despite their names these methods return an order, not a truth value: 0 for the same unit, 1
    // if the second date is later, -1 if it is earlier. Smaller units are ignored, so 10:05:01 and
    // 10:05:59 give 0 for the minute. The year comes first: December 2014 to January 2015 gives 1
    // although month 12 is above month 1.
    const struct
    {
        QDateTime a, b;
        int month, day, minute;
    } cases[] = {
        {utcDate(2015, 5, 2), utcDate(2015, 5, 1), 0, -1, -1},
        {utcDate(2015, 5, 1), utcDate(2015, 5, 2), 0, 1, 1},
        {utcDate(2015, 5, 1, 10, 5, 1), utcDate(2015, 5, 1, 10, 5, 59), 0, 0, 0},
        {utcDate(2015, 5, 1, 10, 5), utcDate(2015, 5, 1, 10, 6), 0, 0, 1},
        {utcDate(2014, 12, 31), utcDate(2015, 1, 1), 1, 1, 1},
        {utcDate(2015, 6, 1), utcDate(2015, 5, 31), -1, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateManager::isSameMonthYearBetween(c.a, c.b), c.month);
        EXPECT_EQ(DateManager::isSameDayMonthYearBetween(c.a, c.b), c.day);
        EXPECT_EQ(DateManager::isSameMinuteHourDayMonthYearBetween(c.a, c.b), c.minute);
    }
}

TEST(CalendarComparing, SameWeekIgnoresTheYear)
{
    DefaultTimeZone zone(kUtc);
    EXPECT_TRUE(DateManager::isSameWeekBetween(utcDate(2015, 3, 9, 12), utcDate(2015, 3, 15, 12)));
    EXPECT_FALSE(DateManager::isSameWeekBetween(utcDate(2015, 3, 15, 12), utcDate(2015, 3, 16, 12)));
    // The two dates are a year apart, but both fall in week 11.
    EXPECT_TRUE(DateManager::isSameWeekBetween(utcDate(2015, 3, 11, 12), utcDate(2016, 3, 16, 12)));
}

TEST(CalendarComparing, BetweenIsStrict)
{
    const QDateTime first = utcDate(2015, 3, 1);
    const QDateTime last = utcDate(2015, 3, 31);
    EXPECT_TRUE(DateAdditions::isBetweenDate(utcDate(2015, 3, 15), first, last));
    // Both bounds are left out, so a date equal to either isn't between them.
    EXPECT_FALSE(DateAdditions::isBetweenDate(first, first, last));
    EXPECT_FALSE(DateAdditions::isBetweenDate(last, first, last));
    EXPECT_FALSE(DateAdditions::isBetweenDate(utcDate(2015, 4, 1), first, last));
}

TEST(CalendarDifferences, WholeUnitsTruncated)
{
    const QDateTime a = utcDate(2015, 3, 1);
    // One minute short of two days: 1 whole day, 47 whole hours, 2879 minutes. These counts have
    // no sign, so the order of the dates doesn't matter.
    const QDateTime b = a.addSecs(47 * 3600 + 59 * 60);
    EXPECT_EQ(DateManager::nbDayBetweenTwoDate(a, b), 1);
    EXPECT_EQ(DateManager::nbDayBetweenTwoDate(b, a), 1);
    EXPECT_EQ(DateManager::nbHoursBetweenTwoDate(a, b), 47);
    EXPECT_EQ(DateManager::nbMinutesBetweenTwoDate(b, a), 47 * 60 + 59);
    EXPECT_EQ(DateManager::nbWeeksBetweenTwoDate(a, a.addDays(13)), 1);
    EXPECT_EQ(DateManager::nbWeeksBetweenTwoDate(a, a.addDays(14)), 2);
    // The relative count is the first date minus the second, so a later second date gives a
    // negative number. It is cut towards zero: 36 hours make one day, 86,399 seconds none.
    EXPECT_EQ(DateManager::relativeNbDayBetweenTwoDate(a, a.addSecs(36 * 3600)), -1);
    EXPECT_EQ(DateManager::relativeNbDayBetweenTwoDate(a.addSecs(36 * 3600), a), 1);
    EXPECT_EQ(DateManager::relativeNbDayBetweenTwoDate(a, a.addSecs(86399)), 0);
}

TEST(CalendarDifferences, MonthsAndYearsAreSignedCalendarCounts)
{
    DefaultTimeZone zone(kParis);
    // 14 March is one day short of two full months from 15 January, so 1 is counted; 15 March
    // completes the second.
    EXPECT_EQ(DateManager::nbMonthBetweenFromDate(zoneDate(kParis, 2015, 1, 15, 12), zoneDate(kParis, 2015, 3, 14, 12)),
              1);
    EXPECT_EQ(DateManager::nbMonthBetweenFromDate(zoneDate(kParis, 2015, 1, 15, 12), zoneDate(kParis, 2015, 3, 15, 12)),
              2);
    // The sign is positive when the second date is later, the reverse of
    // relativeNbDayBetweenTwoDate.
    EXPECT_EQ(DateManager::nbMonthBetweenFromDate(zoneDate(kParis, 2015, 3, 15, 12), zoneDate(kParis, 2015, 1, 15, 12)),
              -2);
    EXPECT_EQ(DateManager::nbYearsBetweenFromDate(zoneDate(kParis, 2014, 2, 1), zoneDate(kParis, 2015, 3, 1)), 1);
    // Thirteen months back are cut to one year back, towards zero.
    EXPECT_EQ(DateManager::nbYearsBetweenFromDate(zoneDate(kParis, 2015, 3, 1), zoneDate(kParis, 2014, 2, 1)), -1);
}

// --- Names --------------------------------------------------------------------------------

TEST(CalendarNames, WeekdayAndMonthNamesOfTheInterfaceLanguage)
{
    {
        // The block limits the language to these checks, before the French one is set.
        InterfaceLanguage language(QStringLiteral("en"));
        EXPECT_EQ(DateManager::getDayOfTheWeek(1), QStringLiteral("Monday"));
        EXPECT_EQ(DateManager::getDayOfTheWeek(6), QStringLiteral("Saturday"));
        // Sunday answers to both 0 and 7, so callers counting from either end get a name.
        EXPECT_EQ(DateManager::getDayOfTheWeek(0), QStringLiteral("Sunday"));
        EXPECT_EQ(DateManager::getDayOfTheWeek(7), QStringLiteral("Sunday"));
        // The month name is the short form; the French "mars" below is short enough to stay whole.
        EXPECT_EQ(DateManager::getMonthNameWithMonthNumber(3), QStringLiteral("Mar"));
    }
    {
        InterfaceLanguage language(QStringLiteral("fr"));
        EXPECT_EQ(DateManager::getDayOfTheWeek(1), QStringLiteral("lundi"));
        EXPECT_EQ(DateManager::getDayOfTheWeek(7), QStringLiteral("dimanche"));
        EXPECT_EQ(DateManager::getMonthNameWithMonthNumber(3), QStringLiteral("mars"));
    }
    // Numbers out of range give an empty text rather than wrapping round to Monday or January.
    EXPECT_TRUE(DateManager::getDayOfTheWeek(8).isEmpty());
    EXPECT_TRUE(DateManager::getMonthNameWithMonthNumber(13).isEmpty());
}

TEST(CalendarNames, WeekdayOfADateIsItsUtcDayShownInTheDefaultZone)
{
    DefaultTimeZone zone(kNewYork);
    // In New York this is 15:00 on Saturday, but the start of its UTC day is Friday 19:00 there,
    // and that gives the name.
    const QDateTime saturdayEvening = utcDate(2015, 3, 7, 20);
    // 7 March at 00:00 UTC is still Friday 6 March in New York.
    const QString friday = DateFormatter(QStringLiteral("EEE"), kNewYork).stringFromDate(utcDate(2015, 3, 6, 12));
    // The expected name comes from DateFormatter rather than from a fixed word, so the check
    // doesn't tie itself to one language.
    EXPECT_EQ(DateManager::getDayOfTheWeekfordate(saturdayEvening), friday);
}
