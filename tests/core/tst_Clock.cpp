#include "core/Clock.h"
#include "core/DateManager.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QDateTime Noon(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC);

} // namespace

TEST(Clock, ASetClockStandsStillUntilMovedOnAndGivesTheSystemClockBack)
{
    {
        const Clock::ScopedClock clock(Noon);
        EXPECT_TRUE(Clock::isSet());
        EXPECT_EQ(Clock::now(), Noon);
        EXPECT_EQ(Clock::now(), Noon);
        Clock::advance(90'000);
        EXPECT_EQ(Clock::now(), Noon.addSecs(90));
    }
    EXPECT_FALSE(Clock::isSet());
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QDateTime now = Clock::now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(now.timeSpec(), Qt::UTC);
}

TEST(Clock, AnInvalidTimeUnsetsTheClock)
{
    Clock::set(Noon);
    Clock::set(QDateTime());
    EXPECT_FALSE(Clock::isSet());
}

TEST(Clock, TheDateManagersTodayFollowsTheClock)
{
    const Clock::ScopedClock clock(Noon);
    const QDateTime today = DateManager::getExactlyToday();
    // Today is the clock's time moved by the system's offset from UTC.
    EXPECT_LE(qAbs(today.secsTo(Noon)), 14 * 3600);
    Clock::advance(qint64(24) * 3600 * 1000);
    EXPECT_EQ(today.secsTo(DateManager::getExactlyToday()), 24 * 3600);
}
