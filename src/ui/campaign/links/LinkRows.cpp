#include "LinkRows.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignRepository.h"
#include "core/Error.h"

namespace LinkRows {

QStringList contentIDs(const CampaignManager& campaign, bool isSendA)
{
    const auto& html = isSendA ? campaign.sendAhtmlContent() : campaign.sendBhtmlContent();
    const auto& text = isSendA ? campaign.sendAtextContent() : campaign.sendBtextContent();
    return {html ? html->ID().toString() : QString(), text ? text->ID().toString() : QString()};
}

bool setAddressOfKinds(const CampaignManager& campaign, bool isSendA, std::initializer_list<int> kinds,
                       const QString& url, Error* error)
{
    if (!campaign.repository()) {
        if (error)
            *error = Error(QStringLiteral("LinkRows"), 1);
        return false;
    }
    QStringList codes;
    for (const int kind : kinds)
        codes.append(QString::number(kind));
    const QStringList ids = contentIDs(campaign, isSendA);
    const QString sql =
        QStringLiteral("UPDATE Link SET URL = ? WHERE Kind IN (%1) AND Content_ID IN (?,?);").arg(codes.join(u','));
    return campaign.repository()->executeInOneTransaction({{sql, {url, ids.at(0), ids.at(1)}}}, error);
}

} // namespace LinkRows
