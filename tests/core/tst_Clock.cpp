/*
 * Checks a process-wide clock that tests can set and move by hand, and the timer and date code
 * that read it. While a time is set, advance moves it and timers started on it fire from there.
 * With none set, the system clock and real timers take over.
 */
#include "core/Clock.h"
#include "core/ClockTimer.h"
#include "core/DateManager.h"

#include "EventLoopWait.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QDateTime Noon(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC);

} // namespace

TEST(Clock, ASetClockStandsStillUntilMovedOnAndGivesTheSystemClockBack)
{
    {
        // The inner block matters: leaving it destroys ScopedClock, which unsets the clock for the
        // checks below.
        const Clock::ScopedClock clock(Noon);
        EXPECT_TRUE(Clock::isSet());
        EXPECT_EQ(Clock::now(), Noon);
        EXPECT_EQ(Clock::now(), Noon);
        // advance takes milliseconds, so 90,000 is the 90 seconds expected next.
        Clock::advance(90'000);
        EXPECT_EQ(Clock::now(), Noon.addSecs(90));
    }
    EXPECT_FALSE(Clock::isSet());
    // Reading the system time before and after bounds now without a tolerance.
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
    // The offset from UTC cancels out in the difference, leaving exactly one day.
    Clock::advance(qint64(24) * 3600 * 1000);
    EXPECT_EQ(today.secsTo(DateManager::getExactlyToday()), 24 * 3600);
}

// A timer on a set clock fires when the clock is moved to its deadline, never before,
// and once; a restart moves the deadline and a stop ends it.
TEST(ClockTimer, OnASetClockFiresWhenTheClockReachesItsDeadline)
{
    struct Case
    {
        const char* name;
        QList<qint64> steps; // >= 0: advance by; -1: restart at 1000 ms; -2: stop
        int fired;
    };
    // "restarted before it": 800 ms pass, the restart moves the deadline to 1800, and 1600 falls
    // short.
    const Case cases[] = {
        {"short of the deadline", {999}, 0},
        {"at the deadline", {999, 1}, 1},
        {"past it, then on", {5000, 5000}, 1},
        {"restarted before it", {800, -1, 800}, 0},
        {"restarted, then its new deadline", {800, -1, 1000}, 1},
        {"stopped", {500, -2, 5000}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Clock::ScopedClock clock(Noon);
        ClockTimer timer;
        int fired = 0;
        QObject::connect(&timer, &ClockTimer::timeout, [&] { ++fired; });
        timer.start(1000);
        for (const qint64 step : c.steps) {
            if (step == -1)
                timer.start(1000);
            else if (step == -2)
                timer.stop();
            else
                Clock::advance(step);
        }
        EXPECT_EQ(fired, c.fired);
        // Firing ends the timer as a stop does.
        EXPECT_EQ(timer.isActive(), c.fired == 0 && !c.steps.contains(-2));
    }
}

TEST(ClockTimer, OnTheSystemClockIsAQTimer)
{
    ClockTimer timer;
    bool fired = false;
    QObject::connect(&timer, &ClockTimer::timeout, [&] { fired = true; });
    timer.start(10);
    // A QTimer needs a running event loop to fire, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return fired; }));
    EXPECT_FALSE(timer.isActive());
}
