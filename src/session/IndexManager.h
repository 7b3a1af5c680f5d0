#pragma once

#include <memory>

class CampaignIndexer;
class StoreManager;

// The indexes of an account session: the campaign index of the account's "Campaigns"
// folder, read and rebuilt when the manager is made.
class IndexManager
{
public:
    explicit IndexManager(const StoreManager& storeManager);
    ~IndexManager();

    const std::shared_ptr<CampaignIndexer>& campaignIndexer() const { return m_campaignIndexer; }

private:
    std::shared_ptr<CampaignIndexer> m_campaignIndexer;
};
