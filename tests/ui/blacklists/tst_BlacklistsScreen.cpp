// The blacklists screen: a blacklist created through its name popin, the search over the
// table, refreshes asked by the events road, the entries screens left saved on the save
// thread (the session's sign-out waiting for them), and the lists' last change dated by
// their changes only.
#include "BlacklistsTestSupport.h"
#include "EventLoopWait.h"
#include "FakeNavigator.h"
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/blacklists/BlacklistEntriesScreenModel.h"
#include "ui/blacklists/BlacklistsBouncesViewController.h"
#include "ui/blacklists/BlacklistsSessionScreens.h"
#include "ui/blacklists/BlacklistsTableModel.h"
#include "ui/blacklists/BlacklistsUnsubscriberAndComplaintViewController.h"
#include "ui/blacklists/BlacklistsViewController.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/TarvonelTextfield.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace blacklisttest;
using Entries = BlacklistsUnsubscriberAndComplaintViewController;

class tst_BlacklistsScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;
    std::shared_ptr<AccountContext> m_context;
    std::unique_ptr<FakeNavigator> m_navigator;
    std::shared_ptr<BlacklistsViewController> m_screen;

    static void typeName(EditNamePopinController& popin, const QString& name)
    {
        popin.subEditionTextField()->setText(name);
        popin.controlTextDidChange();
    }
    QStringList names() const
    {
        QStringList shown;
        for (int i = 0; i < m_screen->model().rowCount(); ++i)
            shown << m_screen->model().rowView(i).name;
        return shown;
    }
    std::shared_ptr<Entries> openEntries(const QString& blacklistID)
    {
        m_screen->goToBlackListViewController(m_screen->model().rowOfID(blacklistID));
        auto entries = std::dynamic_pointer_cast<Entries>(m_navigator->currentScreen());
        if (!entries)
            return nullptr;
        entries->view()->resize(1000, 500);
        entries->viewWillAppear();
        if (!waitUntil([&] { return entries->model()->isLoaded(); }, 20000))
            return nullptr;
        return entries;
    }
    void leave(const std::shared_ptr<Entries>& entries)
    {
        entries->viewWillDisappear();
        m_navigator->pop();
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_context = context();
        m_context->userID = QStringLiteral("main-user");
        m_navigator = std::make_unique<FakeNavigator>();
        QVERIFY(defaultBlacklist());
        m_screen = std::make_shared<BlacklistsViewController>(*m_navigator, m_context);
        m_screen->view()->resize(1000, 420);
        m_screen->viewWillAppear();
        QVERIFY(loaded(m_screen->model()));
        m_screen->view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen->view()));
    }
    void cleanup()
    {
        m_screen.reset();
        m_navigator.reset();
        m_context.reset();
        m_home.reset();
    }

    // The names the table shows are taken, whatever their case (the bounce list's and,
    // with a search, only those of the rows shown); OK makes the blacklist and opens it.
    void aBlacklistIsCreatedThroughItsNamePopin()
    {
        const QString defaultName = Strings::text(QStringLiteral("Blacklist_Default_Name"));
        const QString bounceName = Strings::text(QStringLiteral("BounceList_Default_Name"));
        m_screen->actionAddListUnsubscribe();
        auto popin = std::dynamic_pointer_cast<EditNamePopinController>(m_navigator->popins.last());
        QVERIFY(popin);
        popin->view()->show();
        QCOMPARE(popin->forbiddenNames(), (QStringList{bounceName.toLower(), defaultName.toLower()}));
        typeName(*popin, defaultName.toUpper());
        QVERIFY(!popin->orangeButton()->isEnabled());
        typeName(*popin, QStringLiteral("Partners"));
        QVERIFY(popin->orangeButton()->isEnabled());
        popin->ok();
        QCOMPARE(m_navigator->stack.size(), 1);
        QVERIFY(std::dynamic_pointer_cast<Entries>(m_navigator->stack.first()));
        QCOMPARE(names().last(), QStringLiteral("Partners"));
        const auto stored = BlacklistManager::getAllBlacklistMetadataForAccountID(AccountID);
        QCOMPARE(stored.size(), 2);

        // A search hides rows: their names are free.
        m_screen->searchField()->setText(QStringLiteral("part"));
        QVERIFY(loaded(m_screen->model()));
        QCOMPARE(names(), QStringList{QStringLiteral("Partners")});
        m_screen->actionAddListUnsubscribe();
        auto filtered = std::dynamic_pointer_cast<EditNamePopinController>(m_navigator->popins.last());
        QCOMPARE(filtered->forbiddenNames(), QStringList{QStringLiteral("partners")});
        filtered->cancel();
        QCOMPARE(m_navigator->stack.size(), 1);
    }

    // Shown: a refresh reloads the table at once; hidden: when it shows again.
    // A blacklist made from a screen whose first read has not come back yet (the menu's
    // "New blacklist" on a loaded machine): the account still gets its default one.
    void aBlacklistMadeBeforeTheFirstReadKeepsTheDefaultOne()
    {
        auto other = context();
        other->accountID = QStringLiteral("acc-unlisted");
        other->userID = QStringLiteral("main-user");
        const auto unread = std::make_shared<BlacklistsViewController>(*m_navigator, other);
        unread->view();
        unread->actionAddListUnsubscribe();
        auto popin = std::dynamic_pointer_cast<EditNamePopinController>(m_navigator->popins.last());
        QVERIFY(popin);
        popin->view();
        typeName(*popin, QStringLiteral("Partners"));
        popin->ok();
        QStringList stored;
        for (const auto& blacklist : BlacklistManager::storedBlacklistMetadataForAccountID(other->accountID))
            stored << blacklist->getID();
        QCOMPARE(stored.size(), 2);
        QVERIFY(stored.contains(BlacklistsTableModel::defaultBlacklistID()));
    }

    void anEventsRefreshReloadsWhenShown()
    {
        QCOMPARE(m_screen->model().rowCount(), 2);
        QVERIFY(BlacklistMetadata::createWithAccountID(AccountID, QStringLiteral("From events")));
        m_screen->setNeedRefresh();
        QVERIFY(loaded(m_screen->model()));
        QCOMPARE(m_screen->model().rowCount(), 3);

        m_screen->viewWillDisappear();
        QVERIFY(BlacklistMetadata::createWithAccountID(AccountID, QStringLiteral("Later")));
        m_screen->setNeedRefresh();
        QCOMPARE(m_screen->model().rowCount(), 3);
        QVERIFY(m_screen->needRefresh());
        m_screen->viewWillAppear();
        QVERIFY(loaded(m_screen->model()));
        QCOMPARE(m_screen->model().rowCount(), 4);
        QVERIFY(!m_screen->needRefresh());
    }

    // An entries screen left with edits: its row is busy while the save thread writes
    // them; rows, flags and counts are exact and the invalid entry is left out.
    void aLeftEntriesScreenIsSavedOnItsThread()
    {
        const auto blacklist = defaultBlacklist();
        QVERIFY(seed(blacklist->getID(), {QStringLiteral("a@one.fr"), QStringLiteral("b@one.fr")},
                     {QStringLiteral("c@two.fr")}));
        m_screen->model().load();
        QVERIFY(loaded(m_screen->model()));
        auto entries = openEntries(blacklist->getID());
        QVERIFY(entries);
        BlacklistEntriesGridModel* unsubscribers = entries->model()->unsubscriberTableView();
        unsubscribers->setAddress(unsubscribers->addEntry(0), QStringLiteral("new@one.fr"));
        unsubscribers->setAddress(unsubscribers->addEntry(0), QStringLiteral("not an address"));
        unsubscribers->deleteRows({unsubscribers->rowCount() - 1});
        entries->model()->complaintTableView()->deleteAll();
        // Busy with an import: the save waits for it.
        entries->model()->setLock(true);
        leave(entries);
        QVERIFY(m_screen->isSavingBlacklist());
        QVERIFY(!m_screen->model().canOpen(m_screen->model().rowOfID(blacklist->getID())));
        // The table's former row widgets go before the picture, as the window's loop does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(!grabScreen(m_screen->view(), QStringLiteral("blacklists_screen")).isEmpty());
        QTest::qWait(300);
        QVERIFY(m_screen->isSavingBlacklist());
        entries->model()->setLock(false);
        QVERIFY(waitUntil([&] { return !m_screen->isSavingBlacklist(); }, 30000));

        BlacklistRepository store(blacklist->getID(), AccountID);
        QStringList live;
        for (const auto& entry : store.allUnsubscribers())
            live << entry->email();
        live.sort();
        QCOMPARE(live, (QStringList{QStringLiteral("a@one.fr"), QStringLiteral("new@one.fr")}));
        QCOMPARE(store.allDeletedUnsubscribers().size(), 1);
        QCOMPARE(store.allDeletedUnsubscribers().first()->email(), QStringLiteral("b@one.fr"));
        QCOMPARE(store.countComplaints(), 0);
        const auto metadata = BlacklistManager::getBlacklistMetadataWithID(blacklist->getID(), AccountID);
        QCOMPARE(metadata->UnsubscribersCount(), 2);
        QCOMPARE(metadata->ComplaintsCount(), 0);
        QCOMPARE(metadata->ModificationAuthor_ID(), QStringLiteral("main-user"));
        QVERIFY(m_screen->blacklistsToSave().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(m_screen->model().canOpen(m_screen->model().rowOfID(blacklist->getID())), 20000);
    }

    // "Last change" is the time a list was last changed. The first look at the blacklists
    // (this test's set-up) makes the default blacklist and the bounce list: no change of
    // theirs to date. Then the table shown again, the entries read and their counts
    // corrected, visits that change nothing all keep the date; an entry added sets it.
    void aListsLastChangeIsTheTimeOfAChangeOnly()
    {
        Strings::setLanguage(QStringLiteral("fr"));
        const auto restore = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        // The French dates, as a session opened in French has them.
        m_context->clock = std::make_shared<DateManager>(QStringLiteral("Europe/Paris"));
        m_screen = std::make_shared<BlacklistsViewController>(*m_navigator, m_context);
        m_screen->view()->resize(1024, 768);
        m_screen->view()->show();
        m_screen->viewWillAppear();
        QVERIFY(loaded(m_screen->model()));
        const QString blacklistID = defaultBlacklist()->getID();
        const auto shown = [this, blacklistID] {
            return std::pair{m_screen->model().rowView(m_screen->model().rowOfID(blacklistID)).dateText,
                             m_screen->model().rowView(m_screen->model().rowOfID(QString())).dateText};
        };
        const auto stored = [] {
            const auto blacklist = defaultBlacklist();
            return std::pair{BlacklistMetadata::withPath(blacklist->path() + QStringLiteral("/") +
                                                             BaseMetadataObject::metadataFileName(),
                                                         AccountID)
                                 ->ModificationDate(),
                             BounceListMetadata(AccountID).ModificationDate()};
        };
        const QString never = Strings::text(QStringLiteral("UcBlacklists_NeverModified"));
        QCOMPARE(shown(), std::pair(never, never));
        QCOMPARE(stored(), std::pair(QDateTime(), QDateTime()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(!grabScreen(m_screen->view(), QStringLiteral("blacklists_never_changed_fr")).isEmpty());

        const QDateTime blacklistChanged = day(5, 14);
        const QDateTime bouncesChanged = day(6, 8);
        QVERIFY(
            seed(blacklistID, {QStringLiteral("a@one.fr"), QStringLiteral("b@one.fr")}, {QStringLiteral("c@two.fr")}));
        {
            // Counts behind the database, as a run stopped before the metadata was written.
            const auto blacklist = defaultBlacklist();
            blacklist->setUnsubscribersCount(0);
            blacklist->setComplaintsCount(0);
            blacklist->setModificationDate(blacklistChanged);
            QVERIFY(blacklist->saveToMetadata());
            BounceListRepository store(AccountID);
            QVERIFY(
                store.insertOrReplaceBounces({entry<BounceListBounceEntity>(QStringLiteral("gone@one.fr"), day(2))}));
            BounceListMetadata bounces(AccountID);
            bounces.setModificationDate(bouncesChanged);
            QVERIFY(bounces.saveToMetadata());
        }
        const auto expected = std::pair{blacklistChanged, bouncesChanged};
        m_screen->viewWillDisappear();
        m_screen->viewWillAppear();
        QVERIFY(loaded(m_screen->model()));
        QCOMPARE(stored(), expected);
        QCOMPARE(m_screen->model().row(m_screen->model().rowOfID(blacklistID)).modificationDate(), blacklistChanged);
        QCOMPARE(m_screen->model().row(m_screen->model().rowOfID(blacklistID)).count(), 3);

        auto entries = openEntries(blacklistID);
        QVERIFY(entries);
        leave(entries);
        QVERIFY(waitUntil([&] { return !m_screen->isSavingBlacklist(); }, 30000));
        m_screen->goToBlackListViewController(m_screen->model().rowOfID(QString()));
        auto bounceScreen = std::dynamic_pointer_cast<BlacklistsBouncesViewController>(m_navigator->currentScreen());
        QVERIFY(bounceScreen);
        bounceScreen->viewWillAppear();
        QVERIFY(waitUntil([&] { return bounceScreen->model()->isLoaded(); }, 20000));
        bounceScreen->viewWillDisappear();
        m_navigator->pop();
        QVERIFY(waitUntil([&] { return !m_screen->isSavingBlacklist(); }, 30000));
        m_screen->viewWillAppear();
        QVERIFY(loaded(m_screen->model()));
        QCOMPARE(stored(), expected);

        // A change is dated by its save.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        entries = openEntries(blacklistID);
        QVERIFY(entries);
        BlacklistEntriesGridModel* unsubscribers = entries->model()->unsubscriberTableView();
        unsubscribers->setAddress(unsubscribers->addEntry(0), QStringLiteral("new@one.fr"));
        leave(entries);
        QVERIFY(waitUntil([&] { return !m_screen->isSavingBlacklist(); }, 30000));
        QVERIFY(stored().first >= before);
        QCOMPARE(stored().second, bouncesChanged);
        // The table reads its rows again once the save has ended.
        QTRY_COMPARE_WITH_TIMEOUT(shown().first,
                                  DateManager::stringDateWithDate(stored().first, m_context->clock->userTimeZone(),
                                                                  m_context->clock->formatterBlacklist()),
                                  20000);
        QCOMPARE(shown().second, QStringLiteral("06/03/2026 09:30"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(!grabScreen(m_screen->view(), QStringLiteral("blacklists_last_change_fr")).isEmpty());
    }

    // The session's side: its one screen, a refresh asked before it exists, and the
    // saving state that the sign-out waits on.
    void theSessionScreensAnswerForTheSaves()
    {
        BlacklistsSessionScreens screens;
        QVERIFY(!screens.isSavingBlacklist());
        screens.setBlacklistsNeedRefresh();
        const auto screen = screens.blacklistsScreen(*m_navigator, m_context);
        QCOMPARE(screens.blacklistsScreen(*m_navigator, m_context), screen);
        QVERIFY(screen->needRefresh());
        screen->view();
        screen->viewWillAppear();
        QVERIFY(loaded(screen->model()));
        screen->goToBlackListViewController(screen->model().rowOfID(defaultBlacklist()->getID()));
        auto entries = std::dynamic_pointer_cast<Entries>(m_navigator->currentScreen());
        QVERIFY(entries);
        entries->viewWillAppear();
        QVERIFY(waitUntil([&] { return entries->model()->isLoaded(); }, 20000));
        entries->model()->setLock(true);
        leave(entries);
        QVERIFY(screens.isSavingBlacklist());
        entries->model()->setLock(false);
        QVERIFY(waitUntil([&] { return !screens.isSavingBlacklist(); }, 30000));
        m_navigator->stack.clear();
    }
};

QTEST_MAIN(tst_BlacklistsScreen)
#include "tst_BlacklistsScreen.moc"
