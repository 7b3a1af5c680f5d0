/*
 * Lists a campaign's recipient fields as identifier and caption pairs in ascending Index, read
 * directly through of() or queued behind pending row writes through read().
 */
#include "RecipientFieldChoices.h"

#include "BuilderRowWrites.h"
#include "CampaignManager.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"

#include <algorithm>

namespace RecipientFieldChoices {

Fields of(CampaignManager& campaign)
{
    QList<std::shared_ptr<CampaignRecipientFieldEntity>> rows =
        campaign.repository() ? campaign.repository()->recipientFields() : campaign.recipientFields();
    // A row without an Index sorts as 0, and the stable sort leaves equal ones in the order they
    // were read.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a->Index().value_or(0) < b->Index().value_or(0); });
    Fields fields;
    for (const auto& row : std::as_const(rows))
        fields.append({row->ID().toString(), row->Caption()});
    return fields;
}

void read(std::shared_ptr<CampaignManager> campaign, const QString& sendID, std::function<void(Fields)> done)
{
    if (!campaign)
        return done({});
    // Filled by the first callback and handed over by the second, which ignores the outcome flag.
    auto fields = std::make_shared<Fields>();
    BuilderRowWrites::write(
        std::move(campaign), sendID,
        [fields](CampaignManager& owner) {
            *fields = of(owner);
            return true;
        },
        [fields, done = std::move(done)](bool) { done(*fields); });
}

} // namespace RecipientFieldChoices
