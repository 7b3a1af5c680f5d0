#include "LogCapture.h"

#include "core/Task.h"
#include "session/AccountSessionBuilder.h"
#include "session/StoreManager.h"
#include "session/TaskManager.h"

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
    for (const std::shared_ptr<Task>& task : tasks.tasks())
        EXPECT_TRUE(task->isRunning()) << task->className().toStdString();
    tasks.stop();
    EXPECT_FALSE(tasks.isAnyTaskRunning());

    const QStringList debug = log.messages(QVLog::Debug);
    EXPECT_EQ(linesContaining(debug, QStringLiteral("will start after delay")),
              (QStringList{"Task \"DomainCheckTask\" will start after delay 1.000000s",
                           "Task \"EventsTask\" will start after delay 1.000000s",
                           "Task \"RoutingProgressTask\" will start after delay 1.000000s"}));
    EXPECT_EQ(linesContaining(debug, QStringLiteral("finished")),
              (QStringList{"Task \"DomainCheckTask\" finished", "Task \"EventsTask\" finished",
                           "Task \"RoutingProgressTask\" finished"}));
}
