// The test-and-send page against the real service process: a campaign of 1,000
// recipients and a 250 KB builder message costs 2 credits a mail, 2,000 in all; a
// balance one credit short, or below zero, stops on the not-enough-credit popin; a
// test to one tester reaches the service; with 2,000 credits the send is confirmed,
// uploaded, reported and leads to the campaigns; the progress poll takes it to FINISH,
// the campaign finishes and the page's table of sends shows both sends. A split
// campaign's test goes out as a test of A and a test of B, listed as such.
#include "EventLoopWait.h"
#include "FakeNavigator.h"
#include "PopinTestSupport.h"
#include "ScreenGrab.h"
#include "ServiceProcess.h"
#include "TemporaryHome.h"

#include "account/Account.h"
#include "api/APIClient.h"
#include "api/APIHttpClient.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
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
#include "ui/campaign/send/RoutedSendTableController.h"
#include "ui/campaign/send/SendConfirmationPopinController.h"
#include "ui/campaign/send/TestSendViewController.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Taken from the service helper so that its own waits and those of this test end after the same
// time.
constexpr int WaitMs = ServiceProcess::WaitMs;
// The campaign screen's hold on the open campaign, which the send releases.
const QString kScreen = QStringLiteral("CampaignsViewController");

} // namespace

// The two tests run in the order they are declared and share one service, one signed-in account
// and one window. Each creates its own campaign, opens the page on it and drives the page's
// controls, then compares three views of the result: the popin's text, the rows in the service's
// tables and the page's table of sends. Because the account is shared, testers saved by the first
// test are still there in the second, and the balance is set anew in each.
class tst_TestAndSendEndToEnd : public QObject
{
    Q_OBJECT

private:
    // Declaration order is construction order: the home comes first and is removed last, and the
    // data directory must exist before the service is given its path.
    TemporaryHome m_home;
    QTemporaryDir m_serviceData;
    ServiceProcess m_service{m_serviceData.path()};
    std::shared_ptr<StoreManager> m_manager;
    std::unique_ptr<PopinTest::MainWindow> m_window;
    std::unique_ptr<PopinTest::MainWindowRegistration> m_registration;

    // Posts to a test route and waits for the answer. Both callbacks write the status, which
    // starts at -1, so an HTTP error ends the wait early and yields false, as does no answer at
    // all.
    static bool standin(const QString& path, const QJsonObject& body)
    {
        const APIHttpClient client(APIClient::serviceBaseURL());
        int status = -1;
        client.postPath(
            path, body, [&](const APIOperation& operation, const QByteArray&) { status = operation.statusCode; },
            [&](const APIOperation& operation, const Error&) { status = operation.statusCode; });
        return waitUntil([&] { return status >= 0; }, WaitMs) && status >= 200 && status < 300;
    }
    // Starts a round of progress and lets the event loop run until the manager says it is over.
    // False when there is no progress manager or the round outlasts the limit.
    bool poll()
    {
        const auto progress = m_manager->routingProgressManager();
        if (!progress)
            return false;
        progress->progress();
        return waitUntil([&] { return !progress->isInProgress(); }, WaitMs);
    }
    // Moves the service's clock forward first, so that the poll sees the states of the new time. A
    // refused clock change skips the poll.
    bool advanceAndPoll(int seconds)
    {
        return standin(QStringLiteral("standin/routing/clock"), {{"advanceSeconds", seconds}}) && poll();
    }

    // Changes the balance in the manager's store without a request from this test to the service.
    // The open page is kept, so its next click has to take the new figure into account. Without a
    // license in the store nothing changes.
    void setCredits(qint64 credits)
    {
        m_manager->updateStore([credits](Store& store) {
            if (store.license)
                store.license->credits = credits;
        });
    }

    // Looks only at the uppermost frame: a popin of the wanted type lying under another one gives
    // null, as an empty stack does.
    template <typename Popin> Popin* top() const
    {
        const auto frame = PopinTest::topFrame(m_window->content);
        return frame ? dynamic_cast<Popin*>(frame->content()) : nullptr;
    }
    // Empty when the top popin is not a choice popin, so a wait on a title can start before the
    // popin has opened.
    QString topChoiceTitle() const
    {
        const auto* popin = top<ChoicePopinController>();
        return popin ? popin->title() : QString();
    }
    // Closes from the top down until the stack is empty. Events are processed after each close so
    // that work queued by it is done before the stack is read again.
    void closeTopPopins()
    {
        while (const auto frame = PopinTest::topFrame(m_window->content)) {
            frame->content()->close();
            QCoreApplication::processEvents();
        }
    }

    // The page shown on the campaign, its recipients analysed.
    std::shared_ptr<TestSendViewController> showPage(const std::shared_ptr<CampaignManager>& campaign, Screen& holder)
    {
        // The page is driven without being put in the main window, which serves for the popins.
        // viewDidAppear() is therefore called by hand.
        auto page = std::make_shared<TestSendViewController>(m_manager, campaign, &holder);
        page->view()->resize(1200, 900);
        page->viewDidAppear();
        // Two pieces of work must end before the page can be used: the analysis of the recipients,
        // on which the costs depend, and the loading of testers. The caller gets null if either
        // takes too long.
        if (!waitUntil([&] { return !page->isAnalysing() && !page->testersBusy(); }, WaitMs))
            return nullptr;
        return page;
    }

private slots:
    // Order matters: the service runs before the first request, the session builder is installed
    // before the sign-in, and a license is opened before anything asks the Session for campaigns.
    // English is set first because the tests compare displayed text such as "2,000 credits".
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("en"));
        QVERIFY(SettingsManager::paths().has_value());
        QVERIFY(m_service.start());
        AccountSessionBuilder::install();
        bool answered = false;
        StoreManager::signInWithUsername(
            QStringLiteral("demo@tarvonel.example"), QStringLiteral("tarvonel-demo"),
            [&](const std::shared_ptr<StoreManager>& manager) { answered = true, m_manager = manager; },
            [&](int) { answered = true; });
        QVERIFY(waitUntil([&] { return answered; }, WaitMs));
        QVERIFY(m_manager);
        const Store store = m_manager->store();
        QVERIFY(store.login.licenses);
        for (const License& license : *store.login.licenses) {
            if (license.account && license.account->displayName == QStringLiteral("Atelier Lumière"))
                QVERIFY(m_manager->loginToLicense(license));
        }
        QVERIFY(Session::isValid());
        m_window = std::make_unique<PopinTest::MainWindow>(QSize(1300, 900));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_registration = std::make_unique<PopinTest::MainWindowRegistration>(m_window->content);
    }
    // Popins go first, while the window whose stack they are on still exists, then the
    // registration, then the window. The logout accepts success or failure, since only its end
    // matters here, and is left out when the sign-in gave no manager.
    void cleanupTestCase()
    {
        closeTopPopins();
        m_registration.reset();
        m_window.reset();
        if (m_manager) {
            bool ended = false;
            m_manager->logoutWithSuccess([&] { ended = true; }, [&] { ended = true; });
            waitUntil([&] { return ended; }, WaitMs);
        }
    }

    void aCampaignTestedAndSentFromThePageReachesTheEnd()
    {
        const std::shared_ptr<IndexObject> entry = Session::campaignIndexer()->createItem();
        QVERIFY(entry);
        // Loaded under the campaign screen's own name, because the send gives up that hold. The
        // test therefore has no release of its own.
        const auto campaign = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(kScreen));
        QVERIFY(campaign);
        const QString campaignID = campaign->metadata()->getID();
        QList<CampaignRepository::Statement> recipients;
        for (int i = 0; i < 1000; ++i)
            recipients.append(
                {QStringLiteral("INSERT INTO Recipient (ID, State, LocalPart, Domain) VALUES (?, 0, ?, ?)"),
                 {QStringLiteral("r%1").arg(i), QStringLiteral("reader%1").arg(i), QStringLiteral("example.org")}});
        QVERIFY(campaign->repository()->executeInOneTransaction(recipients));
        // The count in the metadata is set by hand to match the rows, as they were inserted
        // directly through the repository.
        campaign->metadata()->setCount(1000);
        campaign->sendConfigurationA()->setSubject(QStringLiteral("Spring arrivals"));
        campaign->sendConfigurationA()->setEmailFrom(QStringLiteral("shop@atelier-lumiere.example"));
        // A builder message of 250 KB.
        const QString html = QStringLiteral("<html><body><p>Spring arrivals</p><p>%1</p></body></html>")
                                 .arg(QString(250 * 1024, QLatin1Char('x')));
        // The filler is 250 × 1,024 = 256,000 one-byte characters, and the size of the message is
        // what brings the cost to 2 credits a mail.
        QVERIFY(campaign->recordHTMLWizardFile(html, *campaign->sendA()));
        campaign->sendAhtmlContent()->setEditorUsed(0);

        // Stands in for the application's navigation and records the sections asked for, which is
        // how the end of the send is checked later.
        FakeNavigator navigator;
        Screen holder(navigator);
        auto page = showPage(campaign, holder);
        QVERIFY(page);
        // 2 credits × 1,000 recipients = 2,000, the total that the page must show with a thousands
        // separator.
        QCOMPARE(page->figures().costByEmail, quint64(2));
        QCOMPARE(page->infoValue(QStringLiteral("totalCost"))->text(), QStringLiteral("2,000 credits"));
        QVERIFY(page->sendButton()->isEnabled());
        // Nothing has gone out yet: no table of sends.
        QVERIFY(waitUntil([&] { return !page->routedSends()->isLoading(); }, WaitMs));
        QCOMPARE(page->routedSends()->rowCount(), 0);
        // isVisibleTo asks whether the table would show if the page did. Plain isVisible() would
        // be false for any child of a page that is not on screen.
        QVERIFY(!page->routedSendsTable()->isVisibleTo(page->view()));

        // One credit short, then a balance below zero: nothing is sent.
        for (const qint64 credits : {qint64(1999), qint64(-5)}) {
            // 1,999 is one less than the 2,000 needed and tests the exact limit. -5 tests the
            // sign: costs are unsigned, and a negative balance converted to that type would become
            // a huge number and seem sufficient.
            setCredits(credits);
            page->sendButton()->click();
            QVERIFY(waitUntil(
                [&] { return topChoiceTitle() == Strings::text(QStringLiteral("UcCampSend_NotEnoughCredits_Title")); },
                WaitMs));
            closeTopPopins();
        }
        // Read at the service itself: neither attempt may have left a row for this campaign.
        QVERIFY(m_service.queryRows("SELECT send_id FROM routing_sends WHERE campaign_id = ?", campaignID).isEmpty());

        // A tester, then the test: the service receives it.
        setCredits(2000);
        // Adding a tester and moving it to the chosen list each take time, so testersBusy() is
        // waited for after both. Going on earlier would select from a list not yet filled.
        page->addContactField()->setText(QStringLiteral("tester@atelier-lumiere.example"));
        page->addButton()->click();
        QVERIFY(waitUntil([&] { return !page->testersBusy(); }, WaitMs));
        // leftToRight() acts on the selection, so the tester is selected first. The list on the
        // right must then hold exactly that one.
        page->potentialTable()->item(0)->setSelected(true);
        page->leftToRight();
        QVERIFY(waitUntil([&] { return !page->testersBusy(); }, WaitMs));
        QCOMPARE(page->realTable()->count(), 1);
        page->testButton()->click();
        QVERIFY(waitUntil(
            [&] { return topChoiceTitle() == Strings::text(QStringLiteral("UcCampSend_TestConfirmationTitle")); },
            WaitMs));
        // The first popin only asks; ok() starts the test, and the success popin shows that it has
        // ended.
        top<ChoicePopinController>()->ok();
        QVERIFY(waitUntil(
            [&] { return topChoiceTitle() == Strings::text(QStringLiteral("UcCampSend_SendTest_Success_Title")); },
            WaitMs));
        closeTopPopins();
        // Kind and recipient count are joined, so "0:1" reads as one send of kind 0, a test, to
        // one recipient. Comparing the full list also rules out a second send.
        const QStringList tests = m_service.queryRows(
            "SELECT kind || ':' || recipient_count FROM routing_sends WHERE campaign_id = ?", campaignID);
        QVERIFY2(tests == QStringList{QStringLiteral("0:1")}, qPrintable(tests.join(u',')));
        // The table reloads by itself after the test; its rows are read only when loading is over.
        QVERIFY(waitUntil([&] { return !page->routedSends()->isLoading(); }, WaitMs));
        QCOMPARE(page->routedSends()->rowCount(), 1);
        QCOMPARE(page->routedSends()->donnees().first().kind, qint64(0));

        // 2,000 credits: confirmed, uploaded, reported, then the campaigns.
        page->sendButton()->click();
        // A real send is confirmed in a popin of its own type, so it is found by type here and not
        // by title as the test was.
        QVERIFY(waitUntil([&] { return top<SendConfirmationPopinController>() != nullptr; }, WaitMs));
        top<SendConfirmationPopinController>()->okButtonAction();
        QVERIFY(waitUntil(
            [&] { return topChoiceTitle() == Strings::text(QStringLiteral("UcCampSend_Send_Success_Title")); },
            WaitMs));
        // Tests have kind 0, so leaving them out keeps the earlier one-recipient test from this
        // result.
        QCOMPARE(m_service.queryRows("SELECT recipient_count FROM routing_sends WHERE campaign_id = ? AND kind != 0",
                                     campaignID),
                 QStringList{QStringLiteral("1000")});
        // Closing the report is what leads to the campaigns. Comparing the whole list shows that
        // no other section was opened on the way.
        top<ChoicePopinController>()->ok();
        QCOMPARE(navigator.sectionsOpened, QList<int>{Navigator::Campaigns});

        // The service starts the send when it looks at it, and finishes it as its clock
        // moves on.
        const auto sendState = [&] {
            // Queried afresh at each call, since the state changes with every step of the clock.
            return m_service.queryRows("SELECT state FROM routing_sends WHERE campaign_id = ? AND kind != 0",
                                       campaignID);
        };
        // A first poll without moving the clock lets the service look at the send and start it;
        // the time added afterwards then counts towards its progress.
        QVERIFY(poll());
        // At most 20 steps of 60 seconds, or 1,200 seconds of service time, and fewer if FINISH
        // comes sooner. The bound keeps a stuck send from looping forever, and the comparison
        // after the loop then reports its state.
        for (int step = 0; step < 20 && sendState() != QStringList{QStringLiteral("FINISH")}; ++step)
            QVERIFY(advanceAndPoll(60));
        QCOMPARE(sendState(), QStringList{QStringLiteral("FINISH")});
        // The service being finished is not enough: the application must have carried the result
        // over to the campaign, whose state becomes 2.
        QVERIFY(waitUntil(
            [&] {
                return CampaignManager::metadataWithCampaignID(campaignID, Session::currentAccountID())->State() == 2;
            },
            WaitMs));

        // Shown again, the page lists both sends, the campaign's finished.
        page->viewWillDisappear();
        page->viewDidAppear();
        QVERIFY(waitUntil([&] { return !page->routedSends()->isLoading(); }, WaitMs));
        // The test and the real send, one row each.
        QCOMPARE(page->routedSends()->rowCount(), 2);
        QStringList states;
        // Each row becomes "kind:state", so the finished state is tied to the campaign's send; the
        // same state on the test row alone would not satisfy the check. The joined list is printed
        // on failure.
        for (const RoutedSendTableController::Row& row : page->routedSends()->donnees())
            states.append(QStringLiteral("%1:%2").arg(row.kind).arg(row.state));
        QVERIFY2(states.contains(QStringLiteral("1:-106")), qPrintable(states.join(u',')));
        QVERIFY(page->routedSendsTable()->isVisibleTo(page->view()));
        QVERIFY(
            !grabScreen(page->block(QStringLiteral("send")), QStringLiteral("test_and_send_routed_sends")).isEmpty());
    }

    // A split campaign tested to one tester: the question and the result speak of the
    // tester and of messages A and B, the service gets one test of each, and the page's
    // table of sends tells the test of A from the test of B.
    void aSplitCampaignsTestIsListedAsTestAAndTestB()
    {
        // The captions below are compared word for word in French. The language applies to the
        // whole process, so it is set before the page is built and put back at the end.
        Strings::setLanguage(QStringLiteral("fr"));
        const std::shared_ptr<IndexObject> entry = Session::campaignIndexer()->createItem();
        QVERIFY(entry);
        const auto campaign = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(kScreen));
        QVERIFY(campaign);
        const QString campaignID = campaign->metadata()->getID();
        campaign->metadata()->setDisplayName(QStringLiteral("Soldes d'été"));
        QList<CampaignRepository::Statement> recipients;
        for (int i = 0; i < 10; ++i)
            recipients.append(
                {QStringLiteral("INSERT INTO Recipient (ID, State, LocalPart, Domain) VALUES (?, 0, ?, ?)"),
                 {QStringLiteral("r%1").arg(i), QStringLiteral("reader%1").arg(i), QStringLiteral("example.org")}});
        QVERIFY(campaign->repository()->executeInOneTransaction(recipients));
        // As the rows went in through the repository, the metadata is told their number
        // separately.
        campaign->metadata()->setCount(10);
        campaign->metadata()->setSplitMessageKind(2);
        campaign->metadata()->setSplitPercent(20);
        // Both messages need a sender, and the pointer is checked before use because B's settings
        // exist apart from A's.
        for (const auto& settings : {campaign->sendConfigurationA(), campaign->sendConfigurationB()}) {
            QVERIFY(settings);
            settings->setEmailFrom(QStringLiteral("shop@atelier-lumiere.example"));
        }
        campaign->sendConfigurationA()->setSubject(QStringLiteral("Les soldes commencent"));
        campaign->sendConfigurationB()->setSubject(QStringLiteral("Jusqu'à -50 % cet été"));
        // The HTML is recorded for A only; what the test sets for B is its sender and its subject.
        QVERIFY(campaign->recordHTMLWizardFile(QStringLiteral("<html><body><p>Les soldes d'été</p></body></html>"),
                                               *campaign->sendA()));
        campaign->sendAhtmlContent()->setEditorUsed(0);

        FakeNavigator navigator;
        Screen holder(navigator);
        auto page = showPage(campaign, holder);
        QVERIFY(page);
        page->view()->resize(1024, 768);
        // Replaces the balance left by the earlier test, with enough for a test of two messages.
        setCredits(100);
        // The saved testers are the account's: the one of the test above is there too.
        const QString tester = QStringLiteral("testeur@atelier-lumiere.example");
        page->addContactField()->setText(tester);
        page->addButton()->click();
        QVERIFY(waitUntil([&] { return !page->testersBusy(); }, WaitMs));
        // The list is searched by the exact address because the position of the new tester among
        // the saved ones is not known. A size of 1 also shows that it was added once.
        const QList<QListWidgetItem*> found = page->potentialTable()->findItems(tester, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        found.first()->setSelected(true);
        page->leftToRight();
        QVERIFY(waitUntil([&] { return !page->testersBusy(); }, WaitMs));
        QCOMPARE(page->realTable()->count(), 1);
        page->testButton()->click();
        QVERIFY(waitUntil(
            [&] { return topChoiceTitle() == Strings::text(QStringLiteral("UcCampSend_TestConfirmationTitle")); },
            WaitMs));
        // The window takes the size wanted for the two popin images, and gets its former size back
        // once they are grabbed.
        m_window->resize(1024, 768);
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("popin_split_test_question_fr")).isEmpty());
        // One tester gets two mails, A and B, so the price is twice that of one mail: at 1 credit
        // a mail the question would announce 2. The figure comes from the page, which keeps the
        // check valid if the rate changes.
        const quint64 cost = 2 * page->figures().costByEmail;
        // The space before the question mark is a non-breaking one, written as an escape so that
        // it can be told from an ordinary space.
        QCOMPARE(top<ChoicePopinController>()->caption(),
                 QStringLiteral("Votre testeur reçoit le message A et le message B. Ce test coûte %1 crédits. "
                                "L'envoyer\u00a0?")
                     .arg(cost));
        top<ChoicePopinController>()->ok();
        QVERIFY(waitUntil(
            [&] { return topChoiceTitle() == Strings::text(QStringLiteral("UcCampSend_SendTest_Success_Title")); },
            WaitMs));
        // The caption counts testers and not mails: it says 1 although two tests went out.
        QCOMPARE(top<ChoicePopinController>()->caption(),
                 QStringLiteral("Les tests des messages A et B de la campagne « Soldes d'été » sont en route vers 1 "
                                "testeur."));
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("popin_split_test_sent_fr")).isEmpty());
        closeTopPopins();
        m_window->resize(1300, 900);
        const QStringList tests = m_service.queryRows(
            "SELECT kind || ':' || recipient_count FROM routing_sends WHERE campaign_id = ?", campaignID);
        // One row for each message, each to one recipient. The two entries are equal, so their
        // order in the table does not matter.
        QVERIFY2(tests == (QStringList{QStringLiteral("0:1"), QStringLiteral("0:1")}), qPrintable(tests.join(u',')));

        QVERIFY(waitUntil([&] { return !page->routedSends()->isLoading(); }, WaitMs));
        QCOMPARE(page->routedSends()->rowCount(), 2);
        QStringList names;
        // The service's rows look alike, so the displayed names are what must tell A from B.
        for (const RoutedSendTableController::Row& row : page->routedSends()->donnees())
            names.append(row.displayName);
        // Sorted because the order of the rows is not part of what is checked.
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("Test A"), QStringLiteral("Test B")}));
        const auto scroll = page->view()->findChild<QScrollArea*>();
        QVERIFY(scroll);
        // The table may lie below the visible part of a page 768 pixels high, so it is scrolled
        // into view for the image to show it.
        scroll->ensureWidgetVisible(page->routedSendsTable(), 0, 0);
        QVERIFY(!grabScreen(page->view(), QStringLiteral("test_and_send_split_test_sends_fr")).isEmpty());
        // Back to the language that initTestCase chose for the run.
        Strings::setLanguage(QStringLiteral("en"));
    }
};

// Creates the widget application and runs the slots. The generated .moc has to be included after
// the class, as its Q_OBJECT is in this .cpp file.
QTEST_MAIN(tst_TestAndSendEndToEnd)
#include "tst_TestAndSendEndToEnd.moc"
