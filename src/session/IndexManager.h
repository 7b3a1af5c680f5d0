#pragma once

#include <memory>

#include "core/TaskNotification.h"

class CampaignIndexer;
class StoreManager;

// The indexes of an account session: the campaign index of the account's "Campaigns"
// folder, read and rebuilt when the manager is made. Its campaigns read the account's
// login and settings from the store manager and show their saves through `notices`.
class IndexManager
{
public:
    IndexManager(const std::shared_ptr<StoreManager>& storeManager, TaskNotificationFactory notices);
    ~IndexManager();

    const std::shared_ptr<CampaignIndexer>& campaignIndexer() const { return m_campaignIndexer; }

private:
    std::shared_ptr<CampaignIndexer> m_campaignIndexer;
};
