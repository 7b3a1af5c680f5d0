/*
 * Runs whole campaign routings, from a signed-in account session to a running service process, and
 * compares three records of each one: the outcome told to the caller, the campaign's own rows and
 * metadata, and the rows in the service's database. The fixture signs in, opens one account and
 * stops the progress poll; a test then builds a campaign, starts a routing with an Outcome for its
 * callbacks, and spins the event loop until one of them has fired. Normal, split, test and preview
 * sends are covered, along with refused uploads, an ended session, a stopped service, a throwing
 * callback and a failing local write.
 */
#include "ProgressTaskOf.h"
#include "RoutingFixture.h"
#include "SendDocumentCampaign.h"

#include "ServiceProcess.h"

#include "account/Account.h"
#include "api/APIClient.h"
#include "api/APIHttpClient.h"
#include "api/ServiceFailure.h"
#include "campaignmanager/CampaignManagerError.h"
#include "campaignmanager/SendingEngine.h"
#include "core/Strings.h"
#include "sending/SendResultTexts.h"
#include "session/AccountSessionBuilder.h"
#include "session/Session.h"
#include "session/StoreManager.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"

#include "EventLoopWait.h"
#include "GuiThreadStatementsFail.h"
#include "QtPrinters.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace routingtest;

namespace {

constexpr int WaitMs = ServiceProcess::WaitMs;

// An open account session against the real service process; routings here upload.
class RoutingUpload : public ::testing::Test
{
protected:
    // The order matters: the service must run before the sign-in, and the sign-in must have
    // delivered the manager before a license can be opened. A fatal assertion here makes the
    // framework skip the test body but still call TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(SettingsManager::paths().has_value());
        ASSERT_TRUE(m_service.start());
        AccountSessionBuilder::install();
        // Both callbacks set the flag, so a refused sign-in ends the wait at once instead of using
        // up WaitMs; the manager is then still null and the assertion on it fails.
        bool answered = false;
        StoreManager::signInWithUsername(
            QStringLiteral("demo@tarvonel.example"), QStringLiteral("tarvonel-demo"),
            [&](const std::shared_ptr<StoreManager>& m) { answered = true, m_manager = m; },
            [&](int) { answered = true; });
        ASSERT_TRUE(waitUntil([&] { return answered; }, WaitMs));
        ASSERT_TRUE(m_manager);
        const auto store = m_manager->store();
        for (const License& license : *store.login.licenses) {
            // No license with this name means no login and no failure inside the loop; the session
            // check that follows it has to catch that case.
            if (license.account && license.account->displayName == QStringLiteral("Atelier Lumière")) {
                ASSERT_TRUE(m_manager->loginToLicense(license));
            }
        }
        ASSERT_TRUE(Session::isValid());
        // The tests read the sends as the routing booked them: the session's progress poll
        // would move an uploaded send (-104) on to the service's state (received: -1)
        // between the upload's callback and the test's reading.
        const std::shared_ptr<Task> progressTask = sendingtest::progressTaskOf(*m_manager);
        ASSERT_TRUE(progressTask);
        progressTask->stop();
    }
    void TearDown() override
    {
        // The manager is null when SetUp failed before the sign-in was answered, and there is then
        // nothing to log out of.
        if (m_manager) {
            bool ended = false;
            // Either answer ends the wait and its result is not asserted, because one test ends
            // the session and stops the service itself, so a failed logout is a normal ending
            // here.
            m_manager->logoutWithSuccess([&] { ended = true; }, [&] { ended = true; });
            waitUntil([&] { return ended; }, WaitMs);
        }
    }

    // Gives null when the index entry or the campaign cannot be had, so callers assert the result
    // before using it. The function returns a value, which rules out ASSERT macros inside it: a
    // failure to add recipients is recorded, but the campaign is still returned.
    std::shared_ptr<CampaignManager> createCampaign(int recipients, qint64 splitPercent = 0)
    {
        const std::shared_ptr<IndexObject> entry = Session::campaignIndexer()->createItem();
        auto campaign =
            entry ? std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("RoutingTest"))) : nullptr;
        if (!campaign)
            return nullptr;
        EXPECT_TRUE(addRecipients(*campaign->repository(), recipients));
        // Zero leaves the split settings as the new campaign has them. A percentage is the share
        // that A and B divide between them: with 1000 recipients and 20, 200 are split into 100
        // for A and 100 for B, and the other 800 are left for send C.
        if (splitPercent) {
            campaign->metadata()->setSplitMessageKind(3);
            campaign->metadata()->setSplitPercent(splitPercent);
        }
        return campaign;
    }

    // For the tests that call Routing directly. It reads the current session, so it needs the
    // account that SetUp opened.
    Routing::Environment environment()
    {
        Routing::Environment environment;
        environment.accountID = Session::currentAccountID();
        environment.loginID = Session::currentLoginID();
        environment.apiClient = m_manager->apiClient();
        // Progress entries are collected in the fixture rather than handed to the session, so a
        // test can count them. The lambda holds this and must not be called after the fixture is
        // gone.
        environment.registerProgress = [this](const QList<Routing::ProgressEntry>& entries) { m_progress += entries; };
        return environment;
    }

    // Reads the service's own database, independent of what the client has booked. A row comes
    // back as one string with its columns joined by a bar, such as 1|RECEIVED|1000; the argument
    // fills the question mark in the statement.
    QStringList queryService(const char* sql, const QString& argument = {})
    {
        return m_service.queryRows(sql, argument);
    }

    // Arms the service to answer one upload with status 500. It waits for the answer to this
    // request, so the failure is in place before the caller starts its upload; with a count of 1,
    // a second try in the same test goes through.
    void failNextUpload()
    {
        const APIHttpClient client(APIClient::serviceBaseURL());
        bool done = false;
        client.postPath(
            QStringLiteral("standin/routing/failUploads"), {{"count", 1}, {"status", 500}},
            [&](const APIOperation&, const QByteArray&) { done = true; },
            [&](const APIOperation&, const Error&) {
                // ADD_FAILURE records the failure and goes on, so the flag is still set and the
                // wait ends without running to its limit.
                ADD_FAILURE() << "the test route refused";
                done = true;
            });
        ASSERT_TRUE(waitUntil([&] { return done; }, WaitMs));
    }

    // A value that is absent or not a number reads as 0, which differs from the booked states -104
    // and -105 that the tests look for.
    qint64 sendColumn(CampaignManager& campaign, const QString& sendID, const QString& column)
    {
        return campaign.repository()->sendFromId(sendID).value(column).toLongLong();
    }

    // Members are built in this order and destroyed in reverse. The service's directory must exist
    // before the process is given its path, and must outlive it; the manager is released before
    // the service it talks to.
    TemporaryHome m_home;
    QTemporaryDir m_serviceData;
    ServiceProcess m_service{m_serviceData.path()};
    std::shared_ptr<StoreManager> m_manager;
    QList<Routing::ProgressEntry> m_progress;
};

} // namespace

// Follows one send through the service's tables, the campaign's rows and the metadata in memory
// and in storage, which must agree on 1000 recipients.
TEST_F(RoutingUpload, ANormalCampaignIsUploadedInOnePostAndBooked)
{
    const auto campaign = createCampaign(1000);
    ASSERT_TRUE(campaign);
    const QString campaignID = campaign->metadata()->getID();
    const QString sendA = campaign->sendA()->ID().toString();

    // Through the campaign manager and the session's sending engine.
    Outcome outcome;
    campaign->sendCampaignWithSuccess(outcome.success(), outcome.failure());
    ASSERT_TRUE(waitUntil([&] { return outcome.ended(); }, WaitMs));
    ASSERT_EQ(outcome.failures, 0) << outcome.error.description().toStdString();
    EXPECT_EQ(outcome.sendIDs, QStringList{sendA});

    // Sorting by position checks the order of the parts as well as their names: the recipients
    // come first and the campaign part closes the upload.
    EXPECT_EQ(
        queryService("SELECT name || ':' || file_name FROM routing_parts WHERE campaign_id = ? ORDER BY position",
                     campaignID),
        (QStringList{QStringLiteral("recipients-%1:recipients-%1").arg(sendA), QStringLiteral("campaign:campaign")}));
    EXPECT_EQ(queryService("SELECT kind, state, recipient_count FROM routing_sends WHERE campaign_id = ?", campaignID),
              QStringList{QStringLiteral("1|RECEIVED|1000")});
    // Two parts with an upload count of 1 show that they travelled in the same post.
    EXPECT_EQ(queryService("SELECT upload_count FROM routing_campaigns WHERE campaign_id = ?", campaignID),
              QStringList{"1"});
    EXPECT_EQ(sendColumn(*campaign, sendA, "State"), -104);
    EXPECT_EQ(sendColumn(*campaign, sendA, "TotalEmailCount"), 1000);
    // The service routes the send under its identifier: the report asks for it so.
    EXPECT_EQ(campaign->repository()->routingIDForSendID(sendA), sendA);
    EXPECT_EQ(CampaignManager::firstRoutingIDFromCampaignID(campaignID, Session::currentAccountID()), sendA);
    EXPECT_EQ(assignedTo(*campaign->repository(), sendA), 1000);
    EXPECT_EQ(campaign->metadata()->State(), 1);
    EXPECT_EQ(campaign->metadata()->NormalCount(), 1000);
    // Loads the metadata by its identifiers instead of asking the campaign object, so a value that
    // was set but not saved would show up here.
    const auto stored = CampaignMetadata::withCampaignID(campaignID, Session::currentAccountID());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->State(), 1);
    EXPECT_EQ(stored->NormalCount(), 1000);
    // An empty list means the routing left no working files behind for this campaign.
    EXPECT_EQ(scratchEntries(campaignID, Session::currentAccountID()), QStringList());
}

// What follows a send that the service took, without a new sign-in: the campaign reads
// as sent from now (its index entry too, which the campaigns table shows), and the
// account's balance is read again, the credits the send cost gone.
TEST_F(RoutingUpload, AHandedOverSendIsDatedAndItsCreditsLeaveTheBalanceAtOnce)
{
    const auto license = m_manager->store().license;
    ASSERT_TRUE(license);
    // The number is copied now, because the balance is read anew after the send and the comparison
    // needs the old value.
    const qint64 before = license->credits;
    // The send costs 100 credits, so a smaller balance could not show the expected drop.
    ASSERT_GE(before, 100);
    const auto campaign = createCampaign(100);
    ASSERT_TRUE(campaign);
    const QString campaignID = campaign->metadata()->getID();
    EXPECT_FALSE(campaign->metadata()->SentDate().isValid());
    // One second of slack lets a sent date kept in whole seconds pass: a send at 5.7 s stored as 5
    // s is still later than 4.7 s.
    const QDateTime handed = QDateTime::currentDateTimeUtc().addSecs(-1);

    Outcome outcome;
    campaign->sendCampaignWithSuccess(outcome.success(), outcome.failure());
    ASSERT_TRUE(waitUntil([&] { return outcome.ended(); }, WaitMs));
    ASSERT_EQ(outcome.failures, 0) << outcome.error.description().toStdString();

    EXPECT_GE(campaign->metadata()->SentDate(), handed);
    const auto stored = CampaignMetadata::withCampaignID(campaignID, Session::currentAccountID());
    ASSERT_TRUE(stored);
    EXPECT_GE(stored->SentDate(), handed);
    const auto entry =
        std::dynamic_pointer_cast<CampaignIndexObject>(Session::campaignIndexer()->objectForKey(campaignID));
    ASSERT_TRUE(entry);
    // The index entry may follow the outcome with a delay, so its date is waited for, unlike the
    // metadata's, which must be there when the outcome is told.
    EXPECT_TRUE(waitUntil([&] { return entry->sentDate() >= handed; }, WaitMs)) << "the index entry has no sent date";
    // One credit for each of the 100 messages, under 200,000 bytes each.
    EXPECT_TRUE(waitUntil(
        [&] {
            // The license is fetched again in each round, as the new balance may come with a new
            // license object. With 500 credits before, the wait ends when it reads 400.
            const auto now = m_manager->store().license;
            return now && now->credits == before - 100;
        },
        WaitMs))
        << "balance " << m_manager->store().license->credits << ", before " << before;
}

// Calls Routing directly, so the progress entries land in m_progress. Twenty percent of 1000 gives
// A and B 100 recipients each, and the remaining 800 go to a send C that the routing adds.
TEST_F(RoutingUpload, ASplitCampaignSendsThreeRecipientsFilesAndRegistersEverySend)
{
    const auto campaign = createCampaign(1000, 20);
    ASSERT_TRUE(campaign);
    const QString campaignID = campaign->metadata()->getID();
    Outcome outcome;
    Routing::sendCampaign(campaign, environment(), outcome.success(), outcome.failure());
    ASSERT_TRUE(waitUntil([&] { return outcome.ended(); }, WaitMs));
    ASSERT_EQ(outcome.failures, 0) << outcome.error.description().toStdString();
    ASSERT_EQ(outcome.sendIDs.size(), 3);

    QStringList expected;
    for (const QString& id : outcome.sendIDs)
        expected.append(id);
    // Sorting by count makes the result independent of the order in which the service stored the
    // sends.
    EXPECT_EQ(queryService("SELECT recipient_count FROM routing_sends WHERE campaign_id = ? ORDER BY recipient_count",
                           campaignID),
              (QStringList{"100", "100", "800"}));
    EXPECT_EQ(queryService("SELECT count(*) FROM routing_parts WHERE campaign_id = ? AND name LIKE 'recipients-%'",
                           campaignID),
              QStringList{"3"});
    // The last position belongs to the campaign part, so the three recipients files were placed
    // before it.
    EXPECT_EQ(
        queryService("SELECT name FROM routing_parts WHERE campaign_id = ? ORDER BY position DESC LIMIT 1", campaignID),
        QStringList{"campaign"});
    ASSERT_EQ(m_progress.size(), 3);
    QList<qint64> kinds;
    for (const Routing::ProgressEntry& entry : std::as_const(m_progress)) {
        EXPECT_EQ(entry.sendState, QStringLiteral("RECEIVED"));
        EXPECT_EQ(entry.campaignId, campaignID);
        kinds.append(entry.kind);
    }
    // The list is compared in order, so the entries must be registered as A, B, C.
    EXPECT_EQ(kinds, (QList<qint64>{1, 3, 1})) << "A keeps its stored kind, B is a split send, C a normal one";
    for (const QString& id : outcome.sendIDs) {
        EXPECT_EQ(sendColumn(*campaign, id, "State"), -104);
        EXPECT_EQ(campaign->repository()->routingIDForSendID(id), id);
    }
    // The counter covers the three sends together: 100 + 100 + 800.
    EXPECT_EQ(campaign->metadata()->NormalCount(), 1000);
}

// Checks that a refused upload undoes what the preparation did: recipients are free again, the
// added send is gone and the counters are back at zero, while A and B keep their rows with a
// failed state. Without that, a second try would start from recipients already taken.
TEST_F(RoutingUpload, AFailedUploadBooksEverySendAsFailedAndLeavesTheCampaignReadyForAnotherTry)
{
    const auto campaign = createCampaign(1000, 20);
    ASSERT_TRUE(campaign);
    const QString campaignID = campaign->metadata()->getID();
    const QString sendA = campaign->sendA()->ID().toString();
    const QString sendB = campaign->sendB()->ID().toString();
    // Has to come before the routing starts, as it affects the next upload the service receives.
    failNextUpload();

    Outcome outcome;
    Routing::sendCampaign(campaign, environment(), outcome.success(), outcome.failure());
    ASSERT_TRUE(waitUntil([&] { return outcome.ended(); }, WaitMs));
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.error.code, CampaignManagerError::RoutingPartsPost);
    EXPECT_EQ(sendColumn(*campaign, sendA, "State"), -105);
    EXPECT_EQ(sendColumn(*campaign, sendB, "State"), -105);
    EXPECT_EQ(campaign->repository()->routingIDForSendID(sendA), QString()) << "a send the service refused has none";
    EXPECT_EQ(campaign->repository()->sends().size(), 2) << "send C is taken back";
    EXPECT_EQ(unassigned(*campaign->repository()), 1000);
    EXPECT_EQ(campaign->metadata()->State(), 0);
    EXPECT_EQ(campaign->metadata()->NormalCount(), 0);
    // Sends the service never took must not be registered for progress, since there would be
    // nothing to follow.
    EXPECT_TRUE(m_progress.isEmpty());
    EXPECT_EQ(scratchEntries(campaignID, Session::currentAccountID()), QStringList());
    EXPECT_TRUE(queryService("SELECT send_id FROM routing_sends WHERE campaign_id = ?", campaignID).isEmpty());

    // The next try divides the recipients anew, with one send C.
    Outcome retry;
    // A fresh Outcome keeps the first failure out of the counts. The armed failure has been used
    // up, so this upload is accepted.
    Routing::sendCampaign(campaign, environment(), retry.success(), retry.failure());
    ASSERT_TRUE(waitUntil([&] { return retry.ended(); }, WaitMs));
    ASSERT_EQ(retry.failures, 0) << retry.error.description().toStdString();
    // Three sends, not four: the C of the failed try has not survived beside the new one.
    EXPECT_EQ(campaign->repository()->sends().size(), 3);
    EXPECT_EQ(queryService("SELECT recipient_count FROM routing_sends WHERE campaign_id = ? ORDER BY recipient_count",
                           campaignID),
              (QStringList{"100", "100", "800"}));
}

// A test the service does not take says why, in the person's language: a refusal by its
// code, an ended session and a stopped service by their cause (in that order: each ends
// what the next needs).
TEST_F(RoutingUpload, AFailedTestUploadIsToldByTheServiceCause)
{
    Strings::setLanguage(QStringLiteral("fr"));
    // The language is shared by the whole process. The guard sets it back even when an ASSERT
    // leaves the test early, so later tests still read English texts.
    const auto english = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
    // No recipients are needed, because a test goes to the testers.
    const auto campaign = createCampaign(0);
    ASSERT_TRUE(campaign);
    ASSERT_NO_FATAL_FAILURE(senddocument::writeMessage(*campaign));
    ASSERT_NO_FATAL_FAILURE(senddocument::writeImages(*campaign));
    // Builds the text as the screen would, from two keys: one for a failure told by its code and
    // one for a failure told by its cause.
    const auto testText = [&](const Error& error) {
        return SendResultTexts::failed("UcCampSend_SendTest_Error_Content",
                                       "UcCampSend_SendTest_ServiceFailure_Content", QStringLiteral("Soldes"), error);
    };
    // Sends the same campaign again with a new Outcome and hands back the error. It uses EXPECT
    // because a lambda that returns a value cannot contain ASSERT.
    const auto sendTest = [&] {
        Outcome outcome;
        Routing::sendTestFromCampaign(campaign, environment(), outcome.success(), outcome.failure());
        EXPECT_TRUE(waitUntil([&] { return outcome.ended(); }, WaitMs));
        EXPECT_EQ(outcome.failures, 1);
        return outcome.error;
    };

    failNextUpload();
    const Error refused = sendTest();
    EXPECT_EQ(ServiceFailure::causeIn(refused), ServiceFailure::Cause::Refused);
    // The refused case names the campaign first and the error code second, in the order of the two
    // arg calls.
    EXPECT_EQ(testText(refused), Strings::text(QStringLiteral("UcCampSend_SendTest_Error_Content"))
                                     .arg(QStringLiteral("Soldes"))
                                     .arg(CampaignManagerError::RoutingPartsPost));

    const Store store = m_manager->store();
    // Ends the session at the service behind the manager's back. The manager is not told, so the
    // next upload still goes out under the session that has just ended.
    ASSERT_TRUE(
        APIClient::logoutWithToken(store.login.token.value_or(QString()), store.login.uid, QString()).succeeded());
    const Error ended = sendTest();
    EXPECT_EQ(ServiceFailure::causeIn(ended), ServiceFailure::Cause::SessionEnded);
    // The first sentence is written out in French rather than looked up, so a text left in English
    // would fail here.
    EXPECT_EQ(testText(ended), QStringLiteral("Le test de la campagne « Soldes » n'a pas pu être envoyé. ") +
                                   Strings::text(QStringLiteral("ServiceFailure_SessionEnded")));

    // Comes last because the two cases before it need a service that answers.
    m_service.stop();
    const Error away = sendTest();
    EXPECT_EQ(ServiceFailure::causeIn(away), ServiceFailure::Cause::Unreachable);
    EXPECT_EQ(testText(away), QStringLiteral("Le test de la campagne « Soldes » n'a pas pu être envoyé. ") +
                                  Strings::text(QStringLiteral("ServiceFailure_Unreachable")));
    // An unreachable service is explained by its cause, so the wording with an error and its code
    // must not appear.
    EXPECT_FALSE(testText(away).contains(QStringLiteral("erreur")));
}

// The success callback counts itself and then throws. The routing must keep that exception from
// being taken for a failed upload, which would give the caller two contradictory outcomes.
TEST_F(RoutingUpload, ASuccessCallbackThatBreaksIsNotFollowedByAFailure)
{
    const auto campaign = createCampaign(5);
    ASSERT_TRUE(campaign);
    int successes = 0;
    int failures = 0;
    Routing::sendCampaign(
        campaign, environment(),
        [&](const QStringList&) {
            ++successes;
            throw std::runtime_error("the screen is gone");
        },
        [&](const Error&) { ++failures; });
    // Waiting on the sum lets either callback end the wait, so a wrong failure is seen in the
    // counts and not as a timeout.
    ASSERT_TRUE(waitUntil([&] { return successes + failures > 0; }, WaitMs));
    // Lets a failure callback that is already queued arrive before the counts are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(sendColumn(*campaign, campaign->sendA()->ID().toString(), "State"), -104);
}

// Once the service holds the campaign it will be sent: a booking that cannot be written
// afterwards is logged, and the routing still ends in its success. A failure would tell
// the user to send again, and the recipients would get the message twice.
TEST_F(RoutingUpload, ASendStateThatCannotBeWrittenAfterTheUploadDoesNotTurnTheSendingIntoAFailure)
{
    const auto campaign = createCampaign(5);
    ASSERT_TRUE(campaign);
    const QString campaignID = campaign->metadata()->getID();
    const QString sendA = campaign->sendA()->ID().toString();
    // Kept for the end of the test, where the row must still hold this state.
    const qint64 stateBefore = sendColumn(*campaign, sendA, "State");
    // The trigger rejects just the update that sets State to -104 and lets other writes pass, so
    // the preparation works and the booking after the upload fails. ABORT undoes the rejected
    // statement and reports an error to the caller. It is installed after the campaign is built
    // and before the routing starts.
    ASSERT_TRUE(campaign->repository()->executeInOneTransaction(
        {{QStringLiteral("CREATE TRIGGER RefuseUploadedState BEFORE UPDATE OF State ON Send WHEN NEW.State = -104 "
                         "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"),
          {}}}));

    Outcome outcome;
    Routing::sendCampaign(campaign, environment(), outcome.success(), outcome.failure());
    ASSERT_TRUE(waitUntil([&] { return outcome.ended(); }, WaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(outcome.failures, 0);
    EXPECT_EQ(outcome.sendIDs, QStringList{sendA});
    EXPECT_EQ(queryService("SELECT recipient_count FROM routing_sends WHERE campaign_id = ?", campaignID),
              QStringList{"5"});
    // The refused write changed nothing: the send keeps its row and its recipients.
    EXPECT_EQ(sendColumn(*campaign, sendA, "State"), stateBefore);
    EXPECT_EQ(assignedTo(*campaign->repository(), sendA), 5);
    // The failed state write does not stop the rest of the bookkeeping: the stored metadata still
    // reads as sent, with its 5 recipients.
    const auto stored = CampaignMetadata::withCampaignID(campaignID, Session::currentAccountID());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->State(), 1);
    EXPECT_EQ(stored->NormalCount(), 5);
}

// The campaign has no recipients, yet two sends go out, one for each version, and each reaches two
// testers: 2 x 2 gives the test counter of 4.
TEST_F(RoutingUpload, ATestOfASplitSubjectCampaignWithAWholeMessageIsAcceptedByTheService)
{
    const auto campaign = createCampaign(0);
    ASSERT_TRUE(campaign);
    ASSERT_NO_FATAL_FAILURE(senddocument::writeMessage(*campaign));
    ASSERT_NO_FATAL_FAILURE(senddocument::writeImages(*campaign));
    const QString campaignID = campaign->metadata()->getID();
    Outcome outcome;
    Routing::sendTestFromCampaign(campaign, environment(), outcome.success(), outcome.failure());
    ASSERT_TRUE(waitUntil([&] { return outcome.ended(); }, WaitMs));
    ASSERT_EQ(outcome.failures, 0) << outcome.error.description().toStdString();
    ASSERT_EQ(outcome.sendIDs.size(), 2);

    // Both versions reach both testers; their documents pass the service's checks.
    EXPECT_EQ(queryService("SELECT kind, recipient_count FROM routing_sends WHERE campaign_id = ?", campaignID),
              (QStringList{"0|2", "0|2"}));
    EXPECT_EQ(
        queryService("SELECT count(*) FROM routing_parts WHERE campaign_id = ? AND name LIKE 'image.%'", campaignID),
        QStringList{"4"});
    // The argument is an SQL condition, so the identifier is put in quotes. The local rows must
    // show the same two testers per send as the service.
    for (const QString& sendID : outcome.sendIDs)
        EXPECT_EQ(campaign->repository()->countTestRecipient(QStringLiteral("Send_ID = '%1'").arg(sendID)), 2);
    EXPECT_EQ(campaign->metadata()->TestCount(), 4);
    EXPECT_EQ(scratchEntries(campaignID, Session::currentAccountID()), QStringList());
}

// The campaign's 3 recipients play no part: the preview goes to the one address given, so the
// service and the preview counter both show 1.
TEST_F(RoutingUpload, APreviewOfBIsAcceptedAsOnePreviewSendWithOneRecipient)
{
    const auto campaign = createCampaign(3);
    ASSERT_TRUE(campaign);
    ASSERT_NO_FATAL_FAILURE(senddocument::writeMessage(*campaign));
    const QString campaignID = campaign->metadata()->getID();
    Outcome outcome;
    Routing::sendPreviewFromCampaign(campaign, Routing::PreviewBType, QStringLiteral("seed@inbox.example"),
                                     environment(), outcome.success(), outcome.failure());
    ASSERT_TRUE(waitUntil([&] { return outcome.ended(); }, WaitMs));
    ASSERT_EQ(outcome.failures, 0) << outcome.error.description().toStdString();
    ASSERT_EQ(outcome.sendIDs.size(), 1);
    EXPECT_EQ(queryService("SELECT kind, recipient_count FROM routing_sends WHERE campaign_id = ?", campaignID),
              QStringList{"2|1"});
    // The local row must carry the same kind, 2, that the service has stored.
    EXPECT_EQ(sendColumn(*campaign, outcome.sendIDs.first(), "Kind"), 2);
    EXPECT_EQ(campaign->metadata()->PreviewCount(), 1);
}

// The GUI thread starts every routing and gets its outcome: the preparation, the upload's
// parts and the bookkeeping of the rows and files run on workers meanwhile.
TEST_F(RoutingUpload, EveryRoutingStartedFromTheGuiThreadRunsItsStatementsOnWorkers)
{
    struct Case
    {
        const char* name;
        std::function<void(const std::shared_ptr<CampaignManager>&, const Routing::Environment&, Outcome&)> start;
        // Points to the metadata getter that this kind of routing raises, so the shared checks can
        // read the right counter.
        qint64 (CampaignMetadata::*counter)() const;
    };
    const QList<Case> cases{
        {"normal",
         [](const auto& campaign, const auto& environment, Outcome& outcome) {
             Routing::sendCampaign(campaign, environment, outcome.success(), outcome.failure());
         },
         &CampaignMetadata::NormalCount},
        {"test",
         [](const auto& campaign, const auto& environment, Outcome& outcome) {
             Routing::sendTestFromCampaign(campaign, environment, outcome.success(), outcome.failure());
         },
         &CampaignMetadata::TestCount},
        {"preview",
         [](const auto& campaign, const auto& environment, Outcome& outcome) {
             Routing::sendPreviewFromCampaign(campaign, Routing::PreviewAType, QStringLiteral("seed@inbox.example"),
                                              environment, outcome.success(), outcome.failure());
         },
         &CampaignMetadata::PreviewCount},
    };
    for (const Case& c : cases) {
        // Adds the case's name to failure messages. A fatal assertion leaves the whole test, so
        // the cases after a failing one are not run.
        SCOPED_TRACE(c.name);
        const auto campaign = createCampaign(4);
        ASSERT_TRUE(campaign);
        ASSERT_NO_FATAL_FAILURE(senddocument::writeMessage(*campaign));
        ASSERT_NO_FATAL_FAILURE(senddocument::writeImages(*campaign));
        Outcome outcome;
        {
            // Lives from the start of the routing until its outcome, including the event loop
            // turns in between. The block ends before the checks below, which read the database
            // from this thread themselves.
            const GuiThreadStatementsFail check;
            c.start(campaign, environment(), outcome);
            ASSERT_TRUE(waitUntil([&] { return outcome.ended(); }, WaitMs));
        }
        ASSERT_EQ(outcome.failures, 0) << outcome.error.description().toStdString();
        ASSERT_FALSE(outcome.sendIDs.isEmpty());
        for (const QString& id : outcome.sendIDs)
            EXPECT_EQ(sendColumn(*campaign, id, "State"), -104);
        // The campaign's counter and its file, once the outcome is told.
        const qint64 counted = ((*campaign->metadata()).*c.counter)();
        EXPECT_GT(counted, 0);
        // The stored metadata must already hold the same count when the outcome arrives, or a
        // reader of the file would see an older one.
        const auto stored = CampaignManager::metadataWithCampaignID(campaign->indexKey(), campaign->accountID());
        ASSERT_TRUE(stored);
        EXPECT_EQ(((*stored).*c.counter)(), counted);
    }
}
