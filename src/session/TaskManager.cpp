#include "TaskManager.h"

#include "core/Log.h"
#include "core/Task.h"

#include <QDeadlineTimer>

TaskManager::TaskManager(QList<std::shared_ptr<Task>> tasks)
    : m_tasks(std::move(tasks))
{
}

TaskManager::~TaskManager() = default;

void TaskManager::start()
{
    for (const std::shared_ptr<Task>& task : m_tasks)
        task->start();
}

bool TaskManager::stop(std::chrono::milliseconds bound)
{
    for (const std::shared_ptr<Task>& task : m_tasks)
        task->stop();
    // One bound for them all: the tasks end side by side.
    const QDeadlineTimer deadline(bound);
    bool stopped = true;
    for (const std::shared_ptr<Task>& task : m_tasks) {
        const std::chrono::milliseconds left(std::max<qint64>(deadline.remainingTime(), 0));
        if (task->waitUntilStopped(left))
            continue;
        stopped = false;
        QV_LOG_WARN("Task \"%1\" still running after %2 ms: left to end on its own, writing nothing more",
                    task->className(), static_cast<qint64>(bound.count()));
    }
    return stopped;
}

bool TaskManager::isAnyTaskRunning() const
{
    for (const std::shared_ptr<Task>& task : m_tasks) {
        if (task->isRunning())
            return true;
    }
    return false;
}
