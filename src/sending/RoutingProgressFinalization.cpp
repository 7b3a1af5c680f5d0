// The finalisation of a send whose service state changed: the send row, the campaign's
// split winner and state, a refused send rebuilt, the campaign index entry refreshed.
//
// The campaign may be open on screen, whose widgets read its metadata and index entry
// on the main thread without a lock: every change of those is made there, in the order
// of the steps below, while the statements, the file copies and the metadata writes run
// on a worker between them. Each write takes the metadata's text as the main thread left
// it at that step.
#include "RoutingProgressManager.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/AtomicFile.h"
#include "core/DateManager.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"

#include <exception>
#include <optional>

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

// The metadata file's text as the main thread leaves it now, for a worker to write.
struct FinalizedMetadataText
{
    QString file;
    QByteArray text;
};

std::optional<FinalizedMetadataText> finalizedMetadataText(const CampaignMetadata& metadata)
{
    const QString file = metadata.getMetadaFile();
    std::optional<QByteArray> text = metadata.metadataText();
    if (file.isEmpty() || !text)
        return std::nullopt;
    return FinalizedMetadataText{file, std::move(*text)};
}

void writeFinalizedMetadata(const std::optional<FinalizedMetadataText>& metadata)
{
    if (!metadata)
        return;
    QString reason;
    if (!AtomicFile::write(metadata->file, metadata->text, &reason))
        QV_LOG_ERROR("[METADATA] ERROR WRITE TO FILE %1 : %2", metadata->file, reason);
}

} // namespace

// One send's finalisation, handed from thread to thread.
struct RoutingProgressManager::Finalization : std::enable_shared_from_this<Finalization>
{
    std::shared_ptr<RoutingProgressManager> self;
    std::shared_ptr<Cycle> cycle;
    std::shared_ptr<CampaignIndexObject> campaign;
    RoutingProgressSend send;
    SendIndexObject sendIndex;
    qint64 kind = -1;
    qint64 state = 0;
    QString winner;
    QString prefix;
    quint64 serviceState = 0;

    std::shared_ptr<CampaignManager> manager;
    std::optional<qint64> campaignState;
    // The winner's Send row, read with the send's new state.
    QVariantMap winnerRow;
    // The settings the split's rest takes from its winner.
    std::shared_ptr<CampaignSendSettingEntity> winnerSettings;
    std::optional<FinalizedMetadataText> metadataWrite;
    QString unusedSendB;
    bool aborting = false;
    bool abortsSendA = false;
    bool abortsSendB = false;
    QString abortCopy;
    Error abortError;
    QList<SendIndexObject> indexSends;

    // Worker: the campaign loaded, the send's row.
    void loadAndRecordState();
    // Main thread: the index entry's send, the split winner.
    void takeStateAndWinner();
    // Worker: the winner's settings and metadata, the unused B message, the refused send
    // copied.
    void writeWinnerAndCopyRefused();
    // Main thread: the copy in place of the refused send.
    void nameRefusedCopy();
    // Worker: the refused send removed, the metadata naming its copy.
    void removeRefused();
    // Main thread: the campaign's state.
    void takeCampaignState();
    // Worker: the metadata with that state, the campaign's sends for its index entry.
    void writeCampaignState();
    // Main thread: the index entry refreshed and told, the loop going on.
    void end();
};

void RoutingProgressManager::finalizeThenGoOn(const std::shared_ptr<Cycle>& cycle,
                                              const std::shared_ptr<CampaignIndexObject>& campaign,
                                              const RoutingProgressSend& send, const SendIndexObject& sendIndex,
                                              qint64 kind, qint64 state, const QString& winner)
{
    // The manager lives until the loop goes on, on the main thread.
    auto run = std::make_shared<Finalization>();
    run->self = shared_from_this();
    run->cycle = cycle;
    run->campaign = campaign;
    run->send = send;
    run->sendIndex = sendIndex;
    run->kind = kind;
    run->state = state;
    run->winner = winner;
    run->prefix = logPrefix(campaign->uid(), send.uid);
    run->serviceState = send.state();
    runInBackground([run] { run->loadAndRecordState(); });
}

void RoutingProgressManager::Finalization::loadAndRecordState()
{
    manager = std::dynamic_pointer_cast<CampaignManager>(campaign->loadBy(Retainer));
    if (!manager || !manager->metadata() || !manager->repository()) {
        // Nothing recorded: the state still differs at the next cycle, which tries again.
        QV_LOG_WARN("%1 Unable to load campaign - retry next loop", prefix);
        if (manager)
            campaign->releasedBy(Retainer);
        manager.reset();
        runOnMainThreadAsync([run = std::move(self), cycle = std::move(cycle)] { run->updateNextSend(cycle); });
        return;
    }
    CampaignRepository& repository = *manager->repository();
    repository.updateSendState(state, sendIndex.sentDate.isValid() ? sendIndex.sentDate : DateManager::minDateValue(),
                               send.uid);
    QV_LOG_DEBUG("%1 State updated to %2 from routingState : %3", prefix, state, serviceState);
    if (!winner.isEmpty())
        winnerRow = repository.sendFromId(sendIndex.uid);
    runOnMainThreadAsync([this, keep = shared_from_this()] { takeStateAndWinner(); });
}

void RoutingProgressManager::Finalization::takeStateAndWinner()
{
    CampaignMetadata& metadata = *manager->metadata();
    campaignState = campaign->state();

    // The index entry's send first: the checks below read the campaign's sends.
    QList<SendIndexObject> sends = campaign->sends().value_or(QList<SendIndexObject>());
    for (SendIndexObject& entry : sends) {
        if (entry.uid == sendIndex.uid)
            entry.state = state;
    }
    campaign->setSends(sends);

    if (!winner.isEmpty()) {
        metadata.setSplitWinnerSend(winner);
        metadata.setState(3);
        const bool isB = manager->sendB() && winner == manager->sendB()->ID().toString();
        const std::shared_ptr<CampaignSendSettingEntity>& source =
            isB ? manager->sendConfigurationB() : manager->sendConfigurationA();
        if (source) {
            // A copy: the campaign's own settings of A or B keep their row.
            winnerSettings = std::static_pointer_cast<CampaignSendSettingEntity>(source->copyWithZone());
            winnerSettings->setID(winnerRow.value(QStringLiteral("SendSetting_ID")));
        }
        metadata.setNormalCount(metadata.NormalCount() +
                                winnerRow.value(QStringLiteral("TotalEmailCount")).toLongLong());
        metadata.setRequestedSendDate(QDateTime());
        metadataWrite = finalizedMetadataText(metadata);
        QV_LOG_INFO("%1 Campaign changed state to %2", prefix, metadata.State());
    }

    if (kind == 1 && !campaign->split() &&
        (serviceState == RoutingProgressSend::Queue || serviceState == RoutingProgressSend::Routing ||
         serviceState == RoutingProgressSend::Finish) &&
        !metadata.SendB().isEmpty()) {
        QV_LOG_INFO("%1 Great, campaign is in progress, now we can safely remove sendB", prefix);
        unusedSendB = metadata.SendB();
    }

    aborting = isRefusedOrAborted(serviceState) && campaignState != 3;
    if (aborting) {
        abortsSendA = send.uid == metadata.SendA();
        abortsSendB = !abortsSendA && send.uid == metadata.SendB();
        const QString cid = manager->indexKey();
        if (!abortsSendA && !abortsSendB && metadata.SplitMessageKind() != 0)
            QV_LOG_INFO("[cid:%1-sid:%2|CAMPAIGNMANAGER|ABORTSEND] Send not copied maybe the NORMAL send from Split",
                        cid, send.uid);
        else if (!abortsSendA && !abortsSendB)
            QV_LOG_WARN("[cid:%1-sid:%2|CAMPAIGNMANAGER|ABORTSEND] Send was neither A nor B - not copied", cid,
                        send.uid);
    }
    runInBackground([this, keep = shared_from_this()] { writeWinnerAndCopyRefused(); });
}

void RoutingProgressManager::Finalization::writeWinnerAndCopyRefused()
{
    CampaignRepository& repository = *manager->repository();
    if (winnerSettings)
        repository.updateSendSetting(*winnerSettings);
    writeFinalizedMetadata(std::exchange(metadataWrite, std::nullopt));

    if (!unusedSendB.isEmpty()) {
        try {
            manager->removeSend(unusedSendB);
        } catch (const std::exception& exception) {
            QV_LOG_ERROR("[aid:%1-uid:%2-cid:%3-type:%4|ROUTING_PROGRESS] Remove SendB failed  due to : %5",
                         self->m_accountID, self->m_loginID, campaign->uid(), 1, exception.what());
        }
    }

    if (!aborting) {
        runOnMainThreadAsync([this, keep = shared_from_this()] { takeCampaignState(); });
        return;
    }
    // The refused send's recipients go; a send A or B is then copied, unsent, to be named
    // in its place.
    const QString cid = manager->indexKey();
    if (!repository.clearRecipientsWithError(&abortError)) {
        QV_LOG_ERROR("[cid:%1-sid:%2|CAMPAIGNMANAGER|ABORTSEND] Error during recipients clearing : %3", cid, send.uid,
                     abortError);
        runOnMainThreadAsync([this, keep = shared_from_this()] { takeCampaignState(); });
        return;
    }
    QV_LOG_INFO("[cid:%1-sid:%2|CAMPAIGNMANAGER|ABORTSEND] Recipients cleared successfully", cid, send.uid);
    if (abortsSendA || abortsSendB) {
        abortCopy = manager->copySend(send.uid, std::nullopt, &abortError);
        if (abortError)
            QV_LOG_ERROR("[cid:%1-sid:%2|CAMPAIGNMANAGER|ABORTSEND] Error during copy : %3", cid, send.uid, abortError);
    }
    runOnMainThreadAsync([this, keep = shared_from_this()] { nameRefusedCopy(); });
}

void RoutingProgressManager::Finalization::nameRefusedCopy()
{
    CampaignMetadata& metadata = *manager->metadata();
    if (!abortCopy.isEmpty()) {
        if (abortsSendA)
            metadata.setSendA(abortCopy);
        else
            metadata.setSendB(abortCopy);
    }
    // The copy that replaces send A or B is named by the metadata: kept on disk even
    // when the campaign state below stays, so that the campaign never names a send
    // that is gone.
    if (!abortError)
        metadataWrite = finalizedMetadataText(metadata);
    runInBackground([this, keep = shared_from_this()] { removeRefused(); });
}

void RoutingProgressManager::Finalization::removeRefused()
{
    if (!abortCopy.isEmpty()) {
        manager->removeSend(send.uid, &abortError);
        if (abortError)
            QV_LOG_ERROR("[cid:%1-sid:%2|CAMPAIGNMANAGER|ABORTSEND] Error during copy : %3", manager->indexKey(),
                         send.uid, abortError);
    }
    if (!abortError) {
        QV_LOG_INFO("[cid:%1-sid:%2|CAMPAIGNMANAGER|ABORTSEND] Send (A:%3-B:%4) copied to with new ID : %5",
                    manager->indexKey(), send.uid, int(abortsSendA), int(abortsSendB), abortCopy);
        writeFinalizedMetadata(metadataWrite);
    }
    metadataWrite.reset();
    runOnMainThreadAsync([this, keep = shared_from_this()] { takeCampaignState(); });
}

void RoutingProgressManager::Finalization::takeCampaignState()
{
    CampaignMetadata& metadata = *manager->metadata();
    if (isCampaignSendKind(kind) && (isRefusedOrAborted(serviceState) || serviceState == RoutingProgressSend::Finish)) {
        const qint64 target = serviceState == RoutingProgressSend::Finish ? 2 : 0;
        if (countOtherSends(*campaign, send.uid, {-1, 0, 1, -100, -102, -103, -104, 3}) > 0) {
            QV_LOG_WARN("%1 Campaign state cannot be changed to %2 - another send is in progress", prefix, target);
        } else if (abortError) {
            QV_LOG_ERROR("%1 Send cannot be aborted due to : %2", prefix, abortError);
            metadataWrite = finalizedMetadataText(metadata);
        } else if (serviceState == RoutingProgressSend::Finish) {
            metadata.setState(2);
            metadata.setSentDate(send.sentDate());
            metadataWrite = finalizedMetadataText(metadata);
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
            metadataWrite = finalizedMetadataText(metadata);
            QV_LOG_INFO("%1 Campaign changed state to %2", prefix, metadata.State());
        }
    } else {
        QV_LOG_INFO("%1 Campaign cannot be finished - kind : %2 routingState : %3 dbState : %4", prefix, kind,
                    serviceState, state);
    }
    runInBackground([this, keep = shared_from_this()] { writeCampaignState(); });
}

void RoutingProgressManager::Finalization::writeCampaignState()
{
    writeFinalizedMetadata(std::exchange(metadataWrite, std::nullopt));
    indexSends = manager->indexEntrySends();
    runOnMainThreadAsync([this, keep = shared_from_this()] { end(); });
}

void RoutingProgressManager::Finalization::end()
{
    manager->reloadIndexObjectWithSends(std::move(indexSends));
    // The index's observers are told on the main thread.
    if (const std::shared_ptr<CampaignIndexer> indexer = self->campaignIndexer())
        indexer->setItem(manager);
    manager.reset();
    campaign->releasedBy(Retainer);
    self->updateNextSend(cycle);
}
