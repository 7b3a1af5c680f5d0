// A campaign with an automatic split test sent to the real service process: A and B go
// out, the service decides the winner on its own clock at the decision time, and the
// rest leaves with the winner's message while the application follows it to the end.
#include "ServiceSessionTest.h"

#include "api/ServiceFailure.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Strings.h"
#include "core/Task.h"
#include "sending/Routing.h"
#include "sending/RoutingProgressManager.h"
#include "sending/RoutingProgressTask.h"
#include "sending/SendResultTexts.h"
#include "session/TaskManager.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"

#include <QScopeGuard>

namespace {

const QString Retainer = QStringLiteral("SplitRestTest");

class SplitRestEndToEnd : public ServiceSessionTest
{
protected:
    void SetUp() override
    {
        ServiceSessionTest::SetUp();
        // A tick every 50 ms: a waiting rest is asked for within a second.
        RoutingProgressTask::setDefaultInterval(0.05);
        m_manager = signIn();
        ASSERT_TRUE(m_manager);
        const std::optional<License> license = shop(*m_manager);
        ASSERT_TRUE(license);
        ASSERT_TRUE(m_manager->loginToLicense(license));
    }
    void TearDown() override
    {
        if (m_entry)
            m_entry->releasedBy(Retainer);
        m_campaign.reset();
        ServiceSessionTest::TearDown();
        RoutingProgressTask::setDefaultInterval(5);
    }

    std::shared_ptr<Task> progressTask() const
    {
        for (const std::shared_ptr<Task>& task : m_manager->taskManager()->tasks()) {
            if (task->className() == u"RoutingProgressTask")
                return task;
        }
        return nullptr;
    }

    // 1,000 readers, 20 % split on the subject, the best open rate decides one hour
    // after A and B went out; sent through the session's sending engine.
    void sendASplitCampaign()
    {
        m_entry = m_manager->campaignIndexer()->createItem();
        ASSERT_TRUE(m_entry);
        m_campaign = std::dynamic_pointer_cast<CampaignManager>(m_entry->loadBy(Retainer));
        ASSERT_TRUE(m_campaign);
        QList<CampaignRepository::Statement> recipients;
        for (int i = 0; i < 1000; ++i)
            recipients.append(
                {QStringLiteral("INSERT INTO Recipient (ID, State, LocalPart, Domain) VALUES (?, 0, ?, ?)"),
                 {QStringLiteral("r%1").arg(i), QStringLiteral("reader%1").arg(i), QStringLiteral("example.org")}});
        ASSERT_TRUE(m_campaign->repository()->executeInOneTransaction(recipients));
        CampaignMetadata& metadata = *m_campaign->metadata();
        metadata.setSplitMessageKind(3);
        metadata.setSplitPercent(20);
        metadata.setSplitTriggerKind(1);
        metadata.setSplitDelayKind(0);
        metadata.setSplitDelay(1);
        m_campaign->sendConfigurationA()->setSubject(QStringLiteral("Spring offer A"));
        m_campaign->sendConfigurationB()->setSubject(QStringLiteral("Spring offer B"));
        ASSERT_TRUE(m_campaign->repository()->updateSendSetting(*m_campaign->sendConfigurationA()));
        ASSERT_TRUE(m_campaign->repository()->updateSendSetting(*m_campaign->sendConfigurationB()));
        int sent = 0;
        Error failure;
        m_campaign->sendCampaignWithSuccess(
            [&](const QStringList& ids) {
                m_sends = ids;
                sent = 1;
            },
            [&](const Error& error) {
                failure = error;
                sent = 2;
            });
        ASSERT_TRUE(waitUntil([&] { return sent > 0; }, WaitMs));
        ASSERT_EQ(sent, 1) << failure.description().toStdString();
        ASSERT_EQ(m_sends.size(), 3);
        m_id = metadata.getID();
        QStringList rests = m_sends;
        ASSERT_TRUE(rests.removeOne(metadata.SendA()) && rests.removeOne(metadata.SendB()));
        m_rest = rests.value(0);
    }

    QString serviceState(const QString& sendID) const
    {
        return m_service.queryRows("SELECT state FROM routing_sends WHERE send_id = ?1", sendID).value(0);
    }
    QString serviceWinner() const
    {
        return m_service.queryRows("SELECT ifnull(winner, '') FROM routing_splits WHERE campaign_id = ?1", m_id)
            .value(0);
    }
    std::shared_ptr<CampaignMetadata> stored() const
    {
        return CampaignManager::metadataWithCampaignID(m_id, Session::currentAccountID());
    }
    qint64 rowState(const QString& sendID) const
    {
        return m_campaign->repository()->sendFromId(sendID).value(QStringLiteral("State")).toLongLong();
    }

    std::shared_ptr<StoreManager> m_manager;
    std::shared_ptr<IndexObject> m_entry;
    std::shared_ptr<CampaignManager> m_campaign;
    QStringList m_sends;
    QString m_id;
    QString m_rest;
};

} // namespace

TEST_F(SplitRestEndToEnd, TheRestLeavesAtTheServicesDecisionAndTheApplicationFollowsItToTheEnd)
{
    sendASplitCampaign();
    if (HasFatalFailure())
        return;
    const QString sendA = m_campaign->metadata()->SendA();
    const QString sendB = m_campaign->metadata()->SendB();
    ASSERT_TRUE(waitUntil([&] { return rowState(sendA) != -104; }, WaitMs)) << "the service took the sends";
    // A and B end; the decision is due an hour of service time after they went out.
    post(QStringLiteral("standin/routing/clock"), {{"advanceSeconds", 30}});
    ASSERT_TRUE(waitUntil([&] { return rowState(sendA) == -106 && rowState(sendB) == -106; }, WaitMs));
    EXPECT_EQ(stored()->State(), 1);
    EXPECT_TRUE(serviceWinner().isEmpty());
    EXPECT_NE(serviceState(m_rest), u"FINISH");

    // The service's clock reaches the decision long before the application's does.
    post(QStringLiteral("standin/routing/clock"), {{"speed", 600}});
    ASSERT_TRUE(waitUntil([&] { return serviceState(m_rest) == u"FINISH"; }, WaitMs)) << "the rest left";
    const QString winner = serviceWinner();
    ASSERT_TRUE(winner == sendA || winner == sendB) << winner.toStdString();
    // The application met the decided split test, asked for its winner and followed the
    // rest to its end.
    ASSERT_TRUE(waitUntil([&] { return stored()->State() == 2; }, WaitMs));
    EXPECT_EQ(stored()->SplitWinnerSend(), winner);
    const QVariantMap rest = m_campaign->repository()->sendFromId(m_rest);
    EXPECT_EQ(rest.value("State").toLongLong(), -106);
    EXPECT_EQ(rest.value("TotalEmailCount").toLongLong(), 800);
    const auto settings = m_campaign->repository()->sendSettingWhereID(rest.value("SendSetting_ID").toString());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->Subject(),
              winner == sendA ? QStringLiteral("Spring offer A") : QStringLiteral("Spring offer B"));
}

TEST_F(SplitRestEndToEnd, TheServiceDecidesASplitTestOnItsOwnClockWithoutBeingAsked)
{
    sendASplitCampaign();
    if (HasFatalFailure())
        return;
    const QString sendA = m_campaign->metadata()->SendA();
    ASSERT_TRUE(waitUntil([&] { return rowState(sendA) != -104; }, WaitMs)) << "the service took the sends";
    // Nobody asks any more.
    const std::shared_ptr<Task> task = progressTask();
    ASSERT_TRUE(task);
    task->stop();
    ASSERT_TRUE(serviceWinner().isEmpty());

    post(QStringLiteral("standin/routing/clock"), {{"advanceSeconds", 3600 + 30}});
    EXPECT_TRUE(waitUntil([&] { return !serviceWinner().isEmpty(); }, WaitMs));
    EXPECT_TRUE(waitUntil([&] { return serviceState(m_rest) == u"FINISH"; }, WaitMs));
}

// The rest asked for with the service stopped: the person is told the service is out of
// reach, in their language, rather than an error's number.
TEST_F(SplitRestEndToEnd, ARestThatCannotLeaveIsToldByItsCause)
{
    sendASplitCampaign();
    if (HasFatalFailure())
        return;
    Strings::setLanguage(QStringLiteral("fr"));
    const auto english = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
    m_service.stop();
    Routing::Environment environment;
    environment.accountID = Session::currentAccountID();
    environment.loginID = Session::currentLoginID();
    environment.apiClient = m_manager->apiClient();
    bool ended = false;
    Error error;
    Routing::sendSplitRestForCampaign(
        m_campaign, m_campaign->metadata()->SendA(), environment, [&] { ended = true; },
        [&](const Error& failed) {
            error = failed;
            ended = true;
        });
    ASSERT_TRUE(waitUntil([&] { return ended; }, WaitMs));
    EXPECT_EQ(ServiceFailure::causeIn(error), ServiceFailure::Cause::Unreachable);
    EXPECT_EQ(SendResultTexts::failed("UcCampSend_SendSplit_Error_Content",
                                      "UcCampSend_SendSplit_ServiceFailure_Content", QStringLiteral("Soldes"), error),
              QStringLiteral("Le reste de la campagne « Soldes » n'a pas pu être envoyé ; vous pouvez choisir de "
                             "nouveau. ") +
                  Strings::text(QStringLiteral("ServiceFailure_Unreachable")));
}
