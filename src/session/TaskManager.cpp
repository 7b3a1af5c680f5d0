#include "TaskManager.h"

#include "core/Task.h"

#include <thread>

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

void TaskManager::stop()
{
    for (const std::shared_ptr<Task>& task : m_tasks)
        task->stop();
    while (isAnyTaskRunning())
        std::this_thread::sleep_for(StopPollInterval);
}

bool TaskManager::isAnyTaskRunning() const
{
    for (const std::shared_ptr<Task>& task : m_tasks) {
        if (task->isRunning())
            return true;
    }
    return false;
}
