#pragma once

#include "Indexer.h"

// The index of an account's campaigns: the ".index" file of the account's "Campaigns"
// folder, entries of CampaignIndexObject. The item class is the campaign manager's.
class CampaignIndexer : public Indexer
{
public:
    CampaignIndexer(const QString& campaignsPath, std::shared_ptr<const IndexableClass> campaignManagerClass);

    // The names of the campaigns being saved, in the index's order (empty for a campaign
    // without a name). Any thread.
    QStringList savingCampaignNames() const;
};
