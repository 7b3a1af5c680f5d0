/*
 * Checks that a TaskManager starts and stops its tasks in list order, and that a stop with a time
 * limit returns even when a tick does not end. The first test goes by the debug lines the tasks
 * write, the second by HeldTask, whose tick lasts until letGo() is called.
 */
#include "HeldTask.h"
#include "LogCapture.h"

#include "core/Task.h"
#include "session/AccountSessionBuilder.h"
#include "session/StoreManager.h"
#include "session/TaskManager.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <future>

namespace {

QStringList linesContaining(const QStringList& lines, const QString& part)
{
    QStringList found;
    for (const QString& line : lines) {
        if (line.contains(part))
            found.append(line);
    }
    return found;
}

} // namespace

TEST(TaskManager, StartsAndStopsTheSessionTasksInTheirOrder)
{
    auto manager = std::make_shared<StoreManager>(Store{});
    const std::shared_ptr<TaskManager> made = AccountSessionBuilder::makeTaskManager(manager);
    TaskManager& tasks = *made;
    QStringList names;
    QList<double> intervals;
    for (const std::shared_ptr<Task>& task : tasks.tasks()) {
        names.append(task->className());
        intervals.append(task->interval());
    }
    EXPECT_EQ(names, (QStringList{"DomainCheckTask", "EventsTask", "RoutingProgressTask"}));
    EXPECT_EQ(intervals, (QList<double>{60.0, 1.0, 5.0}));
    EXPECT_FALSE(tasks.isAnyTaskRunning());

    LogCapture log;
    tasks.start();
    // A task counts as running from start() on, although its first tick is due only after the
    // delay.
    for (const std::shared_ptr<Task>& task : tasks.tasks())
        EXPECT_TRUE(task->isRunning()) << task->className().toStdString();
    tasks.stop();
    EXPECT_FALSE(tasks.isAnyTaskRunning());

    const QStringList debug = log.messages(QVLog::Debug);
    // The first delay is one second for all three tasks, whatever their intervals of 60, 1 and 5
    // seconds.
    EXPECT_EQ(linesContaining(debug, QStringLiteral("will start after delay")),
              (QStringList{"Task \"DomainCheckTask\" will start after delay 1.000000s",
                           "Task \"EventsTask\" will start after delay 1.000000s",
                           "Task \"RoutingProgressTask\" will start after delay 1.000000s"}));
    EXPECT_EQ(linesContaining(debug, QStringLiteral("finished")),
              (QStringList{"Task \"DomainCheckTask\" finished", "Task \"EventsTask\" finished",
                           "Task \"RoutingProgressTask\" finished"}));
}

TEST(TaskManager, AStopEndsWithinItsBoundWhenATickHolds)
{
    auto held = std::make_shared<sessiontest::HeldTask>();
    auto other = std::make_shared<sessiontest::HeldTask>();
    // Released in advance, so its tick ends by itself and only `held` can delay the stop.
    other->letGo();
    TaskManager tasks({held, other});
    held->startAfterDelay(0);
    other->startAfterDelay(0);
    ASSERT_TRUE(held->waitInTick());

    LogCapture log;
    QElapsedTimer stopping;
    stopping.start();
    // Stopped from another thread, so that the test can give up after WaitMs instead of hanging
    // with it.
    auto stopped = std::async(std::launch::async, [&] { return tasks.stop(std::chrono::milliseconds(100)); });
    const bool ended =
        stopped.wait_for(std::chrono::milliseconds(sessiontest::HeldTask::WaitMs)) == std::future_status::ready;
    // Released before the assertion, because the future's destructor waits for the stop to return
    // and would block the failing test.
    if (!ended)
        held->letGo();
    ASSERT_TRUE(ended) << "the stop waited for the held tick beyond its bound";
    EXPECT_FALSE(stopped.get());
    EXPECT_GE(stopping.elapsed(), 100);
    EXPECT_TRUE(log.has(QVLog::Warn, QStringLiteral("Task \"HeldTask\" still running after 100 ms: left to end "
                                                    "on its own, writing nothing more")));
    // The other task stopped as it was told; the held one ends once its request does.
    EXPECT_FALSE(other->isRunning());
    held->letGo();
    // With the tick released, the same stop ends in time and returns true.
    EXPECT_TRUE(tasks.stop(std::chrono::milliseconds(sessiontest::HeldTask::WaitMs)));
}
