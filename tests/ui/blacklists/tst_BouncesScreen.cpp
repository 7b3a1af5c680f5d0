// The bounces screen, opened from the bounce list's row of the blacklists screen: its
// title with the count, the no-entry view, an import, the reset, and its save when left.
#include "BlacklistsTestSupport.h"
#include "EventLoopWait.h"
#include "FakeNavigator.h"
#include "LostDatabaseFile.h"
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "lists/BlacklistImport.h"
#include "ui/blacklists/BlacklistEntriesImport.h"
#include "ui/blacklists/BlacklistEntriesScreenModel.h"
#include "ui/blacklists/BlacklistsBouncesViewController.h"
#include "ui/blacklists/BlacklistsTableModel.h"
#include "ui/blacklists/BlacklistsViewController.h"
#include "ui/lists/ChoiceAddMoreContactPopinController.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace blacklisttest;

// The bounces screen is opened the way the application does it: a blacklists screen, the host,
// loads its rows and pushes the bounce list's screen onto a fake navigator. Bounces are written to
// the database first, because the host and the screen read it when they load. Leaving takes two
// steps, viewWillDisappear() then pop(), after which the host saves in the background. Stored
// results are therefore read only once the host reports that it has finished.
class tst_BouncesScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;
    std::shared_ptr<AccountContext> m_context;
    std::unique_ptr<FakeNavigator> m_navigator;
    std::shared_ptr<BlacklistsViewController> m_host;

    // Writes straight to the database, so it has to run before openBounces(), which reloads the
    // host and then reads the entries.
    void seedBounces(const QList<std::pair<QString, int>>& bounces)
    {
        BounceListRepository store(AccountID);
        BounceListRepository::Bounces rows;
        for (const auto& [address, kind] : bounces) {
            auto bounce = entry<BounceListBounceEntity>(address, day(2), QStringLiteral("Spring sale"));
            bounce->setObject(kind, QStringLiteral("Kind"));
            rows.append(bounce);
        }
        QVERIFY(store.insertOrReplaceBounces(rows));
    }
    // Gives nullptr as soon as a step fails, for the caller to verify: QVERIFY returns without a
    // value and cannot be used in a function that returns one.
    std::shared_ptr<BlacklistsBouncesViewController> openBounces()
    {
        m_host->model().load();
        // The bounce list's row comes first.
        if (!loaded(m_host->model()) || !m_host->model().row(0).isBounceList())
            return nullptr;
        m_host->goToBlackListViewController(0);
        auto screen = std::dynamic_pointer_cast<BlacklistsBouncesViewController>(m_navigator->currentScreen());
        if (!screen)
            return nullptr;
        screen->view()->resize(1100, 520);
        screen->view()->show();
        screen->viewWillAppear();
        // Loading goes on after viewWillAppear() returns; until it ends, the title and the grid do
        // not yet reflect the database.
        if (!waitUntil([&] { return screen->model()->isLoaded(); }, 20000))
            return nullptr;
        return screen;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_context = context();
        m_navigator = std::make_unique<FakeNavigator>();
        // Made before the host exists, so that the host's first reading finds an account already
        // set up.
        QVERIFY(defaultBlacklist());
        m_host = std::make_shared<BlacklistsViewController>(*m_navigator, m_context);
        m_host->view();
        m_host->viewWillAppear();
    }
    void cleanup()
    {
        // The host was given the navigator by reference, so it goes first. The home goes last,
        // after everything that reads from it.
        m_host.reset();
        m_navigator.reset();
        m_context.reset();
        m_home.reset();
    }

    // A bounce list whose file was emptied while its metadata counts bounces is not shown
    // as an empty one: the screen says it cannot be read and why, in French, in place of
    // its empty text, offers nothing to add, and its count stays.
    void aBounceListThatCannotBeReadIsNotShownEmpty()
    {
        const QString previous = Strings::language();
        Strings::setLanguage(QStringLiteral("fr"));
        const auto back = qScopeGuard([&] { Strings::setLanguage(previous); });
        // The blacklists screen's first reading is over: it reads the bounce list too.
        QVERIFY(loaded(m_host->model()));
        seedBounces({{QStringLiteral("gone@one.fr"), 1}, {QStringLiteral("full@two.fr"), 2}});
        QString path;
        {
            // This scope closes the repository before its file is emptied. storeCounts() has by
            // then written a count of 2 to the metadata, which is what contradicts the emptied
            // file.
            BounceListRepository store(AccountID);
            BounceListMetadata metadata(AccountID);
            QVERIFY(BlacklistImport::storeCounts(metadata, store, AccountID));
            path = store.databasePath();
        }
        QVERIFY(lostdatabasefile::lose(path, lostdatabasefile::Loss::Emptied));
        // The steps of openBounces() are repeated here because that helper waits for isLoaded(),
        // while this reading is expected to end in hasReadFailed().
        m_host->model().load();
        QVERIFY(loaded(m_host->model()) && m_host->model().row(0).isBounceList());
        m_host->goToBlackListViewController(0);
        auto screen = std::dynamic_pointer_cast<BlacklistsBouncesViewController>(m_navigator->currentScreen());
        QVERIFY(screen);
        screen->view()->resize(1100, 520);
        screen->view()->show();
        screen->viewWillAppear();
        QVERIFY(waitUntil([&] { return screen->model()->hasReadFailed(); }, 20000));
        auto* unread = screen->view()->findChild<QLabel*>(QStringLiteral("unreadEntriesView"));
        QVERIFY(unread && unread->isVisible());
        QCOMPARE(unread->text(), Strings::text(QStringLiteral("UcBounces_ReadFailed"))
                                     .arg(Strings::text(QStringLiteral("StorageFailure_FileDamaged"))));
        QVERIFY(!screen->noUnsubscriberView()->isVisible());
        QVERIFY(!screen->titleTableView()->isVisible());
        QVERIFY(!screen->addContactButton()->isVisible());
        QVERIFY(!grabScreen(screen->view(), QStringLiteral("bounces_unread_fr")).isEmpty());
        screen->viewWillDisappear();
        // Checked after leaving: the failed reading must not be saved as an empty list, which
        // would replace the 2 with 0.
        QCOMPARE(BounceListMetadata::storedCount(AccountID), 2);
    }

    void anEmptyBounceListShowsItsNoEntryView()
    {
        auto screen = openBounces();
        QVERIFY(screen);
        QCOMPARE(screen->title(), Strings::text(QStringLiteral("UcBounces_Title")));
        QVERIFY(screen->titleTableView()->isVisible());
        QVERIFY(!screen->showUnsubscribersButton()->isVisible());
        QCOMPARE(screen->titleTableView()->text(), Strings::text(QStringLiteral("UcBounces_Bounces_empty")));
        QVERIFY(screen->noUnsubscriberView()->isVisible());
        QVERIFY(!screen->entriesImport()->isRunning());
        // Nothing to empty: no button, no question.
        auto* clean = screen->view()->findChild<QPushButton*>(QStringLiteral("cleanTableButton"));
        QVERIFY(clean);
        QVERIFY(!clean->isEnabled());
        const qsizetype popins = m_navigator->popins.size();
        // Called directly, past the disabled button: the action itself must ask nothing when there
        // are no rows, so the number of popins stays the same.
        screen->actionCleanTable();
        QCOMPARE(m_navigator->popins.size(), popins);
        // One bounce added: the title counts it.
        screen->actionAddRecipient();
        // The title has three texts: one for an empty list, this one for a single bounce, and a
        // plural one, used for two in the next test.
        QCOMPARE(screen->titleTableView()->text(),
                 Strings::text(QStringLiteral("UcBounces_Bounces")).arg(QStringLiteral("1")));
    }

    // Stored bounces shown with their kinds; an import completes them; a reset then
    // leaving saves every former row as deleted.
    void bouncesAreShownImportedResetAndSaved()
    {
        seedBounces({{QStringLiteral("gone@bad.fr"), 2}, {QStringLiteral("full@box.fr"), 9}});
        auto screen = openBounces();
        QVERIFY(screen);
        QCOMPARE(screen->titleTableView()->text(), Strings::text(QStringLiteral("UcBounces_Bounces_plural")).arg(2));
        QVERIFY(!grabScreen(screen->view(), QStringLiteral("bounces_screen")).isEmpty());

        bool ended = false;
        // Connected before the import starts, so that its end cannot be missed.
        connect(screen->entriesImport(), &BlacklistEntriesImport::importEnded, this, [&] { ended = true; });
        screen->addImportedEmails({QStringLiteral("new@bad.fr")});
        // Answers the import's question with "complete", which keeps the rows already there: 2
        // stored and 1 imported make 3.
        screen->entriesImport()->choicePopin()->actionComplete();
        QVERIFY(waitUntil([&] { return ended; }, 30000));
        QCOMPARE(screen->tableView()->gridModel()->rowCount(), 3);

        screen->actionCleanTable();
        auto reset = std::dynamic_pointer_cast<ChoicePopinController>(m_navigator->popins.last());
        QVERIFY(reset);
        QCOMPARE(reset->objectName(), QStringLiteral("entriesResetPopin"));
        // The grid is empty as soon as ok() returns, but only in memory; the database changes when
        // the screen is left.
        reset->ok();
        QCOMPARE(screen->tableView()->gridModel()->rowCount(), 0);

        screen->viewWillDisappear();
        m_navigator->pop();
        // The store is opened only after this wait, otherwise it could be read before the save has
        // finished.
        QVERIFY(waitUntil([&] { return !m_host->isSavingBlacklist(); }, 30000));
        BounceListRepository store(AccountID);
        QCOMPARE(store.countBounces(), 0);
        // The new bounce was written as deleted with the stored ones.
        QCOMPARE(store.allDeletedBounces().size(), 3);
        // The count kept in the metadata has to follow the database, because it is stored
        // separately from the bounces.
        QCOMPARE(BlacklistManager::getBounceListMetadata(AccountID)->Count(), 0);
    }
};

// Supplies main(), as in the other test programs; the .moc include below is needed for a Q_OBJECT
// class declared in a .cpp file.
QTEST_MAIN(tst_BouncesScreen)
#include "tst_BouncesScreen.moc"
