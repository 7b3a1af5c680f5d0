// Duplication of a campaign into a new folder.
#include "CampaignManager.h"

#include "storage/CampaignIndex.h"

std::shared_ptr<CampaignIndexObject> CampaignManager::copyItemForIndexObject(
    const std::shared_ptr<IndexObject>& /*indexObject*/, const QString& /*accountID*/, std::uint64_t /*options*/)
{
    return nullptr;
}
