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
    if (const std::shared_ptr<RoutingProgressManager> progress = m_progressManager ? m_progressManager() : nullptr)
        progress->progress();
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
