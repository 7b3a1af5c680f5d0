#include "RoutingProgressTask.h"

#include "RoutingProgressManager.h"

#include "account/StoreManager.h"

#include <atomic>

namespace {

std::atomic<double> g_interval = 5.0;

} // namespace

void RoutingProgressTask::execute()
{
    const std::shared_ptr<StoreManager> manager = storeManager();
    if (const std::shared_ptr<RoutingProgressManager> progress = manager ? manager->routingProgressManager() : nullptr)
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
