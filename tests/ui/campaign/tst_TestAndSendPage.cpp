// The test-and-send page on a draft campaign of a temporary account, without the
// campaign screen: its figures, the send and test roads up to a recording sending
// engine, the schedule, the testers, the summary and its two arrangements, and one
// day-and-time form per language on the page.
#include "../shell/PopinTestSupport.h"
#include "LinksPageFixture.h"
#include "ScreenGrab.h"
#include "core/DateManager.h"
#include "core/Dispatch.h"
#include "ui/kit/HelpView.h"

#include "DamagedFile.h"
#include "FakeNavigator.h"

#include "campaignmanager/SendingEngine.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignTestEntities.h"
#include "core/Functions.h"
#include "import/CSVImport.h"
#include "lists/BlacklistMetadata.h"
#include "lists/BlacklistRepository.h"
#include "session/CampaignTesters.h"
#include "ui/campaign/links/UnsubscribeLinkPopin.h"
#include "ui/campaign/recipients/RecipientsImporter.h"
#include "ui/campaign/send/RoutedSendCell.h"
#include "ui/campaign/send/RoutedSendTableController.h"
#include "ui/campaign/send/SendConfirmationPopinController.h"
#include "ui/campaign/send/SendCosts.h"
#include "ui/campaign/send/TestSendViewController.h"
#include "ui/campaign/storage/AttachmentPopinController.h"
#include "ui/campaign/storage/StoragePopinController.h"
#include "ui/kit/SpinnerView.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThreadPool>

namespace {

using linksfixture::AccountID;
// The limit in milliseconds, 30 s, for each wait of these tests. The waits poll and end as soon as
// their condition holds, so a generous figure slows down only a test that is about to fail.
constexpr int kWait = 30'000;

// Records what it is handed and answers with success, or with the error it is given.
class RecordingEngine : public SendingEngine
{
public:
    // One word per hand-over, "send" or "test", in the order they came. Tests compare the whole
    // list, so a second hand-over or one of the wrong sort fails them as surely as a missing one.
    QStringList calls;
    // Zero lets the next campaign send succeed; another value makes it fail with that number as
    // the error code. The test road does not read it.
    int failWith = 0;

    // Neither callback is called and nothing is noted, so a preview would leave no trace in
    // `calls` and a caller waiting for its end would wait in vain.
    void sendPreviewFromCampaign(const std::shared_ptr<CampaignManager>&, quint64, const QString&, RoutedSends,
                                 Failure) override
    {
    }
    // The campaign handed over by the last send, as the sending road reads it.
    std::shared_ptr<CampaignManager> sent;

    // Answers before it returns, so the page gets its result inside its own call. The call and the
    // campaign are noted first, so both can be read by whatever the callback sets off, on success
    // and on failure alike.
    void sendCampaign(const std::shared_ptr<CampaignManager>& campaign, RoutedSends success, Failure failure) override
    {
        calls.append(QStringLiteral("send"));
        sent = campaign;
        if (failWith)
            failure(Error(QStringLiteral("RoutingErrorDomain"), failWith));
        else
            success({QStringLiteral("S1")});
    }
    // Succeeds whatever `failWith` holds. The campaign is not kept, so `sent` goes on naming the
    // last real send.
    void sendTestFromCampaign(const std::shared_ptr<CampaignManager>&, RoutedSends success, Failure) override
    {
        calls.append(QStringLiteral("test"));
        success({QStringLiteral("T1")});
    }
    // The rest of a split and the cancelling of a send are outside these tests: both overrides
    // exist so that the class can be instantiated, and neither calls back.
    void sendSplitRestForCampaign(const std::shared_ptr<CampaignManager>&, const QString&, Done, Failure) override {}
    void cancelRoutingSend(const QString&, const QString&, Done, Failure) override {}
};

// The holder's details with every field filled that the send road wants, so that a send goes
// straight on to its confirmation. The test on incomplete details starts from this login and
// spoils the phone alone.
Login completeLogin()
{
    Login login;
    login.uid = QStringLiteral("login-1");
    login.firstname = QStringLiteral("Anne");
    login.lastname = QStringLiteral("Morel");
    login.phone = QStringLiteral("0102030405");
    login.address1 = QStringLiteral("3 rue des Lilas");
    login.zipCode = QStringLiteral("75011");
    login.city = QStringLiteral("Paris");
    return login;
}

} // namespace

// Each test writes its campaign through the helpers, builds a page with showPage(), acts on it,
// then reads the page, the popins of the main window or the recording engine. A function ending in
// `_data` supplies the rows for the test of the same name, and init() and cleanup() run around
// every row, so no row sees the campaign of another. Static settings such as the language, the
// default locale and the busy limit are not covered by that: a test that changes one puts it back
// itself.
class tst_TestAndSendPage : public QObject
{
    Q_OBJECT

private:
    // Owns the temporary account's campaign, store, user and repository. Helpers reach them
    // through this pointer at each call, so nothing kept from one test may be used after init()
    // has replaced it.
    std::unique_ptr<linksfixture::LinksCampaign> m_fixture;
    std::unique_ptr<PopinTest::MainWindow> m_window;
    // Built on the content of `m_window`, so it has to be released before the window; cleanup()
    // does so, and the order of these two members gives the same result on destruction.
    std::unique_ptr<PopinTest::MainWindowRegistration> m_registration;
    // Shared with SendingEngine's current engine: the page sends through that one while the test
    // reads the calls here.
    std::shared_ptr<RecordingEngine> m_engine;
    // Created by init() before its first setAccount(), which puts it in the session of each new
    // store.
    std::shared_ptr<MainUserEntity> m_user;

    // The store of the account with that balance and holder.
    void setAccount(qint64 credits, const Login& login = completeLogin())
    {
        // A whole new store is built rather than the balance changed in place. A page keeps
        // working with the store it was constructed with, so a test that changes the credits has
        // to call showPage() again afterwards to see them.
        Store record;
        record.login = login;
        License license;
        license.credits = credits;
        record.license = license;
        auto store = std::make_shared<StoreManager>(record);
        // The session of each store points at the same fixture objects, so a new balance changes
        // neither the user's settings, nor the repository, nor the campaign index.
        store->setSessionObject(&StoreManager::SessionObjects::mainMetadata, m_fixture->main);
        store->setSessionObject(&StoreManager::SessionObjects::mainUserSettingEntity, m_fixture->user);
        store->setSessionObject(&StoreManager::SessionObjects::mainRepository, m_fixture->repository);
        store->setSessionObject(&StoreManager::SessionObjects::mainUserEntity, m_user);
        store->setSessionObject(&StoreManager::SessionObjects::campaignIndexer, m_fixture->m_index);
        m_fixture->store = store;
    }

    std::shared_ptr<CampaignManager> campaign() const { return m_fixture->campaign; }

    // A builder message of about `size` bytes in send A.
    void writeMessage(int size, const QString& body = QString())
    {
        // `size` counts the filler alone; the markup and `body` come on top. 250 * 1024 gives
        // 256,000 letters, a message the panel charges at 2 credits an email, while 1,000 letters
        // cost 1. Both values go into a single arg() call, which replaces the markers in one pass,
        // so a `body` holding percent signs is not taken for a marker.
        const QString html =
            QStringLiteral("<html><body><p>%1</p><p>%2</p></body></html>").arg(body, QString(size, QLatin1Char('x')));
        // On failure QVERIFY leaves this helper, not the test that called it: the test is marked
        // as failed but its next lines still run.
        QVERIFY(campaign()->recordHTMLWizardFile(html, *campaign()->sendA()));
        campaign()->sendAhtmlContent()->setEditorUsed(0);
    }

    std::shared_ptr<TestSendViewController> showPage(int width = 1200, Screen* holder = nullptr)
    {
        // The page takes the store and the campaign as they are now, so credits, testers, tags and
        // split settings are best written before this call. Without a holder the summary shortcuts
        // have no screen to open popins on; the shortcut test passes one.
        auto page = std::make_shared<TestSendViewController>(m_fixture->store, campaign(), holder);
        page->view()->resize(width, 820);
        // Appearing is what starts the analysis of the recipients. The view itself is not shown
        // here, so didResize() is called by hand to pick the arrangement for the width, and tests
        // that check isVisible() must show the view themselves.
        page->viewDidAppear();
        page->didResize();
        // Waits for the recipients' analysis and the testers' queue only. The summary and the
        // routed sends finish on their own, so tests reading those wait for summaryChecked() or
        // for isLoading() to drop. A timeout gives null, which callers turn into a failure with
        // QVERIFY(page).
        if (!QTest::qWaitFor([&] { return !page->isAnalysing() && !page->testersBusy(); }, kWait))
            return nullptr;
        return page;
    }

    // `count` new recipients "reader<i>@shop.example", then the addresses `more`; the
    // campaign's count follows.
    void addRecipients(int count, const QStringList& more = {})
    {
        QStringList addresses;
        for (int i = 0; i < count; ++i)
            addresses.append(QStringLiteral("reader%1@shop.example").arg(i));
        addresses += more;
        for (const QString& address : std::as_const(addresses)) {
            auto recipient = std::make_shared<CampaignRecipientEntity>();
            recipient->setObject(address.section(QLatin1Char('@'), 0, 0), QStringLiteral("LocalPart"));
            recipient->setObject(address.section(QLatin1Char('@'), 1), QStringLiteral("Domain"));
            campaign()->recipientObjects().append(recipient);
        }
        // Replaces the 1,000 that init() wrote, so the count agrees with the list before the page
        // reads either.
        campaign()->metadata()->setCount(campaign()->recipientObjects().size());
    }

    // The popin on top of the main window, of class T; none when another shows.
    template <typename T> T* topPopin() const
    {
        // Null means that no popin is open or that the top one is of another class. Tests use it
        // both ways: polled until it is set, or checked to be null to prove that a popin did not
        // come.
        const auto frame = PopinTest::topFrame(m_window->content);
        return frame ? dynamic_cast<T*>(frame->content()) : nullptr;
    }
    QString topChoiceTitle() const
    {
        // An empty title stands for "no choice popin on top", which lets QTRY_COMPARE poll this
        // function without a null check while the popin is still on its way.
        const auto* popin = topPopin<ChoicePopinController>();
        return popin ? popin->title() : QString();
    }
    void closeTopPopins()
    {
        // Closes from the top down until no frame is left. Events are processed after each close
        // so that work the close has queued is done before the top frame is asked for again.
        while (const auto frame = PopinTest::topFrame(m_window->content)) {
            frame->content()->close();
            QCoreApplication::processEvents();
        }
    }

    // A tag, of whatever kind, in a place of the campaign.
    void putTag(const QString& where, const QString& tag)
    {
        // Writes straight to the campaign, so it must come before showPage() for the first summary
        // to see the tag. For "B html" the new body replaces the one B had, so it must also come
        // after B's message is written. An unknown place ends in QFAIL, so a mistyped data row
        // cannot pass unnoticed.
        const QString idA = campaign()->sendA()->ID().toString();
        const QString idB = campaign()->sendB()->ID().toString();
        const QString html = QStringLiteral("<html><body><p>%1</p></body></html>").arg(tag);
        if (where == QLatin1String("B subject"))
            campaign()->sendConfigurationB()->setSubject(tag);
        else if (where == QLatin1String("B sender name"))
            campaign()->sendConfigurationB()->setAliasFrom(tag);
        else if (where == QLatin1String("A copy name"))
            campaign()->sendConfigurationA()->setAliasCC(tag);
        else if (where == QLatin1String("B html"))
            QVERIFY(campaign()->recordHTMLWizardFile(html, *campaign()->sendB()));
        else if (where == QLatin1String("A text"))
            QVERIFY(campaign()->saveContent(tag, idA, 0, 0));
        else if (where == QLatin1String("B text"))
            QVERIFY(campaign()->saveContent(tag, idB, 0, 0));
        else
            QFAIL(qPrintable(where));
    }

private slots:
    // Order matters here: the account's store is filled from the fixture and from `m_user`, so
    // both exist before setAccount(), and the registration needs the window's content. When a
    // check in init() fails, Qt Test skips the test itself.
    void init()
    {
        m_fixture = std::make_unique<linksfixture::LinksCampaign>();
        QVERIFY(m_fixture->valid());
        m_user = std::make_shared<MainUserEntity>(QStringLiteral("user-1"));
        m_window = std::make_unique<PopinTest::MainWindow>(QSize(1300, 900));
        m_window->show();
        m_registration = std::make_unique<PopinTest::MainWindowRegistration>(m_window->content);
        m_engine = std::make_shared<RecordingEngine>();
        // The current engine is a static setting, so it is replaced for the whole process;
        // cleanup() takes it out again.
        SendingEngine::setCurrent(m_engine);
        // 2,000 credits for the 1,000 recipients set next: with a 250 KB message at 2 credits an
        // email the balance covers the send exactly, and with a 1,000-letter message it covers it
        // twice.
        setAccount(2000);
        // Only the count is written, with no recipient behind it. Tests that add no recipients
        // therefore still get costs worked out for 1,000.
        campaign()->metadata()->setCount(1000);
        // An empty function removes the hook that a test may have set.
        TestSendViewController::setContactCheck({});
    }
    void cleanup()
    {
        // Popins go first, while the window they lie on and the campaign they may refer to are
        // both alive. The window and its registration follow, and the fixture goes last.
        closeTopPopins();
        SendingEngine::setCurrent(nullptr);
        // The hook one test installs captures that test's local variables by reference, so it must
        // not stay in place once the test has returned.
        TestSendViewController::setContactCheck({});
        m_registration.reset();
        m_window.reset();
        m_fixture.reset();
    }

    void thePanelShowsTheSizeCreditsAndCosts()
    {
        writeMessage(250 * 1024);
        // 1,003 recipients of which the analysis rejects three.
        addRecipients(1000, {QStringLiteral("Reader7@Shop.Example"), QStringLiteral("bad..reader@shop.example"),
                             QStringLiteral("reader8@shop.example")});
        const auto page = showPage(1101);
        QVERIFY(page);
        QCOMPARE(campaign()->metadata()->ExcludeCount(), 3);
        QCOMPARE(page->figures().costByEmail, quint64(2));
        QCOMPARE(page->infoValue(QStringLiteral("costPerMail"))->text(), QStringLiteral("2 credits"));
        // Credits are grouped as the recipients beside them are.
        QCOMPARE(page->infoValue(QStringLiteral("totalCost"))->text(), QStringLiteral("2,000 credits"));
        QCOMPARE(page->infoValue(QStringLiteral("recipients"))->text(), QStringLiteral("1,000"));
        QCOMPARE(page->infoValue(QStringLiteral("envoi"))->text(),
                 Strings::text(QStringLiteral("UcCampSend_Immediate")));
        // 1,000 recipients at 2 credits come to 2,000, the whole balance: a balance equal to the
        // cost is enough.
        QVERIFY(page->sendButton()->isEnabled());
        QVERIFY(page->isWide());
        // The summary is worked out apart from the analysis showPage() waited for; without this
        // wait the picture could show rows not yet decided.
        QTRY_VERIFY_WITH_TIMEOUT(page->summaryChecked(), kWait);
        grabScreen(page->view(), QStringLiteral("test_and_send_wide"));

        // 1100 points wide or less: the information and the summary share the top band.
        page->view()->resize(1100, 1100);
        // The arrangement is chosen in didResize(), not by the resize itself.
        page->didResize();
        QVERIFY(!page->isWide());
        grabScreen(page->view(), QStringLiteral("test_and_send_narrow"));
    }

    // The campaign type and the recipients each have a bubble; the recipients' one says
    // whether duplicates are set aside, the type's one leads to the guide.
    void theHelpBubblesExplainTheTypeAndTheRecipients()
    {
        // The language is shared by the whole process. It is set before the page is built so that
        // its texts are in French, and set back to English at the end because other tests compare
        // English wording.
        Strings::setLanguage(QStringLiteral("fr"));
        // Turned off before the page shows, so that the recipients' bubble has to give its text
        // for duplicates that are kept.
        campaign()->metadata()->setValue(QStringLiteral("RemoveDuplicate"), false);
        const auto page = showPage(1024);
        QVERIFY(page);
        page->view()->resize(1024, 768);
        // isVisible() is true only when every parent is shown too, so the button and bubble checks
        // below need the view really on screen.
        page->view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(page->view()));
        // Gathers the accessible names of everything inside the bubble. It looks the bubble up at
        // each call, so it reads the content of the moment after the second help button has
        // changed it.
        const auto bubbleText = [&] {
            QStringList texts;
            for (const QWidget* part : page->helpView()->bubble()->findChildren<QWidget*>())
                texts << part->accessibleName();
            return texts.join(u'\n');
        };

        QVERIFY(page->campaignTypeHelpButton() && page->campaignTypeHelpButton()->isVisible());
        page->actionHelpFormat(page->campaignTypeHelpButton());
        QVERIFY(page->helpView()->bubble() && page->helpView()->bubble()->isVisible());
        QVERIFY(bubbleText().contains(Strings::text(QStringLiteral("UcCampSend_TypeHelpTitle"))));
        QVERIFY(page->helpView()->linkButton());
        grabScreen(page->view(), QStringLiteral("test_and_send_type_help_fr"));

        // Asked for while the type's bubble is still open: the new text takes its place, and the
        // link to the guide must not stay behind with it.
        page->actionHelpFormat(page->recipientsHelpButton());
        QVERIFY(bubbleText().contains(
            Strings::text(QStringLiteral("UcCampSend_Recipient_Help_ContentRemoveDuplicateOff"))));
        QVERIFY(!page->helpView()->linkButton() || page->helpView()->linkButton()->link().isEmpty());
        grabScreen(page->view(), QStringLiteral("test_and_send_recipients_help_fr"));
        page->helpView()->closeHelpView();
        Strings::setLanguage(QStringLiteral("en"));
    }

    void theSendButtonChecksTheCreditsThenConfirmsAndHandsOver()
    {
        writeMessage(250 * 1024);
        // One credit short: the shortage popin, nothing sent.
        setAccount(1999);
        // 1,000 recipients at 2 credits need 2,000, one more than this account has. The button is
        // still clickable: the shortage is told by a popin after the click.
        auto page = showPage();
        QVERIFY(page);
        page->sendButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(topChoiceTitle(), Strings::text(QStringLiteral("UcCampSend_NotEnoughCredits_Title")),
                                  kWait);
        closeTopPopins();
        // A negative balance never passes.
        setAccount(-5);
        // A new page for the new store; the one above still holds the balance of 1,999.
        page = showPage();
        page->sendButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(topChoiceTitle(), Strings::text(QStringLiteral("UcCampSend_NotEnoughCredits_Title")),
                                  kWait);
        closeTopPopins();
        // Checked after both shortages, so it covers the two clicks: neither reached the engine.
        QVERIFY(m_engine->calls.isEmpty());

        // Exactly enough: the confirmation, then the hand-over and the success popin.
        setAccount(2000);
        page = showPage();
        page->sendButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(topPopin<SendConfirmationPopinController>(), kWait);
        // A QPointer turns null when the popin is destroyed. Confirming may do that at once, and
        // the second call below is made only if the popin is still there.
        const QPointer<SendConfirmationPopinController> confirmation = topPopin<SendConfirmationPopinController>();
        QCOMPARE(confirmation->message(), Strings::text(QStringLiteral("UcCampSend_SendConfirmation_SendMessage")));
        // It says what the send takes before it goes: the recipients and the credits.
        QVERIFY2(confirmation->figures().contains(QStringLiteral("recipients")), qPrintable(confirmation->figures()));
        QVERIFY2(confirmation->figures().contains(SendCosts::creditsText(2000)), qPrintable(confirmation->figures()));
        grabScreen(m_window.get(), QStringLiteral("popin_send_confirmation"));
        // A double click confirms once; the second click finds the button off, or the
        // popin already gone when the hand-over did not have to wait.
        confirmation->okButtonAction();
        if (confirmation)
            confirmation->okButtonAction();
        QTRY_COMPARE_WITH_TIMEOUT(topChoiceTitle(), Strings::text(QStringLiteral("UcCampSend_Send_Success_Title")),
                                  kWait);
        // Comparing the whole list proves that two confirmations led to a single hand-over.
        QCOMPARE(m_engine->calls, QStringList{QStringLiteral("send")});
        // The success caption names the campaign as a person knows it, never by its
        // identifier, and carries no bare figure.
        const QString caption = topPopin<ChoicePopinController>()->caption();
        QVERIFY2(!caption.contains(m_fixture->m_entry->uid()), qPrintable(caption));
        QVERIFY2(!caption.contains(QStringLiteral("(0)")), qPrintable(caption));
        QVERIFY2(caption.startsWith(QStringLiteral("The campaign “")), qPrintable(caption));
    }

    // Recipients a person pastes, or takes from a file, into a new campaign and sends in
    // the same visit: the send page shows them once and the campaign handed over holds
    // every one, none set aside as a twin of itself.
    void recipientsImportedInTheSameVisitAreTheOnesSent_data()
    {
        QTest::addColumn<bool>("pasted");
        QTest::newRow("pasted") << true;
        QTest::newRow("file") << false;
    }
    void recipientsImportedInTheSameVisitAreTheOnesSent()
    {
        QFETCH(bool, pasted);
        writeMessage(1000);
        // A new campaign has no recipients, so the 1,000 written by init() is taken back before
        // the import.
        campaign()->metadata()->setCount(0);
        const QStringList addresses{QStringLiteral("ann@shop.example"), QStringLiteral("bob@shop.example"),
                                    QStringLiteral("cid@shop.example")};
        // Removes the folder and the file in it when the test ends; it is declared before the
        // reader so that the file outlives its use.
        QTemporaryDir folder;
        CSVImport reader;
        if (pasted) {
            reader.setPasteContent(addresses.join(u'\n'));
        } else {
            QFile file(folder.filePath(QStringLiteral("readers.csv")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("email;city\n" + addresses.join(QStringLiteral(";Lyon\n")).toUtf8() + ";Lyon\n");
            file.close();
            reader.setSourceFile(file.fileName());
        }
        // What the recipients page does with them.
        recipientsimport::Outcome outcome = recipientsimport::readCsv(*campaign(), reader);
        QVERIFY(outcome.ok);
        recipientsimport::apply(*campaign(), outcome, false);
        campaign()->metadata()->setCount(campaign()->recipientObjects().size());
        // The state this test is about: the recipients are in memory while the campaign does not
        // count them as loaded. If the page loaded the stored ones on top of them, each address
        // would appear twice, giving 6 recipients or 3 excluded instead of 3 and 0 below.
        QVERIFY(!campaign()->isRecipientsLoaded());

        const auto page = showPage();
        QVERIFY(page);
        QCOMPARE(page->infoValue(QStringLiteral("recipients"))->text(), QStringLiteral("3"));
        QCOMPARE(campaign()->recipientObjects().size(), 3);
        QCOMPARE(campaign()->metadata()->ExcludeCount(), 0);
        page->sendButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(topPopin<SendConfirmationPopinController>(), kWait);
        topPopin<SendConfirmationPopinController>()->okButtonAction();
        QTRY_COMPARE_WITH_TIMEOUT(topChoiceTitle(), Strings::text(QStringLiteral("UcCampSend_Send_Success_Title")),
                                  kWait);
        QVERIFY(m_engine->sent && m_engine->sent->repository());
        QStringList stored;
        // Reads the rows back from the repository of the campaign the engine received, so it
        // proves what was stored and not merely what the list in memory held.
        m_engine->sent->repository()->enumerateRecipientsUsingBlock(
            [&](const std::shared_ptr<CampaignRecipientEntity>& recipient) { stored.append(recipient->email()); });
        // The order in which the repository gives the rows is not part of the check; `addresses`
        // is already in alphabetical order, so sorting one side is enough.
        stored.sort();
        QCOMPARE(stored, addresses);
        QCOMPARE(m_engine->sent->repository()->countBaseObject(QString(), QStringLiteral("ExcludeRecipient")), 0);
        // The engine stays alive until the next init() replaces it, so its hold on the campaign is
        // dropped here, before the fixture goes.
        m_engine->sent.reset();
    }

    void aFailedSendShowsItsCode()
    {
        writeMessage(1000);
        // The engine answers the confirmed send with this code, and the popin's caption must carry
        // the same digits so that a person can quote them.
        m_engine->failWith = 42;
        const auto page = showPage();
        page->sendButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(topPopin<SendConfirmationPopinController>(), kWait);
        topPopin<SendConfirmationPopinController>()->okButtonAction();
        QTRY_COMPARE_WITH_TIMEOUT(topChoiceTitle(), Strings::text(QStringLiteral("UcCampSend_Send_Error_Title")),
                                  kWait);
        QVERIFY(topPopin<ChoicePopinController>()->caption().contains(QStringLiteral("42")));
    }

    void aRunningImportDelaysTheHandOverAndAnEndlessOneFailsIt()
    {
        writeMessage(1000);
        // A short limit, so that the import that never ends is given up quickly. The limit is
        // static and outlives the page, hence the value written back at the end of the test.
        TestSendViewController::setBusyWaitLimit(600);
        const auto page = showPage();
        // Raised before the click and left on, so the confirmed send finds the campaign busy until
        // the limit runs out and ends in the error popin without reaching the engine.
        campaign()->setImportRecipients(true);
        page->sendButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(topPopin<SendConfirmationPopinController>(), kWait);
        topPopin<SendConfirmationPopinController>()->okButtonAction();
        QTRY_COMPARE_WITH_TIMEOUT(topChoiceTitle(), Strings::text(QStringLiteral("UcCampSend_Send_Error_Title")),
                                  kWait);
        QVERIFY(m_engine->calls.isEmpty());
        closeTopPopins();

        // An import that ends in time: the send goes on after it.
        TestSendViewController::setBusyWaitLimit(kWait);
        // The same page is used again: a send given up must leave the button ready for another
        // try.
        page->sendButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(topPopin<SendConfirmationPopinController>(), kWait);
        topPopin<SendConfirmationPopinController>()->okButtonAction();
        // Lets events run for 300 ms with the import still on. A hand-over that did not wait would
        // come in this time and show in the next check, which is why that check stands before the
        // flag is lowered.
        QTest::qWait(300);
        QVERIFY(m_engine->calls.isEmpty());
        campaign()->setImportRecipients(false);
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->calls, QStringList{QStringLiteral("send")}, kWait);
        TestSendViewController::setBusyWaitLimit(60'000);
    }

    void incompleteContactDetailsAskAndGoOnOnlyOnceSaved()
    {
        writeMessage(1000);
        Login login = completeLogin();
        // Too short for a phone number, and the one field that differs from the complete login.
        login.phone = QStringLiteral("12345");
        setAccount(2000, login);
        int asked = 0;
        std::function<void()> saved;
        // Stands in for the real request for details: it counts the requests and keeps the
        // continuation instead of running it, so the test decides when the details count as saved.
        TestSendViewController::setContactCheck([&](std::function<void()> done) {
            ++asked;
            saved = std::move(done);
        });
        const auto page = showPage();
        page->sendButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(asked, 1, kWait);
        // The send must stand still between the request and saved(). If the confirmation were
        // already up here, the details would have been asked for without being waited for.
        QVERIFY(!topPopin<SendConfirmationPopinController>());
        saved();
        QTRY_VERIFY_WITH_TIMEOUT(topPopin<SendConfirmationPopinController>(), kWait);
    }

    // Every placeholder the send would empty is named before it: the project's unknown
    // fields and other tools' forms a pasted or imported message brings.
    void anUnknownMergeTagIsListedFirst_data()
    {
        // `body` goes into message A and `named` must appear in the warning. The project's own
        // field is looked for by its bare name, Town, and the forms of other tools with their
        // marks, so that a person can find them in the message. The last row hides its placeholder
        // in a link's address, where the visible text does not show it.
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("named");
        QTest::newRow("unknown field") << QStringLiteral("Hello ((Town))") << QStringLiteral("Town");
        QTest::newRow("curly") << QStringLiteral("Hi {Prenom}, welcome!") << QStringLiteral("{Prenom}");
        QTest::newRow("double curly") << QStringLiteral("Welcome to {{name}}!") << QStringLiteral("{{name}}");
        QTest::newRow("pipes") << QStringLiteral("Hi *|FNAME|*") << QStringLiteral("*|FNAME|*");
        QTest::newRow("percent") << QStringLiteral("Hi %FIRSTNAME%, 20% off") << QStringLiteral("%FIRSTNAME%");
        QTest::newRow("link address") << QStringLiteral("<a href=\"{{unsubscribe_url}}\">Leave</a>")
                                      << QStringLiteral("{{unsubscribe_url}}");
    }
    void anUnknownMergeTagIsListedFirst()
    {
        QFETCH(QString, body);
        QFETCH(QString, named);
        writeMessage(1000, body);
        // The page is built after the message is written, and the tags are looked for when the
        // send is asked for: the warning comes before the confirmation and does not replace it.
        const auto page = showPage();
        page->sendButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(topChoiceTitle(), Strings::text(QStringLiteral("VmCampSend_PersonalizationWarning")),
                                  kWait);
        const QString caption = topPopin<ChoicePopinController>()->caption();
        QVERIFY2(caption.contains(named), qPrintable(caption));
        if (QTest::currentDataTag() == QLatin1String("percent"))
            grabScreen(m_window.get(), QStringLiteral("test_and_send_other_tools_placeholder"));
        // Yes goes on to the confirmation.
        topPopin<ChoicePopinController>()->ok();
        QTRY_VERIFY_WITH_TIMEOUT(topPopin<SendConfirmationPopinController>(), kWait);
    }

    void laterWritesTheDateAndNowRemovesIt()
    {
        writeMessage(1000);
        // The user's offset is stored in ticks, so one hour east is 3,600 seconds times the ticks
        // in a second. The page takes its starting zone from it.
        m_fixture->user->setSendTimeZoneOffset(3600 * SendSchedule::TicksPerSecond);
        const auto page = showPage();
        QVERIFY(!campaign()->metadata()->RequestedSendDate().isValid());
        page->didChoseLaterSend();
        const QDateTime proposed = campaign()->metadata()->RequestedSendDate();
        QVERIFY(proposed.isValid());
        // The proposed date is one hour ahead. Two minutes of slack absorb the time the test takes
        // and a proposal without its seconds.
        QVERIFY(qAbs(QDateTime::currentDateTimeUtc().secsTo(proposed) - 3600) < 120);
        QCOMPARE(page->sendButton()->text(), Strings::text(QStringLiteral("UcCampSend_ScheduleCampaign")));

        // Two hours east: the same wall clock, the date two hours earlier, remembered.
        const QTimeZone before = page->timeZone();
        // Taken before the zone changes, as the clock time the person sees must survive the
        // change.
        const QDateTime wallClock = proposed.toTimeZone(before);
        // The zones are listed for the date in question, since a zone's offset can differ between
        // summer and winter.
        const auto zones = SendSchedule::zoneEntries(proposed);
        const qsizetype east =
            SendSchedule::indexOfZone(zones, QTimeZone(before.offsetFromUtc(proposed) + 7200), proposed);
        // A negative index means that no entry has that offset; it must not reach
        // selectTimeZone().
        QVERIFY(east >= 0);
        page->selectTimeZone(int(east));
        const QDateTime moved = campaign()->metadata()->RequestedSendDate();
        // With 10:00 on the clock, UTC+1 means 09:00 UTC and UTC+3 means 07:00 UTC, so the new
        // date lies 7,200 s before the proposed one while the clock still reads 10:00. The offset
        // then kept for the user is 3,600 + 7,200 = 10,800 s, in ticks.
        QCOMPARE(moved.secsTo(proposed), qint64(7200));
        QCOMPARE(moved.toTimeZone(page->timeZone()).time(), wallClock.time());
        QCOMPARE(m_fixture->user->SendTimeZoneOffset(),
                 std::optional<qint64>(qint64(before.offsetFromUtc(proposed) + 7200) * SendSchedule::TicksPerSecond));
        grabScreen(page->block(QStringLiteral("send")), QStringLiteral("schedule_time_zone"));

        // A date 70 s in the past warns and disables the button; 30 s does not.
        page->setRequestedSendDate(QDateTime::currentDateTimeUtc().addSecs(-70));
        // The page is not on screen here, so isVisible() would be false in both cases; isHidden()
        // reads the message's own flag.
        QVERIFY(!page->dateErrorMessage()->isHidden());
        QVERIFY(!page->sendButton()->isEnabled());
        page->setRequestedSendDate(QDateTime::currentDateTimeUtc().addSecs(-30));
        QVERIFY(page->dateErrorMessage()->isHidden());
        QVERIFY(page->sendButton()->isEnabled());

        page->didChoseImmediateSend();
        // An invalid requested date is how the campaign says "send at once"; going back to it must
        // remove the date, not leave an old one behind.
        QVERIFY(!campaign()->metadata()->RequestedSendDate().isValid());
        QCOMPARE(page->sendButton()->text(), Strings::text(QStringLiteral("UcCampSend_SendCampaign")));
    }

    void aHalfHourZoneShowsItsMinutes()
    {
        // 19,800 s is 5 x 3,600 + 30 x 60, five and a half hours, an offset that whole hours
        // cannot express.
        m_fixture->user->setSendTimeZoneOffset(qint64(19800) * SendSchedule::TicksPerSecond);
        const auto page = showPage();
        QCOMPARE(page->timeZone().offsetFromUtc(QDateTime::currentDateTimeUtc()), 19800);
        QCOMPARE(page->timeZoneTitle(), QStringLiteral("(UTC +05:30)"));
    }

    // The testers are read and changed on the campaign's queue, each change clicked as a
    // person would: the tables show the rows once they are written, and a change asked
    // for while one runs is refused.
    void testersMoveBetweenTheUserAndTheCampaign()
    {
        writeMessage(1000);
        const auto page = showPage();
        // Gives false on a timeout, so each use sits in a QVERIFY. It is needed after every change
        // because the tables are filled again only when the queue has done its work.
        const auto settled = [&] { return QTest::qWaitFor([&] { return !page->testersBusy(); }, kWait); };
        // Typing enables the add button only for a new valid address.
        page->addContactField()->setText(QStringLiteral("not an address"));
        QVERIFY(!page->addButton()->isEnabled());
        page->addContactField()->setText(QStringLiteral("Tester@Shop.example"));
        QVERIFY(page->addButton()->isEnabled());
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        QVERIFY(settled());
        QCOMPARE(page->potentialTable()->count(), 1);
        QVERIFY(page->addContactField()->text().isEmpty());
        // The same address in another case is refused.
        page->addContactField()->setText(QStringLiteral("tester@shop.EXAMPLE"));
        QVERIFY(!page->addButton()->isEnabled());
        // Calls the action directly, past the disabled button, to show that the action refuses the
        // repeated address by itself.
        page->addContact();
        QVERIFY(settled());
        QCOMPARE(page->potentialTable()->count(), 1);

        // Moved right: a TestEmail row of the campaign. Meanwhile the table's buttons wait,
        // and a delete of the row still shown is refused.
        page->potentialTable()->item(0)->setSelected(true);
        QTest::mouseClick(page->view()->findChild<QPushButton*>(QStringLiteral("testLeftToRight")), Qt::LeftButton);
        // Checked straight after the click with no events run in between: the page must count
        // itself busy from the click on, not from when the queue starts.
        QVERIFY(page->testersBusy());
        QVERIFY(!page->testButton()->isEnabled());
        // The row may still be shown or may already have gone, so it is picked only if it is
        // there. The delete is called directly because its button is off for now; the saved
        // contact that comes back at the end proves that it was refused.
        if (page->potentialTable()->count() > 0) {
            page->potentialTable()->item(0)->setSelected(true);
            page->deleteMail();
        }
        QVERIFY(settled());
        QCOMPARE(page->potentialTable()->count(), 0);
        QCOMPARE(page->realTable()->count(), 1);
        // Read from the repository, so the move was written and not just drawn in the table.
        QCOMPARE(campaign()->repository()->countTestEmail(), quint64(1));
        QCOMPARE(page->testButton()->text(), Strings::text(QStringLiteral("UcCampSend_SendTest")));
        QVERIFY(page->testButton()->isEnabled());

        // A saved contact deleted never takes the campaign's address.
        page->addContactField()->setText(QStringLiteral("other@shop.example"));
        page->addContact();
        QVERIFY(settled());
        page->potentialTable()->item(0)->setSelected(true);
        QTest::mouseClick(page->view()->findChild<QPushButton*>(QStringLiteral("testDeleteContact")), Qt::LeftButton);
        QVERIFY(settled());
        QCOMPARE(page->potentialTable()->count(), 0);
        // The deleted contact was the user's other address; the campaign's own test row must still
        // be there.
        QCOMPARE(campaign()->repository()->countTestEmail(), quint64(1));

        // Moved back: the saved contact shows again (the delete refused above kept it).
        page->realTable()->item(0)->setSelected(true);
        QTest::mouseClick(page->view()->findChild<QPushButton*>(QStringLiteral("testRightToLeft")), Qt::LeftButton);
        QVERIFY(settled());
        QCOMPARE(page->realTable()->count(), 0);
        QCOMPARE(page->potentialTable()->count(), 1);
        // The address comes back as it was typed, capitals included, although comparing addresses
        // ignores them.
        QCOMPARE(page->potentialTable()->item(0)->text(), QStringLiteral("Tester@Shop.example"));
        QCOMPARE(campaign()->repository()->countTestEmail(), quint64(0));
        grabScreen(page->block(QStringLiteral("test")), QStringLiteral("test_and_send_testers"));
    }

    // The test's cost counts the test addresses as written, a move clicked just before
    // included: the count is read on the campaign's queue after the move.
    void theTestCostCountsTheTestersJustMoved()
    {
        writeMessage(1000);
        setAccount(1);
        const auto page = showPage();
        page->addContactField()->setText(QStringLiteral("first@shop.example"));
        page->addContact();
        QTRY_VERIFY_WITH_TIMEOUT(!page->testersBusy(), kWait);
        page->potentialTable()->item(0)->setSelected(true);
        page->leftToRight();
        QTRY_VERIFY_WITH_TIMEOUT(!page->testersBusy(), kWait);
        // Written straight to the repository, so the page's table still shows one tester while two
        // are stored. Counted from the table the test would cost 1 credit and go through; counted
        // from the stored rows it costs 2, more than the balance.
        CampaignTestEmailEntity row;
        row.setID(QStringLiteral("second"));
        row.setEmail(QStringLiteral("second@shop.example"));
        QVERIFY(campaign()->repository()->insertTestEmail(row));
        // Two addresses at one credit each: one credit is too few.
        QTest::mouseClick(page->testButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(topChoiceTitle(), Strings::text(QStringLiteral("UcCampSend_NotEnoughCredits_Title")),
                                  kWait);
        // By the time the popin is up the count has been read, so the page must no longer report a
        // reading in progress.
        QVERIFY(!page->testCostReading());
        QVERIFY(m_engine->calls.isEmpty());
    }

    void aSplitTestCostsBothMessagesPerAddress()
    {
        writeMessage(1000);
        campaign()->metadata()->setSplitMessageKind(2);
        campaign()->metadata()->setSplitPercent(20);
        // The testers are stored before the page is built, which then finds them when it appears.
        for (const QString& address :
             {QStringLiteral("a@shop.example"), QStringLiteral("b@shop.example"), QStringLiteral("c@shop.example")}) {
            CampaignTestEmailEntity row;
            row.setID(address);
            row.setEmail(address);
            QVERIFY(campaign()->repository()->insertTestEmail(row));
        }
        // 3 testers x 2 messages x 1 credit = 6, so 5 is one short and the 6 set later is exactly
        // enough.
        setAccount(5);
        auto page = showPage();
        // The button counts people, 3, and not the 6 messages they will get.
        QCOMPARE(page->testButton()->text(), Strings::text(QStringLiteral("UcCampSend_SendTest_plural")).arg(3));
        page->testButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(topChoiceTitle(), Strings::text(QStringLiteral("UcCampSend_NotEnoughCredits_Title")),
                                  kWait);
        closeTopPopins();

        setAccount(6);
        page = showPage();
        page->testButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(topChoiceTitle(), Strings::text(QStringLiteral("UcCampSend_TestConfirmationTitle")),
                                  kWait);
        // Twice as many credits as testers: the question says why.
        QCOMPARE(topPopin<ChoicePopinController>()->caption(),
                 QStringLiteral("Each of your 3 testers gets message A and message B. This test costs 6 credits. "
                                "Send it?"));
        topPopin<ChoicePopinController>()->ok();
        QTRY_COMPARE_WITH_TIMEOUT(topChoiceTitle(), Strings::text(QStringLiteral("UcCampSend_SendTest_Success_Title")),
                                  kWait);
        // One test and no campaign send: the first click, short of credits, left nothing behind.
        QCOMPARE(m_engine->calls, QStringList{QStringLiteral("test")});
    }

    // A campaign sent before charges and sends its added recipients only; with duplicate
    // removal on, the send waits for an added address not sent to yet.
    void aCampaignSentBeforeSendsToAddedAddressesNotSentYet_data()
    {
        QTest::addColumn<bool>("newAddress");
        QTest::addColumn<bool>("removeDuplicate");
        QTest::addColumn<bool>("enabled");
        // With 2,000 credits at hand the cost is not what decides here: the button goes by whether
        // an added address is left to send to.
        QTest::newRow("every added address sent before") << false << true << false;
        QTest::newRow("one added address new") << true << true << true;
        QTest::newRow("duplicates kept") << false << false << true;
    }
    void aCampaignSentBeforeSendsToAddedAddressesNotSentYet()
    {
        QFETCH(bool, newAddress);
        QFETCH(bool, removeDuplicate);
        QFETCH(bool, enabled);
        writeMessage(1000);
        // Builds one recipient. One that is not new also carries the identifier of the send it
        // belonged to, which is what tells the first 60 apart from those added later.
        const auto recipient = [](const QString& localPart, bool isNew) {
            auto made = std::make_shared<CampaignRecipientEntity>();
            made->setObject(localPart, QStringLiteral("LocalPart"));
            made->setObject(QStringLiteral("shop.example"), QStringLiteral("Domain"));
            if (!isNew)
                made->setObject(QStringLiteral("S1"), QStringLiteral("Send_ID"));
            made->setIsNewRecipient(isNew);
            return made;
        };
        auto& recipients = campaign()->recipientObjects();
        // c0 to c59 have been sent to. The 40 added next, c0 to c39, repeat addresses among them,
        // so with duplicate removal on they are all excluded.
        for (int i = 0; i < 60; ++i)
            recipients.append(recipient(QStringLiteral("c%1").arg(i), false));
        for (int i = 0; i < 40; ++i)
            recipients.append(recipient(QStringLiteral("c%1").arg(i), true));
        if (newAddress)
            recipients.append(recipient(QStringLiteral("new"), true));
        campaign()->metadata()->setCount(recipients.size());
        campaign()->metadata()->setState(1);
        campaign()->metadata()->setRemoveDuplicate(removeDuplicate);

        const auto page = showPage();
        QVERIFY(page);
        // With duplicate removal on, the analysis excludes the added addresses sent to
        // already.
        const quint64 added = (removeDuplicate ? 0 : 40) + (newAddress ? 1 : 0);
        QCOMPARE(campaign()->recipientExcludeObjects().size(), removeDuplicate ? 40 : 0);
        QCOMPARE(page->infoValue(QStringLiteral("addedRecipients"))->text(), QString::number(added));
        QCOMPARE(page->figures().costForSend, added);
        QCOMPARE(page->sendButton()->isEnabled(), enabled);
        // A change of date asks the button again: the answer stays the analysis's.
        page->didChoseLaterSend();
        page->didChoseImmediateSend();
        QCOMPARE(page->sendButton()->isEnabled(), enabled);
    }

    // A blacklist of the campaign that cannot be read stops the send: nobody is set aside
    // on a guess, the page says why, and neither the button nor the send road lets the
    // campaign go. Once the file reads again, the next showing sets the unsubscriber
    // aside and the campaign may go.
    void aBlacklistThatCannotBeReadStopsTheSend()
    {
        writeMessage(10 * 1024);
        addRecipients(3, {QStringLiteral("gone@shop.example")});
        const auto blacklist = BlacklistMetadata::createWithAccountID(AccountID, QStringLiteral("Left"));
        QVERIFY(blacklist);
        QString path;
        {
            // The repository lives in this block alone and is gone before its file is damaged
            // below; the path is taken while it is still open.
            BlacklistRepository repository(blacklist->getID(), AccountID);
            QVERIFY(repository.mergeUnsubscriberAddresses(
                [](const EntryTable::TextConsumer& take) { return take(QStringLiteral("gone@shop.example")); }, nullptr,
                nullptr));
            path = repository.databasePath();
        }
        campaign()->metadata()->setBlacklists(QVariantList{blacklist->getID()});
        DamagedFile damaged(path);
        QVERIFY(damaged.damaged());

        auto page = showPage();
        QVERIFY(page);
        QVERIFY(page->blockedListsUnread());
        QCOMPARE(campaign()->recipientObjects().size(), 4);
        QCOMPARE(campaign()->recipientExcludeObjects().size(), 0);
        QVERIFY(!page->sendButton()->isEnabled());
        // A damaged file, not a full disk: the page says which.
        QCOMPARE(page->sendMessage()->text(), Strings::text(QStringLiteral("UcCampSend_BlockedListsUnread"))
                                                  .arg(Strings::text(QStringLiteral("StorageFailure_FileDamaged"))));
        grabScreen(page->view(), QStringLiteral("test_and_send_blocked_lists_unread"));
        // Goes round the disabled button to the send road itself. Events are then run so that a
        // popin opened late would have time to show before the check.
        page->sendCampaign();
        QCoreApplication::processEvents();
        QVERIFY(!topPopin<SendConfirmationPopinController>());
        QVERIFY(m_engine->calls.isEmpty());

        // Mending the file does not change the page on its own. The lists are read again by the
        // analysis that viewDidAppear() starts, so the page is left and shown again.
        damaged.mend();
        page->viewWillDisappear();
        page->viewDidAppear();
        QTRY_VERIFY_WITH_TIMEOUT(!page->isAnalysing(), kWait);
        QVERIFY(!page->blockedListsUnread());
        // The four now split into one set aside and three to send to.
        QCOMPARE(campaign()->recipientExcludeObjects().size(), 1);
        QCOMPARE(campaign()->recipientObjects().size(), 3);
        QVERIFY(page->sendButton()->isEnabled());
        QCOMPARE(page->sendMessage()->text(), Strings::text(QStringLiteral("UcCampSend_Ready")));
    }

    // Shown, the page analyses the recipients behind spinners and excludes the rejected
    // ones; an analysis of a page left, or shown again meanwhile, changes nothing.
    void theRecipientsAnalysisRunsBehindSpinnersAndOnlyForThePageShown()
    {
        writeMessage(1000);
        addRecipients(5, {QStringLiteral("READER1@shop.example "), QStringLiteral("no-at-sign")});
        // Built by hand because showPage() waits for the analysis to end, and this test looks at
        // the page while it runs.
        auto page = std::make_shared<TestSendViewController>(m_fixture->store, campaign(), nullptr);
        page->view()->resize(1200, 820);
        page->view()->show();

        // Left at once: the analysis stops, and its end, if it comes, is not applied.
        page->viewDidAppear();
        page->viewWillDisappear();
        // Waiting for the pool and then running the events gives a late result every chance to
        // arrive, so that the next checks prove it was dropped and not merely slow.
        backgroundPool()->waitForDone();
        QCoreApplication::processEvents();
        // 5 readers and the 2 extra addresses, all still in the list and none excluded.
        QCOMPARE(campaign()->recipientObjects().size(), 7);
        QVERIFY(campaign()->recipientExcludeObjects().isEmpty());

        // Shown twice in a row: only the second analysis applies.
        page->viewDidAppear();
        page->viewDidAppear();
        QVERIFY(page->isAnalysing());
        // While the analysis runs, each row that depends on it shows its spinner in place of its
        // value, not beside it.
        for (const QString& row : {QStringLiteral("recipients"), QStringLiteral("totalCost")}) {
            QVERIFY(page->infoSpinner(row) && page->infoSpinner(row)->isVisible());
            QVERIFY(page->infoSpinner(row)->isAnimating());
            QVERIFY(!page->infoValue(row)->isVisible());
        }
        // The sizes are read off the GUI thread meanwhile.
        QVERIFY(page->infoSpinner(QStringLiteral("size")) && page->infoSpinner(QStringLiteral("size"))->isVisible());
        // The campaign's type does not wait for any reading, so its row has no spinner at all.
        QVERIFY(!page->infoSpinner(QStringLiteral("campaignType")));
        QVERIFY(!page->sendButton()->isEnabled());
        // Laid out, but without the queued ends of the loads and analyses.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        grabScreen(page->view(), QStringLiteral("test_and_send_analysing"));
        QTRY_VERIFY_WITH_TIMEOUT(!page->isAnalysing(), kWait);
        backgroundPool()->waitForDone();
        QCoreApplication::processEvents();

        // 7 recipients become 5 kept and 2 excluded, and both counts of the campaign must follow
        // the lists.
        QCOMPARE(campaign()->recipientObjects().size(), 5);
        QCOMPARE(campaign()->recipientExcludeObjects().size(), 2);
        QCOMPARE(campaign()->metadata()->Count(), 5);
        QCOMPARE(campaign()->metadata()->ExcludeCount(), 2);
        QVERIFY(campaign()->isRecipientsChanged());
        QCOMPARE(page->infoValue(QStringLiteral("recipients"))->text(), QStringLiteral("5"));
        QVERIFY(page->infoValue(QStringLiteral("recipients"))->isVisible());
        QVERIFY(!page->infoSpinner(QStringLiteral("recipients"))->isVisible());
        QVERIFY(page->sendButton()->isEnabled());
        QMap<QString, qint64> causes;
        for (const auto& excluded : campaign()->recipientExcludeObjects())
            causes.insert(excluded->email(), excluded->objectForKeyedSubscript(QStringLiteral("State")).toLongLong());
        QCOMPARE(causes, (QMap<QString, qint64>{{QStringLiteral("reader1@shop.example"), 5},
                                                {QStringLiteral("no-at-sign"), 6}}));
    }

    // The format row names what the message holds: text only (0), HTML only (1), both (2).
    void theFormatFollowsTheMessageKind()
    {
        writeMessage(1000);
        const std::pair<qint64, const char*> kinds[] = {
            {0, "UcCampSend_Format_TextOnly"}, {1, "UcCampSend_Format_HtmlOnly"}, {2, "UcCampSend_Format_HtmlText"}};
        for (const auto& [kind, key] : kinds) {
            campaign()->sendConfigurationA()->setTextualContentKind(kind);
            // A new page for each kind, as the setting is changed without the open page being
            // told.
            const auto page = showPage();
            QVERIFY(page);
            QCOMPARE(page->infoValue(QStringLiteral("format"))->text(), Strings::text(QString::fromLatin1(key)));
        }
    }

    // "Tracked links" says what the send does: the links are tracked by the clicks
    // setting, not by the openings one.
    void theTrackedLinksRowReadsTheClicksSetting_data()
    {
        // `tracking` is expected for each value but zero, `links` for 2 and 3 only: a value of 1
        // must light the first row and leave the second dark.
        QTest::addColumn<qint64>("monitorEvents");
        QTest::addColumn<bool>("tracking");
        QTest::addColumn<bool>("links");
        QTest::newRow("nothing") << qint64(0) << false << false;
        QTest::newRow("openings only") << qint64(1) << true << false;
        QTest::newRow("clicks of the text version") << qint64(2) << true << true;
        QTest::newRow("openings and clicks") << qint64(3) << true << true;
    }
    void theTrackedLinksRowReadsTheClicksSetting()
    {
        QFETCH(qint64, monitorEvents);
        QFETCH(bool, tracking);
        QFETCH(bool, links);
        writeMessage(1000);
        // Every row has a link to track, so a dark "links" row comes from the setting and not from
        // a message without links.
        QVERIFY(m_fixture->addLinks(true, {{QStringLiteral("L1"), 3, QStringLiteral("https://shop.example/")}}));
        campaign()->metadata()->setMonitorEvents(monitorEvents);
        const auto page = showPage();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->summaryChecked(), kWait);
        QCOMPARE(page->summaryRowOn(QStringLiteral("tracking")), tracking);
        QCOMPARE(page->summaryRowOn(QStringLiteral("links")), links);
    }

    void theSummaryRowsFollowTheCampaign()
    {
        writeMessage(1000, QStringLiteral("Hello ((Town))"));
        QVERIFY(m_fixture->addLinks(true, {{QStringLiteral("L1"), 18, QStringLiteral("http://unsub.example")}}));
        campaign()->sendConfigurationA()->setTextualContentKind(1);
        // This kind of split gives B a message of its own, so B's storage and attachment rows
        // show; kind 1, set further down, hides them again.
        campaign()->metadata()->setSplitMessageKind(3);
        campaign()->metadata()->setSplitPercent(10);
        campaign()->metadata()->setAuthenticated(true);
        // With no value the analytics row is not shown at all, which is not the same as a row
        // shown as off.
        m_fixture->user->setGoogleAnalyticsActivated(std::nullopt);
        const auto page = showPage();
        QTRY_VERIFY_WITH_TIMEOUT(page->summaryChecked(), kWait);
        QVERIFY(page->summaryRowOn(QStringLiteral("merge")));
        QVERIFY(page->summaryRowOn(QStringLiteral("auth")));
        QVERIFY(!page->summaryRowShown(QStringLiteral("analytics")));
        QVERIFY(page->summaryRowShown(QStringLiteral("storageB")));
        QVERIFY(page->summaryRowShown(QStringLiteral("attachmentsB")));
        // Send B's HTML has no unsubscribe link: not every content has one.
        QVERIFY(!page->summaryRowOn(QStringLiteral("unsubscribe")));
        grabScreen(page->block(QStringLiteral("summary")), QStringLiteral("test_and_send_summary"));

        QVERIFY(m_fixture->addLinks(true, {{QStringLiteral("L2"), 19, QStringLiteral("http://unsub.example")}}, false));
        campaign()->metadata()->setSplitMessageKind(1);
        m_fixture->user->setGoogleAnalyticsActivated(true);
        // The campaign and the user were changed behind the page's back, so the summary is asked
        // for again, and its result awaited as the first time.
        page->updateSummary();
        QTRY_VERIFY_WITH_TIMEOUT(page->summaryChecked(), kWait);
        QVERIFY(page->summaryRowOn(QStringLiteral("unsubscribe")));
        QVERIFY(page->summaryRowShown(QStringLiteral("analytics")));
        QVERIFY(!page->summaryRowShown(QStringLiteral("storageB")));
    }

    // The summary calls the message personal when what its recipients get holds a tag of
    // any kind: of message B only what the split changes, of each message only the
    // contents its kind sends.
    void theSummaryCallsAMessagePersonalForWhatItsRecipientsGet_data()
    {
        // The row names tell the kinds apart: 0 no split, 1 on the sender, 2 on the subject, 3 on
        // the message. The tag stands in one place only, so the same tag in B's subject counts
        // with kind 2 and not with kind 0.
        QTest::addColumn<int>("split");
        QTest::addColumn<int>("contents"); // 0 text only, 1 HTML only, 2 both
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("personal");
        QTest::newRow("B's subject without a split") << 0 << 2 << "B subject"
                                                     << "((Town))" << false;
        QTest::newRow("B's subject in a split on the subject") << 2 << 2 << "B subject"
                                                               << "((Town))" << true;
        QTest::newRow("B's message in a split on the subject") << 2 << 2 << "B html"
                                                               << "<<Campaign name>>" << false;
        QTest::newRow("B's sender in a split on the sender") << 1 << 2 << "B sender name"
                                                             << "((Email))" << true;
        QTest::newRow("B's text in a split on the message") << 3 << 2 << "B text"
                                                            << "((Email))" << true;
        QTest::newRow("the text of an HTML-only message") << 0 << 1 << "A text"
                                                          << "((Email))" << false;
        QTest::newRow("the text of a text-only message") << 0 << 0 << "A text"
                                                         << "<<Campaign name>>" << true;
        QTest::newRow("the copy's name") << 0 << 2 << "A copy name"
                                         << "((Email))" << true;
    }
    void theSummaryCallsAMessagePersonalForWhatItsRecipientsGet()
    {
        QFETCH(int, split);
        QFETCH(int, contents);
        QFETCH(QString, where);
        QFETCH(QString, tag);
        QFETCH(bool, personal);
        writeMessage(1000, QStringLiteral("Hello"));
        // B gets a plain message too, so that the tag placed below is the only one in the whole
        // campaign.
        QVERIFY(campaign()->recordHTMLWizardFile(QStringLiteral("<html><body><p>Hello</p></body></html>"),
                                                 *campaign()->sendB()));
        campaign()->sendBhtmlContent()->setEditorUsed(0);
        campaign()->metadata()->setSplitMessageKind(split);
        campaign()->metadata()->setSplitPercent(split != 0 ? 20 : 0);
        campaign()->sendConfigurationA()->setTextualContentKind(contents);
        campaign()->sendConfigurationB()->setTextualContentKind(contents);
        // Comes after both messages are written: with "B html" it overwrites B's body, and in the
        // other order the plain one would wipe out the tag.
        putTag(where, tag);
        const auto page = showPage();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->summaryChecked(), kWait);
        QCOMPARE(page->summaryRowOn(QStringLiteral("merge")), personal);
    }

    // Before a send, the tags that name no field are listed wherever the recipients get
    // them, message B's subject or sender included when the split changes them.
    void anUnknownTagOfWhatTheSplitChangesIsListedBeforeTheSend_data()
    {
        QTest::addColumn<int>("split");
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("warned");
        QTest::newRow("B's subject in a split on the subject") << 2 << "B subject" << true;
        QTest::newRow("B's sender in a split on the sender") << 1 << "B sender name" << true;
        QTest::newRow("B's subject without a split") << 0 << "B subject" << false;
        QTest::newRow("the copy's name") << 0 << "A copy name" << true;
    }
    void anUnknownTagOfWhatTheSplitChangesIsListedBeforeTheSend()
    {
        QFETCH(int, split);
        QFETCH(QString, where);
        QFETCH(bool, warned);
        writeMessage(1000, QStringLiteral("Hello"));
        campaign()->metadata()->setSplitMessageKind(split);
        campaign()->metadata()->setSplitPercent(split != 0 ? 20 : 0);
        // A field the recipients do not have, so the warning is due wherever the tag is really
        // sent.
        putTag(where, QStringLiteral("((Agence))"));
        const auto page = showPage();
        QVERIFY(page);
        QTest::mouseClick(page->sendButton(), Qt::LeftButton);
        // Waits for either popin, since a row without a warning goes straight to the confirmation.
        // Which of the two came is compared afterwards.
        QTRY_VERIFY_WITH_TIMEOUT(topPopin<SendConfirmationPopinController>() ||
                                     topChoiceTitle() ==
                                         Strings::text(QStringLiteral("VmCampSend_PersonalizationWarning")),
                                 kWait);
        QCOMPARE(topChoiceTitle() == Strings::text(QStringLiteral("VmCampSend_PersonalizationWarning")), warned);
        if (warned)
            QVERIFY(topPopin<ChoicePopinController>()->caption().contains(QStringLiteral("Agence")));
    }

    // The page as a person sees it at 1024×768, in English and in French: a split on the
    // message with testers and a personal message.
    void thePageAtItsSmallestSize_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en");
        QTest::newRow("French") << QStringLiteral("fr");
    }
    void thePageAtItsSmallestSize()
    {
        QFETCH(QString, language);
        // Before the page is built, so that its texts come in the language of the row.
        Strings::setLanguage(language);
        writeMessage(1000, QStringLiteral("Bonjour ((Email))"));
        campaign()->metadata()->setSplitMessageKind(3);
        campaign()->metadata()->setSplitPercent(20);
        for (const QString& address : {QStringLiteral("anne@shop.example"), QStringLiteral("paul@shop.example")}) {
            CampaignTestEmailEntity row;
            row.setID(address);
            row.setEmail(address);
            QVERIFY(campaign()->repository()->insertTestEmail(row));
        }
        const auto page = showPage(1024);
        QVERIFY(page);
        page->view()->resize(1024, 768);
        page->view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(page->view()));
        QTRY_VERIFY_WITH_TIMEOUT(page->summaryChecked(), kWait);
        QCOMPARE(page->realTable()->count(), 2);
        QVERIFY(page->summaryRowOn(QStringLiteral("merge")));
        grabScreen(page->view(), QStringLiteral("test_and_send_1024_") + language);
        Strings::setLanguage(QStringLiteral("en"));
    }

    // The storage, attachment and unsubscribe rows open their popins for the right
    // message; an attachment added shows at once in the summary.
    void theSummaryShortcutsOpenTheirPopins()
    {
        writeMessage(1000);
        campaign()->metadata()->setSplitMessageKind(3);
        campaign()->metadata()->setSplitPercent(10);
        // Keeps the popins that the page opens on its screen, where the test can read them; they
        // do not go to the main window. It is declared before the holder, which refers to it.
        FakeNavigator navigator;
        Screen holder(navigator);
        const auto page = showPage(1200, &holder);
        QVERIFY(page);
        // A row with a shortcut has a button for a title, so the cast gives null for a plain one.
        // On failure QVERIFY2 leaves this lambda alone, which avoids clicking on null.
        const auto click = [&](const char* row) {
            auto* title = qobject_cast<QPushButton*>(page->summaryTitleWidget(QString::fromLatin1(row)));
            QVERIFY2(title, row);
            title->click();
        };
        click("storageB");
        QCOMPARE(navigator.popins.size(), 1);
        QVERIFY(std::dynamic_pointer_cast<StoragePopinController>(navigator.popins.last()));
        click("unsubscribe");
        QVERIFY(std::dynamic_pointer_cast<UnsubscribeLinkPopin>(navigator.popins.last()));
        // Rows without a shortcut stay plain titles.
        QVERIFY(!qobject_cast<QPushButton*>(page->summaryTitleWidget(QStringLiteral("auth"))));

        click("attachmentsA");
        const auto attachments = std::dynamic_pointer_cast<AttachmentPopinController>(navigator.popins.last());
        QVERIFY(attachments);
        // Closing it below writes out the 5,000 bytes but keeps the file on disk until this object
        // goes, so the popin can still read it.
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(QByteArray(5000, 'a'));
        file.close();
        // The label before the change. The wait below looks for a different text first, and only
        // then is the text compared with the expected size.
        const QString before = page->view()->findChild<QLabel*>(QStringLiteral("sendSummary.attachmentsA"))->text();
        // Takes the place of the file dialog, which would wait for a person.
        attachments->setFileChooser([&] { return file.fileName(); });
        attachments->addAttachment();
        QTRY_VERIFY_WITH_TIMEOUT(
            page->view()->findChild<QLabel*>(QStringLiteral("sendSummary.attachmentsA"))->text() != before, kWait);
        QCOMPARE(page->view()->findChild<QLabel*>(QStringLiteral("sendSummary.attachmentsA"))->text(),
                 Functions::fancyFilesizeWithSize(5000));
        // Attached to message A.
        QCOMPARE(campaign()->repository()->attachmentsWhereSendID(campaign()->sendA()->ID().toString()).size(), 1);
    }

    // The sends handed to the sending engine, newest first, with their states; a send
    // never routed is left out; the search keeps the names holding its text.
    void theRoutedSendsTableListsTheCampaignsSends()
    {
        writeMessage(1000);
        const auto page = showPage();
        QVERIFY(page);
        // Sends A and B of a new campaign were never routed.
        QTRY_VERIFY_WITH_TIMEOUT(!page->routedSends()->isLoading(), kWait);
        QCOMPARE(page->routedSends()->rowCount(), 0);
        // isVisibleTo() asks whether the table would show if the page did; the page itself is not
        // on screen.
        QVERIFY(!page->routedSendsTable()->isVisibleTo(page->view()));

        const auto addSend = [&](qint64 kind, qint64 state, qint64 count, int daysAgo) {
            CampaignSendEntity send;
            send.setKind(kind);
            send.setState(state);
            send.setTotalEmailCount(count);
            send.setSentDate(QDateTime::currentDateTimeUtc().addDays(-daysAgo));
            QVERIFY(campaign()->repository()->insertSend(send));
        };
        // Added 3, 1 and 2 days back, on purpose not in order: newest first, the rows must read
        // campaign, refused test, finished test. The states 1, -105 and -106 read as sending,
        // upload failed and finished.
        addSend(0, -106, 2, 3);
        addSend(1, 1, 1000, 1);
        addSend(0, -105, 1, 2);
        // The sends went straight into the repository, so the table has to be asked to read them
        // again.
        page->refreshRoutedSends();
        QTRY_VERIFY_WITH_TIMEOUT(!page->routedSends()->isLoading(), kWait);
        QVERIFY(page->routedSendsTable()->isVisibleTo(page->view()));
        const auto* model = page->routedSends();
        QCOMPARE(model->rowCount(), 3);
        const auto text = [&](int row, int column) { return model->index(row, column).data().toString(); };
        QCOMPARE(text(0, RoutedSendTableController::NameColumn),
                 Strings::text(QStringLiteral("UcCampSend_RoutedSend_Campaign")));
        // Grouped by thousands, as every count of the page.
        QCOMPARE(text(0, RoutedSendTableController::RecipientsColumn), QStringLiteral("1,000"));
        QCOMPARE(text(0, RoutedSendTableController::StateColumn),
                 Strings::text(QStringLiteral("UcCampSend_RoutedState_Sending")));
        QCOMPARE(text(1, RoutedSendTableController::StateColumn),
                 Strings::text(QStringLiteral("UcCampSend_RoutedState_UploadFailed")));
        QCOMPARE(text(2, RoutedSendTableController::StateColumn),
                 Strings::text(QStringLiteral("UcCampSend_RoutedState_Finished")));
        QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsSelectable));
        QCOMPARE(page->routedSendsTable()->rowHeight(0), RoutedSendTableController::RowHeight);
        // Even rows white, odd rows light grey.
        QCOMPARE(RoutedSendCell::background(0), QColor(255, 255, 255));
        QCOMPARE(RoutedSendCell::background(1), QColor(227, 227, 227));
        QCOMPARE(RoutedSendCell::background(2), QColor(255, 255, 255));
        grabScreen(page->block(QStringLiteral("send")), QStringLiteral("test_and_send_routed_table"));

        // The search, whatever the case; a search naming nothing keeps the table shown.
        page->routedSendsSearch()->setText(QStringLiteral("tEST"));
        QTRY_VERIFY_WITH_TIMEOUT(!model->isLoading(), kWait);
        // Both sends of kind 0 are named as tests and match in spite of the capitals; the campaign
        // send does not.
        QCOMPARE(model->rowCount(), 2);
        page->routedSendsSearch()->setText(QStringLiteral("nothing like it"));
        QTRY_VERIFY_WITH_TIMEOUT(!model->isLoading(), kWait);
        QCOMPARE(model->rowCount(), 0);
        // An empty result differs from a campaign without routed sends, whose table is hidden:
        // hiding it here would take away the table the person is searching.
        QVERIFY(page->routedSendsTable()->isVisibleTo(page->view()));
        page->routedSendsSearch()->clear();
        QTRY_VERIFY_WITH_TIMEOUT(!model->isLoading(), kWait);
        QCOMPARE(model->rowCount(), 3);
    }

    // The two tests (and previews) of a split campaign read as the message each carried;
    // a send stored without its version reads as before.
    void theRoutedSendsOfASplitCampaignNameTheirMessage()
    {
        Strings::setLanguage(QStringLiteral("fr"));
        writeMessage(1000);
        campaign()->metadata()->setSplitMessageKind(2);
        campaign()->metadata()->setSplitPercent(20);
        const struct
        {
            qint64 kind;
            QString version;
            QString name;
        } cases[] = {
            {0, QStringLiteral("A"), QStringLiteral("Test A")},
            {0, QStringLiteral("B"), QStringLiteral("Test B")},
            {0, QString(), QStringLiteral("Test")},
            {2, QStringLiteral("A"), QStringLiteral("Aperçu A")},
            {2, QStringLiteral("B"), QStringLiteral("Aperçu B")},
            {2, QString(), QStringLiteral("Aperçu")},
        };
        // Raised before each use: the first case is dated 1 minute ago and the last one 6, so the
        // order of the cases is the order of the rows and the names can be compared without
        // sorting.
        int minutes = 0;
        QStringList expected;
        for (const auto& c : cases) {
            CampaignSendEntity send;
            send.setKind(c.kind);
            send.setState(-106);
            send.setTotalEmailCount(1);
            if (!c.version.isEmpty())
                send.setSplitVersion(c.version);
            // Newest first: the first case is the newest.
            send.setSentDate(QDateTime::currentDateTimeUtc().addSecs(-60 * ++minutes));
            QVERIFY(campaign()->repository()->insertSend(send));
            expected.append(c.name);
        }
        const auto page = showPage(1024);
        QVERIFY(page);
        page->view()->resize(1024, 768);
        page->refreshRoutedSends();
        QTRY_VERIFY_WITH_TIMEOUT(!page->routedSends()->isLoading(), kWait);
        const auto* model = page->routedSends();
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names.append(model->index(row, RoutedSendTableController::NameColumn).data().toString());
        QCOMPARE(names, expected);
        // The table as the person scrolls down to it.
        const auto scroll = page->view()->findChild<QScrollArea*>();
        QVERIFY(scroll);
        page->view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(page->view()));
        scroll->ensureWidgetVisible(page->routedSendsTable(), 0, 0);
        grabScreen(page->view(), QStringLiteral("test_and_send_routed_split_versions_fr"));

        // The search finds one version.
        page->routedSendsSearch()->setText(QStringLiteral("test b"));
        QTRY_VERIFY_WITH_TIMEOUT(!model->isLoading(), kWait);
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->index(0, RoutedSendTableController::NameColumn).data().toString(), QStringLiteral("Test B"));
        Strings::setLanguage(QStringLiteral("en"));
    }

    // A refused try is taken back (sends A and B get their kind again) and leaves its
    // sends "upload failed": before the campaign went out they read as the split's
    // groups; once it went out, the refused try of the campaign is no failure left to
    // see, while a refused test stays.
    void theRoutedSendsAfterARefusedTry_data()
    {
        QTest::addColumn<int>("splitKind");
        // Per send: who (A, B, or a new one), kind, state, minutes ago (-1: never sent).
        QTest::addColumn<QList<QVariantList>>("sends");
        // "name | state" of each row shown.
        QTest::addColumn<QStringList>("shown");
        // The expected texts are looked up when the rows are built, in the language of that
        // moment, which is why tests that switch to French go back to English.
        const auto name = [](const char* key) { return Strings::text(QString::fromLatin1(key)); };
        const auto line = [&](const char* nameKey, const char* stateKey) {
            return name(nameKey) + QStringLiteral(" | ") + name(stateKey);
        };
        // "A" and "B" name the two sends that the campaign has from the start, and "new" a send
        // added beside them.
        const QString a = QStringLiteral("A"), b = QStringLiteral("B"), other = QStringLiteral("new");
        QTest::newRow("split refused, not sent yet")
            << 2 << QList<QVariantList>{{a, 1, -105, -1}, {b, 1, -105, -1}}
            << QStringList{line("UcCampSend_RoutedSend_SplitA", "UcCampSend_RoutedState_UploadFailed"),
                           line("UcCampSend_RoutedSend_SplitB", "UcCampSend_RoutedState_UploadFailed")};
        // The first try was taken back, then the split went out: the later send to the rest is the
        // newest row, and no refused try is listed.
        QTest::newRow("split refused, then sent")
            << 2 << QList<QVariantList>{{a, 3, -104, 2}, {b, 3, -104, 2}, {other, 1, -103, 1}}
            << QStringList{line("UcCampSend_RoutedSend_SplitRest", "UcCampSend_RoutedState_Waiting"),
                           line("UcCampSend_RoutedSend_SplitA", "UcCampSend_RoutedState_HandedOver"),
                           line("UcCampSend_RoutedSend_SplitB", "UcCampSend_RoutedState_HandedOver")};
        // A went out as the whole campaign. B still carries the state of the refused try, and must
        // not be listed as a failure.
        QTest::newRow("split refused, then sent without split")
            << 0 << QList<QVariantList>{{a, 1, 1, 1}, {b, 1, -105, -1}}
            << QStringList{line("UcCampSend_RoutedSend_Campaign", "UcCampSend_RoutedState_Sending")};
        QTest::newRow("campaign refused, not sent yet")
            << 0 << QList<QVariantList>{{a, 1, -105, -1}}
            << QStringList{line("UcCampSend_RoutedSend_Campaign", "UcCampSend_RoutedState_UploadFailed")};
        QTest::newRow("refused test beside the sent campaign")
            << 0 << QList<QVariantList>{{a, 1, 1, 1}, {other, 0, -105, 3}}
            << QStringList{line("UcCampSend_RoutedSend_Campaign", "UcCampSend_RoutedState_Sending"),
                           line("UcCampSend_RoutedSend_Test", "UcCampSend_RoutedState_UploadFailed")};
        // The fifth value is the message the test carried; the other rows leave it out.
        QTest::newRow("refused split test A, split refused")
            << 1 << QList<QVariantList>{{a, 1, -105, -1}, {other, 0, -105, 3, QStringLiteral("A")}}
            << QStringList{line("UcCampSend_RoutedSend_TestA", "UcCampSend_RoutedState_UploadFailed"),
                           line("UcCampSend_RoutedSend_SplitA", "UcCampSend_RoutedState_UploadFailed")};
    }

    void theRoutedSendsAfterARefusedTry()
    {
        QFETCH(int, splitKind);
        QFETCH(QList<QVariantList>, sends);
        QFETCH(QStringList, shown);
        writeMessage(1000);
        campaign()->metadata()->setSplitMessageKind(splitKind);
        campaign()->metadata()->setSplitPercent(splitKind != 0 ? 20 : 0);
        // The updates below find A by this identifier, so the metadata must name the same send.
        QCOMPARE(campaign()->metadata()->SendA(), campaign()->sendA()->ID().toString());
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const QVariantList& send : sends) {
            const QString who = send.at(0).toString();
            const qint64 kind = send.at(1).toLongLong();
            const qint64 state = send.at(2).toLongLong();
            const int minutes = send.at(3).toInt();
            // The smallest date stands for a send that never went out.
            const QDateTime date = minutes < 0 ? DateManager::minDateValue() : now.addSecs(-60 * minutes);
            if (who == QLatin1String("new")) {
                CampaignSendEntity entity;
                entity.setKind(kind);
                entity.setState(state);
                entity.setTotalEmailCount(10);
                entity.setSentDate(date);
                if (send.size() > 4)
                    entity.setSplitVersion(send.at(4).toString());
                QVERIFY(campaign()->repository()->insertSend(entity));
                continue;
            }
            // A and B already have their rows, so these are updated in place where a new send is
            // inserted. The values are bound in the order of the question marks: kind, state,
            // date, identifier. The objects in memory keep their old values, so the table has to
            // read the database.
            const auto& entity = who == QLatin1String("A") ? campaign()->sendA() : campaign()->sendB();
            QVERIFY(campaign()->repository()->executeInOneTransaction(
                {{QStringLiteral(
                      "UPDATE Send SET Kind = ?, State = ?, SentDate = ?, TotalEmailCount = 10 WHERE ID = ?"),
                  {kind, state, date, entity->ID()}}}));
        }
        const auto page = showPage(1024);
        QVERIFY(page);
        page->refreshRoutedSends();
        QTRY_VERIFY_WITH_TIMEOUT(!page->routedSends()->isLoading(), kWait);
        const auto* model = page->routedSends();
        QStringList lines;
        for (int row = 0; row < model->rowCount(); ++row)
            lines.append(model->index(row, RoutedSendTableController::NameColumn).data().toString() +
                         QStringLiteral(" | ") +
                         model->index(row, RoutedSendTableController::StateColumn).data().toString());
        // Sends never sent carry the same date: their order among them is the database's.
        lines.sort();
        shown.sort();
        QCOMPARE(lines, shown);
        if (QByteArray(QTest::currentDataTag()) == "split refused, not sent yet") {
            page->view()->show();
            QVERIFY(QTest::qWaitForWindowExposed(page->view()));
            const auto scroll = page->view()->findChild<QScrollArea*>();
            QVERIFY(scroll);
            scroll->ensureWidgetVisible(page->routedSendsTable(), 0, 0);
            grabScreen(page->view(), QStringLiteral("test_and_send_routed_refused_split"));
        }
    }

    void theScheduleAndTheRoutedSendsShowOneDayAndTimeForm_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("pattern"); // the order a reader of the language expects
        QTest::newRow("English") << QStringLiteral("en") << QStringLiteral("MM/dd/yyyy HH:mm");
        QTest::newRow("French") << QStringLiteral("fr") << QStringLiteral("dd/MM/yyyy HH:mm");
    }

    // The scheduled date's field, the summary's send date and the routed sends table are
    // on one page: one day-and-time form.
    void theScheduleAndTheRoutedSendsShowOneDayAndTimeForm()
    {
        QFETCH(QString, language);
        QFETCH(QString, pattern);
        // Keeps the current default locale to restore it at the end. The C locale set next matches
        // neither pattern, so the dates can come out right only if they follow the application's
        // language and not the default locale.
        const QLocale previous;
        QLocale::setDefault(QLocale::c());
        Strings::setLanguage(language);
        writeMessage(1000);
        CampaignSendEntity send;
        send.setKind(0);
        send.setState(1);
        send.setTotalEmailCount(1000);
        // A day below 13 lets a swapped order show: 3 July reads 07/03/2026 in one pattern and
        // 03/07/2026 in the other.
        const QDateTime sent = QDateTime(QDate(2026, 7, 3), QTime(5, 48), Qt::UTC);
        send.setSentDate(sent);
        QVERIFY(campaign()->repository()->insertSend(send));
        const auto page = showPage(1024);
        QVERIFY(page);
        page->view()->resize(1024, 768);
        page->didChoseLaterSend();
        page->refreshRoutedSends();
        QTRY_VERIFY_WITH_TIMEOUT(!page->routedSends()->isLoading(), kWait);
        QCOMPARE(page->routedSends()->rowCount(), 1);

        // The schedule is read in the zone chosen on the page, whereas the routed send further
        // down is expected in the machine's local time. The pattern is shared; the zone is not.
        const QDateTime requested = campaign()->metadata()->RequestedSendDate().toTimeZone(page->timeZone());
        const QString expected = requested.toString(pattern);
        QCOMPARE(page->datePicker()->text(), expected);
        QVERIFY(page->infoValue(QStringLiteral("envoi")));
        QCOMPARE(page->infoValue(QStringLiteral("envoi"))->text(), expected);
        QCOMPARE(page->routedSends()->index(0, RoutedSendTableController::DateColumn).data().toString(),
                 sent.toLocalTime().toString(pattern));
        grabScreen(page->block(QStringLiteral("send")), QStringLiteral("test_and_send_dates_") + language);
        Strings::setLanguage(QStringLiteral("en"));
        QLocale::setDefault(previous);
    }
};

// Supplies main() with the application object that widgets need. The class is declared in a source
// file, so the generated code for its Q_OBJECT macro has to be included below it.
QTEST_MAIN(tst_TestAndSendPage)
#include "tst_TestAndSendPage.moc"
