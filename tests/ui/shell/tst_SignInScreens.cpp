// The sign-in splash end to end, against the tarvonel-service process: refused and
// accepted sign-ins, the account choice, stay-signed-in across a restart, the automatic
// sign-in's rules, account creation and password reset; then the forms' own rules.
#include "EventLoopWait.h"
#include "ServiceProcess.h"
#include "SmallFileSystem.h"

#include "account/ServiceReachability.h"
#include "api/APIClient.h"
#include "api/APIHttpClient.h"
#include "api/ServiceFailure.h"
#include "app/WireApplication.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "core/UserDefaults.h"
#include "session/AccountContext.h"
#include "session/AccountHolder.h"
#include "session/AccountSessionBuilder.h"
#include "session/Session.h"
#include "session/StoreManager.h"
#include "ui/home/HomeViewController.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/LinkTextView.h"
#include "ui/kit/TarvonelSecureTextfield.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/PopinMainViewContoller.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/screen/popins/PopinWindowController.h"
#include "ui/settings/SettingsPanelModel.h"
#include "ui/settings/SettingsPanelViewController.h"
#include "ui/settings/account/AccountContactViewController.h"
#include "ui/settings/account/ContactFormView.h"
#include "ui/shell/QVAppDelegate.h"
#include "ui/shell/login/AccountCreationWindowLayout.h"
#include "ui/shell/login/SignInWindowLayout.h"
#include "ui/shell/window/TarvonelWindow.h"
#include "ui/shell/window/TarvonelWindowController.h"
#include "ui/widgets/ScrollButton.h"

#include "db/Database.h"

#include "NotOpenedNotice.h"
#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// An upper bound, not a delay: the waiting macros go on as soon as their condition holds, so a
// passing test rarely spends it. quit() uses the same value to give up on an event loop that does
// not end.
constexpr int WaitMs = 30'000;
// The service knows this user with two accounts, so a sign-in stops at the account choice. The
// last test repeats the address inside its SQL text, so a change here has to be made there too.
const QString DemoUser = QStringLiteral("demo@tarvonel.example");
const QString DemoPassword = QStringLiteral("tarvonel-demo");
using MainView = LoginSplashScreenController::MainView;

// Catches the addresses the application asks the browser to open.
class BrowserCatcher : public QObject
{
    Q_OBJECT

public:
    // In the order of arrival. The test compares the whole list, so a link opened twice would fail
    // as surely as one not opened.
    QList<QUrl> opened;

public slots:
    // QDesktopServices finds this by its name, given as text, when an address is opened. It must
    // stay a slot taking one QUrl; the compiler would not notice a renaming.
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace

// Runs every test against its own home folder, service process and data folder, made in init() and
// taken down in cleanup(). A test calls launch(), drives the windows through the layouts' widgets
// and waits for the visible result. Some launch again after quit(), to see what one run leaves on
// the disk for the next.
class SignInScreensTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    // The service's data lives apart from its process, so that stopping and starting m_service
    // within a test finds the same users again.
    std::unique_ptr<QTemporaryDir> m_serviceData;
    std::unique_ptr<ServiceProcess> m_service;
    // Null until launch() and again after quit(). splash(), ui() and crea() go through it without
    // a check, so they may be used only while a run exists.
    std::unique_ptr<QVAppDelegate> m_delegate;

    // Asked for afresh at each call, because a test that launches again gets another delegate. A
    // pointer kept from before quit() must not be used after it.
    LoginSplashScreenController* splash() { return m_delegate->loginSplashScreenController(); }
    const SignInWindowLayout& ui() { return splash()->signInLayout(); }
    const AccountCreationWindowLayout& crea() { return splash()->creationLayout(); }

    // A new run of the application: it trusts the network until its monitor says not.
    void launch()
    {
        // This flag is static and outlives the delegate. Without the reset, a run that ended with
        // the service stopped could hand its verdict to the next launch in this process.
        ServiceReachability::setInternetConnectionOK(true);
        // The new delegate is built before the assignment destroys the one held so far. Tests that
        // launch twice therefore reset the pointer first, by quit() or by hand, so that two runs
        // do not overlap.
        m_delegate = std::make_unique<QVAppDelegate>();
        // The application's own registrations: its session builder, shell and screens.
        wireApplication(*m_delegate);
        // The user says yes to the quit question (tests of the question set their own).
        m_delegate->setQuitConfirmation(
            [](std::function<void(QVAppDelegate::Block)> success, QVAppDelegate::Block) { success({}); });
        // The wiring and the answer to the quit question are in place before these two steps, and
        // the first must come before the second.
        m_delegate->applicationWillFinishLaunching();
        m_delegate->applicationDidFinishLaunching();
        QVERIFY(splash()->window()->isVisible());
    }
    // Brings any start to the sign-in form. A first use stops at the choice between member and new
    // user, which takes one click more; a later start may come to the form directly.
    void waitForTheForm()
    {
        QTRY_VERIFY_WITH_TIMEOUT(splash()->currentMainView() != MainView::Spinning, WaitMs);
        if (splash()->currentMainView() == MainView::Choice)
            QTest::mouseClick(ui().choiceAlreadyMember, Qt::LeftButton);
        // Compared without waiting: the click must have switched the view by the time it returns.
        QCOMPARE(splash()->currentMainView(), MainView::SignIn);
    }
    // Needs the form on screen and values that pass its rules. It returns right after the click,
    // without the service's answer; the caller waits for the account choice, the error or the open
    // session.
    void typeSignIn(const QString& username, const QString& password)
    {
        ui().login->setText(username);
        ui().pwd->setText(password);
        // A disabled button ignores the click, and the failure would then show only as a timeout
        // in the caller. Checking first puts it where it belongs.
        QVERIFY(ui().connexion->isEnabled());
        QTest::mouseClick(ui().connexion, Qt::LeftButton);
    }
    // Quits the way the user does, through the confirmation that signs out.
    void quit()
    {
        // Queued for the event loop, because an exit asked for before exec() runs would be lost.
        // With the delegate as its context, the call is dropped if the delegate is gone.
        QTimer::singleShot(0, m_delegate.get(), [this] { m_delegate->quit(); });
        QTimer guard;
        guard.setSingleShot(true);
        // Ends a loop that the application does not leave by itself. The code 99 fails the
        // comparison with 0 below, so a hang is told apart from a normal quit.
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(WaitMs);
        QCOMPARE(QCoreApplication::exec(), 0);
        // The delegate goes while the session is still there, then the session is cleared, in the
        // same order as in cleanup(). After this launch() can start a new run.
        m_delegate.reset();
        Session::invalidate();
    }
    // Reads the service's own database file, so a test sees what was stored and not what the
    // window claims. The query should give one text column; callers join several with ||.
    QString queryService(const char* sql)
    {
        QString error;
        const std::unique_ptr<Database> database = Database::open(m_service->databasePath(), &error);
        // The reason is returned in place of a value, so the caller's comparison fails with it in
        // the message.
        if (!database)
            return error;
        Database::Statement statement(*database, sql);
        // Takes the first column of the first row. No row gives a null string, which differs from
        // any text the tests expect.
        return statement.next() ? statement.text(0) : QString();
    }
    // A control of the sign-in form found by name: unlike ui(), it makes no view.
    template <typename Control> Control* formControl(const char* name)
    {
        // The sign-in view must already exist, and the name must match the widget's object name,
        // or the result is null. findChild also accepts subclasses, so callers may ask for the
        // plain Qt class.
        return splash()->mainView(MainView::SignIn)->findChild<Control*>(QString::fromLatin1(name));
    }
    // Gives the service process an order about how it should behave, and waits for the reply. True
    // means that it was carried out.
    static bool standin(const QString& path, const QJsonObject& body)
    {
        const APIHttpClient client(APIClient::serviceBaseURL());
        bool done = false;
        bool accepted = false;
        client.postPath(
            path, body, [&](const APIOperation&, const QByteArray&) { done = accepted = true; },
            [&](const APIOperation&, const Error&) { done = true; });
        // Both callbacks set done, so a refusal ends the wait at once: done is true, accepted
        // stays false, and the result is false. A timeout gives false through the first operand.
        return waitUntil([&] { return done; }, WaitMs) && accepted;
    }
    // Starts from the sign-in form and returns with the session open. It takes the account that is
    // not preselected, so the result depends on the choice being honoured.
    void signInWithTheSecondAccount()
    {
        typeSignIn(DemoUser, DemoPassword);
        QTRY_COMPARE_WITH_TIMEOUT(splash()->currentMainView(), MainView::MultiAccount, WaitMs);
        ScrollButton* box = ui().choiceScrollButton;
        QCOMPARE(box->keys().size(), 2);
        // A choice takes two steps in these tests: the box takes the key, then the controller's
        // handler is called with the box.
        box->selectItemWithKey(box->keys().at(1));
        splash()->selectedItem(box);
        QTest::mouseClick(ui().choseLicense, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_delegate->isLogged(), WaitMs);
    }

private slots:
    void initTestCase()
    {
        // Some tests compare with literal English texts. Those that switch the language put
        // English back through a scope guard, so the order of the tests does not matter.
        Strings::setLanguage(QStringLiteral("en"));
        QCoreApplication::setApplicationVersion(QStringLiteral("1.4.2"));
        // The creation form starts from the country of the user's locale.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        // The home comes first: the settings and defaults used below are written under it, away
        // from those of the person running the tests.
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(SettingsManager::paths().has_value());
        // Points the feed at the local machine, so that no test depends on a feed from the
        // network.
        UserDefaults::setValue(QStringLiteral("QVFeedURL"), QStringLiteral("http://127.0.0.1:9/feed.xml"));
        m_serviceData = std::make_unique<QTemporaryDir>();
        m_service = std::make_unique<ServiceProcess>(m_serviceData->path());
        QVERIFY(m_service->start());
        // Read again once the service has started, and before any launch. The stay-signed-in test
        // does the same after it restarts the service.
        UserDefaults::reload();
    }
    // Runs after a failed test too, when quit() was not reached; resetting an empty pointer does
    // nothing, so both cases end alike. What uses something goes before it: application, session,
    // service process, its data, the home.
    void cleanup()
    {
        m_delegate.reset();
        Session::invalidate();
        m_service.reset();
        m_serviceData.reset();
        m_home.reset();
    }

    void aWrongPasswordShowsTheErrorAndShakes()
    {
        launch();
        QTRY_COMPARE_WITH_TIMEOUT(splash()->currentMainView(), MainView::Choice, WaitMs);
        QVERIFY(!grabScreen(splash()->window(), QStringLiteral("signin_first_use_choice")).isEmpty());
        waitForTheForm();
        ui().login->setText(DemoUser);
        // Lets the pending layout and paint events run, so that the picture shows the address just
        // typed.
        QTest::qWait(0);
        QVERIFY(!grabScreen(splash()->window(), QStringLiteral("signin_window")).isEmpty());

        // Taken before the sign-in, as the shake may already be under way when the error becomes
        // visible.
        const QPoint origin = splash()->window()->pos();
        typeSignIn(DemoUser, QStringLiteral("not-the-password"));
        QTRY_VERIFY_WITH_TIMEOUT(ui().signErrorLabel->isVisible(), WaitMs);
        QCOMPARE(ui().signErrorLabel->text(), QStringLiteral("Incorrect e-mail address or password."));
        QCOMPARE(splash()->shakeCount(), 1);
        // The window moves sideways and comes back where it was.
        bool moved = false;
        // The flag keeps the fact that the window was once seen elsewhere. At the origin and not
        // yet moved, the condition is false; away from it, moved turns true but the second half is
        // false; back at the origin, both hold. Without the flag, a window that had not started to
        // move would pass.
        QTRY_VERIFY_WITH_TIMEOUT(
            (moved = moved || splash()->window()->pos() != origin, moved && splash()->window()->pos() == origin),
            WaitMs);
        QCOMPARE(splash()->currentMainView(), MainView::SignIn);
        QVERIFY(!grabScreen(splash()->window(), QStringLiteral("signin_refused")).isEmpty());
        QVERIFY(!m_delegate->isLogged());
        QVERIFY(!Session::isValid());
        // The refused address stays in its field, so only the password has to be typed again.
        QCOMPARE(ui().login->text(), DemoUser);
    }

    // A start shows the window waiting before the application is loaded; the application
    // then takes that very window over: the person signs in through it, no second window.
    void theWindowAStartShowsIsTheOneSignedInThrough()
    {
        // Takes the steps of launch() by hand, because the layout shown beforehand has to be
        // passed to applicationDidFinishLaunching().
        ServiceReachability::setInternetConnectionOK(true);
        auto shown = std::make_unique<SignInWindowLayout>(SignInWindowLayout::buildUnlaidOut());
        shown->setStaticTexts();
        shown->showWaiting();
        // Kept as a plain pointer because the layout is moved away below and shown is null from
        // then on. The window itself must live on under the splash controller.
        QWidget* const window = shown->window;
        QVERIFY(window->isVisible());
        // The waiting window stands without the form's views; they come once the application has
        // taken it over.
        QVERIFY(!shown->hasFormViews());
        QCOMPARE(shown->containerLayout->currentWidget(), shown->spinningView);
        QVERIFY(!shown->version->text().isEmpty());
        QTest::qWait(0);
        QVERIFY(!grabScreen(window, QStringLiteral("signin_start_waiting")).isEmpty());

        m_delegate = std::make_unique<QVAppDelegate>();
        wireApplication(*m_delegate);
        m_delegate->setQuitConfirmation(
            [](std::function<void(QVAppDelegate::Block)> success, QVAppDelegate::Block) { success({}); });
        m_delegate->applicationWillFinishLaunching();
        // The ownership passes here: the controller must adopt this layout and its window instead
        // of building its own.
        m_delegate->applicationDidFinishLaunching(std::move(shown));
        QCOMPARE(splash()->window(), window);
        QVERIFY(window->isVisible());
        // Counts by class name over all top-level widgets, which include hidden ones. A second
        // window made but not shown would be found as well.
        int signInWindows = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            signInWindows += top->inherits("LoginSplashScreen") ? 1 : 0;
        QCOMPARE(signInWindows, 1);

        waitForTheForm();
        typeSignIn(DemoUser, DemoPassword);
        QTRY_COMPARE_WITH_TIMEOUT(splash()->currentMainView(), MainView::MultiAccount, WaitMs);
        QTest::mouseClick(ui().choseLicense, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_delegate->isLogged(), WaitMs);
        // The window is hidden after the sign-in, not destroyed, so the pointer taken at the start
        // can still be asked.
        QVERIFY(!window->isVisible());
        quit();
    }

    void twoAccountsAreChosenFromThenTheMainWindowOpens()
    {
        launch();
        waitForTheForm();
        typeSignIn(DemoUser, DemoPassword);
        QTRY_COMPARE_WITH_TIMEOUT(splash()->currentMainView(), MainView::MultiAccount, WaitMs);
        // The password has been accepted, but no session exists until an account is chosen.
        QVERIFY(!Session::isValid());
        ScrollButton* box = ui().choiceScrollButton;
        // By name, the first preselected.
        const QList<AttributedString> titles = box->allTitles();
        QCOMPARE(titles.size(), 2);
        // Strictly smaller, so two equal names would fail too: the test needs names that tell the
        // accounts apart.
        QVERIFY(titles.at(0).string() < titles.at(1).string());
        QCOMPARE(box->selectedKey(), box->keys().at(0));
        QTest::qWait(0);
        QVERIFY(!grabScreen(splash()->window(), QStringLiteral("signin_account_choice")).isEmpty());

        // Kept from before the choice, to be compared with the name of the session that opens.
        const QString second = titles.at(1).string();
        box->selectItemWithKey(box->keys().at(1));
        splash()->selectedItem(box);
        QTest::mouseClick(ui().choseLicense, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_delegate->isLogged(), WaitMs);
        QVERIFY(Session::isValid());
        QCOMPARE(Session::currentAccountDisplayname(), second);
        QVERIFY(m_delegate->tarvonelWindowController()->window()->isVisible());
        QVERIFY(!splash()->window()->isVisible());
        // The hidden splash is ready for the next sign-out, the password gone.
        QCOMPARE(splash()->currentMainView(), MainView::SignIn);
        QVERIFY(ui().pwd->text().isEmpty());
        // What was held while the account was being chosen has been handed on or dropped, so
        // nothing of this sign-in reaches the next one.
        QVERIFY(!splash()->pendingStoreManager());
        quit();
    }

    // A start makes only the views it shows first; the others work once first opened.
    void theAccountChoiceWorksWhenFirstOpened()
    {
        launch();
        QTRY_COMPARE_WITH_TIMEOUT(splash()->currentMainView(), MainView::Choice, WaitMs);
        // A view that has not been made is null here. ui() would make the views, so this test
        // reaches the form through the controller's action and formControl(), and not through
        // waitForTheForm().
        QVERIFY(!splash()->mainView(MainView::MultiAccount));
        splash()->ActionChoiceAlreadyMember();
        formControl<QLineEdit>("signInEmail")->setText(DemoUser);
        formControl<QLineEdit>("signInPassword")->setText(DemoPassword);
        QTest::mouseClick(formControl<QPushButton>("signInButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(splash()->currentMainView(), MainView::MultiAccount, WaitMs);
        // The choice is already open at this point, so ui() no longer changes what is being
        // tested.
        ScrollButton* box = ui().choiceScrollButton;
        const QList<AttributedString> titles = box->allTitles();
        QCOMPARE(titles.size(), 2);
        box->selectItemWithKey(box->keys().at(1));
        splash()->selectedItem(box);
        QTest::mouseClick(ui().choseLicense, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_delegate->isLogged(), WaitMs);
        QCOMPARE(Session::currentAccountDisplayname(), titles.at(1).string());
        quit();
    }
    void thePasswordResetWorksWhenFirstOpened()
    {
        launch();
        QTRY_COMPARE_WITH_TIMEOUT(splash()->currentMainView(), MainView::Choice, WaitMs);
        // Checked before anything calls ui(), which would make this view and hide a fault in its
        // first opening.
        QVERIFY(!splash()->mainView(MainView::PasswordReinit));
        splash()->ActionChoiceAlreadyMember();
        formControl<QLineEdit>("signInEmail")->setText(DemoUser);
        splash()->ActionPwdLost();
        QTRY_COMPARE(splash()->currentMainView(), MainView::PasswordReinit);
        // The address typed in the sign-in form is carried over, and the button must already be
        // enabled for it without any further edit.
        QCOMPARE(ui().passwordReinitField->text(), DemoUser);
        QVERIFY(ui().passwordReinitButt->isEnabled());
        ui().passwordReinitField->setText(QStringLiteral("not an address"));
        QVERIFY(!ui().passwordReinitButt->isEnabled());
        QTest::mouseClick(ui().passwordReinitCancel, Qt::LeftButton);
        QTRY_COMPARE(splash()->currentMainView(), MainView::SignIn);
    }

    // A stay-signed-in choice the disk refuses is untaken, and the form says why: a full
    // disk as such, a read-only folder by its name.
    void aStaySignedInChoiceTheDiskRefusesSaysWhy_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("a full disk") << true;
        QTest::newRow("a read-only folder") << false;
    }
    void aStaySignedInChoiceTheDiskRefusesSaysWhy()
    {
        QFETCH(bool, fullDisk);
        launch();
        waitForTheForm();
        const QString folder = SettingsManager::userSettingsDirectory();
        // A file system of 256 KiB is put over the settings folder, after the start, so the
        // application launches with a writable folder and meets the trouble at the click. Where it
        // cannot be mounted, the row is skipped.
        SmallFileSystem disk(256 * 1024, folder);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.reason()));
        QVERIFY(fullDisk ? disk.fill() : disk.makeReadOnly());
        // Remembered instead of assumed: the refused click must bring the box back to this state,
        // whatever the default is.
        const bool ticked = ui().rememberMe->isChecked();
        QTest::mouseClick(ui().rememberMe, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(ui().signErrorLabel->isVisible(), WaitMs);
        // The cause is a text of its own, set into the message about the box. The read-only case
        // names the folder, written with the separators of the platform.
        const QString cause =
            fullDisk
                ? Strings::text(QStringLiteral("StorageFailure_DiskFull"))
                : Strings::text(QStringLiteral("StorageFailure_FolderReadOnly")).arg(QDir::toNativeSeparators(folder));
        QCOMPARE(ui().signErrorLabel->text(),
                 Strings::text(QStringLiteral("LoginWindow_RememberMeNotSaved")).arg(cause));
        QCOMPARE(ui().rememberMe->isChecked(), ticked);
        // The row's value goes into the name, so that the two rows do not overwrite each other's
        // picture.
        QVERIFY(!grabScreen(splash()->window(), QStringLiteral("sign_in_stay_signed_in_refused_%1").arg(fullDisk))
                     .isEmpty());
        // Writes still pending must end before disk goes out of scope, or they would reach the
        // folder after the test's file system is gone.
        SettingsManager::finishWrites();
    }

    void staySignedInSignsInAutomaticallyAfterARestart()
    {
        launch();
        waitForTheForm();
        // Nothing has been stored in this fresh home, so this is the default: the box starts
        // ticked and the test does not touch it.
        QVERIFY(ui().rememberMe->isChecked());
        signInWithTheSecondAccount();
        const QString account = Session::currentAccountDisplayname();
        quit();
        // Read after the quit: closing the session must not take back the choice to stay signed
        // in.
        QVERIFY(SettingsManager::staySignedIn());

        // The next launch opens the same account without any input.
        launch();
        // Both are awaited, as the shell's state and the session are separate and the name below
        // needs the session.
        QTRY_VERIFY_WITH_TIMEOUT(m_delegate->isLogged() && Session::isValid(), WaitMs);
        QCOMPARE(Session::currentAccountDisplayname(), account);
        QVERIFY(!splash()->window()->isVisible());
        quit();

        // Without the service, the stored sign-in still opens the account.
        m_service->stop();
        launch();
        QTRY_VERIFY_WITH_TIMEOUT(m_delegate->isLogged() && Session::isValid(), WaitMs);
        QCOMPARE(Session::currentAccountDisplayname(), account);
        // This run is dropped without quit(), so the confirmed sign-out does not take place before
        // the next launch.
        m_delegate.reset();
        Session::invalidate();

        // The service refuses the user now: its answer is final, the stored file opens
        // nothing and the form comes back with the address filled in.
        QVERIFY(m_service->setUserState(DemoUser, 6));
        QVERIFY(m_service->start());
        UserDefaults::reload();
        launch();
        QTRY_COMPARE_WITH_TIMEOUT(splash()->currentMainView(), MainView::SignIn, WaitMs);
        // Leaves time for a stored sign-in that would open late. Without the pause, the negative
        // checks below could pass too early.
        QTest::qWait(200);
        QVERIFY(!m_delegate->isLogged());
        QVERIFY(!Session::isValid());
        QVERIFY(splash()->window()->isVisible());
        QCOMPARE(ui().login->text(), DemoUser);
        // isHidden() asks about the label's own state. !isVisible() would also be true for a label
        // that is only waiting for its parent to be shown.
        QVERIFY(ui().signErrorLabel->isHidden());
    }

    void aNewAccountIsCreatedThenSignsIn()
    {
        launch();
        QTRY_COMPARE_WITH_TIMEOUT(splash()->currentMainView(), MainView::Choice, WaitMs);
        QTest::mouseClick(ui().choiceCreateAccount, Qt::LeftButton);
        QVERIFY(splash()->creationWindow()->isVisible());
        QVERIFY(!splash()->window()->isVisible());
        QVERIFY(!splash()->isLogin());
        // The default locale set in initTestCase() decides this: France gives FR and, in the
        // telephone field, +33 followed by a space.
        QCOMPARE(splash()->currentCountry()->countryKey(), QStringLiteral("FR"));
        QCOMPARE(crea().creaUser_phoneNumber->text(), QStringLiteral("+33 "));

        const QString address = QStringLiteral("camille.martin@example.com");
        crea().creaUser_firstnameField->setText(QStringLiteral("Camille"));
        crea().creaUser_lastnameField->setText(QStringLiteral("Martin"));
        crea().creaUser_mailField->setText(address);
        crea().creaUser_phoneNumber->setText(QStringLiteral("+33 6 12 34 56 78"));
        crea().creaUser_passwordField->setText(QStringLiteral("Lumiere-42"));
        crea().creaUser_passwordConfirmField->setText(QStringLiteral("Lumiere-42"));
        // Every field is filled by now, so the box for the terms is the one thing still missing;
        // ticking it must enable the button.
        QVERIFY(!crea().creaUser_Validate->isEnabled());
        crea().creaUser_CGU->click();
        QVERIFY(crea().creaUser_Validate->isEnabled());
        QTest::qWait(0);
        QVERIFY(!grabScreen(splash()->creationWindow(), QStringLiteral("signin_account_creation")).isEmpty());

        QTest::mouseClick(crea().creaUser_Validate, Qt::LeftButton);
        // The fields are locked within the click itself, before the answer can arrive, so that the
        // form cannot change while its values are being sent. They are free again once the account
        // exists.
        QVERIFY(!crea().creaUser_mailField->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(crea().creaWinView->isVisible(), WaitMs);
        QVERIFY(crea().creaFormView->isHidden());
        QVERIFY(crea().creaUser_mailField->isEnabled());
        QVERIFY(!grabScreen(splash()->creationWindow(), QStringLiteral("signin_account_created")).isEmpty());
        // The country is stored as its code, and the telephone number with the spaces as typed.
        QCOMPARE(queryService("SELECT firstname || ' ' || lastname || '|' || country || '|' || phone FROM users "
                              "WHERE username = 'camille.martin@example.com'"),
                 QStringLiteral("Camille Martin|FR|+33 6 12 34 56 78"));

        // Signing in starts from the new address; one account opens at once.
        QTest::mouseClick(crea().creaWinSignIn, Qt::LeftButton);
        QVERIFY(splash()->window()->isVisible());
        QVERIFY(!splash()->creationWindow()->isVisible());
        // The address is passed to the sign-in form although the creation form is emptied by the
        // same click; the next line checks the latter.
        QCOMPARE(ui().login->text(), address);
        QVERIFY(crea().creaUser_mailField->text().isEmpty());
        typeSignIn(address, QStringLiteral("Lumiere-42"));
        // With a single account there is nothing to choose, so the sign-in goes from the form to
        // the open session.
        QTRY_VERIFY_WITH_TIMEOUT(m_delegate->isLogged() && Session::isValid(), WaitMs);
        quit();
    }

    void anAddressAlreadyRegisteredIsRefused()
    {
        launch();
        waitForTheForm();
        QTest::mouseClick(ui().newUser, Qt::LeftButton);
        crea().creaUser_firstnameField->setText(QStringLiteral("Demo"));
        crea().creaUser_lastnameField->setText(QStringLiteral("User"));
        crea().creaUser_mailField->setText(DemoUser);
        crea().creaUser_passwordField->setText(QStringLiteral("another-one"));
        crea().creaUser_passwordConfirmField->setText(QStringLiteral("another-one"));
        // The telephone field was left with its bare prefix. The request is sent all the same, so
        // the number is not required.
        crea().creaUser_CGU->click();
        QTest::mouseClick(crea().creaUser_Validate, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(crea().creaErrorField->isVisible(), WaitMs);
        QCOMPARE(crea().creaErrorField->text(), Strings::text(QStringLiteral("UcSignInCreation_SignUpError_Exists")));
        QVERIFY(crea().creaErrorButton->isHidden());
        QVERIFY(crea().creaFormView->isVisible());
        // A refusal leaves what was typed and the button enabled, so the person can correct the
        // address and send again.
        QCOMPARE(crea().creaUser_mailField->text(), DemoUser);
        QVERIFY(crea().creaUser_Validate->isEnabled());

        // Cancelling empties the form; the next opening starts afresh.
        QTest::mouseClick(crea().creaUser_Cancel, Qt::LeftButton);
        QVERIFY(splash()->isLogin());
        QVERIFY(splash()->window()->isVisible());
        QTest::mouseClick(ui().newUser, Qt::LeftButton);
        QVERIFY(crea().creaUser_firstnameField->text().isEmpty());
        QVERIFY(!crea().creaUser_CGU->isChecked());
        QVERIFY(crea().creaErrorField->isHidden());
        // Starting afresh means the defaults, not empty fields throughout: the prefix of the
        // country is back.
        QCOMPARE(crea().creaUser_phoneNumber->text(), QStringLiteral("+33 "));
    }

    void aPasswordResetReachesTheService()
    {
        launch();
        waitForTheForm();
        QTest::mouseClick(ui().pwdLost, Qt::LeftButton);
        QCOMPARE(splash()->currentMainView(), MainView::PasswordReinit);
        // The sign-in form's address was empty, so this field is too, and an empty address cannot
        // be sent.
        QVERIFY(!ui().passwordReinitButt->isEnabled());
        ui().passwordReinitField->setText(QStringLiteral("demo@"));
        QVERIFY(!ui().passwordReinitButt->isEnabled());
        ui().passwordReinitField->setText(DemoUser);
        QVERIFY(ui().passwordReinitButt->isEnabled());
        QVERIFY(!grabScreen(splash()->window(), QStringLiteral("signin_password_reset")).isEmpty());
        QTest::mouseClick(ui().passwordReinitButt, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(splash()->currentMainView(), MainView::PasswordReinitSuccess, WaitMs);
        QCOMPARE(ui().login->text(), DemoUser);
        // The button is usable again after a success, which the second request below relies on.
        QVERIFY(ui().passwordReinitButt->isEnabled());
        QCOMPARE(queryService("SELECT username || '|' || soft FROM password_resets"), DemoUser + QStringLiteral("|ZK"));
        QVERIFY(!grabScreen(splash()->window(), QStringLiteral("signin_password_sent")).isEmpty());
        QTest::mouseClick(ui().passwordReinitSuccessBack, Qt::LeftButton);
        QCOMPARE(splash()->currentMainView(), MainView::SignIn);

        // Without the service the request fails: the notice shows, the address stays.
        m_service->stop();
        QTest::mouseClick(ui().pwdLost, Qt::LeftButton);
        QCOMPARE(ui().passwordReinitField->text(), DemoUser);
        QTest::mouseClick(ui().passwordReinitButt, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(ui().passwordReinitAlertView->isVisible(), WaitMs);
        QCOMPARE(splash()->currentMainView(), MainView::PasswordReinit);
        // After a failure the person can try again at once, with the address still in place.
        QVERIFY(ui().passwordReinitButt->isEnabled());
    }

    void theSignInButtonNeedsAnAddressAndSixCharacters_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("enabled");
        // Six characters are the shortest password the form takes; this row and the next stand on
        // either side of that limit.
        QTest::newRow("valid") << DemoUser << "123456" << true;
        QTest::newRow("five characters") << DemoUser << "12345" << false;
        QTest::newRow("no domain dot") << "demo@localhost"
                                       << "123456" << false;
        // Blanks around the address and capitals do not make it invalid.
        QTest::newRow("blank around, capitals") << " Demo@Tarvonel.Example "
                                                << "123456" << true;
    }
    void theSignInButtonNeedsAnAddressAndSixCharacters()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(bool, enabled);
        launch();
        waitForTheForm();
        ui().login->setText(login);
        ui().pwd->setText(password);
        QCOMPARE(ui().connexion->isEnabled(), enabled);
        // The red state waits until the field was left once.
        if (password.size() < 6) {
            // Reached by the row with five characters. The field is in error from the first text
            // set, but whether it shows this is a separate question, asked below.
            QVERIFY(ui().pwd->isError());
            // Compared with an optional that holds false. An empty optional would differ, so the
            // field must answer "not yet" and not merely have no answer.
            QCOMPARE(ui().pwd->errorCursorIfShouldWaitForFirstEdition(), std::optional<bool>(false));
            // Emitted by hand because setText() does not signal the end of an edit.
            emit ui().pwd->editingFinished();
            QCOMPARE(ui().pwd->errorCursorIfShouldWaitForFirstEdition(), std::optional<bool>(true));
        }
        // Return with an invalid form does nothing.
        QTest::keyClick(ui().pwd, Qt::Key_Return);
        // Checked right after the key: a valid form is already waiting for the service, and an
        // invalid one has not moved.
        QCOMPARE(splash()->currentMainView(), enabled ? MainView::Spinning : MainView::SignIn);
    }

    void theCreationFormChecksItsFields()
    {
        launch();
        waitForTheForm();
        splash()->goToAccountCreation();
        TarvonelTextfield* mail = crea().creaUser_mailField;
        mail->setText(QStringLiteral("camille@"));
        QVERIFY(mail->isError());
        // The error comes with a wider right margin, which keeps the typed text clear of that
        // side. It must shrink again with the correction, as checked below.
        QVERIFY(mail->textMargins().right() > 40);
        mail->setText(QStringLiteral("camille@example.com"));
        QVERIFY(!mail->isError());
        QVERIFY(mail->textMargins().right() < 40);

        crea().creaUser_passwordField->setText(QStringLiteral("abcdef"));
        // One letter off at the end: the two passwords are compared in full, not by their length.
        crea().creaUser_passwordConfirmField->setText(QStringLiteral("abcdeg"));
        QVERIFY(crea().creaUser_passwordConfirmField->isError());
        crea().creaUser_passwordConfirmField->setText(QStringLiteral("abcdef"));
        QVERIFY(!crea().creaUser_passwordConfirmField->isError());
        // A field already empty signals no change when cleared. Typing one letter first makes the
        // clearing an edit, which the check for a missing name answers.
        crea().creaUser_firstnameField->setText(QStringLiteral("x"));
        crea().creaUser_firstnameField->clear();
        QVERIFY(crea().creaUser_firstnameField->isError());
        QVERIFY(!crea().creaUser_Validate->isEnabled());
        // The picture shows each message: the name once left, the others at once.
        emit crea().creaUser_firstnameField->editingFinished();
        crea().creaUser_lastnameField->setText(QStringLiteral("Martin"));
        mail->setText(QStringLiteral("camille@example"));
        crea().creaUser_passwordConfirmField->setText(QStringLiteral("abcde"));
        QVERIFY(crea().creaUser_passwordConfirmField->isError());
        QVERIFY(!grabScreen(splash()->creationWindow(), QStringLiteral("signin_account_creation_errors")).isEmpty());
    }

    void theTelephonePrefixFollowsTheCountryUntilANumberIsTyped()
    {
        launch();
        waitForTheForm();
        splash()->goToAccountCreation();
        ScrollButton* countries = crea().creaUser_countryScrollButton;
        // The box takes the key and the controller is told, as a person's choice does in one go.
        const auto choose = [&](const QString& code) {
            countries->selectItemWithKey(code);
            splash()->selectedItem(countries);
        };
        choose(QStringLiteral("BE"));
        QCOMPARE(crea().creaUser_phoneNumber->text(), QStringLiteral("+32 "));
        // With the spaces left out this is still +32, the bare prefix of BE, so it counts as no
        // number. The next country may replace it, here with +1-246 and a space.
        crea().creaUser_phoneNumber->setText(QStringLiteral("+ 3 2"));
        choose(QStringLiteral("BB"));
        QCOMPARE(crea().creaUser_phoneNumber->text(), QStringLiteral("+1-246 "));
        crea().creaUser_phoneNumber->setText(QStringLiteral("+1-246 555 0101"));
        choose(QStringLiteral("FR"));
        // Digits follow the prefix now, so the number is the person's own and stays, even though
        // the country itself changes.
        QCOMPARE(crea().creaUser_phoneNumber->text(), QStringLiteral("+1-246 555 0101"));
        QCOMPARE(splash()->currentCountry()->countryKey(), QStringLiteral("FR"));
    }

    // The new language relaunches once it is in the settings file, which the next start
    // reads; a file that cannot be written keeps the language in use and says why.
    void choosingAnotherLanguageRelaunches_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("stored") << false;
        QTest::newRow("refused") << true;
    }
    void choosingAnotherLanguageRelaunches()
    {
        QFETCH(bool, refused);
        launch();
        waitForTheForm();
        int relaunches = 0;
        // A counter takes the place of the real relaunch, which the test could not survive.
        splash()->setRelaunchHandler([&] { ++relaunches; });
        splash()->goToAccountCreation();
        ScrollButton* languages = crea().creaUser_langChoiceScrollButton;
        QCOMPARE(languages->selectedKey().toString(), QStringLiteral("en"));
        // Telling the controller of the language already in use must not relaunch anything.
        splash()->selectedItem(languages);
        QCOMPARE(relaunches, 0);
        // Earlier writes have to be done before the folder is taken away; a late one could
        // otherwise meet the folder while it is being replaced.
        UserDefaults::finishWrites();
        if (refused) {
            // A file where the settings folder should be: nothing can be written below it.
            const QString folder = QFileInfo(UserDefaults::filePath()).absolutePath();
            QVERIFY(QDir(folder).removeRecursively());
            QFile blocker(folder);
            // A plain file in the folder's place stops the write even for a user whom file
            // permissions do not hold back.
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
        }
        languages->selectItemWithKey(QStringLiteral("fr"));
        splash()->selectedItem(languages);
        if (!refused) {
            // The relaunch waits for the settings to be written, so it does not come within the
            // click.
            QTRY_COMPARE_WITH_TIMEOUT(relaunches, 1, WaitMs);
            QCOMPARE(splash()->currentLangCode(), QStringLiteral("fr"));
            QCOMPARE(Strings::preferredLanguage(), QStringLiteral("fr"));
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(crea().creaErrorField->isVisible(), WaitMs);
        QCOMPARE(crea().creaErrorField->text(), Strings::text(QStringLiteral("UcSettingsGeneral_LanguageNotSaved"))
                                                    .arg(Strings::text(QStringLiteral("StorageFailure_Unknown"))));
        // The box goes back to the language in use, so it does not show a choice that was not
        // kept.
        QCOMPARE(languages->selectedKey().toString(), QStringLiteral("en"));
        QCOMPARE(splash()->currentLangCode(), QStringLiteral("en"));
        QCOMPARE(Strings::preferredLanguage(), QStringLiteral("en"));
        QCOMPARE(relaunches, 0);
        QVERIFY(!grabScreen(crea().window, QStringLiteral("sign_in_creation_language_refused")).isEmpty());
    }

    void theTermsLinkOpensInTheBrowser()
    {
        launch();
        waitForTheForm();
        BrowserCatcher catcher;
        // Takes over the https scheme for the whole process, so the click below reaches the
        // catcher and no browser starts.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        splash()->goToAccountCreation();
        LinkTextView* terms = crea().creaUser_CGUfield;
        QString link;
        QPoint where;
        // Looks for the link from the right edge, at half height, in steps of 4 pixels. A width of
        // 300 tries 299, 295, 291 and so on; the loop ends at the first hit and where keeps that
        // point for the click. If nothing is found, link stays empty and the comparison below
        // fails.
        for (int x = terms->width() - 1; x > 0 && link.isEmpty(); x -= 4) {
            where = QPoint(x, terms->height() / 2);
            link = terms->linkAt(where);
        }
        QCOMPARE(link, Strings::text(QStringLiteral("UcSignInCreation_PoliciesLink")));
        // The click goes to the viewport, which is the widget that receives the mouse in a
        // scrolling text view.
        QTest::mouseClick(terms->viewport(), Qt::LeftButton, {}, where);
        // The catcher is local to this test, so the handler is taken out before it goes.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(link)});
    }
    // On a desktop that opens nothing, the window's two links say so over the window
    // itself, with their address to select and copy.
    void aLinkNothingOpensIsToldWithItsAddress_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("addressKey");
        // Two languages with two links each make four rows, named like "en, site address".
        for (const char* language : {"en", "fr"}) {
            QTest::addRow("%s, site address", language) << language << "webSite"
                                                        << "LoginWindow_WebSiteURI";
            QTest::addRow("%s, help and support", language) << language << "problem"
                                                            << "SupportReportLink";
        }
    }
    void aLinkNothingOpensIsToldWithItsAddress()
    {
        QFETCH(QString, language);
        QFETCH(QString, link);
        QFETCH(QString, addressKey);
        // Set before the launch, so the window is built with the texts of this language.
        Strings::setLanguage(language);
        // Language and opener belong to the process. The guard puts them back even when a failed
        // check leaves the test early.
        const auto english = qScopeGuard([] {
            Strings::setLanguage(QStringLiteral("en"));
            LinkOpening::setOpener({});
        });
        launch();
        waitForTheForm();
        QList<QUrl> asked;
        // Returning false says that nothing could open the address, which is what brings up the
        // notice; the list records what was asked.
        LinkOpening::setOpener([&asked](const QUrl& url) {
            asked.append(url);
            return false;
        });
        // The two buttons are of different classes, so both are brought to their common base for
        // the conditional expression.
        QAbstractButton* button = link == u"webSite" ? static_cast<QAbstractButton*>(ui().webSite)
                                                     : static_cast<QAbstractButton*>(ui().problem);
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        const QString address = Strings::text(addressKey);
        QCOMPARE(asked, QList<QUrl>{QUrl(address)});
        QTRY_VERIFY_WITH_TIMEOUT(NotOpenedNotice::shownAddress(), WaitMs);
        QLineEdit* field = NotOpenedNotice::shownAddress();
        // The notice belongs to the sign-in window itself and is not a window of its own.
        QCOMPARE(field->window(), splash()->window());
        QCOMPARE(field->text(), address);
        // Read-only protects the address from edits, while an enabled field still lets it be
        // selected and copied.
        QVERIFY(field->isReadOnly() && field->isEnabled());
        QCOMPARE(NotOpenedNotice::copyByClick(), address);
        QVERIFY(!grabScreen(splash()->window(), QStringLiteral("sign_in_link_not_opened_") + language + u'_' + link)
                     .isEmpty());
    }
    // The service's answer comes one byte every 2 s, never silent for long: the person
    // gives the sign-in up and is back at the form with what was typed, and the next
    // sign-in, answered at once, opens the account.
    void aSignInThatTricklesCanBeGivenUp()
    {
        Strings::setLanguage(QStringLiteral("fr"));
        const auto english = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        // Ordered before the sign-in it is meant for. The count of 1 limits it to one answer, so
        // the second sign-in below is served at normal speed.
        QVERIFY(
            standin(QStringLiteral("standin/trickle"), {{"path", "/users/login"}, {"intervalMs", 2000}, {"count", 1}}));
        launch();
        waitForTheForm();
        typeSignIn(DemoUser, DemoPassword);
        QTRY_COMPARE_WITH_TIMEOUT(splash()->currentMainView(), MainView::Spinning, WaitMs);
        // Awaited apart from the spinning view, as the button need not appear at the same moment.
        QTRY_VERIFY_WITH_TIMEOUT(ui().cancelSignIn->isVisible(), WaitMs);
        QCOMPARE(ui().cancelSignIn->text(), Strings::text(QStringLiteral("LoginWindow_CancelSignIn")));
        QVERIFY(!grabScreen(splash()->window(), QStringLiteral("signin_waiting_cancel_fr")).isEmpty());
        QTest::mouseClick(ui().cancelSignIn, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(splash()->currentMainView(), MainView::SignIn, WaitMs);
        QCOMPARE(ui().login->text(), DemoUser);
        QVERIFY(!m_delegate->isLogged());

        ui().pwd->setText(DemoPassword);
        QTest::mouseClick(ui().connexion, Qt::LeftButton);
        // Reaching the account choice shows that the request given up neither blocks the next one
        // nor disturbs its answer.
        QTRY_COMPARE_WITH_TIMEOUT(splash()->currentMainView(), MainView::MultiAccount, WaitMs);
    }

    // The service ends the session (another sign-out, its own end of idle sessions): the
    // next answer that says so brings the sign-in window back, saying why, in French.
    void anEndedSessionAsksForTheSignInAgain()
    {
        Strings::setLanguage(QStringLiteral("fr"));
        const auto english = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        launch();
        waitForTheForm();
        signInWithTheSecondAccount();
        const auto context = m_delegate->tarvonelWindowController()->accountContext();
        QVERIFY(context && context->storeManager);
        // A share of the manager is held here, so it stays alive for the request below even when
        // the window drops its own at the sign-out.
        const std::shared_ptr<StoreManager> manager = context->storeManager;
        // The token and user id are taken now, while the session is open, for the direct sign-out
        // below.
        const Store store = manager->store();
        // A late answer to an earlier session's request ends nothing.
        ServiceFailure::tellSessionEnded(QStringLiteral("token-of-an-earlier-session"));
        // Gives a reaction that might be queued the time to happen, so that the check below means
        // something.
        QTest::qWait(50);
        QVERIFY(m_delegate->isLogged());
        // Signs out at the service directly, past the application, which goes on believing that
        // its session is open.
        QVERIFY(
            APIClient::logoutWithToken(store.login.token.value_or(QString()), store.login.uid, QString()).succeeded());

        bool answered = false;
        // A request made with the ended session, to draw the answer that says so. What it would
        // change is of no interest; its callback only marks that the answer came.
        AccountHolder::setSignature(manager, true, [&](bool, const ServiceFailure&) { answered = true; });
        // The callback writes to a local variable, so the test waits for it before going on.
        QTRY_VERIFY_WITH_TIMEOUT(answered, WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_delegate->isLogged(), WaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(splash()->currentMainView(), MainView::SignIn, WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(splash()->window()->isVisible(), WaitMs);
        QVERIFY(ui().signErrorLabel->isVisible());
        QCOMPARE(ui().signErrorLabel->text(), Strings::text(QStringLiteral("ServiceFailure_SessionEnded")));
        QVERIFY(!grabScreen(splash()->window(), QStringLiteral("signin_session_ended_fr")).isEmpty());
    }
    // The contact details' city half typed in the settings when the person quits: the
    // quit sends it before the session closes, as the question says.
    void aQuitKeepsTheContactDetailsBeingTyped()
    {
        launch();
        waitForTheForm();
        signInWithTheSecondAccount();
        TarvonelWindowController* window = m_delegate->tarvonelWindowController();
        window->open(Navigator::Destination::GeneralSettings, 1);
        const auto popins = PopinManager::instance().windowControllerForView(window->windowContent());
        QVERIFY(popins && !popins->mainViewStack().isEmpty());
        // The panel is found through what the topmost view holds; any other content gives null and
        // stops the test on the next line.
        auto* panel = dynamic_cast<SettingsPanelViewController*>(popins->mainViewStack().last()->content());
        QVERIFY(panel);
        panel->choosePage(SettingsPanelModel::Account, 1);
        const auto contact =
            std::dynamic_pointer_cast<AccountContactViewController>(panel->screen(SettingsPanelModel::Account, 1));
        QVERIFY(contact);
        QLineEdit* city = contact->formView()->field(ContactForm::City);
        city->setFocus();
        // Selecting first makes the typed letters replace a city already stored, so the result is
        // exactly what is typed.
        city->selectAll();
        // Real key events, with no Return and no change of focus after them: the edit is still
        // open when the quit begins.
        QTest::keyClicks(city, QStringLiteral("Lyo"));
        QVERIFY(!grabScreen(window->window(), QStringLiteral("quit_with_city_half_typed")).isEmpty());
        quit();
        // Read after quit() has returned. The service process runs on until cleanup(), so what the
        // application sent last is in its database.
        QCOMPARE(queryService("SELECT city FROM users WHERE username = 'demo@tarvonel.example'"),
                 QStringLiteral("Lyo"));
    }
};

// One application object serves all the tests, which is why static state such as the language, the
// session and the network flag has to be put back between them.
QTEST_MAIN(SignInScreensTest)
#include "tst_SignInScreens.moc"
