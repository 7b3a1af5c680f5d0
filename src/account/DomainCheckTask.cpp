/*
 * Asks the store manager, if there still is one, to check the domains.
 */
#include "DomainCheckTask.h"

#include "StoreManager.h"

void DomainCheckTask::execute()
{
    if (const std::shared_ptr<StoreManager> manager = storeManager())
        manager->checkDomain();
}
