#include "RoutingProgressManager.h"

RoutingProgressManager::RoutingProgressManager(const std::shared_ptr<StoreManager>& storeManager)
    : m_storeManager(storeManager)
{
}

void RoutingProgressManager::progress()
{
    // The sends to follow are registered by the sending engine when it hands a send to
    // the service; none is followed before that.
}
