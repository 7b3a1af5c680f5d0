// The application from launch to quit, against the stand-in service running in the
// test process: sign-in through the splash, the main window and its stack, sign-out,
// relog and every way of quitting.
#include "ShellTestSupport.h"

#include "account/Account.h"
#include "account/PublicRSA.h"
#include "api/APIClient.h"
#include "app/WireApplication.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "core/UserDefaults.h"
#include "session/AccountSessionBuilder.h"
#include "session/Session.h"
#include "session/StoreManager.h"
#include "ui/home/HomeViewController.h"
#include "ui/kit/Button.h"
#include "ui/shell/Breadcrumb.h"
#include "ui/shell/QVAppDelegate.h"
#include "ui/shell/breadcrumb/BreadcrumbUserMenu.h"
#include "ui/shell/login/SignInWindowLayout.h"
#include "ui/shell/window/TarvonelWindow.h"

#include "Service.h"
#include "crypto/ServiceKeys.h"
#include "db/Database.h"
#include "model/Seed.h"

#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// An upper limit for each wait, in milliseconds. The QTRY macros return as soon as their condition
// holds, so only a failing test takes this long.
constexpr int WaitMs = 30'000;

} // namespace

// Each test gets its own home folder, service and demo data from init(). Those that need the
// application then call launch(), sign in through the splash's real fields and buttons, and check
// both the application and the service's session table. Quitting goes through runUntilQuit(),
// which supplies the event loop and returns its exit code.
class ApplicationTest : public QObject
{
    Q_OBJECT

private:
    // The four members are declared in the order they are built, so destruction in reverse order
    // takes the application down before the service, the service before its data and the home
    // folder last.
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<QTemporaryDir> m_serviceData;
    std::unique_ptr<Service> m_service;
    std::unique_ptr<QVAppDelegate> m_delegate;

    // Both controllers belong to the delegate, so these two helpers may only be used after
    // launch() and before cleanup() resets it.
    TarvonelWindowController* window() { return m_delegate->tarvonelWindowController(); }
    LoginSplashScreenController* splash() { return m_delegate->loginSplashScreenController(); }

    void startService()
    {
        m_serviceData = std::make_unique<QTemporaryDir>();
        QString error;
        m_service = Service::open({m_serviceData->path(), QStringLiteral("quillomer7")}, &error);
        QVERIFY2(m_service, qPrintable(error));
        // The demo user and accounts are in the database before the service starts to listen, so
        // no request can find it half filled.
        QVERIFY2(Seed::createDemoData(m_service->database(), Seed::DefaultDemoPassword, &error), qPrintable(error));
        // Port 0 lets the system pick a free one, so test runs do not compete for a fixed number.
        // The value returned is the port in use, with 0 meaning failure.
        const quint16 port = m_service->listen(QHostAddress::LocalHost, 0, &error);
        QVERIFY2(port != 0, qPrintable(error));
        UserDefaults::setValue(APIClient::ServiceURLKey, QStringLiteral("http://127.0.0.1:%1/").arg(port));
        // The certificate comes from the keys of the service just opened and is stored as base64
        // text of its DER bytes, so it always matches the service this test talks to.
        UserDefaults::setValue(PublicRSA::CertificateKey,
                               QString::fromLatin1(m_service->keys().certificateDer().toBase64()));
    }

    // The service's count of open sessions of the demo user.
    qint64 openServiceSessions()
    {
        Database::Statement statement(m_service->database(),
                                      "SELECT COUNT(*) FROM sessions JOIN users ON users.id = sessions.user_id "
                                      "WHERE users.username = ?1 AND sessions.closed_at IS NULL");
        statement.bind(1, Seed::DemoUsername);
        // A count query yields one row, so -1 stands for a query that failed. It differs from 0,
        // which the tests expect after a sign-out.
        return statement.next() ? statement.integer(0) : -1;
    }

    void launch()
    {
        // The wiring and the quit answer below are set before the two launch callbacks run, so
        // they are already in place when the application starts up.
        m_delegate = std::make_unique<QVAppDelegate>();
        // The application's own registrations: its session builder, shell and screens.
        wireApplication(*m_delegate);
        // The user says yes to the quit question (tests of the question set their own).
        m_delegate->setQuitConfirmation(
            [](std::function<void(QVAppDelegate::Block)> success, QVAppDelegate::Block) { success({}); });
        m_delegate->applicationWillFinishLaunching();
        m_delegate->applicationDidFinishLaunching();
        QVERIFY(splash()->window()->isVisible());
        // The automatic sign-in has ended when the splash leaves its waiting view.
        QTRY_VERIFY_WITH_TIMEOUT(splash()->currentMainView() != LoginSplashScreenController::MainView::Spinning,
                                 WaitMs);
    }

    // Only fills in the form and clicks; it does not wait for the answer. That lets one caller
    // wait for an error and another for the main window.
    void signIn(const QString& password = Seed::DefaultDemoPassword)
    {
        // A first launch offers the choice between signing in and creating an account.
        if (splash()->currentMainView() == LoginSplashScreenController::MainView::Choice)
            splash()->ActionChoiceAlreadyMember();
        splash()->loginField()->setText(Seed::DemoUsername);
        splash()->passwordField()->setText(password);
        // A click on a disabled button does nothing, so without this check the failure would only
        // appear later as a time-out.
        QVERIFY(splash()->connexionButton()->isEnabled());
        QTest::mouseClick(splash()->connexionButton(), Qt::LeftButton);
    }

    // Waits for either of two outcomes, since the sign-in may open an account directly or stop at
    // the choice of account. In the second case it accepts the one offered and waits again.
    void signInAndWaitForTheMainWindow()
    {
        signIn();
        // The demo user has two accounts: the first by name is offered first.
        QTRY_VERIFY_WITH_TIMEOUT(m_delegate->isLogged() ||
                                     splash()->currentMainView() == LoginSplashScreenController::MainView::MultiAccount,
                                 WaitMs);
        // The account choice is only clicked when the splash is really showing it; after a direct
        // sign-in there is nothing to choose.
        if (!m_delegate->isLogged())
            QTest::mouseClick(splash()->signInLayout().choseLicense, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_delegate->isLogged(), WaitMs);
        QVERIFY(window()->window()->isVisible());
        QVERIFY(Session::isValid());
    }

    // A shown widget of the main window by object name (popins included).
    QWidget* visibleChild(const QString& name)
    {
        // Several widgets can share an object name and some may be hidden, so the search goes on
        // to the first visible one. The nullptr otherwise returned lets a QTRY macro call this
        // again until the widget appears.
        for (QWidget* child : window()->window()->findChildren<QWidget*>(name)) {
            if (child->isVisible())
                return child;
        }
        return nullptr;
    }

    // Runs the event loop from `start` until the application quits; its exit code,
    // or 99 when it did not quit within the time-out.
    int runUntilQuit(const std::function<void()>& start)
    {
        // The zero timer delays the start until exec() is running. Asking the application to quit
        // before that would have no effect on the loop and the test would run into the guard.
        QTimer::singleShot(0, start);
        // A local timer, so it stops when the function returns and cannot end the event loop of a
        // later run.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        // Twice the normal limit, 60 seconds, so that a quit which itself waits for the service
        // still has time to end.
        guard.start(WaitMs * 2);
        return QCoreApplication::exec();
    }

private slots:
    void init()
    {
        // The temporary home comes first, so that the settings and defaults written below are
        // stored with it in place.
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(SettingsManager::paths().has_value());
        // No request leaves the machine: the update feed is a closed local port.
        UserDefaults::setValue(QStringLiteral("QVFeedURL"), QStringLiteral("http://127.0.0.1:9/feed.xml"));
        startService();
    }
    void cleanup()
    {
        // The application goes first, while its service still answers. The session is global state
        // and would otherwise carry over into the next test. The service is closed before the
        // folder that holds its data is removed.
        m_delegate.reset();
        Session::invalidate();
        m_service.reset();
        m_serviceData.reset();
        m_home.reset();
    }

    void quittingBeforeSignInTerminatesAtOnce()
    {
        launch();
        QVERIFY(!window()->isWindowLoaded());
        // This call only asks for the decision and ends nothing, which is why the same delegate
        // can still be used for the two real quits below.
        QCOMPARE(m_delegate->applicationShouldTerminate(), QVAppDelegate::TerminateReply::TerminateNow);
        // Exit code 0 comes from the application's own quit; the guard would have given 99. Only
        // the event loop ends, so a second run can follow in the same test.
        QCOMPARE(runUntilQuit([this] { m_delegate->quit(); }), 0);
        // Closing the splash is asking to quit as well.
        QCOMPARE(runUntilQuit([this] { splash()->window()->close(); }), 0);
    }

    void aWrongPasswordKeepsTheSplash()
    {
        launch();
        // Lets the pending events, painting among them, run before the splash is grabbed.
        QTest::qWait(0);
        QVERIFY(!grabScreen(splash()->window(), QStringLiteral("shell_splash")).isEmpty());
        signIn(QStringLiteral("not-the-password"));
        QTRY_VERIFY_WITH_TIMEOUT(splash()->errorLabel()->isVisible(), WaitMs);
        QCOMPARE(splash()->errorLabel()->text(), QStringLiteral("Incorrect e-mail address or password."));
        // The refused password must leave no trace of a session, and the login field has to be
        // usable again for another try.
        QVERIFY(!m_delegate->isLogged());
        QVERIFY(!Session::isValid());
        QVERIFY(splash()->loginField()->isEnabled());
    }

    void signInNavigateAndQuit()
    {
        launch();
        signInAndWaitForTheMainWindow();
        QVERIFY(!splash()->window()->isVisible());
        // The account opened first is the first by name.
        QCOMPARE(Session::currentAccountDisplayname(), QStringLiteral("Atelier Lumière"));
        QCOMPARE(window()->breadcrumb()->accountButton()->title(), QStringLiteral("Atelier Lumière"));
        // The account has a credits subscription: no shop link.
        QVERIFY(window()->freemiumLink()->isHidden());
        QCOMPARE(TarvonelWindowController::instance(), window());
        // The home screen is the bottom of the stack, so the count is 1 before anything is stacked
        // and 1 again after both screens are popped.
        QCOMPARE(window()->stack().size(), 1);
        QVERIFY(dynamic_cast<HomeViewController*>(window()->currentViewController().get()));
        QCOMPARE(openServiceSessions(), 1);

        QStringList journal;
        const auto lists = std::make_shared<RecordingScreen>(QStringLiteral("Lists"), &journal);
        const auto contacts = std::make_shared<RecordingScreen>(QStringLiteral("Contacts"), &journal);
        const auto intruder = std::make_shared<RecordingScreen>(QStringLiteral("Intruder"), &journal);
        // Tries to stack a third screen while Contacts is still appearing. The call is refused:
        // the stack below has 3 entries rather than 4, and the journal holds no line from
        // Intruder.
        contacts->onWillAppear = [&] { window()->stackViewController(intruder, true); };
        window()->stackViewController(lists, true);
        window()->stackViewController(contacts, true);
        QCOMPARE(window()->stack().size(), 3);
        QCOMPARE(window()->currentViewController(), contacts);
        QTest::qWait(0);
        QVERIFY(!grabScreen(window()->window(), QStringLiteral("shell_signed_in")).isEmpty());

        window()->popLastViewWithBreadcrumb(true);
        window()->popLastViewWithBreadcrumb(true);
        // Stacking shows the new screen first and only then lets the covered one disappear, hence
        // "Lists willDisappear" after "Contacts didAppear". Popping asks the top screen, shows the
        // one below and then removes the top. The home screen writes no journal, so the second pop
        // leaves only the two lines of Lists.
        QCOMPARE(journal,
                 (QStringList{"Lists willAppear", "Lists didAppear", "Contacts willAppear", "Contacts didAppear",
                              "Lists willDisappear", "Contacts asked", "Lists willAppear", "Lists didAppear",
                              "Contacts willDisappear", "Lists asked", "Lists willDisappear"}));
        QCOMPARE(window()->stack().size(), 1);

        QCOMPARE(runUntilQuit([this] { m_delegate->quit(); }), 0);
        QVERIFY(m_delegate->isTerminated());
        QVERIFY(!Session::isValid());
        // Read as soon as the event loop has ended, so the service must have closed the session
        // before the application quit, not some time later.
        QCOMPARE(openServiceSessions(), 0);
    }

    void theUserMenuSignsOutAndQuits()
    {
        launch();
        signInAndWaitForTheMainWindow();
        BreadcrumbUserMenuController* menu = window()->breadcrumb()->userMenuController();
        QVERIFY(menu);
        QCOMPARE(menu->username()->text(), QStringLiteral("Atelier Lumière"));
        // Only the fixed beginning is compared; what follows the label is not checked.
        QVERIFY(
            menu->lastConnection()->text().startsWith(Strings::text(QStringLiteral("UcBreadCrumb_LastConnection"))));
        window()->breadcrumb()->accountButton()->click();
        QTest::qWait(0);
        QVERIFY(!grabScreen(window()->window(), QStringLiteral("shell_user_menu")).isEmpty());
        // The menu is closed again before the sign-out, which is then started through the
        // controller rather than by a click in the menu.
        window()->breadcrumb()->accountButton()->close();

        // launch() replaces only the quit question, so the sign-out still asks through the real
        // popin.
        menu->signOut();
        // The application's own question, over the main window: the user says yes.
        QWidget* yes = nullptr;
        // The assignment inside the condition is repeated at each poll and keeps the button for
        // the click below, so it need not be looked up again.
        QTRY_VERIFY_WITH_TIMEOUT((yes = visibleChild(QStringLiteral("popinConfirm"))) != nullptr, WaitMs);
        QVERIFY(!grabScreen(window()->window(), QStringLiteral("shell_sign_out_question")).isEmpty());
        QTest::mouseClick(yes, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_delegate->isLogged() && splash()->window()->isVisible(), WaitMs);
        // Polled rather than compared once, because the splash may be back before the service has
        // recorded the end of the session.
        QTRY_COMPARE_WITH_TIMEOUT(openServiceSessions(), 0, WaitMs);
        // The menu controller goes with the sign-out, so the old pointer must not be used any
        // more; it is fetched anew after the next sign-in.
        QVERIFY(!window()->breadcrumb()->userMenuController());

        // signIn() reads the current view to decide whether to pass the first choice, so the
        // splash has to have left its waiting view by then.
        QTRY_VERIFY_WITH_TIMEOUT(splash()->currentMainView() != LoginSplashScreenController::MainView::Spinning,
                                 WaitMs);
        signInAndWaitForTheMainWindow();
        menu = window()->breadcrumb()->userMenuController();
        QVERIFY(menu);
        QCOMPARE(runUntilQuit([menu] { menu->quit(); }), 0);
        QVERIFY(m_delegate->isTerminated());
        QCOMPARE(openServiceSessions(), 0);
    }

    void cancellingTheQuitKeepsTheUserSignedIn()
    {
        launch();
        signInAndWaitForTheMainWindow();
        int asked = 0;
        QVAppDelegate::Block confirm;
        QVAppDelegate::Block cancel;
        // This replacement gives no answer: it keeps both callbacks so that the test can reply
        // when it wants to. It refers to local variables, so the question may only be asked while
        // this test runs.
        m_delegate->setQuitConfirmation(
            [&](std::function<void(QVAppDelegate::Block)> success, QVAppDelegate::Block fail) {
                ++asked;
                confirm = [success] { success({}); };
                cancel = std::move(fail);
            });
        m_delegate->quit();
        // The question is asked within quit() itself, so the count can be checked without running
        // the event loop.
        QCOMPARE(asked, 1);
        cancel();
        QVERIFY(!m_delegate->isTerminated());
        QVERIFY(m_delegate->isLogged());
        QVERIFY(Session::isValid());
        // Closing the window asks again, through the termination rules.
        window()->window()->close();
        QCOMPARE(asked, 2);
        // The close request is not carried out while the question is open: the window stays until
        // somebody answers.
        QVERIFY(window()->window()->isVisible());
        // The second question has replaced the stored callbacks, so this answers that one. It is
        // answered inside the event loop because the quit that follows has to end it.
        QCOMPARE(runUntilQuit([&] { confirm(); }), 0);
        QCOMPARE(openServiceSessions(), 0);
    }

    void quittingWithTheMainWindowClosedWaitsForTheSignOut()
    {
        launch();
        signInAndWaitForTheMainWindow();
        int confirmations = 0;
        int waits = 0;
        // Counts without answering. If the question were asked by mistake, nothing would go on and
        // the run would end with 99.
        m_delegate->setQuitConfirmation(
            [&](std::function<void(QVAppDelegate::Block)>, QVAppDelegate::Block) { ++confirmations; });
        // Replies at once, so the quit can continue; the count shows that this path was taken
        // exactly once.
        m_delegate->setQuitWaiting([&](QVAppDelegate::Block success) {
            ++waits;
            success();
        });
        // With the main window hidden but the user still signed in, termination goes through the
        // waiting step instead of the quit question.
        window()->window()->hide();
        QCOMPARE(runUntilQuit([this] { m_delegate->terminate(); }), 0);
        QCOMPARE(waits, 1);
        QCOMPARE(confirmations, 0);
        QCOMPARE(openServiceSessions(), 0);
    }

    void aSignOutTheServiceDoesNotConfirmStillQuits()
    {
        launch();
        signInAndWaitForTheMainWindow();
        // The service goes away: the sign-out request gets no answer.
        m_service.reset();
        // A result of 0 shows that the quit does not depend on the reply. Only the local session
        // can be checked afterwards, because openServiceSessions() uses the service that was just
        // released.
        QCOMPARE(runUntilQuit([this] { m_delegate->quit(); }), 0);
        QVERIFY(!Session::isValid());
    }

    void signingOutBringsTheSplashBack()
    {
        launch();
        signInAndWaitForTheMainWindow();
        // Checked before the sign-out so that the opposite value further down is known to come
        // from it.
        QVERIFY(SettingsManager::staySignedIn());
        const auto lists = std::make_shared<RecordingScreen>(QStringLiteral("Lists"), nullptr);
        window()->stackViewController(lists, true);
        int closed = 0;
        // Says yes at once and hands over a block to be run by the sign-out; the counter shows
        // that it ran exactly once.
        m_delegate->setSignOutConfirmation(
            [&](std::function<void(QVAppDelegate::Block)> yes) { yes([&] { ++closed; }); });
        m_delegate->signOut();
        // The screens finish first (on the next turns of the event loop).
        QTRY_VERIFY_WITH_TIMEOUT(!m_delegate->isLogged(), WaitMs);
        QVERIFY(!window()->window()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(splash()->window()->isVisible(), WaitMs);
        // The Lists screen has been taken off the stack by the sign-out, which leaves one entry.
        QCOMPARE(window()->stack().size(), 1);
        QCOMPARE(closed, 1);
        QVERIFY(!SettingsManager::staySignedIn());
        QVERIFY(!Session::isValid());
        QCOMPARE(openServiceSessions(), 0);
        // Quitting now needs nobody's confirmation.
        QCOMPARE(m_delegate->applicationShouldTerminate(), QVAppDelegate::TerminateReply::TerminateNow);

        // Signing in again reuses the window, with a home screen made for the account.
        const auto homeBefore = window()->overallController();
        signInAndWaitForTheMainWindow();
        // Holding the old controller in homeBefore keeps it alive, so a new one cannot get the
        // same address and make this comparison misleading.
        QVERIFY(window()->overallController() != homeBefore);
        QVERIFY(dynamic_cast<HomeViewController*>(window()->overallController().get()));
        QCOMPARE(window()->breadcrumb()->accountButton()->title(), QStringLiteral("Atelier Lumière"));
    }

    void aRelogOpensTheAccountAgainWithoutInput()
    {
        launch();
        signInAndWaitForTheMainWindow();
        // Keeps the old store manager alive until the comparison below, so a different pointer
        // really means a new object.
        const auto before = Session::storeManager();
        // The settings are open, as after a move of the data folder, which relogs: the
        // panel over the old account's folder goes with its session.
        window()->open(Navigator::Destination::GeneralSettings);
        QTRY_VERIFY_WITH_TIMEOUT(visibleChild(QStringLiteral("SettingsPanelViewController")), WaitMs);
        m_delegate->relog();
        // The sign-out half of the relog is already done when relog() returns; the sign-in follows
        // in the event loop, which is why the next check has to wait.
        QVERIFY(!m_delegate->isLogged());
        QTRY_VERIFY_WITH_TIMEOUT(m_delegate->isLogged() && Session::isValid(), WaitMs);
        QVERIFY(Session::storeManager() != before);
        QVERIFY(window()->window()->isVisible());
        QVERIFY(!splash()->window()->isVisible());
        // Unlike signOut(), a relog keeps the stay-signed-in setting, and the splash is hidden
        // again at the end.
        QVERIFY(SettingsManager::staySignedIn());
        QVERIFY(!visibleChild(QStringLiteral("SettingsPanelViewController")));
        QVERIFY(!grabScreen(window()->window(), QStringLiteral("relog_after_folder_move")).isEmpty());
    }

    // An empty "opened" means that no account may be opened. A given record wins over the
    // remembered one: with lic-2 remembered and lic-1 given, lic-1 opens. If the remembered record
    // is gone, the remaining lic-1 is not taken in its place.
    void anAccountIsOpenedOnlyFromARecordOfTheLogin_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("opened");
        QTest::newRow("the remembered record") << QStringList{"lic-1", "lic-2"} << "lic-2"
                                               << ""
                                               << "lic-2";
        QTest::newRow("the given record") << QStringList{"lic-1", "lic-2"} << "lic-2"
                                          << "lic-1"
                                          << "lic-1";
        QTest::newRow("remembered record gone") << QStringList{"lic-1"} << "lic-2"
                                                << ""
                                                << "";
        QTest::newRow("nothing remembered") << QStringList{"lic-1"} << ""
                                            << ""
                                            << "";
        QTest::newRow("no records at all") << QStringList{} << "lic-1"
                                           << ""
                                           << "";
    }
    // Works on a StoreManager directly, without launch() or a sign-in, so the choice of record is
    // tested apart from the service.
    void anAccountIsOpenedOnlyFromARecordOfTheLogin()
    {
        QFETCH(QStringList, records);
        QFETCH(QString, remembered);
        QFETCH(QString, given);
        QFETCH(QString, opened);
        Store store;
        store.login.uid = QStringLiteral("user-1");
        QList<License> licenses;
        for (const QString& uid : records) {
            License license;
            license.uid = uid;
            license.account = std::make_shared<Account>();
            license.account->uid = QStringLiteral("account-of-") + uid;
            licenses.append(license);
        }
        store.login.licenses = licenses;
        // Nothing remembered is expressed by leaving the optional unset, not by storing an empty
        // string.
        if (!remembered.isEmpty())
            store.licenseId = remembered;
        auto manager = std::make_shared<StoreManager>(store);
        std::optional<License> chosen;
        // The given name has to be in the row's records: indexOf() returns -1 for others, which
        // at() does not accept. For lic-1 the index is 0.
        if (!given.isEmpty())
            chosen = licenses.at(records.indexOf(given));
        // The return value and the global session have to agree: a refused login must not leave a
        // valid session behind. When a session does open, cleanup() ends it.
        QCOMPARE(manager->loginToLicense(chosen), !opened.isEmpty());
        QCOMPARE(Session::isValid(), !opened.isEmpty());
        if (!opened.isEmpty()) {
            QCOMPARE(Session::storeManager(), manager);
            QCOMPARE(manager->store().licenseId.value_or(QString()), opened);
            // The choice is remembered in the stored sign-in file.
            const std::optional<Store> stored = AccountSignIn::loadWithLoginId(QStringLiteral("user-1"));
            QVERIFY(stored);
            // Reads the choice back from storage, so a record remembered only in memory would not
            // pass.
            QCOMPARE(stored->licenseId.value_or(QString()), opened);
        }
    }

    // Hides the window that belongs to the current state and asks for a reopen: the splash comes
    // back before sign-in, the main window after it. The reply is false in both cases, as the
    // delegate has shown the window itself.
    void reopeningBringsTheRightWindowBack()
    {
        launch();
        splash()->window()->hide();
        QVERIFY(!m_delegate->applicationShouldHandleReopen());
        QVERIFY(splash()->window()->isVisible());
        signInAndWaitForTheMainWindow();
        window()->window()->hide();
        QVERIFY(!m_delegate->applicationShouldHandleReopen());
        QVERIFY(window()->window()->isVisible());
        QVERIFY(!splash()->window()->isVisible());
    }
};

// The tests use real widgets and run exec() themselves, so the main() made here provides the
// application object and leaves the event loop to them.
QTEST_MAIN(ApplicationTest)
#include "tst_Application.moc"
