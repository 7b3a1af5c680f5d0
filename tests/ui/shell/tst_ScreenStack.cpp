// The main window and its stack of screens, driven directly (no sign-in).
#include "ShellTestSupport.h"

#include "account/Account.h"
#include "session/AccountContext.h"
#include "session/AccountSessionBuilder.h"
#include "session/Session.h"
#include "session/StoreManager.h"
#include "ui/home/HomeViewController.h"
#include "ui/kit/Button.h"
#include "ui/screen/Notification.h"
#include "ui/screen/NotificationViews.h"
#include "ui/shell/Breadcrumb.h"
#include "ui/shell/window/TarvonelWindow.h"
#include <QMenuBar>

#include "LogCapture.h"
#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include <QLabel>
#include <QTest>
#include <QThread>

#include <latch>
#include <thread>

using ScreenPtr = TarvonelWindowController::ScreenPtr;

namespace {

// Screens given the same journal write into one list, which is how the tests check the order of
// notices between two screens. The journal is held by pointer and must outlive them.
std::shared_ptr<RecordingScreen> screen(const QString& name, QStringList* journal)
{
    return std::make_shared<RecordingScreen>(name, journal);
}

// Bottom to top, so Home comes first and the screen shown comes last.
QStringList titlesOf(const TarvonelWindowController::Screens& stack)
{
    QStringList titles;
    for (const ScreenPtr& entry : stack)
        titles.append(entry->title());
    return titles;
}

// Left to right. It can be shorter than the stack, since a screen may stay out of the breadcrumb.
QStringList crumbTitles(const Breadcrumb* breadcrumb)
{
    QStringList titles;
    for (const Button* crumb : breadcrumb->buttons())
        titles.append(crumb->title());
    return titles;
}

// An open session whose account has the given credits subscription.
void openSession(qint64 creditsSubscriptionKind)
{
    // The account is filled in before the licence and the store that lead to it. A test passes
    // only the subscription kind, the one value here that changes what the window shows.
    auto account = std::make_shared<Account>();
    account->uid = QStringLiteral("acc-1");
    account->displayName = QStringLiteral("Atelier Lumière");
    account->creditsSubscriptionKind = creditsSubscriptionKind;
    License license;
    license.uid = QStringLiteral("lic-1");
    license.account = account;
    Store store;
    store.login.uid = QStringLiteral("user-1");
    store.login.licenses = QList<License>{license};
    const auto manager = std::make_shared<StoreManager>(store);
    // Signing in to the licence is what opens the session. A failure stops this helper at the
    // check, before Session::isValid() is read.
    QVERIFY(manager->loginToLicense(license));
    QVERIFY(Session::isValid());
}

} // namespace

// Each test gets a fresh controller whose window does not exist yet; the first window() call makes
// it along with the home screen. Tests then push recording screens and compare three things: the
// stack, the crumbs and m_journal, which holds the notices in the order they were sent. The home
// screen made in init() is the real one and writes nothing in the journal, so its own notices do
// not appear in the expected lists.
class ScreenStackTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<TarvonelWindowController> m_controller;
    QStringList m_journal;

    // Creates the window on the first call, which is why many tests call it as a bare statement
    // before anything else.
    TarvonelWindow* window() { return m_controller->window(); }
    // Asks the controller each time, so it follows a test that puts another controller in place.
    ScreenPtr home() { return m_controller->overallController(); }
    // Pushes screens named by the list; answers them.
    QList<std::shared_ptr<RecordingScreen>> push(const QStringList& names)
    {
        // In the order of the names: the first entry is the lowest of the new screens, the last is
        // the one shown.
        QList<std::shared_ptr<RecordingScreen>> pushed;
        for (const QString& name : names) {
            pushed.append(screen(name, &m_journal));
            m_controller->stackViewController(pushed.last(), true);
        }
        return pushed;
    }

private slots:
    void init()
    {
        // The window shows each account that opens, as the application has it.
        AccountSessionBuilder::install([this](const std::shared_ptr<const AccountContext>& context) {
            // m_controller is read when an account opens, not when the callback is installed. So
            // the callback reaches whichever controller a test has put in place, and does nothing
            // when there is none.
            if (m_controller)
                m_controller->setAccountContext(context);
        });
        m_home = std::make_unique<TemporaryHome>();
        m_controller = std::make_unique<TarvonelWindowController>();
        // Has to come before the first window() call, because the home screen is made together
        // with the window.
        useRealHomeScreen(*m_controller);
        m_journal.clear();
    }
    void cleanup()
    {
        // The controller goes first: from then on the account callback finds a null pointer and
        // leaves the window alone. The temporary home goes last, after the session has ended.
        m_controller.reset();
        Session::invalidate();
        m_home.reset();
    }

    void theWindowIsMadeOnFirstUseWithHomeAlone()
    {
        // Checked before window() is called: building a controller neither makes the window nor
        // sets instance(). The first use does both.
        QVERIFY(!m_controller->isWindowLoaded());
        QCOMPARE(TarvonelWindowController::instance(), nullptr);
        window();
        QCOMPARE(TarvonelWindowController::instance(), m_controller.get());
        QCOMPARE(m_controller->stack().size(), 1);
        QCOMPARE(m_controller->stack().first(), home());
        QCOMPARE(m_controller->currentViewController(), home());
        QVERIFY(dynamic_cast<HomeViewController*>(home().get()));
        QCOMPARE(crumbTitles(m_controller->breadcrumb()), QStringList{QStringLiteral("Home")});
        // Home alone: its crumb marks the place and takes no click.
        QVERIFY(!m_controller->breadcrumb()->buttons().first()->isEnabled());
        QCOMPARE(m_controller->breadcrumb()->buttons().first()->x(), 0);
        m_controller.reset();
        QCOMPARE(TarvonelWindowController::instance(), nullptr);
    }

    void theHomeScreenComesFromTheRegisteredFactory()
    {
        // The factory hands back this very object, so the test can compare identity and not just
        // type.
        const auto made = screen(QStringLiteral("Home of the test"), &m_journal);
        m_controller = std::make_unique<TarvonelWindowController>();
        m_controller->setHomeScreenFactory([made](Navigator&, const auto&) { return made; });
        window();
        QCOMPARE(home(), TarvonelWindowController::ScreenPtr(made));
        QCOMPARE(m_controller->currentViewController(), home());

        // Without a factory the window still has a home, an empty screen, and says why.
        m_controller = std::make_unique<TarvonelWindowController>();
        // Capture starts before window(), since the error is logged while the window is being
        // made.
        const LogCapture log;
        window();
        QVERIFY(home());
        // typeid compares the exact dynamic type: a class derived from Screen, such as a real home
        // screen, would not pass.
        QCOMPARE(typeid(*home()), typeid(Screen));
        QVERIFY(!log.messages(QVLog::Error).filter(QStringLiteral("No home screen is registered")).isEmpty());
    }

    void windowHasItsMinimumSizeBackgroundAndTitle()
    {
        QCOMPARE(window()->minimumSize(), QSize(1024, 666));
        // 0.9607843 is 245/255. QColor compares stored channel values, so a rounder fraction such
        // as 0.96 would not be equal.
        QCOMPARE(window()->palette().color(QPalette::Window), QColor::fromRgbF(0.9607843f, 0.9607843f, 0.9607843f));
        // The palette colour is painted behind a child widget only with this flag on.
        QVERIFY(window()->autoFillBackground());
        QCOMPARE(window()->windowTitle(), QStringLiteral("Tarvonel Desktop"));
        // Below the minimum in both directions, so the window stops at 1024 by 666.
        window()->resize(800, 500);
        QCOMPARE(window()->size(), QSize(1024, 666));
    }

    void layoutFollowsTheWindowSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("minimum") << QSize(1024, 666);
        QTest::newRow("wide") << QSize(1500, 900);
        // An odd width checks the rounding of the centred task area.
        QTest::newRow("odd") << QSize(1281, 777);
    }
    void layoutFollowsTheWindowSize()
    {
        QFETCH(QSize, size);
        window()->resize(size);
        window()->show();
        // isVisible() further down is true only once the window itself is shown.
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        // The menu bar runs across the top, the breadcrumb under it.
        const int top = m_controller->menuBar()->height();
        QVERIFY(top > 0);
        QCOMPARE(m_controller->menuBar()->geometry(), QRect(0, 0, size.width(), top));
        QCOMPARE(m_controller->breadcrumb()->geometry(), QRect(0, top, size.width(), 38));
        // The breadcrumb is 38 high and the screen takes what is left. With a menu bar of 24, a
        // window 666 high leaves 666 - 24 - 38 = 604.
        QCOMPARE(m_controller->centralView()->geometry(), QRect(0, top + 38, size.width(), size.height() - top - 38));
        // The task area stays centred in the bar; the support link at the screen's bottom right.
        QCOMPARE(m_controller->tasksView()->x(), size.width() / 2 - 210);
        const Button* support = m_controller->issueReportButton();
        QCOMPARE(support->parentWidget(), m_controller->centralView());
        // QRect::right() is the last pixel inside, hence the + 1 to get the edge. The link ends 8
        // pixels before the right side and touches the bottom. Its coordinates are those of the
        // central view, so menu bar and breadcrumb are taken off the height.
        QCOMPARE(support->geometry().right() + 1, size.width() - 8);
        QCOMPARE(support->geometry().bottom() + 1, size.height() - top - 38);
        QVERIFY(support->isVisible());
        QCOMPARE(support->title(), QStringLiteral("Support"));
    }

    void aScreenWithoutBreadcrumbTakesTheWholeWindow()
    {
        window()->resize(1100, 700);
        const auto full = screen(QStringLiteral("Full"), &m_journal);
        m_controller->stackViewController(full, false);
        // Everything under the menu bar.
        const int top = m_controller->menuBar()->height();
        QCOMPARE(m_controller->centralView()->geometry(), QRect(0, top, 1100, 700 - top));
        // The window is not shown in this test, so isVisible() would be false in any case;
        // isHidden() tells whether the breadcrumb itself was hidden.
        QVERIFY(m_controller->breadcrumb()->isHidden());
        m_controller->popLastViewWithBreadcrumb(true);
        QVERIFY(!m_controller->breadcrumb()->isHidden());
        // 662 is 700 less the 38 of the breadcrumb, which has its row back.
        QCOMPARE(m_controller->centralView()->geometry(), QRect(0, top + 38, 1100, 662 - top));
    }

    void pushingTwoScreensAndPoppingBackNotifiesInOrder()
    {
        window();
        auto pushed = push({QStringLiteral("Lists"), QStringLiteral("Contacts")});
        QCOMPARE(titlesOf(m_controller->stack()), (QStringList{"Home", "Lists", "Contacts"}));
        // The new screen has fully appeared before the old one hears that it will disappear. Lists
        // is not asked whether it can go, since it stays in the stack.
        QCOMPARE(m_journal, (QStringList{"Lists willAppear", "Lists didAppear", "Contacts willAppear",
                                         "Contacts didAppear", "Lists willDisappear"}));
        QCOMPARE(m_controller->currentViewController(), pushed.at(1));
        QCOMPARE(m_controller->centralView(), pushed.at(1)->view());
        QVERIFY(!pushed.at(0)->view()->isVisible());
        // The covered view is taken out of the window, not just hidden. The stack keeps the
        // screen, and so the view, for the way back.
        QCOMPARE(pushed.at(0)->view()->parentWidget(), nullptr);
        // Three crumbs: the last is disabled.
        QCOMPARE(crumbTitles(m_controller->breadcrumb()), (QStringList{"Home", "Lists", "Contacts"}));
        QVERIFY(!m_controller->breadcrumb()->buttons().last()->isEnabled());

        m_journal.clear();
        m_controller->popLastViewWithBreadcrumb(true);
        QCOMPARE(titlesOf(m_controller->stack()), (QStringList{"Home", "Lists"}));
        // A pop asks the top screen first; only after its consent does the screen below appear,
        // and the one leaving is told last.
        QCOMPARE(m_journal,
                 (QStringList{"Contacts asked", "Lists willAppear", "Lists didAppear", "Contacts willDisappear"}));
        QCOMPARE(crumbTitles(m_controller->breadcrumb()), (QStringList{"Home", "Lists"}));
        // After a pop the last crumb is enabled, unlike after a push.
        QVERIFY(m_controller->breadcrumb()->buttons().last()->isEnabled());

        m_journal.clear();
        m_controller->popLastViewWithBreadcrumb(true);
        QCOMPARE(m_controller->stack(), TarvonelWindowController::Screens{home()});
        QCOMPARE(m_controller->currentViewController(), home());
        // Home appears here too, but it keeps no journal.
        QCOMPARE(m_journal, (QStringList{"Lists asked", "Lists willDisappear"}));
    }

    void navigationFromInsideASwapIsIgnored_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("call");
        // Three moments by eight calls make 24 rows, tagged like "willAppear/goBack". A call added
        // here needs its own branch in the test, or its rows would navigate nowhere.
        for (const char* when : {"willAppear", "didAppear", "willDisappear"}) {
            for (const char* call : {"stack", "stackWithPrevious", "popLastAndStack", "display", "displayClass",
                                     "goBack", "pop", "displayAsFirst"})
                QTest::addRow("%s/%s", when, call) << QString::fromLatin1(when) << QString::fromLatin1(call);
        }
    }
    void navigationFromInsideASwapIsIgnored()
    {
        QFETCH(QString, when);
        QFETCH(QString, call);
        window();
        const auto first = screen(QStringLiteral("First"), &m_journal);
        const auto second = screen(QStringLiteral("Second"), &m_journal);
        const auto intruder = screen(QStringLiteral("Intruder"), &m_journal);
        // Pushed before a hook is set, so that the hook runs during the one swap under test, from
        // First to Second.
        m_controller->stackViewController(first, true);

        // Without this flag a hook that never ran would look like a navigation correctly ignored.
        bool called = false;
        const std::function<void()> navigate = [&] {
            called = true;
            // Inside a swap navigation is reported as inactive. A failure here leaves the lambda
            // only, but the test is still marked as failed.
            QVERIFY(!m_controller->isNavigationActive());
            if (call == u"stack")
                m_controller->stackViewController(intruder, true);
            else if (call == u"stackWithPrevious")
                m_controller->stackViewController(intruder, true, {first});
            else if (call == u"popLastAndStack")
                m_controller->popLastAndStackViewController(intruder, true);
            else if (call == u"display")
                m_controller->displayViewController(intruder, true);
            else if (call == u"displayClass")
                m_controller->displayViewController(home(), true);
            else if (call == u"goBack")
                m_controller->goBackToView(home(), true);
            else if (call == u"pop")
                m_controller->popLastViewWithBreadcrumb(true);
            else if (call == u"displayAsFirst")
                m_controller->displayAsFirstView(intruder, true);
        };
        // The pushed screen appears; the first one disappears.
        if (when == u"willDisappear")
            first->onWillDisappear = navigate;
        else if (when == u"willAppear")
            second->onWillAppear = navigate;
        else
            second->onDidAppear = navigate;

        LogCapture log;
        m_controller->stackViewController(second, true);
        QVERIFY(called);
        QCOMPARE(titlesOf(m_controller->stack()), (QStringList{"Home", "First", "Second"}));
        QCOMPARE(m_controller->currentViewController(), second);
        QCOMPARE(m_controller->centralView(), second->view());
        QVERIFY(m_controller->isNavigationActive());
        // The refused screen must get no notice at all, not merely be absent from the stack.
        QVERIFY(!m_journal.join(u',').contains(QStringLiteral("Intruder")));
        // Navigation works again once the swap is over.
        m_controller->popLastViewWithBreadcrumb(true);
        // The pop above does not run the hook again: Second only disappears, where its hooks are
        // for appearing, and First only appears, where its hook is for disappearing.
        QCOMPARE(m_controller->currentViewController(), first);
    }

    void stackingNeverAsksTheScreenShown()
    {
        window();
        auto pushed = push({QStringLiteral("Editor")});
        // A screen set to refuse would block a pop. A push merely covers it, so it is neither
        // asked nor able to object.
        pushed.first()->leave = RecordingScreen::Leave::Refuse;
        push({QStringLiteral("Preview")});
        QCOMPARE(titlesOf(m_controller->stack()), (QStringList{"Home", "Editor", "Preview"}));
        QVERIFY(!m_journal.contains(QStringLiteral("Editor asked")));
    }

    void aScreenThatRefusesToGoKeepsTheStack()
    {
        window();
        auto pushed = push({QStringLiteral("Lists"), QStringLiteral("Editor")});
        pushed.last()->leave = RecordingScreen::Leave::Refuse;
        LogCapture log;
        // Drops the notices of the two pushes, so that only the questions of the four requests are
        // counted.
        m_journal.clear();
        m_controller->goBackToView(home(), true);
        m_controller->popLastViewWithBreadcrumb(true);
        m_controller->displayAsFirstView(screen(QStringLiteral("Reports"), &m_journal), true);
        m_controller->backToMainMenu();
        QCOMPARE(titlesOf(m_controller->stack()), (QStringList{"Home", "Lists", "Editor"}));
        QCOMPARE(m_controller->currentViewController(), pushed.last());
        // One question for each of the four ways out. The Reports screen leaves no trace, as the
        // refusal comes before it is shown.
        QCOMPARE(m_journal, QStringList(4, QStringLiteral("Editor asked")));
        QCOMPARE(log.messages(QVLog::Info)
                     .count(QStringLiteral("Could not close currentViewController %1").arg(pushed.last()->className())),
                 4);
    }

    void aLeaveCheckMayAnswerLater()
    {
        window();
        auto pushed = push({QStringLiteral("Lists"), QStringLiteral("Editor")});
        const auto editor = pushed.last();
        // Defer keeps the two callbacks in pendingSuccess and pendingFail without calling either,
        // as a screen waiting for the user's choice would.
        editor->leave = RecordingScreen::Leave::Defer;
        m_controller->goBackToView(home(), true);
        // Home, Lists and Editor are still there: nothing moves until the answer comes.
        QCOMPARE(m_controller->stack().size(), 3);
        QVERIFY(editor->pendingSuccess);
        // The answer comes after a popin, say; the window goes on from there.
        editor->pendingSuccess();
        QCOMPARE(m_controller->stack(), TarvonelWindowController::Screens{home()});
        QCOMPARE(m_controller->currentViewController(), home());

        // A late failure changes nothing.
        auto again = push({QStringLiteral("Editor 2")});
        // The failing answer is tried on a new screen, because Editor has already left the stack.
        again.first()->leave = RecordingScreen::Leave::Defer;
        m_controller->popLastViewWithBreadcrumb(true);
        again.first()->pendingFail();
        QCOMPARE(titlesOf(m_controller->stack()), (QStringList{"Home", "Editor 2"}));
    }

    void requestsThatChangeNothing_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<int>("level");
        QTest::newRow("pop with home alone") << "pop"
                                             << "TarvonelWindow ERROR Stack is too short to pop" << int(QVLog::Debug);
        QTest::newRow("back to a screen not stacked")
            << "goBackElsewhere"
            << "ERROR : went back to viewController that doesn't exist - IGNORED" << int(QVLog::Debug);
        QTest::newRow("display nothing") << "displayNull"
                                         << "ERROR : attempt to display a screen that is null - IGNORED"
                                         << int(QVLog::Debug);
        QTest::newRow("stack nothing") << "stackNull"
                                       << "ERROR : attempt to display a screen that is null - IGNORED"
                                       << int(QVLog::Debug);
        // No log line is expected in the last three rows, and their level of 0 is not used.
        QTest::newRow("back to the top") << "goBackTop"
                                         << "" << 0;
        QTest::newRow("home over home") << "homeOverHome"
                                        << "" << 0;
        QTest::newRow("home class over home") << "homeClass"
                                              << "" << 0;
    }
    void requestsThatChangeNothing()
    {
        QFETCH(QString, request);
        QFETCH(QString, logLine);
        QFETCH(int, level);
        window();
        // Never stacked: it serves as the target of a way back that does not exist.
        const auto stranger = screen(QStringLiteral("Stranger"), &m_journal);
        const auto homeScreen = home();
        // Compared by address afterwards, so even replacing the view by an equal one would count
        // as a change.
        const QWidget* centralBefore = m_controller->centralView();
        LogCapture log;
        m_journal.clear();
        if (request == u"pop")
            m_controller->popLastViewWithBreadcrumb(true);
        else if (request == u"goBackElsewhere")
            m_controller->goBackToView(stranger, true);
        else if (request == u"displayNull")
            m_controller->displayViewController(nullptr, true);
        else if (request == u"stackNull")
            m_controller->stackViewController(nullptr, true);
        else if (request == u"goBackTop")
            m_controller->goBackToView(homeScreen, true);
        else if (request == u"homeOverHome")
            m_controller->displayViewController(homeScreen, true);
        else if (request == u"homeClass")
            m_controller->displayViewController(home(), true);
        QCOMPARE(m_controller->stack(), TarvonelWindowController::Screens{homeScreen});
        QCOMPARE(m_controller->currentViewController(), homeScreen);
        QCOMPARE(m_controller->centralView(), centralBefore);
        QVERIFY(m_controller->isNavigationActive());
        QVERIFY(m_journal.isEmpty());
        if (!logLine.isEmpty())
            QVERIFY2(log.messages(level).contains(logLine), qPrintable(log.messages(level).join(u'\n')));
        // Swaps leave a "[NAVIGATION]" line in the log; a request that changes nothing must not
        // claim one.
        QVERIFY(!log.messages(QVLog::Info).join(u'\n').contains(QStringLiteral("[NAVIGATION]")));
    }

    void goingBackToTheTopStillAsksTheScreen()
    {
        window();
        auto pushed = push({QStringLiteral("Lists")});
        m_journal.clear();
        m_controller->goBackToView(pushed.first(), true);
        // The question comes before the target is compared with the screen shown. After a yes
        // nothing is swapped, so no appear or disappear notice follows.
        QCOMPARE(m_journal, QStringList{QStringLiteral("Lists asked")});
        QCOMPARE(titlesOf(m_controller->stack()), (QStringList{"Home", "Lists"}));
    }

    void stackingWithPreviousScreensRebuildsTheStack()
    {
        window();
        auto pushed = push({QStringLiteral("A"), QStringLiteral("B")});
        const auto c = screen(QStringLiteral("C"), &m_journal);
        const auto x = screen(QStringLiteral("X"), &m_journal);
        // The third argument replaces what stood between Home and the new screen: Home, A, B
        // becomes Home, C, X.
        m_controller->stackViewController(x, true, {c});
        QCOMPARE(titlesOf(m_controller->stack()), (QStringList{"Home", "C", "X"}));
        QCOMPARE(m_controller->currentViewController(), x);
        m_journal.clear();
        // X is already shown, so the whole request is dropped, the new list of previous screens
        // included: A does not come back and no screen is notified.
        m_controller->stackViewController(x, true, {pushed.first()});
        QCOMPARE(titlesOf(m_controller->stack()), (QStringList{"Home", "C", "X"}));
        QVERIFY(m_journal.isEmpty());
    }

    void replacingTheTopRemovesEveryEntryOfIt()
    {
        window();
        const auto a = screen(QStringLiteral("A"), &m_journal);
        m_controller->stackViewController(a, true);
        // Without a list of previous screens, the same screen may be stacked on itself and then
        // holds two entries.
        m_controller->stackViewController(a, true);
        QCOMPARE(titlesOf(m_controller->stack()), (QStringList{"Home", "A", "A"}));
        // Removing just the top entry would leave Home, A, B. Both entries of A go, because they
        // are the same screen.
        m_controller->popLastAndStackViewController(screen(QStringLiteral("B"), &m_journal), true);
        QCOMPARE(titlesOf(m_controller->stack()), (QStringList{"Home", "B"}));
        QVERIFY(m_controller->containsObject(m_controller->currentViewController().get()));
        QVERIFY(!m_controller->containsObject(a.get()));
    }

    void aSectionOpensRightAboveHome()
    {
        window();
        push({QStringLiteral("A"), QStringLiteral("B")});
        const auto section = screen(QStringLiteral("Reports"), &m_journal);
        // All that stood above Home is dropped, here A and B, and the section takes their place.
        m_controller->displayAsFirstView(section, true);
        QCOMPARE(titlesOf(m_controller->stack()), (QStringList{"Home", "Reports"}));
        m_journal.clear();
        m_controller->displayAsFirstView(section, true);
        QCOMPARE(titlesOf(m_controller->stack()), (QStringList{"Home", "Reports"}));
        // Opening the section again asks it for leave, then finds it already in place: no second
        // entry and no further notice.
        QCOMPARE(m_journal, QStringList{QStringLiteral("Reports asked")});
        m_controller->backToMainMenu();
        QCOMPARE(m_controller->stack(), TarvonelWindowController::Screens{home()});
    }

    void aCrumbGoesBackToItsScreen()
    {
        window();
        push({QStringLiteral("Lists"), QStringLiteral("Contacts"), QStringLiteral("Import")});
        // Crumb 0 is Home, so crumb 1 is Lists; Contacts and Import both go with one click.
        QTest::mouseClick(m_controller->breadcrumb()->buttons().at(1), Qt::LeftButton);
        QCOMPARE(titlesOf(m_controller->stack()), (QStringList{"Home", "Lists"}));
        // The stack is right as soon as the click returns; the crumbs are read after pending
        // events have run.
        QCoreApplication::processEvents();
        QCOMPARE(crumbTitles(m_controller->breadcrumb()), (QStringList{"Home", "Lists"}));
    }

    void aScreenMayStayOutOfTheBreadcrumb()
    {
        window();
        const auto hidden = screen(QStringLiteral("Preview"), &m_journal);
        // Set before the screen is stacked, so the crumbs are built without it from the start.
        hidden->setInBreadcrumb(false);
        push({QStringLiteral("Campaigns")});
        m_controller->stackViewController(hidden, true);
        QCOMPARE(m_controller->currentViewController(), hidden);
        QCOMPARE(crumbTitles(m_controller->breadcrumb()), (QStringList{"Home", "Campaigns"}));
    }

    void aScreenWithoutTitleShowsNA()
    {
        Screen untitled;
        LogCapture log;
        QCOMPARE(untitled.title(), QStringLiteral("N/A"));
        // Asked twice on purpose: the fallback title is not remembered, so each call logs its own
        // error and two are counted below.
        QCOMPARE(untitled.title(), QStringLiteral("N/A"));
        // Earlier tests' background work may log meanwhile: only this screen's errors count.
        const QStringList errors = log.messages(QVLog::Error).filter(QStringLiteral("has no title"));
        QCOMPARE(errors.size(), 2);
        QCOMPARE(untitled.backButtonCaption(), QStringLiteral("Back"));
        QVERIFY(untitled.displayBreabcrumItem());
        bool let = false;
        // The base class gives its consent at once, within the call, so the flag can be read on
        // the next line.
        untitled.viewCouldDisappear([&] { let = true; }, [] { QFAIL("the base never refuses"); });
        QVERIFY(let);
        // Both callbacks may be empty. Calling an empty std::function throws, so the base has to
        // test it first.
        untitled.viewCouldDisappear({}, {});
    }

    void miniaturisingHidesAndShowsTheScreenWhileFlagged()
    {
        window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        auto pushed = push({QStringLiteral("Report")});
        const auto report = pushed.first();
        m_journal.clear();
        // The push has already recorded its own notices with the flag off; they would mix with the
        // three expected here.
        report->miniaturizedWhenNotified.clear();
        window()->setWindowState(Qt::WindowMinimized);
        window()->setWindowState(Qt::WindowNoState);
        // Minimising sends the first notice and restoring the other two. The stack does not
        // change, so the screen is not asked for leave.
        QCOMPARE(m_journal, (QStringList{"Report willDisappear", "Report willAppear", "Report didAppear"}));
        // The flag is already set when the first notice goes out and is cleared only after the
        // last, so a screen can tell this from real navigation.
        QCOMPARE(report->miniaturizedWhenNotified, (QList<bool>{true, true, true}));
        QVERIFY(!report->isMiniaturize());
    }

    void resizingTellsTheScreenShown()
    {
        window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        auto pushed = push({QStringLiteral("Lists")});
        // Pushing the screen may have resized it already, so the count is compared with this value
        // and not with zero.
        const int before = pushed.first()->resizes;
        window()->resize(1300, 800);
        QCOMPARE(pushed.first()->resizes, before + 1);
    }

    void onlyTheNewestTaskShows()
    {
        // The link shows only for an account without a subscription, kind 0, which lets the test
        // see tasks hide it and the last removal bring it back.
        openSession(0);
        window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        m_controller->refreshSubscriptionText();
        QVERIFY(m_controller->freemiumLink()->isVisible());
        QVERIFY(m_controller->areAllTasksDone());

        QList<std::shared_ptr<Notification>> tasks;
        for (const char* name : {"Saving lists", "Importing contacts", "Saving campaign"}) {
            tasks.append(std::make_shared<Notification>(QString::fromLatin1(name)));
            m_controller->addTask(tasks.last());
            QVERIFY(!m_controller->freemiumLink()->isVisible());
        }
        QVERIFY(!m_controller->areAllTasksDone());
        QVERIFY(m_controller->tasksView()->isVisible());
        QCOMPARE(m_controller->tasksView()->geometry(), QRect(window()->width() / 2 - 210, 3, 420, 31));
        // One flag per task, oldest first, read anew at each call.
        auto shown = [&] {
            QList<bool> visible;
            for (const auto& task : tasks)
                visible.append(task->progressManagerView()->isVisible());
            return visible;
        };
        QCOMPARE(shown(), (QList<bool>{false, false, true}));
        QCOMPARE(tasks.last()->progressManagerView()->geometry(), QRect(0, 0, 420, 31));

        // Removing the newest task brings up the one added just before it.
        m_controller->removeTask(tasks.at(2));
        QCOMPARE(shown(), (QList<bool>{false, true, false}));
        // This task was already covered by a newer one, so removing it changes nothing on screen.
        m_controller->removeTask(tasks.at(0));
        QCOMPARE(shown(), (QList<bool>{false, true, false}));
        m_controller->removeTask(tasks.at(1));
        // The area goes with its last task, and the subscription link takes its turn again.
        QVERIFY(m_controller->tasksView()->isHidden());
        QVERIFY(m_controller->areAllTasksDone());
        QVERIFY(m_controller->freemiumLink()->isVisible());
    }

    void theSubscriptionLinkFollowsTheAccount_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<qint64>("creditsSubscriptionKind");
        QTest::addColumn<bool>("visible");
        QTest::newRow("no subscription") << true << qint64(0) << true;
        QTest::newRow("monthly subscription") << true << qint64(1) << false;
        QTest::newRow("other subscription") << true << qint64(2) << false;
        // No session is opened in this row, so the kind is never used. Refreshing leaves the link
        // as the window made it, which is visible.
        QTest::newRow("signed out: unchanged") << false << qint64(2) << true;
    }
    void theSubscriptionLinkFollowsTheAccount()
    {
        QFETCH(bool, signedIn);
        QFETCH(qint64, creditsSubscriptionKind);
        QFETCH(bool, visible);
        if (signedIn)
            openSession(creditsSubscriptionKind);
        window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        m_controller->refreshSubscriptionText();
        QCOMPARE(m_controller->freemiumLink()->isVisible(), visible);
    }

    void tasksComeAndGoFromOtherThreads()
    {
        window()->show();
        const auto task = std::make_shared<Notification>(QStringLiteral("Exporting report"));
        // Lets the main thread know that the task is in and that the short wait has run out.
        std::latch checkedOnce(1);
        // Plain variables will do: the worker writes them, and the main thread reads them only
        // after join().
        bool doneInTime = false;
        bool notDoneYet = false;
        std::thread worker([&] {
            m_controller->addTask(task);
            // The task is still there, so one millisecond passes and the answer is false.
            notDoneYet = !m_controller->waitUntilAllTasksDone(std::chrono::milliseconds(1));
            checkedOnce.count_down();
            // Returns as soon as the task is removed; the 30 seconds are only a limit for a
            // failing run.
            doneInTime = m_controller->waitUntilAllTasksDone(std::chrono::seconds(30));
        });
        // addTask waits for the main thread to lay the task area out.
        while (!checkedOnce.try_wait())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCOMPARE(m_controller->tasks().size(), 1);
        QVERIFY(m_controller->tasksView()->isVisible());
        // Before join(), because the worker is waiting for this removal.
        m_controller->removeTask(task);
        worker.join();
        QVERIFY(notDoneYet);
        QVERIFY(doneInTime);
        QVERIFY(m_controller->areAllTasksDone());
    }

    void theMainWindowIsGrabbed()
    {
        openSession(0);
        window()->resize(1280, 800);
        m_controller->centerOnScreenAndSetVisible();
        // Set again after the window is placed and shown, so that both pictures have this size
        // whatever the placing did to it.
        window()->resize(1280, 800);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        push({QStringLiteral("Campaigns"), QStringLiteral("Summer sale")});
        const auto task = std::make_shared<Notification>(QStringLiteral("Saving campaign “Summer sale”…"));
        m_controller->addTask(task);
        // Lets pending layout and painting finish before the picture is taken.
        QCoreApplication::processEvents();
        QVERIFY(!grabScreen(window(), QStringLiteral("shell_main_window_stack")).isEmpty());
        // The second picture shows Home without a task, so the task and the two screens go first.
        m_controller->removeTask(task);
        m_controller->backToMainMenu();
        QCoreApplication::processEvents();
        QVERIFY(!grabScreen(window(), QStringLiteral("shell_main_window_home")).isEmpty());
    }
};

// The tests use real widgets, so this main creates a full application object, not just the core
// one.
QTEST_MAIN(ScreenStackTest)
#include "tst_ScreenStack.moc"
