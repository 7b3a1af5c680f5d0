#include "ScreenGrab.h"

#include "ui/home/HomeViewController.h"
#include "ui/shell/ApplicationMenu.h"
#include "ui/shell/window/TarvonelViewController.h"

#include <QAction>
#include <QMenuBar>
#include <QTest>

#include <memory>

// Stand-ins for the screens above the shell, known to the menu by class name only.
class CampViewController : public TarvonelViewController
{
    Q_OBJECT
};
class ListsViewController : public TarvonelViewController
{
    Q_OBJECT
};
class CampaignsViewController : public TarvonelViewController
{
    Q_OBJECT
};
// A campaign screen of a subclass counts as a campaign screen.
class SplitCampaignsViewController : public CampaignsViewController
{
    Q_OBJECT
};
class BlacklistsBouncesViewController : public TarvonelViewController
{
    Q_OBJECT
};

Q_DECLARE_METATYPE(ApplicationMenu::Command)

class tst_ApplicationMenu : public QObject
{
    Q_OBJECT

private:
    static std::shared_ptr<TarvonelViewController> screenNamed(const QString& name)
    {
        if (name == u"home")
            return std::make_shared<HomeViewController>();
        if (name == u"campaigns list")
            return std::make_shared<CampViewController>();
        if (name == u"lists")
            return std::make_shared<ListsViewController>();
        if (name == u"campaign")
            return std::make_shared<SplitCampaignsViewController>();
        if (name == u"bounces")
            return std::make_shared<BlacklistsBouncesViewController>();
        return nullptr;
    }

private slots:
    void enablingFollowsTheSessionAndTheScreenShown_data()
    {
        QTest::addColumn<ApplicationMenu::Command>("command");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("session");
        QTest::addColumn<bool>("enabled");
        using M = ApplicationMenu;
        QTest::newRow("new campaign on home") << M::NewCampaign << "home" << true << true;
        QTest::newRow("new campaign on the campaigns list") << M::NewCampaign << "campaigns list" << true << true;
        QTest::newRow("new campaign on the lists") << M::NewCampaign << "lists" << true << false;
        QTest::newRow("new list on the lists") << M::NewList << "lists" << true << true;
        QTest::newRow("close on home") << M::CloseItem << "home" << true << false;
        QTest::newRow("close in a campaign") << M::CloseItem << "campaign" << true << true;
        QTest::newRow("close in the bounces") << M::CloseItem << "bounces" << true << true;
        QTest::newRow("save in a campaign") << M::SaveItem << "campaign" << true << true;
        QTest::newRow("save in the bounces") << M::SaveItem << "bounces" << true << false;
        QTest::newRow("about when signed in") << M::OpenAbout << "lists" << true << true;
        QTest::newRow("no screen") << M::NewCampaign << "" << true << false;
        QTest::newRow("new campaign before sign-in") << M::NewCampaign << "home" << false << false;
        QTest::newRow("close before sign-in") << M::CloseItem << "campaign" << false << false;
        QTest::newRow("help before sign-in") << M::GoToFAQ << "home" << false << false;
        QTest::newRow("quit before sign-in") << M::Quit << "" << false << true;
    }
    void enablingFollowsTheSessionAndTheScreenShown()
    {
        QFETCH(ApplicationMenu::Command, command);
        QFETCH(QString, screen);
        QFETCH(bool, session);
        QFETCH(bool, enabled);
        const auto shown = screenNamed(screen);
        QCOMPARE(ApplicationMenu::isEnabled(command, session, shown.get()), enabled);
    }

    void helpCommandsOpenTheirTextsAddresses()
    {
        QVERIFY(ApplicationMenu::helpAddress(ApplicationMenu::GoToFAQ).startsWith(u"https://"));
        QVERIFY(ApplicationMenu::helpAddress(ApplicationMenu::GoToGuide).startsWith(u"https://"));
        QVERIFY(ApplicationMenu::helpAddress(ApplicationMenu::GoToSupport).startsWith(u"https://"));
        QVERIFY(ApplicationMenu::helpAddress(ApplicationMenu::Quit).isEmpty());
    }

    void menuItemsRunTheRegisteredCommands()
    {
        int newCampaigns = 0;
        ApplicationMenu::setHandler(ApplicationMenu::NewCampaign, [&newCampaigns] { ++newCampaigns; });
        QMenuBar bar;
        ApplicationMenu menu;
        menu.fill(&bar);
        QCOMPARE(bar.actions().size(), 3);
        menu.action(ApplicationMenu::NewCampaign)->trigger();
        QCOMPARE(newCampaigns, 1);
        ApplicationMenu::setHandler(ApplicationMenu::NewCampaign, {});
        menu.action(ApplicationMenu::NewCampaign)->trigger();
        QCOMPARE(newCampaigns, 1);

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
        ApplicationMenu::setHandler(ApplicationMenu::NewCampaign, [&newCampaigns] { ++newCampaigns; });
        QWidget window;
        ApplicationMenu menu;
        menu.installShortcuts(&window);
        QAction* shortcut = nullptr;
        for (QAction* action : window.actions()) {
            if (action->shortcut() == QKeySequence(QKeySequence::New))
                shortcut = action;
        }
        QVERIFY(shortcut);
        shortcut->trigger();
        QCOMPARE(newCampaigns, 0);
        ApplicationMenu::setHandler(ApplicationMenu::NewCampaign, {});
    }
};

QTEST_MAIN(tst_ApplicationMenu)
#include "tst_ApplicationMenu.moc"
