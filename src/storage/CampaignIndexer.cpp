/*
 * Sets up an Indexer that works on a CampaignIndex, and picks out the names of the campaigns now
 * being saved.
 */
#include "CampaignIndexer.h"

#include "CampaignIndex.h"

CampaignIndexer::CampaignIndexer(const QString& campaignsPath,
                                 std::shared_ptr<const IndexableClass> campaignManagerClass)
    : Indexer(campaignsPath, std::make_unique<CampaignIndex>(), std::move(campaignManagerClass))
{
}

QStringList CampaignIndexer::savingCampaignNames() const
{
    QStringList names;
    for (const std::shared_ptr<IndexObject>& entry : allObjects()) {
        if (!entry->isSaving())
            continue;
        // An entry of another class gives a null cast and still adds an empty name, so the list
        // has one element per saving entry.
        const auto campaign = std::dynamic_pointer_cast<CampaignIndexObject>(entry);
        names.append(campaign ? campaign->displayName().value_or(QString()) : QString());
    }
    return names;
}
