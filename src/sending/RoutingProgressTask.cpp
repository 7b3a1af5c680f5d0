#include "RoutingProgressTask.h"

#include "RoutingProgressManager.h"

#include <atomic>

namespace {

std::atomic<double> g_interval = 5.0;

} // namespace

RoutingProgressTask::RoutingProgressTask(ProgressManager progressManager)
    : m_progressManager(std::move(progressManager))
{
}

void RoutingProgressTask::execute()
{
    const std::shared_ptr<RoutingProgressManager> progress = m_progressManager ? m_progressManager() : nullptr;
    if (!progress)
        return;
    // The answer comes on the main thread, maybe after the session closed: it writes only
    // while this task runs.
    progress->progress([weak = weak_from_this()](const std::function<void()>& write) {
        const std::shared_ptr<Task> task = weak.lock();
        return task && task->runUnlessStopped(write);
    });
}

double RoutingProgressTask::interval() const
{
    return g_interval.load();
}

void RoutingProgressTask::setDefaultInterval(double seconds)
{
    g_interval = seconds;
}

double RoutingProgressTask::defaultInterval()
{
    return g_interval.load();
}
