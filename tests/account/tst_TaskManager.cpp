/*
 * Runs the three session tasks of one TaskManager through start() and stop() on an empty store. It
 * checks their intervals, their running states and the debug lines they leave. No event loop runs
 * between start() and stop(), so the tasks are stopped while their first delay of one second is
 * still pending.
 */
#include "LogCapture.h"

#include "account/DomainCheckTask.h"
#include "account/StoreManager.h"
#include "account/TaskManager.h"
#include "events/EventsTask.h"
#include "sending/RoutingProgressTask.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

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
    TaskManager tasks(manager);
    EXPECT_EQ(tasks.eventsTask()->interval(), 1.0);
    EXPECT_EQ(tasks.domainCheckTask()->interval(), 60.0);
    EXPECT_EQ(tasks.routingProgressTask()->interval(), 5.0);
    EXPECT_FALSE(tasks.isAnyTaskRunning());

    LogCapture log;
    tasks.start();
    EXPECT_TRUE(tasks.eventsTask()->isRunning());
    EXPECT_TRUE(tasks.domainCheckTask()->isRunning());
    EXPECT_TRUE(tasks.routingProgressTask()->isRunning());
    tasks.stop();
    EXPECT_FALSE(tasks.isAnyTaskRunning());

    const QStringList debug = log.messages(QVLog::Debug);
    // The whole filtered list is compared, so a changed order, a line logged twice or an extra
    // task fails here as well. The expected order is domain check, events, routing progress, for
    // starting and for stopping.
    EXPECT_EQ(linesContaining(debug, QStringLiteral("will start after delay")),
              (QStringList{"Task \"DomainCheckTask\" will start after delay 1.000000s",
                           "Task \"EventsTask\" will start after delay 1.000000s",
                           "Task \"RoutingProgressTask\" will start after delay 1.000000s"}));
    EXPECT_EQ(linesContaining(debug, QStringLiteral("finished")),
              (QStringList{"Task \"DomainCheckTask\" finished", "Task \"EventsTask\" finished",
                           "Task \"RoutingProgressTask\" finished"}));
}
