/*
 * Checks which menu commands are enabled, where they lead and how they react to being run. The
 * first test is a table: each row names a command, a screen and whether there is a session, and
 * screenNamed turns the name into a screen object for the static isEnabled. The later tests build
 * a real ApplicationMenu over a TarvonelWindowController whose openers are lambdas that count
 * calls, so a command's effect shows as a number. Item states are read after refreshStates, which
 * has to run again once an opener changes.
 */
#include "FakeNavigator.h"
#include "ScreenGrab.h"

#include "ui/home/CampViewController.h"
#include "ui/home/HomeViewController.h"
#include "ui/screen/Screen.h"
#include "ui/shell/ApplicationMenu.h"
#include "ui/shell/window/TarvonelWindowController.h"

#include <QAction>
#include <QMenuBar>
#include <QTest>

#include <memory>

// Stand-ins for the screens above the shell, known to the menu by class name only (the
// campaigns list is the real one).
class ListsViewController : public Screen
{
    Q_OBJECT
};
// An opened list.
class ListsListControllerViewController : public Screen
{
    Q_OBJECT
};
// Q_OBJECT matters here although the class is empty: it gives the class its own name in the
// meta-object, and the subclass below is recognised through this base.
class CampaignsViewController : public Screen
{
    Q_OBJECT
};
// A campaign screen of a subclass counts as a campaign screen.
class SplitCampaignsViewController : public CampaignsViewController
{
    Q_OBJECT
};
class BlacklistsBouncesViewController : public Screen
{
    Q_OBJECT
};

// Lets the command travel as a typed column through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(ApplicationMenu::Command)

class tst_ApplicationMenu : public QObject
{
    Q_OBJECT

private:
    // Builds a new screen for a name used in the table. The caller owns the result and must hold
    // it for as long as it uses the raw pointer.
    static std::shared_ptr<Screen> screenNamed(const QString& name)
    {
        // Static, so the navigator passed to the home and campaigns list screens outlives every
        // screen returned from here.
        static FakeNavigator navigator;
        if (name == u"home")
            return std::make_shared<HomeViewController>(navigator, nullptr);
        if (name == u"campaigns list")
            return std::make_shared<CampViewController>(navigator, nullptr);
        if (name == u"lists")
            return std::make_shared<ListsViewController>();
        if (name == u"a list")
            return std::make_shared<ListsListControllerViewController>();
        // Gives the subclass, not CampaignsViewController itself, so the campaign rows also prove
        // that a derived screen is matched.
        if (name == u"campaign")
            return std::make_shared<SplitCampaignsViewController>();
        if (name == u"bounces")
            return std::make_shared<BlacklistsBouncesViewController>();
        // A name that matches no branch stands for no screen being shown; isEnabled then receives
        // a null pointer.
        return nullptr;
    }

private slots:
    // Values in a row follow the order of the columns: command, screen, session, expected result.
    void enablingFollowsTheSessionAndTheScreenShown_data()
    {
        QTest::addColumn<ApplicationMenu::Command>("command");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("session");
        QTest::addColumn<bool>("enabled");
        using M = ApplicationMenu;
        QTest::newRow("new campaign on home") << M::NewCampaign << "home" << true << true;
        QTest::newRow("new campaign on the campaigns list") << M::NewCampaign << "campaigns list" << true << true;
        QTest::newRow("new campaign on the lists") << M::NewCampaign << "lists" << true << true;
        QTest::newRow("new campaign on a list") << M::NewCampaign << "a list" << true << true;
        // A session is not enough: inside a campaign the command is off, while the four rows above
        // have it on.
        QTest::newRow("new campaign in a campaign") << M::NewCampaign << "campaign" << true << false;
        QTest::newRow("new list on the lists") << M::NewList << "lists" << true << true;
        QTest::newRow("close on a list") << M::CloseItem << "a list" << true << true;
        // Closing applies to an opened list, as in the row above, and not to the screen that shows
        // the lists.
        QTest::newRow("close on the lists") << M::CloseItem << "lists" << true << false;
        QTest::newRow("close on home") << M::CloseItem << "home" << true << false;
        QTest::newRow("close in a campaign") << M::CloseItem << "campaign" << true << true;
        QTest::newRow("close in the bounces") << M::CloseItem << "bounces" << true << true;
        QTest::newRow("save in a campaign") << M::SaveItem << "campaign" << true << true;
        // Closing and saving are decided separately: the bounces screen can be closed but has
        // nothing to save.
        QTest::newRow("save in the bounces") << M::SaveItem << "bounces" << true << false;
        QTest::newRow("about when signed in") << M::OpenAbout << "lists" << true << true;
        QTest::newRow("no screen") << M::NewCampaign << "" << true << false;
        QTest::newRow("new campaign before sign-in") << M::NewCampaign << "home" << false << false;
        QTest::newRow("close before sign-in") << M::CloseItem << "campaign" << false << false;
        QTest::newRow("help before sign-in") << M::GoToFAQ << "home" << false << false;
        // The one row that is enabled without a session; the three before it are disabled by the
        // missing session alone or despite a suitable screen.
        QTest::newRow("quit before sign-in") << M::Quit << "" << false << true;
    }
    void enablingFollowsTheSessionAndTheScreenShown()
    {
        QFETCH(ApplicationMenu::Command, command);
        QFETCH(QString, screen);
        QFETCH(bool, session);
        QFETCH(bool, enabled);
        // Held in a named pointer so the screen is still alive while isEnabled reads it.
        const auto shown = screenNamed(screen);
        QCOMPARE(ApplicationMenu::isEnabled(command, session, shown.get()), enabled);
    }

    void helpCommandsOpenTheirTextsAddresses()
    {
        QVERIFY(ApplicationMenu::helpAddress(ApplicationMenu::GoToFAQ).startsWith(u"https://"));
        QVERIFY(ApplicationMenu::helpAddress(ApplicationMenu::GoToGuide).startsWith(u"https://"));
        QVERIFY(ApplicationMenu::helpAddress(ApplicationMenu::GoToSupport).startsWith(u"https://"));
        // A command that is not a help command yields an empty address rather than some default
        // page.
        QVERIFY(ApplicationMenu::helpAddress(ApplicationMenu::Quit).isEmpty());
    }

    void menuItemsOpenTheirDestinationsAndHideTheMissingOnes()
    {
        // Declared before the window because the opener keeps a reference to it.
        int newCampaigns = 0;
        TarvonelWindowController window;
        window.setOpener(Navigator::Destination::NewCampaign, [&newCampaigns](const std::any&) { ++newCampaigns; });
        QMenuBar bar;
        ApplicationMenu menu(&window);
        menu.fill(&bar);
        menu.refreshStates();
        QCOMPARE(bar.actions().size(), 3);
        // Signed out the item is disabled; the command itself opens its destination.
        QVERIFY(!menu.action(ApplicationMenu::NewCampaign)->isEnabled());
        // Running the command directly does not look at the item's enabled state, so the count
        // goes from 0 to 1 although the item is disabled.
        menu.trigger(ApplicationMenu::NewCampaign);
        QCOMPARE(newCampaigns, 1);
        // Lists, blacklists, templates and settings have no screen here: left out.
        for (const auto command : {ApplicationMenu::NewList, ApplicationMenu::NewBlacklist,
                                   ApplicationMenu::NewTemplate, ApplicationMenu::OpenSettings})
            QVERIFY(!menu.action(command)->isVisible());
        QVERIFY(menu.action(ApplicationMenu::NewCampaign)->isVisible());
        QVERIFY(menu.action(ApplicationMenu::OpenAbout)->isVisible());
        // An empty function takes the destination away again; the item is hidden at the next
        // refreshStates.
        window.setOpener(Navigator::Destination::NewCampaign, {});
        menu.refreshStates();
        QVERIFY(!menu.action(ApplicationMenu::NewCampaign)->isVisible());

        bar.resize(400, 30);
        QVERIFY(!grabScreen(&bar, QStringLiteral("ApplicationMenuBar")).isEmpty());
        QMenu* file = bar.actions().at(1)->menu();
        file->adjustSize();
        QVERIFY(!grabScreen(file, QStringLiteral("ApplicationMenuFile")).isEmpty());
    }

    void aShortcutRunsItsCommandOnlyWhileEnabled()
    {
        // No session: New campaign is disabled, so its shortcut does nothing.
        int newCampaigns = 0;
        TarvonelWindowController controller;
        controller.setOpener(Navigator::Destination::NewCampaign, [&newCampaigns](const std::any&) { ++newCampaigns; });
        QWidget window;
        ApplicationMenu menu(&controller);
        menu.installShortcuts(&window);
        QAction* shortcut = nullptr;
        for (QAction* action : window.actions()) {
            // Finds the action by its key sequence, so the test does not depend on the order in
            // which shortcuts are installed.
            if (action->shortcut().matches(QKeySequence(Qt::CTRL | Qt::Key_N)) == QKeySequence::ExactMatch)
                shortcut = action;
        }
        QVERIFY(shortcut);
        // QAction::trigger emits nothing on a disabled action, so the opener is not reached and
        // the count stays 0.
        shortcut->trigger();
        QCOMPARE(newCampaigns, 0);
    }
};

QTEST_MAIN(tst_ApplicationMenu)
#include "tst_ApplicationMenu.moc"
