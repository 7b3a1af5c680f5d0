// The finalisation of a send whose service state changed: the send row, the campaign's
// split winner and state, a refused send rebuilt, the campaign index entry refreshed.
#include "RoutingProgressManager.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/DateManager.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"

#include <exception>

namespace {

const QString Retainer = QStringLiteral("RoutingProgressManager");

bool isCampaignSendKind(qint64 kind)
{
    return kind == 1 || kind == 3 || kind == 4;
}

bool isRefusedOrAborted(quint64 state)
{
    return state == RoutingProgressSend::RefusedByModeration || state == RoutingProgressSend::UserAborted ||
           state == RoutingProgressSend::SystemAborted;
}

// The campaign's sends of kind 1, 3 or 4 other than `sendID` whose state is one of `states`.
qsizetype countOtherSends(const CampaignIndexObject& campaign, const QString& sendID,
                          std::initializer_list<qint64> states)
{
    qsizetype count = 0;
    for (const SendIndexObject& send : campaign.sends().value_or(QList<SendIndexObject>())) {
        if (send.uid == sendID || !isCampaignSendKind(send.kind.value_or(-1)) || !send.state)
            continue;
        if (std::find(states.begin(), states.end(), *send.state) != states.end())
            ++count;
    }
    return count;
}

} // namespace

void RoutingProgressManager::finalizeThenGoOn(const std::shared_ptr<Cycle>& cycle,
                                              const std::shared_ptr<CampaignIndexObject>& campaign,
                                              const RoutingProgressSend& send, const SendIndexObject& sendIndex,
                                              qint64 kind, qint64 state, const QString& winner)
{
    // The manager lives until the loop goes on, on the main thread.
    std::shared_ptr<RoutingProgressManager> self = shared_from_this();
    runInBackground([self = std::move(self), cycle, campaign, send, sendIndex, kind, state, winner]() mutable {
        std::shared_ptr<CampaignManager> manager = self->finalize(campaign, send, sendIndex, kind, state, winner);
        runOnMainThreadAsync([self = std::move(self), cycle, campaign, manager = std::move(manager)]() mutable {
            if (manager) {
                // The index's observers are told on the main thread.
                if (const std::shared_ptr<CampaignIndexer> indexer = self->campaignIndexer())
                    indexer->setItem(manager);
                manager.reset();
                campaign->releasedBy(Retainer);
            }
            self->updateNextSend(cycle);
        });
    });
}

std::shared_ptr<CampaignManager> RoutingProgressManager::finalize(const std::shared_ptr<CampaignIndexObject>& campaign,
                                                                  const RoutingProgressSend& send,
                                                                  const SendIndexObject& sendIndex, qint64 kind,
                                                                  qint64 state, const QString& winner)
{
    const QString prefix = logPrefix(campaign->uid(), send.uid);
    const auto manager = std::dynamic_pointer_cast<CampaignManager>(campaign->loadBy(Retainer));
    if (!manager || !manager->metadata() || !manager->repository()) {
        // Nothing recorded: the state still differs at the next cycle, which tries again.
        QV_LOG_WARN("%1 Unable to load campaign - retry next loop", prefix);
        if (manager)
            campaign->releasedBy(Retainer);
        return nullptr;
    }
    CampaignMetadata& metadata = *manager->metadata();
    CampaignRepository& repository = *manager->repository();
    const quint64 serviceState = send.state();
    const std::optional<qint64> campaignState = campaign->state();

    // The index entry's send first: the checks below read the campaign's sends.
    QList<SendIndexObject> sends = campaign->sends().value_or(QList<SendIndexObject>());
    for (SendIndexObject& entry : sends) {
        if (entry.uid == sendIndex.uid)
            entry.state = state;
    }
    campaign->setSends(sends);
    repository.updateSendState(state, sendIndex.sentDate.isValid() ? sendIndex.sentDate : DateManager::minDateValue(),
                               send.uid);
    QV_LOG_DEBUG("%1 State updated to %2 from routingState : %3", prefix, state, serviceState);

    if (!winner.isEmpty()) {
        metadata.setSplitWinnerSend(winner);
        metadata.setState(3);
        const QVariantMap row = repository.sendFromId(sendIndex.uid);
        const bool isB = manager->sendB() && winner == manager->sendB()->ID().toString();
        const std::shared_ptr<CampaignSendSettingEntity>& source =
            isB ? manager->sendConfigurationB() : manager->sendConfigurationA();
        if (source) {
            // A copy: the campaign's own settings of A or B keep their row.
            const auto settings = std::static_pointer_cast<CampaignSendSettingEntity>(source->copyWithZone());
            settings->setID(row.value(QStringLiteral("SendSetting_ID")));
            repository.updateSendSetting(*settings);
        }
        metadata.setNormalCount(metadata.NormalCount() + row.value(QStringLiteral("TotalEmailCount")).toLongLong());
        metadata.setRequestedSendDate(QDateTime());
        metadata.saveToMetadata();
        QV_LOG_INFO("%1 Campaign changed state to %2", prefix, metadata.State());
    }

    if (kind == 1 && !campaign->split() &&
        (serviceState == RoutingProgressSend::Queue || serviceState == RoutingProgressSend::Routing ||
         serviceState == RoutingProgressSend::Finish) &&
        !metadata.SendB().isEmpty()) {
        QV_LOG_INFO("%1 Great, campaign is in progress, now we can safely remove sendB", prefix);
        try {
            manager->removeSend(metadata.SendB());
        } catch (const std::exception& exception) {
            QV_LOG_ERROR("[aid:%1-uid:%2-cid:%3-type:%4|ROUTING_PROGRESS] Remove SendB failed  due to : %5",
                         m_accountID, m_loginID, campaign->uid(), 1, exception.what());
        }
    }

    Error abortError;
    if (isRefusedOrAborted(serviceState) && campaignState != 3) {
        const bool aborted = manager->abortSend(send.uid, &abortError);
        // The copy that replaces send A or B is named by the metadata: kept on disk even
        // when the campaign state below stays, so that the campaign never names a send
        // that is gone.
        if (aborted)
            metadata.saveToMetadata();
    }

    if (isCampaignSendKind(kind) && (isRefusedOrAborted(serviceState) || serviceState == RoutingProgressSend::Finish)) {
        const qint64 target = serviceState == RoutingProgressSend::Finish ? 2 : 0;
        if (countOtherSends(*campaign, send.uid, {-1, 0, 1, -100, -102, -103, -104, 3}) > 0) {
            QV_LOG_WARN("%1 Campaign state cannot be changed to %2 - another send is in progress", prefix, target);
        } else if (abortError) {
            QV_LOG_ERROR("%1 Send cannot be aborted due to : %2", prefix, abortError);
            metadata.saveToMetadata();
        } else if (serviceState == RoutingProgressSend::Finish) {
            metadata.setState(2);
            metadata.setSentDate(send.sentDate());
            metadata.saveToMetadata();
            QV_LOG_INFO("%1 Campaign changed state to %2", prefix, target);
        } else {
            const qsizetype others = countOtherSends(*campaign, send.uid, {-102, -103, -104, -106, 0, 1, -1, 3});
            if (others == 0) {
                metadata.setState(0);
                metadata.setSentDate(send.sentDate());
            } else if (campaign->split() && campaignState == 3) {
                metadata.setState(1);
                metadata.setSentDate(send.sentDate());
            }
            metadata.saveToMetadata();
            QV_LOG_INFO("%1 Campaign changed state to %2", prefix, metadata.State());
        }
    } else {
        QV_LOG_INFO("%1 Campaign cannot be finished - kind : %2 routingState : %3 dbState : %4", prefix, kind,
                    serviceState, state);
    }

    manager->reloadIndexObject();
    return manager;
}
