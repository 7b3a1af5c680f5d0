// A split campaign sent to the real service process: 1,000 recipients at 20 %, the
// message split; A and B go out, each document with its own message, the winner is
// chosen in the split decision popin, and the rest reaches FINISH with A's message
// while the campaign finishes.
#include "EventLoopWait.h"
#include "PopinTestSupport.h"
#include "ScreenGrab.h"
#include "ServiceProcess.h"
#include "TemporaryHome.h"

#include "account/Account.h"
#include "api/APIClient.h"
#include "api/APIHttpClient.h"
#include "campaignmanager/CampaignLoan.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Error.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "sending/RoutingProgressManager.h"
#include "session/AccountSessionBuilder.h"
#include "session/Session.h"
#include "session/StoreManager.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"
#include "ui/campaign/splittest/SplitDecisionPopinController.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinMainViewContoller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each wait below shares the limit of the service helper, so a slow answer is judged by one
// measure throughout.
constexpr int WaitMs = ServiceProcess::WaitMs;
// The name under which the test holds its campaign. loadBy and releasedBy must get the same
// string, or the hold taken at the start is not the one given back at the end.
const QString kRetainer = QStringLiteral("SplitSendTest");

} // namespace

// Qt Test runs initTestCase first, then the test, then cleanupTestCase, all on one object, so the
// signed-in manager and the window set up at the start serve the whole run. The test works from
// both ends: it acts through the application's own managers and popin, then reads the service's
// tables to see what arrived. Time passes only through advanceAndPoll, which moves the service's
// clock and then lets the application fetch the new states.
class tst_SplitSendEndToEnd : public QObject
{
    Q_OBJECT

private:
    // Members are built in this order and destroyed in reverse. The temporary home therefore
    // exists before the service and the manager, and outlives both; m_serviceData has to precede
    // m_service, whose initializer takes its path.
    TemporaryHome m_home;
    QTemporaryDir m_serviceData;
    ServiceProcess m_service{m_serviceData.path()};
    std::shared_ptr<StoreManager> m_manager;
    std::unique_ptr<PopinTest::MainWindow> m_window;
    std::unique_ptr<PopinTest::MainWindowRegistration> m_registration;

    // A test route of the service; true on a success status.
    static bool standin(const QString& path, const QJsonObject& body)
    {
        const APIHttpClient client(APIClient::serviceBaseURL());
        // -1 stands for no answer yet. Both callbacks store the status code, so a refusal ends the
        // wait as soon as it comes instead of running to the limit.
        int status = -1;
        client.postPath(
            path, body, [&](const APIOperation& operation, const QByteArray&) { status = operation.statusCode; },
            [&](const APIOperation& operation, const Error&) { status = operation.statusCode; });
        // A 204 gives true and a 404 gives false; with no answer in time the first operand is
        // already false.
        return waitUntil([&] { return status >= 0; }, WaitMs) && status >= 200 && status < 300;
    }

    // One poll of the sends, waited for to its end.
    bool poll()
    {
        const auto progress = m_manager->routingProgressManager();
        if (!progress)
            return false;
        // progress() only starts the round. The states it brings can be relied on once
        // isInProgress() has fallen back to false.
        progress->progress();
        return waitUntil([&] { return !progress->isInProgress(); }, WaitMs);
    }
    // The service's routing clock moved on, then a poll.
    bool advanceAndPoll(int seconds)
    {
        // The clock has to move before the poll, which would otherwise fetch the old states. If
        // the service refuses the new time, the poll is skipped and the result is false.
        return standin(QStringLiteral("standin/routing/clock"), {{"advanceSeconds", seconds}}) && poll();
    }

    QStringList serviceRows(const char* sql, const QString& argument) const
    {
        // The statements passed here have one placeholder and select one column, so every row
        // comes back as a single string.
        return m_service.queryRows(sql, argument);
    }

    // The popin now on top of the main window's stack.
    template <typename Popin> Popin* top() const
    {
        // Null both when no popin is open and when the top one is of another type. Waiting for a
        // non-null result thus waits for that very kind of popin.
        const auto frame = PopinTest::topFrame(m_window->content);
        return frame ? dynamic_cast<Popin*>(frame->content()) : nullptr;
    }

private slots:
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("en"));
        QVERIFY(SettingsManager::paths().has_value());
        QVERIFY(m_service.start());
        AccountSessionBuilder::install();
        // Set by success and failure alike, so a refused sign-in ends the wait at once. Whether
        // m_manager was filled then tells the two apart.
        bool answered = false;
        StoreManager::signInWithUsername(
            QStringLiteral("demo@tarvonel.example"), QStringLiteral("tarvonel-demo"),
            [&](const std::shared_ptr<StoreManager>& manager) { answered = true, m_manager = manager; },
            [&](int) { answered = true; });
        QVERIFY(waitUntil([&] { return answered; }, WaitMs));
        QVERIFY(m_manager);
        const Store store = m_manager->store();
        QVERIFY(store.login.licenses);
        // Licenses without an account are passed over. If none carries the expected name no login
        // takes place, which leaves it to the session check after the loop to stop the run.
        for (const License& license : *store.login.licenses) {
            if (license.account && license.account->displayName == QStringLiteral("Atelier Lumière"))
                QVERIFY(m_manager->loginToLicense(license));
        }
        QVERIFY(Session::isValid());
        m_window = std::make_unique<PopinTest::MainWindow>();
        m_window->resize(900, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_registration = std::make_unique<PopinTest::MainWindowRegistration>(m_window->content);
    }
    void cleanupTestCase()
    {
        // The registration was made from the window's content, so it goes before the window that
        // owns that content.
        m_registration.reset();
        m_window.reset();
        // Qt Test calls this even when initTestCase failed, and the manager may then still be
        // null.
        if (m_manager) {
            bool ended = false;
            m_manager->logoutWithSuccess([&] { ended = true; }, [&] { ended = true; });
            waitUntil([&] { return ended; }, WaitMs);
        }
    }

    void theWinnerChosenInThePopinSendsTheRestToTheEnd()
    {
        const std::shared_ptr<IndexObject> entry = Session::campaignIndexer()->createItem();
        QVERIFY(entry);
        const auto campaign = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(kRetainer));
        QVERIFY(campaign);
        QList<CampaignRepository::Statement> recipients;
        for (int i = 0; i < 1000; ++i)
            recipients.append(
                {QStringLiteral("INSERT INTO Recipient (ID, State, LocalPart, Domain) VALUES (?, 0, ?, ?)"),
                 {QStringLiteral("r%1").arg(i), QStringLiteral("reader%1").arg(i), QStringLiteral("example.org")}});
        QVERIFY(campaign->repository()->executeInOneTransaction(recipients));
        CampaignMetadata& metadata = *campaign->metadata();
        metadata.setSplitMessageKind(3);
        // 20 % of 1,000 is 200 test recipients, 100 for A and 100 for B, which leaves 800 for the
        // winner. The counts read from the service below rest on this.
        metadata.setSplitPercent(20);
        // With this trigger kind the popin is expected to report isManual() further down.
        metadata.setSplitTriggerKind(0);
        const QString campaignID = metadata.getID();
        QVERIFY(campaign->sendConfigurationA() && campaign->sendConfigurationB());
        campaign->sendConfigurationA()->setSubject(QStringLiteral("Spring offer A"));
        campaign->sendConfigurationB()->setSubject(QStringLiteral("Spring offer B"));
        // The subjects were set on the objects in memory; these calls write them to the campaign's
        // repository before the send.
        QVERIFY(campaign->repository()->updateSendSetting(*campaign->sendConfigurationA()));
        QVERIFY(campaign->repository()->updateSendSetting(*campaign->sendConfigurationB()));

        // Sent through the session's sending engine: A, B and the waiting rest.
        int sent = 0;
        QStringList sendIDs;
        Error failure;
        // sent stays 0 while the send is under way, then becomes 1 on success or 2 on failure.
        // Keeping the error lets the check after the wait print its description.
        campaign->sendCampaignWithSuccess(
            [&](const QStringList& ids) {
                sendIDs = ids;
                sent = 1;
            },
            [&](const Error& error) {
                failure = error;
                sent = 2;
            });
        QVERIFY(waitUntil([&] { return sent > 0; }, WaitMs));
        QVERIFY2(sent == 1, qPrintable(failure.description()));
        QCOMPARE(sendIDs.size(), 3);
        const QString sendA = campaign->metadata()->SendA();
        const QString sendB = campaign->metadata()->SendB();
        // Taking A and B out of the three IDs leaves the waiting send. removeOne returns false for
        // an ID that is not there, so this also proves that both were among those reported.
        QStringList rests = sendIDs;
        QVERIFY(rests.removeOne(sendA) && rests.removeOne(sendB));
        const QString rest = rests.value(0);
        const auto stateOf = [this](const QString& sendID) {
            return serviceRows("SELECT state FROM routing_sends WHERE send_id = ?", sendID).value(0);
        };
        // Sorting by count gives a fixed order to compare, whichever send was stored first.
        QCOMPARE(serviceRows("SELECT recipient_count FROM routing_sends WHERE campaign_id = ? ORDER BY recipient_count",
                             campaignID),
                 (QStringList{"100", "100", "800"}));
        // The uploaded document carries each message with its own send.
        QMap<QString, QString> subjects;
        // A missing row or unreadable JSON ends as an empty array here, so the subject comparisons
        // fail without a crash.
        const QJsonArray documents =
            QJsonDocument::fromJson(
                serviceRows("SELECT document FROM routing_campaigns WHERE campaign_id = ?", campaignID)
                    .value(0)
                    .toUtf8())
                .object()
                .value(QStringLiteral("sends"))
                .toArray();
        for (const QJsonValue& send : documents)
            subjects.insert(send[QStringLiteral("id")].toString(), send[QStringLiteral("subject")].toString());
        QCOMPARE(subjects.value(sendA), QStringLiteral("Spring offer A"));
        QCOMPARE(subjects.value(sendB), QStringLiteral("Spring offer B"));

        // The service starts the sends once it looks at them; the test sends finish, the
        // rest waits for its winner.
        QVERIFY(poll());
        QVERIFY(advanceAndPoll(60));
        QCOMPARE(stateOf(sendA), QStringLiteral("FINISH"));
        QCOMPARE(stateOf(sendB), QStringLiteral("FINISH"));
        QVERIFY(stateOf(rest) != QStringLiteral("FINISH"));
        // ifnull turns a null winner into empty text. The expected list has one empty entry, so a
        // missing split row, which would give an empty list, fails too.
        QCOMPARE(serviceRows("SELECT ifnull(winner, '') FROM routing_splits WHERE campaign_id = ?", campaignID),
                 QStringList{""});
        // Metadata is looked up again by ID at each check, so it is the recorded state that
        // counts: 1 now, 2 once the rest has finished.
        QCOMPARE(CampaignManager::metadataWithCampaignID(campaignID, Session::currentAccountID())->State(), 1);

        // A chosen in the popin, confirmed: the service records it.
        const auto popin = SplitDecisionPopinController::displayWithCampaign(
            nullptr, m_manager, CampaignLoan::of(Session::campaignIndexer(), campaignID), Session::currentAccountID());
        QVERIFY(waitUntil([&] { return popin->ratesLoaded(); }, WaitMs));
        QVERIFY(popin->isManual());
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("split_send_decision")).isEmpty());
        // Choosing A does not decide anything yet: a confirmation opens on top, and only its
        // button sends the choice. The decision popin closes after that.
        PopinTest::click(popin->winnerAButton());
        QVERIFY(waitUntil([&] { return top<ChoicePopinController>() != nullptr; }, WaitMs));
        PopinTest::click(top<ChoicePopinController>()->okButt());
        QVERIFY(waitUntil([&] { return !popin->isDisplayed(); }, WaitMs));
        QCOMPARE(serviceRows("SELECT ifnull(winner, '') FROM routing_splits WHERE campaign_id = ?", campaignID),
                 QStringList{sendA});
        // The winner is kept as the ID of the send, not as a letter, on the service and in the
        // metadata alike.
        const auto decided = CampaignManager::metadataWithCampaignID(campaignID, Session::currentAccountID());
        QCOMPARE(decided->SplitWinnerSend(), sendA);
        // The closed popin must have given up its own hold on the campaign; the test's hold under
        // kRetainer is a separate one.
        QVERIFY(!CampaignLoan::of(Session::campaignIndexer(), campaignID)
                     ->isHeldBy(SplitDecisionPopinController::retainer()));

        // The rest moves on and finishes the campaign.
        QVERIFY(advanceAndPoll(60));
        QCOMPARE(stateOf(rest), QStringLiteral("FINISH"));
        // The campaign's state may follow the poll with a delay, so it is waited for and not
        // compared at once.
        QVERIFY(waitUntil(
            [&] {
                return CampaignManager::metadataWithCampaignID(campaignID, Session::currentAccountID())->State() == 2;
            },
            WaitMs));
        // Finishing the campaign must leave the recorded winner as it was.
        QCOMPARE(CampaignManager::metadataWithCampaignID(campaignID, Session::currentAccountID())->SplitWinnerSend(),
                 sendA);
        entry->releasedBy(kRetainer);
    }
};

// Supplies main() with the application object that widgets need. The .moc include that follows is
// required because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_SplitSendEndToEnd)
#include "tst_SplitSendEndToEnd.moc"
