/*
 * Rewrites the URL of a message's links of given kinds, in both its HTML and its text content. The
 * direct call runs the update on the calling thread; the later one reads the content IDs first and
 * hands the same update to a queue. Both end in one shared SQL statement.
 */
#include "LinkRows.h"

#include "campaignmanager/BuilderRowWrites.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Error.h"

namespace LinkRows {

// The list has two entries in a fixed order, HTML then text, with an empty string for a content
// that does not exist. The update relies on this, as it reads entries 0 and 1 unchecked.
QStringList contentIDs(const CampaignManager& campaign, bool isSendA)
{
    const auto& html = isSendA ? campaign.sendAhtmlContent() : campaign.sendBhtmlContent();
    const auto& text = isSendA ? campaign.sendAtextContent() : campaign.sendBtextContent();
    return {html ? html->ID().toString() : QString(), text ? text->ID().toString() : QString()};
}

namespace {

bool setAddressOfContentKinds(const CampaignManager& campaign, const QStringList& ids, const QList<int>& kinds,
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
    // The kinds are integers written into the text, as their number varies: 3 and 4 give "IN
    // (3,4)". The address and the two IDs are bound as values, so quotes in an address cannot
    // alter the statement.
    const QString sql =
        QStringLiteral("UPDATE Link SET URL = ? WHERE Kind IN (%1) AND Content_ID IN (?,?);").arg(codes.join(u','));
    return campaign.repository()->executeInOneTransaction({{sql, {url, ids.at(0), ids.at(1)}}}, error);
}

} // namespace

bool setAddressOfKinds(const CampaignManager& campaign, bool isSendA, std::initializer_list<int> kinds,
                       const QString& url, Error* error)
{
    return setAddressOfContentKinds(campaign, contentIDs(campaign, isSendA), QList<int>(kinds), url, error);
}

void setAddressOfKindsLater(std::shared_ptr<CampaignManager> campaign, bool isSendA, QList<int> kinds,
                            const QString& url, std::function<void(bool written)> done)
{
    if (!campaign) {
        // Without a campaign the answer comes at once, before this function returns.
        if (done)
            done(false);
        return;
    }
    // The contents are the GUI thread's: read here, written on the queue.
    const QStringList ids = contentIDs(*campaign, isSendA);
    const auto& send = isSendA ? campaign->sendA() : campaign->sendB();
    // Taken before the campaign pointer is moved into the write below, after which it can no
    // longer be used here.
    const QString sendID = send ? send->ID().toString() : QString();
    BuilderRowWrites::write(
        std::move(campaign), sendID,
        [ids, kinds = std::move(kinds), url](CampaignManager& onQueue) {
            // No error is collected on the queue, so a failure is known only by the false
            // returned.
            return setAddressOfContentKinds(onQueue, ids, kinds, url, nullptr);
        },
        std::move(done));
}

} // namespace LinkRows
