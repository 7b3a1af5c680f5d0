#include "IndexManager.h"

#include "campaignmanager/CampaignManager.h"
#include "session/StoreManager.h"
#include "storage/CampaignIndexer.h"

IndexManager::IndexManager(const StoreManager& storeManager)
    : m_campaignIndexer(
          std::make_shared<CampaignIndexer>(storeManager.pathForCampaigns(), CampaignManager::itemClass()))
{
}

IndexManager::~IndexManager() = default;
