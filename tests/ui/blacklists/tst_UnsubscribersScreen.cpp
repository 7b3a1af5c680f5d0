// The unsubscribers and complaints screen of a blacklist: rows read on a worker, the
// switch buttons with their counts, the no-entry views, the search across both grids,
// entries added by hand and the reset, the menus' unknown keys, and the rows handed
// back (kept in memory) when the screen is left.
#include "BlacklistsTestSupport.h"
#include "DamagedFile.h"
#include "EventLoopWait.h"
#include "FakeNavigator.h"
#include "LogCapture.h"
#include "LostDatabaseFile.h"
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "lists/BlacklistImport.h"
#include "ui/blacklists/BlacklistEntriesScreenModel.h"
#include "ui/blacklists/BlacklistsTableModel.h"
#include "ui/blacklists/BlacklistsUnsubscriberAndComplaintViewController.h"
#include "ui/blacklists/BlacklistsViewController.h"
#include "ui/kit/ScrollButtonCell.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/widgets/ScrollButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace blacklisttest;
using Screen_ = BlacklistsUnsubscriberAndComplaintViewController;

class tst_UnsubscribersScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;
    std::shared_ptr<AccountContext> m_context;
    std::unique_ptr<FakeNavigator> m_navigator;

    std::shared_ptr<Screen_> open(const std::shared_ptr<BlacklistMetadata>& blacklist)
    {
        auto model = std::make_shared<BlacklistEntriesScreenModel>(m_context, blacklist);
        // The search waits its second; tests need not.
        model->setResearchDelay(50);
        auto screen = std::make_shared<Screen_>(*m_navigator, m_context, model);
        QWidget* view = screen->view();
        view->resize(1100, 560);
        view->show();
        screen->viewWillAppear();
        // The rows are read on a worker: the screen shows busy until they come.
        if (model->isLoaded() || !model->isLoading() || !screen->isLockScreenShown())
            return nullptr;
        if (!waitUntil([&] { return model->isLoaded(); }, 20000) || screen->isLockScreenShown())
            return nullptr;
        return screen;
    }
    static void search(Screen_& screen, const QString& text)
    {
        screen.searchField()->setText(text);
        QVERIFY(waitUntil([&] { return !screen.model()->isSearching(); }, 20000));
    }
    static bool isRed(const Screen_& screen) { return screen.searchField()->property("notFound").toBool(); }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_context = context();
        m_navigator = std::make_unique<FakeNavigator>();
    }
    void cleanup()
    {
        m_navigator.reset();
        m_context.reset();
        m_home.reset();
    }

    void theSwitchButtonsCarryTheCounts()
    {
        const auto blacklist = defaultBlacklist();
        QVERIFY(seed(blacklist->getID(),
                     {QStringLiteral("a@one.fr"), QStringLiteral("b@one.fr"), QStringLiteral("c@one.fr")},
                     {QStringLiteral("x@two.fr")}, {QStringLiteral("gone@one.fr")}));
        auto screen = open(blacklist);
        QVERIFY(screen);
        QCOMPARE(screen->showUnsubscribersButton()->text(),
                 Strings::text(QStringLiteral("UcBlacklistEntries_Unsubscribers_plural")).arg(3));
        QCOMPARE(screen->showComplaintsButton()->text(),
                 Strings::text(QStringLiteral("UcBlacklistEntries_Complaints")).arg(QStringLiteral("1")));
        // The deleted entry is kept aside, not shown.
        QCOMPARE(screen->model()->unsubscriberTableView()->entriesToDelete().size(), 1);
        QVERIFY(screen->showUnsubscribersButton()->isChecked());
        QVERIFY(screen->unsubscriberTableView()->isVisible());

        // The button of the grid shown keeps it shown.
        QTest::mouseClick(screen->showUnsubscribersButton(), Qt::LeftButton);
        QVERIFY(screen->showUnsubscribersButton()->isChecked());
        QVERIFY(screen->model()->isUnsubscribeTableView());
        QTest::mouseClick(screen->showComplaintsButton(), Qt::LeftButton);
        QVERIFY(!screen->model()->isUnsubscribeTableView());
        QVERIFY(screen->complaintTableView()->isVisible());
        QVERIFY(!screen->showUnsubscribersButton()->isChecked());
        QCOMPARE(screen->addContactButton()->text(), Strings::text(QStringLiteral("UcBlacklistEntries_AddComplaint")));
        QVERIFY(!grabScreen(screen->view(), QStringLiteral("blacklist_complaints_grid")).isEmpty());
    }

    void anEmptyBlacklistShowsItsNoEntryViews()
    {
        auto screen = open(defaultBlacklist());
        QVERIFY(screen);
        QCOMPARE(screen->showUnsubscribersButton()->text(),
                 Strings::text(QStringLiteral("UcBlacklistEntries_Unsubscribers_empty")));
        QCOMPARE(screen->showComplaintsButton()->text(),
                 Strings::text(QStringLiteral("UcBlacklistEntries_Complaints_empty")));
        QVERIFY(screen->noUnsubscriberView()->isVisible());
        QVERIFY(!grabScreen(screen->view(), QStringLiteral("blacklist_entries_empty")).isEmpty());
        screen->actionChangeTableView(screen->showComplaintsButton());
        QVERIFY(screen->noComplaintView()->isVisible());
        // An entry added by hand: the no-entry view goes and the address opens for typing.
        QTest::mouseClick(screen->view()->findChild<QPushButton*>(QStringLiteral("noComplaintAddComplaintButton")),
                          Qt::LeftButton);
        QCOMPARE(screen->model()->complaintTableView()->rowCount(), 1);
        QVERIFY(!screen->noComplaintView()->isVisible());
        QCOMPARE(screen->showComplaintsButton()->text(),
                 Strings::text(QStringLiteral("UcBlacklistEntries_Complaints")).arg(QStringLiteral("1")));
        QTRY_VERIFY_WITH_TIMEOUT(screen->complaintTableView()->isEditing(), 20000);
    }

    void anEntryAddedByHandGoesAfterTheSelectedRow()
    {
        const auto blacklist = defaultBlacklist();
        QStringList addresses;
        for (int i = 0; i < 8; ++i)
            addresses << QStringLiteral("user%1@one.fr").arg(i);
        QVERIFY(seed(blacklist->getID(), addresses, {}));
        auto screen = open(blacklist);
        QVERIFY(screen);
        screen->actionAddRecipient();
        QVERIFY(screen->model()->unsubscriberTableView()->entryAt(0)->newObj);
        screen->unsubscriberTableView()->selectRowIndexes({3}, false);
        screen->actionAddRecipient();
        QVERIFY(screen->model()->unsubscriberTableView()->entryAt(4)->newObj);
        QCOMPARE(screen->model()->unsubscriberTableView()->rowCount(), 10);
        QCOMPARE(screen->showUnsubscribersButton()->text(),
                 Strings::text(QStringLiteral("UcBlacklistEntries_Unsubscribers_plural")).arg(10));
    }

    void theSearchGoesAcrossBothGrids()
    {
        const auto blacklist = defaultBlacklist();
        QVERIFY(seed(blacklist->getID(), {QStringLiteral("anna@one.fr"), QStringLiteral("bob@one.fr")},
                     {QStringLiteral("carol@abuse.example"), QStringLiteral("dan@abuse.example")}));
        auto screen = open(blacklist);
        QVERIFY(screen);
        BlacklistEntriesScreenModel& model = *screen->model();

        // Only the complaints hold it: the screen switches to them.
        search(*screen, QStringLiteral("CAROL"));
        QVERIFY(!model.isUnsubscribeTableView());
        QVERIFY(screen->showComplaintsButton()->isChecked());
        QCOMPARE(model.complaintTableView()->cursor(), (GridSearchCursor{0, 1}));
        QVERIFY(!isRed(*screen));

        // Found nowhere: red; a longer text is not searched at all and stays red.
        search(*screen, QStringLiteral("zzz"));
        QVERIFY(isRed(*screen));
        const int searched = model.searchesRun();
        search(*screen, QStringLiteral("zzzz"));
        QCOMPARE(model.searchesRun(), searched);
        QVERIFY(isRed(*screen));
        // Back to a shorter text: searched again from the top.
        search(*screen, QStringLiteral("zz"));
        QCOMPARE(model.searchesRun(), searched + 1);

        // An empty text clears the red; texts typed in a row: only the last is searched.
        search(*screen, QString());
        QVERIFY(!isRed(*screen));
        screen->searchField()->setText(QStringLiteral("a"));
        screen->searchField()->setText(QStringLiteral("an"));
        screen->searchField()->setText(QStringLiteral("ann"));
        QVERIFY(waitUntil([&] { return !model.isSearching(); }, 20000));
        QCOMPARE(model.searchesRun(), searched + 2);
        QCOMPARE(model.currentResearchString(), QStringLiteral("ann"));
        QVERIFY(model.isUnsubscribeTableView());
        QVERIFY(!isRed(*screen));

        // Next past the last hit of the shown grid goes to the other grid's hit.
        search(*screen, QStringLiteral("@"));
        QVERIFY(model.isUnsubscribeTableView());
        screen->actionNextResearch();
        QVERIFY(waitUntil([&] { return !model.isSearching(); }, 20000));
        QCOMPARE(model.unsubscriberTableView()->cursor(), (GridSearchCursor{1, 1}));
        screen->actionNextResearch();
        QVERIFY(waitUntil([&] { return !model.isSearching(); }, 20000));
        QVERIFY(!model.isUnsubscribeTableView());
        QCOMPARE(model.complaintTableView()->cursor(), (GridSearchCursor{0, 1}));
        // Previous before the first hit goes back to the other grid's last hit, then up.
        screen->actionPreviousResearch();
        QVERIFY(waitUntil([&] { return !model.isSearching(); }, 20000));
        QVERIFY(model.isUnsubscribeTableView());
        QCOMPARE(model.unsubscriberTableView()->cursor(), (GridSearchCursor{1, 1}));
        screen->actionPreviousResearch();
        QVERIFY(waitUntil([&] { return !model.isSearching(); }, 20000));
        QCOMPARE(model.unsubscriberTableView()->cursor(), (GridSearchCursor{0, 1}));

        // An empty text clears everything.
        search(*screen, QString());
        QVERIFY(!isRed(*screen));
        QVERIFY(model.unsubscriberTableView()->research().isEmpty());
    }

    // A text typed over one that found nothing is a new search, not a longer hopeless
    // one; Return searches at once and the field's colour follows what was found.
    void aNewTextAfterOneNotFoundIsSearched()
    {
        const auto blacklist = defaultBlacklist();
        QVERIFY(seed(blacklist->getID(), {QStringLiteral("anna@one.fr"), QStringLiteral("dave@example.com")},
                     {QStringLiteral("carol@abuse.example")}));
        auto screen = open(blacklist);
        QVERIFY(screen);
        BlacklistEntriesScreenModel& model = *screen->model();
        search(*screen, QStringLiteral("zzz"));
        QVERIFY(isRed(*screen));
        search(*screen, QStringLiteral("dave"));
        QVERIFY(!isRed(*screen));
        QVERIFY(model.isUnsubscribeTableView());
        QCOMPARE(model.unsubscriberTableView()->cursor(), (GridSearchCursor{1, 1}));

        // Return does not wait for the pause in typing.
        search(*screen, QStringLiteral("zzz"));
        QVERIFY(isRed(*screen));
        model.setResearchDelay(600'000);
        screen->searchField()->setText(QStringLiteral("anna"));
        QVERIFY(model.isSearching());
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return !model.isSearching(); }, 20000));
        QVERIFY(!isRed(*screen));
        QCOMPARE(model.unsubscriberTableView()->cursor(), (GridSearchCursor{0, 1}));
        // Again: the next hit, wrapping to the same one, still not red.
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return !model.isSearching(); }, 20000));
        QVERIFY(!isRed(*screen));
        QCOMPARE(model.unsubscriberTableView()->cursor(), (GridSearchCursor{0, 1}));
    }

    void theResetMarksEveryRowOfTheShownGrid()
    {
        const auto blacklist = defaultBlacklist();
        QStringList complaints;
        for (int i = 0; i < 2000; ++i)
            complaints << QStringLiteral("c%1@abuse.example").arg(i);
        QVERIFY(seed(blacklist->getID(), {QStringLiteral("keep@one.fr")}, complaints));
        auto screen = open(blacklist);
        QVERIFY(screen);
        screen->actionChangeTableView(screen->showComplaintsButton());
        screen->actionCleanTable();
        QCOMPARE(m_navigator->popins.size(), 1);
        auto popin = std::dynamic_pointer_cast<ChoicePopinController>(m_navigator->popins.first());
        QVERIFY(popin);
        popin->ok();
        BlacklistEntriesGridModel* grid = screen->model()->complaintTableView();
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(grid->entriesToDelete().size(), 2000);
        QVERIFY(grid->entriesToDelete().constLast()->isDeleted());
        QVERIFY(grid->entriesToDelete().constLast()->updateObj);
        QVERIFY(screen->noComplaintView()->isVisible());
        QCOMPARE(screen->model()->unsubscriberTableView()->rowCount(), 1);
        // Nothing is written until the screen is left.
        BlacklistRepository store(blacklist->getID(), AccountID);
        QCOMPARE(store.countComplaints(), 2000);

        // An empty grid has nothing to empty: no button, no question.
        auto* clean = screen->view()->findChild<QPushButton*>(QStringLiteral("cleanTableButton"));
        QVERIFY(clean);
        QVERIFY(!clean->isEnabled());
        screen->actionCleanTable();
        QCOMPARE(m_navigator->popins.size(), 1);
        screen->actionChangeTableView(screen->showUnsubscribersButton());
        QVERIFY(clean->isEnabled());
    }

    void deletingARowAsksFirst()
    {
        const auto blacklist = defaultBlacklist();
        QVERIFY(seed(blacklist->getID(), {QStringLiteral("a@one.fr"), QStringLiteral("b@one.fr")}, {}));
        auto screen = open(blacklist);
        QVERIFY(screen);
        screen->unsubscriberTableView()->selectRowIndexes({1}, false);
        screen->selectionMenuChosen(Screen_::DeleteSelection);
        QCOMPARE(m_navigator->popins.size(), 1);
        auto popin = std::dynamic_pointer_cast<ChoicePopinController>(m_navigator->popins.first());
        QCOMPARE(popin->caption(), Strings::text(QStringLiteral("UcBlacklistEntries_RemoveMessage")).arg("b@one.fr"));
        popin->ok();
        QCOMPARE(screen->model()->unsubscriberTableView()->rowCount(), 1);
        QCOMPARE(screen->showUnsubscribersButton()->text(),
                 Strings::text(QStringLiteral("UcBlacklistEntries_Unsubscribers")).arg(QStringLiteral("1")));
    }

    void unknownMenuKeysAreLogged()
    {
        auto screen = open(defaultBlacklist());
        QVERIFY(screen);
        LogCapture log;
        screen->importMenuChosen(7);
        screen->selectionMenuChosen(7);
        screen->exportMenuChosen(7);
        screen->selectionMenuChosen(Screen_::UnselectAll);
        QCOMPARE(
            log.messages(QVLog::Error),
            (QStringList{
                QStringLiteral("UNKWON IMPORT KEY FOR IMPORT SCROLL BUTTON IN UNSUBSCRIBER/COMPLAINT GRID LIST"),
                QStringLiteral("UNKWON SELECTION KEY FOR SELECTION SCROLL BUTTON IN UNSUBSCRIBER/COMPLAINT GRID LIST"),
                QStringLiteral("UNKWON EXPORT KEY FOR EXPORT SCROLL BUTTON IN UNSUBSCRIBER/COMPLAINT GRID LIST")}));
        QVERIFY(log.has(QVLog::Verbose, QStringLiteral("Unselect all Unsubscriber/Complaint")));
    }

    // Leaving hands the edited rows back to the blacklists screen, which shows them again.
    void leavingHandsTheEditsBack()
    {
        const auto blacklist = defaultBlacklist();
        QVERIFY(seed(blacklist->getID(), {QStringLiteral("a@one.fr")}, {}));
        auto host = std::make_shared<BlacklistsViewController>(*m_navigator, m_context);
        host->view();
        host->viewWillAppear();
        QVERIFY(loaded(host->model()));
        const int row = host->model().rowOfID(blacklist->getID());
        host->goToBlackListViewController(row);
        QCOMPARE(m_navigator->stack.size(), 1);
        auto screen = std::dynamic_pointer_cast<Screen_>(m_navigator->stack.first());
        screen->model()->setResearchDelay(50);
        screen->view()->show();
        screen->viewWillAppear();
        QVERIFY(waitUntil([&] { return screen->model()->isLoaded(); }, 20000));
        screen->model()->unsubscriberTableView()->addEntry(0);
        screen->model()->unsubscriberTableView()->setAddress(0, QStringLiteral("new@one.fr"));

        // A minimised window keeps the screen.
        screen->setIsMiniaturize(true);
        screen->viewWillDisappear();
        QVERIFY(!host->isSavingBlacklist());
        screen->setIsMiniaturize(false);
        screen->viewWillDisappear();
        QVERIFY(host->isSavingBlacklist() || !BlacklistManager::islockBlacklistMetadataID(blacklist->getID()));
        m_navigator->pop();

        // Saved by the save thread: the list reopens on what was stored.
        QVERIFY(waitUntil([&] { return !host->isSavingBlacklist(); }, 30000));
        QVERIFY(host->blacklistsToSave().isEmpty());
        host->goToBlackListViewController(host->model().rowOfID(blacklist->getID()));
        auto again = std::dynamic_pointer_cast<Screen_>(m_navigator->stack.constLast());
        QVERIFY(again && again != screen);
        QVERIFY(again->model() != screen->model());
        QStringList stored;
        for (const auto& entry : BlacklistRepository(blacklist->getID(), AccountID).allUnsubscribers())
            stored << entry->email();
        stored.sort();
        QCOMPARE(stored, (QStringList{QStringLiteral("a@one.fr"), QStringLiteral("new@one.fr")}));

        // A sign-out (or quit) asks the open screen to finish: its edits go to the same
        // save, which the sign-out then waits for.
        again->model()->setResearchDelay(50);
        again->view()->show();
        again->viewWillAppear();
        QVERIFY(waitUntil([&] { return again->model()->isLoaded(); }, 20000));
        again->model()->unsubscriberTableView()->addEntry(0);
        again->model()->unsubscriberTableView()->setAddress(0, QStringLiteral("kept@one.fr"));
        int done = 0;
        again->finish([&] { ++done; }, [](const QString& message) { QFAIL(qPrintable(message)); });
        QCOMPARE(done, 1);
        QVERIFY(waitUntil([&] { return !host->isSavingBlacklist(); }, 30000));
        // The window then takes the screen down: nothing is queued again once the
        // session's saves are over.
        again->viewWillDisappear();
        QVERIFY(!host->isSavingBlacklist());
        stored.clear();
        for (const auto& entry : BlacklistRepository(blacklist->getID(), AccountID).allUnsubscribers())
            stored << entry->email();
        stored.sort();
        QCOMPARE(stored, (QStringList{QStringLiteral("a@one.fr"), QStringLiteral("kept@one.fr"),
                                      QStringLiteral("new@one.fr")}));
    }

    // A menu row acts and closes its menu: one click on the button opens it again (a
    // second paste into the grid starts as the first did).
    void aMenuChoiceClosesItsMenu()
    {
        auto screen = open(defaultBlacklist());
        QVERIFY(screen);
        const QList<std::pair<const char*, int>> choices{
            {"importScrollButton", Screen_::ImportCopyPaste},
            {"selectionScrollButton", Screen_::SelectVisible},
            {"exportScrollButton", Screen_::ExportAll},
        };
        for (const auto& [name, key] : choices) {
            auto* button = screen->view()->findChild<ScrollButton*>(QString::fromLatin1(name));
            QVERIFY2(button, name);
            for (int round = 0; round < 2; ++round) {
                QTest::mouseClick(button, Qt::LeftButton);
                QVERIFY2(button->isOpen(), name);
                button->scrollMenuView()->selectItemWithKeys(QVariantList{key});
                button->selectedItem();
                QVERIFY2(!button->isOpen() && !button->state(), name);
                QVERIFY2(!button->scrollMenuView()->isVisible(), name);
            }
        }
        // The paste popin was asked for at each choice.
        QCOMPARE(m_navigator->opened.size(), 2);
        QCOMPARE(m_navigator->opened.last().first, Navigator::Destination::PasteContacts);
    }

    // At the narrowest window, in either language, the toolbar's controls sit side by
    // side inside the screen, each choice button wide enough for its title on one line.
    void theToolbarFitsTheNarrowestWindow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("bounces");
        QTest::newRow("english blacklist") << QStringLiteral("en") << false;
        QTest::newRow("french blacklist") << QStringLiteral("fr") << false;
        QTest::newRow("french bounce list") << QStringLiteral("fr") << true;
    }
    void theToolbarFitsTheNarrowestWindow()
    {
        QFETCH(QString, language);
        QFETCH(bool, bounces);
        const QString before = Strings::language();
        Strings::setLanguage(language);
        const auto restore = qScopeGuard([&] { Strings::setLanguage(before); });
        auto model = bounces ? std::make_shared<BlacklistEntriesScreenModel>(
                                   m_context, BlacklistManager::getBounceListMetadata(AccountID))
                             : std::make_shared<BlacklistEntriesScreenModel>(m_context, defaultBlacklist());
        auto screen = std::make_shared<Screen_>(*m_navigator, m_context, model);
        QWidget* view = screen->view();
        // The window's narrowest width, less nothing: the screen fills it.
        view->resize(1024, 600);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        screen->viewWillAppear();
        QVERIFY(waitUntil([&] { return model->isLoaded(); }, 20000));
        QCoreApplication::processEvents();

        QList<QWidget*> row;
        for (const char* name : {"importScrollButton", "addContactButton", "selectionScrollButton",
                                 "exportScrollButton", "cleanTableButton"}) {
            auto* control = view->findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(control && control->isVisible(), name);
            row << control;
        }
        for (qsizetype i = 0; i < row.size(); ++i) {
            const QRect place = row.at(i)->geometry();
            QVERIFY2(view->rect().contains(place), qPrintable(row.at(i)->objectName()));
            if (i > 0)
                QVERIFY2(row.at(i - 1)->geometry().right() < place.left(), qPrintable(row.at(i)->objectName()));
            if (auto* choice = qobject_cast<ScrollButton*>(row.at(i))) {
                const ScrollButtonCell* cell = choice->scrollButtonCell();
                const qreal needed = 5 + std::ceil(choice->attributedTitle().size().width()) + 1 +
                                     cell->arrowHorizontalMargin() + 10 + cell->arrowWidth();
                QVERIFY2(choice->width() >= needed, qPrintable(choice->objectName()));
            }
        }
        // The search and its arrows fit too.
        for (const char* name : {"entriesSearchField", "previousResearch", "nextResearch"}) {
            auto* control = view->findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(control && view->rect().contains(control->geometry()), name);
        }
        QVERIFY(view->findChild<QWidget*>(QStringLiteral("entriesSearchField"))->width() >= 160);
        if (language == QLatin1String("en") && !bounces)
            QVERIFY(!grabScreen(view, QStringLiteral("blacklist_entries_toolbar_narrowest")).isEmpty());
    }

    // A blacklist whose file cannot be read (damaged, or gone while its metadata counts
    // entries) is never shown as an empty one: the screen says so, in French here, in place
    // of its empty text, nothing can be added, and leaving it rewrites no count.
    void aBlacklistThatCannotBeReadIsNotShownEmpty_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("damaged") << false;
        QTest::newRow("removed") << true;
    }
    void aBlacklistThatCannotBeReadIsNotShownEmpty()
    {
        QFETCH(bool, removed);
        const QString previous = Strings::language();
        Strings::setLanguage(QStringLiteral("fr"));
        const auto back = qScopeGuard([&] { Strings::setLanguage(previous); });
        const auto blacklist = defaultBlacklist();
        QString path;
        {
            QVERIFY(seed(blacklist->getID(), {QStringLiteral("a@one.fr"), QStringLiteral("b@one.fr")},
                         {QStringLiteral("x@two.fr")}));
            BlacklistRepository store(blacklist->getID(), AccountID);
            QVERIFY(BlacklistImport::storeCounts(*blacklist, store, AccountID));
            path = store.databasePath();
        }
        std::optional<DamagedFile> damaged;
        if (removed) {
            QVERIFY(lostdatabasefile::lose(path, lostdatabasefile::Loss::Removed));
        } else {
            damaged.emplace(path);
            QVERIFY(damaged->damaged());
        }

        auto model = std::make_shared<BlacklistEntriesScreenModel>(m_context, blacklist);
        auto screen = std::make_shared<Screen_>(*m_navigator, m_context, model);
        QWidget* view = screen->view();
        view->resize(1100, 560);
        view->show();
        screen->viewWillAppear();
        QVERIFY(waitUntil([&] { return model->hasReadFailed(); }, 20000));
        QVERIFY(!model->isLoaded());
        QVERIFY(!screen->isLockScreenShown());
        auto* unread = view->findChild<QLabel*>(QStringLiteral("unreadEntriesView"));
        QVERIFY(unread && unread->isVisible());
        QVERIFY(unread->text().startsWith(QStringLiteral("Les adresses de cette liste noire n’ont pas pu être lues")));
        QVERIFY(unread->text().contains(Strings::text(QStringLiteral("StorageFailure_FileDamaged"))));
        QVERIFY(!screen->noUnsubscriberView()->isVisible());
        QVERIFY(!screen->addContactButton()->isEnabled());
        // No switch counts the entries of a blacklist that was not read.
        QVERIFY(!screen->showUnsubscribersButton()->isVisible());
        QVERIFY(!grabScreen(view, removed ? QStringLiteral("blacklist_entries_unread_removed_fr")
                                          : QStringLiteral("blacklist_entries_unread_fr"))
                     .isEmpty());
        screen->viewWillDisappear();
        screen.reset();

        // The stored counts stay, and once the file is back the blacklist reads whole.
        const auto stored = BlacklistManager::getBlacklistMetadataWithID(blacklist->getID(), AccountID);
        QVERIFY(stored);
        QCOMPARE(stored->UnsubscribersCount(), 2);
        QCOMPARE(stored->ComplaintsCount(), 1);
        if (damaged) {
            damaged->mend();
            BlacklistRepository store(blacklist->getID(), AccountID);
            QCOMPARE(store.countUnsubscribers(), 2);
        }
    }

    void theUnsubscribersGridIsDrawn()
    {
        const auto blacklist = defaultBlacklist();
        QStringList addresses;
        for (int i = 0; i < 60; ++i)
            addresses << QStringLiteral("reader%1@mail%2.example").arg(i).arg(i % 7);
        QVERIFY(seed(blacklist->getID(), addresses, {QStringLiteral("angry@abuse.example")}));
        auto screen = open(blacklist);
        QVERIFY(screen);
        search(*screen, QStringLiteral("mail3"));
        screen->unsubscriberTableView()->selectRowIndexes({1}, false);
        QVERIFY(!grabScreen(screen->view(), QStringLiteral("blacklist_unsubscribers_grid")).isEmpty());
    }
};

QTEST_MAIN(tst_UnsubscribersScreen)
#include "tst_UnsubscribersScreen.moc"
