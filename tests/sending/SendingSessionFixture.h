#pragma once

#include "GuiThreadStatementsFail.h"
#include "ProgressTaskOf.h"
#include "SessionTestSupport.h"

#include "api/APIClient.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Clock.h"
#include "routing/RoutingClock.h"
#include "sending/Routing.h"
#include "sending/RoutingProgressManager.h"
#include "sending/RoutingProgressTask.h"
#include "session/StoreManager.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"

#include <QJsonArray>

namespace sendingtest {

using namespace accounttest;

// Records what the progress manager tells its observers.
struct RecordingObserver : RoutingProgressObserver
{
    void managerDidChange(RoutingProgressManager&, const RoutingProgressSend& send) override { told.append(send); }
    QList<RoutingProgressSend> told;
};

// An open account session against the in-process service whose progress task is
// stopped (the tests tick the manager themselves), with the routing clock stopped so that
// the sends move only when a test advances it.
class SendingSessionTest : public SessionTest
{
protected:
    static inline const QString Retainer = QStringLiteral("SendingTest");

    void SetUp() override
    {
        SessionTest::SetUp();
        m_service->routingClock().setSpeed(0);
        openSession();
    }
    void TearDown() override
    {
        m_campaigns.clear();
        SessionTest::TearDown();
    }

    void openSession()
    {
        m_manager = signIn();
        ASSERT_TRUE(m_manager);
        const std::optional<License> shop = record(*m_manager, shopName());
        ASSERT_TRUE(shop);
        m_account = shop->account->uid;
        ASSERT_TRUE(m_manager->loginToLicense(shop));
        m_progress = m_manager->routingProgressManager();
        ASSERT_TRUE(m_progress);
        // The tests tick the manager themselves: the task's first tick (1 s after the
        // start) would race them.
        const std::shared_ptr<Task> progressTask = progressTaskOf(*m_manager);
        ASSERT_TRUE(progressTask);
        progressTask->stop();
    }
    // Signs out and opens the account again: a new progress manager reads the history.
    void reopenSession()
    {
        m_progress->waitForWrites();
        m_progress.reset();
        m_campaigns.clear();
        ASSERT_TRUE(signOut(m_manager));
        openSession();
    }

    std::shared_ptr<CampaignIndexer> indexer() const { return m_manager->campaignIndexer(); }

    // What Routing's requests need of the session.
    Routing::Environment environment() const
    {
        Routing::Environment environment;
        environment.accountID = m_account;
        environment.loginID = m_manager->loginId();
        environment.apiClient = m_manager->apiClient();
        environment.indexCampaign = [indexer = indexer()](const std::shared_ptr<CampaignManager>& campaign) {
            indexer->setItem(campaign);
        };
        return environment;
    }

    std::shared_ptr<CampaignManager> newCampaign()
    {
        const std::shared_ptr<IndexObject> entry = indexer()->createItem();
        auto campaign = entry ? std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(Retainer)) : nullptr;
        if (campaign)
            m_campaigns.append(campaign);
        return campaign;
    }
    std::shared_ptr<CampaignIndexObject> entryOf(const QString& campaignID) const
    {
        return std::dynamic_pointer_cast<CampaignIndexObject>(indexer()->objectForKey(campaignID));
    }
    std::optional<SendIndexObject> sendEntry(const QString& campaignID, const QString& sendID) const
    {
        for (const SendIndexObject& send : entryOf(campaignID)->sends().value_or(QList<SendIndexObject>())) {
            if (send.uid == sendID)
                return send;
        }
        return std::nullopt;
    }
    // The campaign's metadata as its file holds it now.
    std::shared_ptr<CampaignMetadata> storedMetadata(const QString& campaignID) const
    {
        return CampaignManager::metadataWithCampaignID(campaignID, m_account);
    }

    // Books a send as a successful upload does: the row uploaded (state -104) with its
    // count, the campaign sending, the progress record registered, and the same send
    // on the service with its timeline.
    void route(const std::shared_ptr<CampaignManager>& campaign, const QString& sendID, qint64 kind,
               qint64 recipients = 3, const QDateTime& sentDate = Clock::now())
    {
        CampaignRepository& repository = *campaign->repository();
        ASSERT_TRUE(repository.saveState(-104, sentDate, {{{"ID", sendID}, {"TotalEmailCount", recipients}}}, nullptr));
        const std::shared_ptr<CampaignSendEntity> entity =
            repository.getFirstSend(QStringLiteral("ID = '%1'").arg(sendID));
        ASSERT_TRUE(entity);
        entity->setKind(kind);
        ASSERT_TRUE(repository.updateSend(*entity));
        campaign->metadata()->setState(1);
        ASSERT_TRUE(campaign->metadata()->saveToMetadata());
        campaign->reloadIndexObject();
        indexer()->setItem(campaign);

        RoutingProgressSend send;
        send.uid = sendID;
        send.campaignId = campaign->indexKey();
        send.displayName = campaign->metadata()->DisplayName();
        send.sendState = QStringLiteral("RECEIVED");
        send.creationDate = Clock::now();
        send.kind = kind;
        m_progress->setObject(send, sendID);
        m_progress->save();

        standin(QStringLiteral("standin/routing/sends"), {{"id", sendID},
                                                          {"campaignId", campaign->indexKey()},
                                                          {"accountId", m_account},
                                                          {"kind", kind},
                                                          {"recipients", recipients},
                                                          {"displayName", campaign->metadata()->DisplayName()}});
    }

    // A stand-in route of the service; true on a success status.
    bool standin(const QString& path, const QJsonObject& body)
    {
        int status = -1;
        m_manager->apiClient()->apiHttpClient().postPath(
            path, body, [&status](const APIOperation& operation, const QByteArray&) { status = operation.statusCode; },
            [&status](const APIOperation& operation, const Error&) { status = operation.statusCode; });
        EXPECT_TRUE(waitUntil([&] { return status >= 0; }, NetworkWaitMs));
        EXPECT_GE(status, 200) << path.toStdString();
        EXPECT_LT(status, 300) << path.toStdString();
        return status >= 200 && status < 300;
    }
    // The send's timeline on the service from now: (state, seconds) pairs.
    void script(const QString& sendID, const QList<std::tuple<QString, int, int>>& steps)
    {
        QJsonArray array;
        for (const auto& [state, at, reason] : steps) {
            QJsonObject step{{"state", state}, {"at", at}};
            if (reason)
                step.insert("reason", reason);
            array.append(step);
        }
        standin(QStringLiteral("standin/routing/sends/%1/script").arg(sendID), {{"steps", array}});
    }
    void advanceService(qint64 seconds) { m_service->routingClock().advance(seconds); }

    // One tick of the poll, waited for to its end.
    // One cycle of the poll, which runs no statement on the GUI thread.
    void poll()
    {
        const GuiThreadStatementsFail check;
        m_progress->progress();
        ASSERT_TRUE(waitUntil([&] { return !m_progress->isInProgress(); }, NetworkWaitMs));
    }

    std::shared_ptr<StoreManager> m_manager;
    std::shared_ptr<RoutingProgressManager> m_progress;
    QString m_account;
    QList<std::shared_ptr<CampaignManager>> m_campaigns;
};

} // namespace sendingtest
