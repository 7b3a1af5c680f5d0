#pragma once

#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/DateManager.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace campaignfixture {

struct FixtureSend
{
    qint64 kind = 1;
    qint64 state = -101;
    QString routingID;
    QDateTime sentDate = DateManager::minDateValue();
    qint64 credits = 0;
    qint64 recipients = 0;
};

// A campaign folder of the account as the campaign storage writes it: its ".metadata"
// (with a split test when `splitKind` is not 0) and its database with the sends.
inline std::shared_ptr<CampaignMetadata> writeCampaign(const QString& accountID, const QString& name,
                                                       const QList<FixtureSend>& sends, qint64 splitKind = 0)
{
    std::shared_ptr<CampaignMetadata> metadata = CampaignMetadata::createWithAccountID(accountID);
    if (!metadata)
        return nullptr;
    CampaignRepository repository(metadata->getID(), accountID);
    for (const FixtureSend& fixture : sends) {
        CampaignSendEntity send;
        send.setKind(fixture.kind);
        send.setState(fixture.state);
        send.setRoutingID(fixture.routingID);
        send.setSentDate(fixture.sentDate);
        send.setCredits(fixture.credits);
        send.setTotalEmailCount(fixture.recipients);
        send.setCampaignID(metadata->getID());
        if (!repository.insertSend(send))
            return nullptr;
    }
    metadata->setDisplayName(name);
    metadata->setSubject(name + QStringLiteral(" subject"));
    metadata->setSplitMessageKind(splitKind);
    if (splitKind != 0) {
        metadata->setSplitTriggerKind(2);
        metadata->setSplitDelay(6);
        metadata->setSplitDelayKind(0);
    }
    return metadata->saveToMetadata() ? metadata : nullptr;
}

} // namespace campaignfixture
