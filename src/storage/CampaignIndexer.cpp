#include "CampaignIndexer.h"

#include "CampaignIndex.h"

CampaignIndexer::CampaignIndexer(const QString& campaignsPath,
                                 std::shared_ptr<const IndexableClass> campaignManagerClass)
    : Indexer(campaignsPath, std::make_unique<CampaignIndex>(), std::move(campaignManagerClass))
{
}
