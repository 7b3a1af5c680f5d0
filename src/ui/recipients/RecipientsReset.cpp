/*
 * Empties a campaign in memory first and then in its database: its records go to the to-remove
 * lists, its counts become zero and its fields are taken out. reset() runs clear() before it
 * recreates the tables, and both steps report through one Cleared. A failed write does not bring
 * the lists in memory back. Without a repository no write is tried and stored stays true.
 */
#include "RecipientsReset.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "core/Log.h"

namespace recipientsreset {

Cleared clear(CampaignManager& campaign)
{
    Cleared cleared;
    campaign.recipientObjectsToRemove().append(campaign.recipientObjects());
    campaign.recipientExcludeObjectsToRemove().append(campaign.recipientExcludeObjects());
    campaign.recipientObjects().clear();
    campaign.recipientExcludeObjects().clear();
    campaign.setIsRecipientsChanged(true);
    if (const auto metadata = campaign.metadata()) {
        metadata->setCount(0);
        // Left as it was, the recipients page would reload an empty campaign as one
        // holding excluded recipients.
        metadata->setExcludeCount(0);
    }
    const auto fields = std::exchange(campaign.recipientFields(), {});
    for (const auto& field : fields) {
        // Five used fields also give 2, which is enough to tell one from several.
        if (cleared.usedFields >= 2)
            break;
        if (campaign.isRecipientFieldUsed(*field))
            ++cleared.usedFields;
    }
    if (const auto repository = campaign.repository(); repository && !repository->deleteAllRecipientFields()) {
        QV_LOG_ERROR("The recipient fields could not be deleted");
        cleared.stored = false;
    }
    return cleared;
}

Cleared reset(CampaignManager& campaign)
{
    Cleared cleared = clear(campaign);
    const auto repository = campaign.repository();
    // Only ever turns stored to false, so a failure noted by clear() is kept.
    if (repository && !(repository->resetRecipientsTable() && repository->resetExcludeRecipientsTable()))
        cleared.stored = false;
    return cleared;
}

} // namespace recipientsreset
