#pragma once

#include "core/Task.h"
#include "session/StoreManager.h"
#include "session/TaskManager.h"

#include <memory>

namespace sendingtest {

// The session's routing progress task, which polls the service for the states of the
// sends in flight and writes them into the campaigns.
inline std::shared_ptr<Task> progressTaskOf(const StoreManager& manager)
{
    const std::shared_ptr<TaskManager> tasks = manager.taskManager();
    if (!tasks)
        return nullptr;
    for (const std::shared_ptr<Task>& task : tasks->tasks()) {
        if (task->className() == u"RoutingProgressTask")
            return task;
    }
    return nullptr;
}

} // namespace sendingtest
