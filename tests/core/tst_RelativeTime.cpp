/*
 * Checks how DateManager::relativeTimeFromDate turns the gap between two moments into a phrase.
 * The first two tests fix the clock, the language and Paris as default time zone, then walk the
 * thresholds; their expected texts come from Strings as well, so they judge the choice of key and
 * count. The third compares literal wording, and the last omits the second argument so that the
 * real clock is used. Expected texts have to be looked up while the InterfaceLanguage object is
 * alive.
 */
#include "DateTestSupport.h"

#include "core/DateManager.h"

#include <gtest/gtest.h>

namespace {

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

// The count replaces the %1 placeholder, so a test's expectation covers both the key and the
// number.
QString text(const char* key, qint64 count)
{
    return Strings::text(QString::fromLatin1(key)).arg(count);
}

constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 86400;

} // namespace

// Days count elapsed time, not dates: 23 h 59 min before noon already falls on the previous date,
// yet 23 hours is expected. 300 days before 20 June 2015 is 24 August 2014, nine whole months,
// where dividing by 30 would give ten.
TEST(RelativeTime, ThresholdsOfEachText)
{
    DefaultTimeZone zone("Europe/Paris");
    InterfaceLanguage language(QStringLiteral("en"));
    const QDateTime now = utcDate(2015, 6, 20, 12);
    const struct
    {
        qint64 secondsAgo; // negative: in the future
        QString expected;
    } cases[] = {
        {0, text("RelativeDateTime_JustNow")},
        {59, text("RelativeDateTime_JustNow")},
        {kMinute, text("RelativeDateTime_AMinuteAgo")},
        {2 * kMinute - 1, text("RelativeDateTime_AMinuteAgo")},
        {2 * kMinute, text("RelativeDateTime_MinutesAgo", 2)},
        {59 * kMinute + 59, text("RelativeDateTime_MinutesAgo", 59)},
        {-30 * kMinute, text("RelativeDateTime_MinutesAgo", 30)},
        {kHour, text("RelativeDateTime_AHourAgo")},
        {2 * kHour - 1, text("RelativeDateTime_AHourAgo")},
        {2 * kHour, text("RelativeDateTime_HoursAgo", 2)},
        {23 * kHour + 59 * kMinute, text("RelativeDateTime_HoursAgo", 23)},
        {kDay, text("RelativeDateTime_Yesterday")},
        {kDay + 23 * kHour, text("RelativeDateTime_Yesterday")},
        {2 * kDay, text("RelativeDateTime_DaysAgo", 2)},
        {6 * kDay + 23 * kHour, text("RelativeDateTime_DaysAgo", 6)},
        {7 * kDay, text("RelativeDateTime_LastWeek")},
        {13 * kDay + 23 * kHour, text("RelativeDateTime_LastWeek")},
        {14 * kDay, text("RelativeDateTime_TwoWeeksAgo")},
        {20 * kDay, text("RelativeDateTime_TwoWeeksAgo")},
        {21 * kDay, text("RelativeDateTime_ThreeWeeksAgo")},
        {27 * kDay, text("RelativeDateTime_ThreeWeeksAgo")},
        {28 * kDay, text("RelativeDateTime_LastMonth")},
        {45 * kDay, text("RelativeDateTime_LastMonth")},
        {70 * kDay, text("RelativeDateTime_MonthsAgo", 2)},
        {300 * kDay, text("RelativeDateTime_MonthsAgo", 9)},
        {400 * kDay, text("RelativeDateTime_YearsAgo", 1)},
        {800 * kDay, text("RelativeDateTime_YearsAgo", 2)},
    };
    // Negating secondsAgo puts negative rows ahead of the clock: -1800 gives a date 30 minutes in
    // the future, which must read like 30 minutes ago.
    for (const auto& c : cases)
        EXPECT_EQ(DateManager::relativeTimeFromDate(now.addSecs(-c.secondsAgo), now), c.expected) << c.secondsAgo;
    EXPECT_EQ(DateManager::relativeTimeFromDate(QDateTime(), now), text("RelativeDateTime_NotYet"));
}

TEST(RelativeTime, FourWeeksWithinOneMonthOrAheadOfTheClockAreNeverZeroOrNegativeMonths)
{
    DefaultTimeZone zone("Europe/Paris");
    InterfaceLanguage language(QStringLiteral("en"));
    // Starting on the 31st tells whole months from changes of month number: 100 days later is 9
    // July, three whole months although the month number grew by four.
    const QDateTime endOfMarch = zoneDate(QTimeZone("Europe/Paris"), 2015, 3, 31, 12);
    // 28 days back stays within March.
    EXPECT_EQ(DateManager::relativeTimeFromDate(endOfMarch.addDays(-28), endOfMarch),
              text("RelativeDateTime_LastMonth"));
    EXPECT_EQ(DateManager::relativeTimeFromDate(endOfMarch.addDays(40), endOfMarch),
              text("RelativeDateTime_LastMonth"));
    EXPECT_EQ(DateManager::relativeTimeFromDate(endOfMarch.addDays(100), endOfMarch),
              text("RelativeDateTime_MonthsAgo", 3));
    EXPECT_EQ(DateManager::relativeTimeFromDate(endOfMarch.addDays(400), endOfMarch),
              text("RelativeDateTime_YearsAgo", 1));
}

TEST(RelativeTime, TextsOfBothLanguages)
{
    const QDateTime now = utcDate(2015, 6, 20, 12);
    {
        InterfaceLanguage language(QStringLiteral("en"));
        EXPECT_EQ(DateManager::relativeTimeFromDate(now.addSecs(-5 * kMinute), now), QStringLiteral("5 minutes ago"));
        EXPECT_EQ(DateManager::relativeTimeFromDate(now.addDays(-1), now), QStringLiteral("Yesterday"));
    }
    {
        InterfaceLanguage language(QStringLiteral("fr"));
        EXPECT_EQ(DateManager::relativeTimeFromDate(now.addSecs(-5 * kMinute), now),
                  QStringLiteral("Il y a 5 minutes"));
        EXPECT_EQ(DateManager::relativeTimeFromDate(QDateTime(), now), QStringLiteral("Pas encore"));
    }
}

TEST(RelativeTime, DefaultsToThePresentMoment)
{
    InterfaceLanguage language(QStringLiteral("en"));
    // The 30 extra seconds put the date clearly past two hours; the time until the call reads the
    // clock itself only adds to that, far short of a third hour.
    const QDateTime twoHoursAgo = QDateTime::currentDateTimeUtc().addSecs(-2 * kHour - 30);
    EXPECT_EQ(DateManager::relativeTimeFromDate(twoHoursAgo), text("RelativeDateTime_HoursAgo", 2));
}
