#include "DomainCheckTask.h"

#include "DomainManager.h"

#include "account/StoreManager.h"

void DomainCheckTask::execute()
{
    if (const std::shared_ptr<StoreManager> manager = storeManager())
        DomainManager::checkDomains(*manager);
}
