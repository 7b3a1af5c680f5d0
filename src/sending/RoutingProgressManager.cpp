#include "RoutingProgressManager.h"

#include "core/Log.h"

RoutingProgressManager::RoutingProgressManager(const std::shared_ptr<StoreManager>& storeManager)
    : m_storeManager(storeManager)
{
}

void RoutingProgressManager::progress()
{
    if (!m_unavailableLogged.exchange(true))
        QV_LOG_INFO("Sending progress is not available yet: no send is followed");
}
