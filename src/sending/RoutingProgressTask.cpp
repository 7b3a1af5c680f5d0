#include "RoutingProgressTask.h"

#include "RoutingProgressManager.h"

#include "account/StoreManager.h"

void RoutingProgressTask::execute()
{
    const std::shared_ptr<StoreManager> manager = storeManager();
    if (const std::shared_ptr<RoutingProgressManager> progress = manager ? manager->routingProgressManager() : nullptr)
        progress->progress();
}
