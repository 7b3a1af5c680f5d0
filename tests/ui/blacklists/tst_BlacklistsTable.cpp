// The blacklists table: the bounce list first, then the blacklists by name; its sorts
// and search; which actions each kind of row offers (a busy row before anything else);
// renaming and deleting (a refused deletion keeps its row); a busy blacklist that is never
// opened; and the table's dates read as the entries grid beside it reads them.
#include "BlacklistsTestSupport.h"
#include "EventLoopWait.h"
#include "FakeNavigator.h"
#include "InAnEvent.h"
#include "ScreenGrab.h"
#include "SmallFileSystem.h"

#include "core/DateManager.h"
#include "core/FileSystem.h"
#include "core/Strings.h"
#include "ui/blacklists/BlacklistEntriesGridModel.h"
#include "ui/blacklists/BlacklistsTableModel.h"
#include "ui/blacklists/BlacklistsUnsubscriberAndComplaintViewController.h"
#include "ui/blacklists/BlacklistsViewController.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinManager.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace blacklisttest;

// Blacklists are written into a temporary home through BlacklistManager, then read back through a
// BlacklistsTableModel, directly or behind a BlacklistsViewController, and compared row by row.
// Loading finishes later than the call that starts it, so rows are looked at only once loaded() or
// a timed wait has succeeded. Row indexes follow the current sort and are therefore looked up by
// ID or name, except row 0, the bounce list until a column is ordered. Tests that need the default
// blacklist ask for it before creating others, because an account whose first blacklist is made by
// hand gets none. Changes are checked in the model and again in what is stored.
class tst_BlacklistsTable : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;
    std::shared_ptr<AccountContext> m_context;

    // Keeps the order of the rows, so comparing the result checks the sort as well as the content.
    static QStringList names(const BlacklistsTableModel& model)
    {
        QStringList names;
        for (const BlacklistsRow& row : model.rows())
            names << row.displayName();
        return names;
    }
    // Goes straight to the manager and not through a model: a test that has already loaded one
    // calls load() again to see the new blacklist.
    std::shared_ptr<BlacklistMetadata> create(const QString& name)
    {
        return BlacklistMetadata::createWithAccountID(AccountID, name);
    }

private slots:
    void init()
    {
        // The home comes before the context, and cleanup() releases them the other way round, so
        // the context does not outlive the folder it was made in.
        m_home = std::make_unique<TemporaryHome>();
        m_context = context();
    }
    void cleanup()
    {
        // Locks are taken by ID through static calls, so they do not end with a test's local
        // objects. The IDs are listed while the home still exists, which is why this loop comes
        // before the resets.
        for (const auto& blacklist : BlacklistManager::getAllBlacklistMetadataForAccountID(AccountID))
            BlacklistManager::unlockBlacklistMetadataID(blacklist->getID());
        m_context.reset();
        m_home.reset();
    }

    void theBounceListComesFirstThenTheBlacklistsByName()
    {
        BlacklistsTableModel model(m_context);
        model.load();
        QVERIFY(loaded(model));
        // A new account: its bounce list and the default blacklist, made for it.
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(model.row(0).isBounceList());
        model.rowView(0);
        model.rowView(1);
        QCOMPARE(names(model), (QStringList{Strings::text(QStringLiteral("BounceList_Default_Name")),
                                            Strings::text(QStringLiteral("Blacklist_Default_Name"))}));

        // Created out of order on purpose: neither the order of creation nor its reverse gives the
        // expected one.
        create(QStringLiteral("zeta"));
        create(QStringLiteral("Alpha"));
        create(QStringLiteral("beta"));
        model.load();
        // mid(1) leaves out the bounce list, still at row 0. The rest compares by character code:
        // A (65), D (68), b (98), z (122).
        QVERIFY(loaded(model));
        // Letter case counts: capitals before small letters.
        QCOMPARE(names(model).mid(1), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Default blacklist"),
                                                   QStringLiteral("beta"), QStringLiteral("zeta")}));
        // A refresh from the events road or a cleared search reads the rows again: they
        // stay where the person saw them, or a click meant for one row opens another.
        const QStringList sorted = names(model);
        // An empty search filters nothing out, but it does read the rows again, which is where the
        // order could be lost.
        model.loadWithSearch(QString());
        QVERIFY(loaded(model));
        QCOMPARE(names(model), sorted);
    }

    void sortingAndSearchingTreatTheBounceListLikeAnyRow()
    {
        QVERIFY(defaultBlacklist());
        // Counts follow the databases.
        const auto big = create(QStringLiteral("Big"));
        // Two addresses in the first list and one in the second: the row must count 3, both lists
        // together. With the first list alone it would tie with the 2 given to the bounce list
        // below.
        QVERIFY(seed(big->getID(), {QStringLiteral("a@b.fr"), QStringLiteral("c@d.fr")}, {QStringLiteral("e@f.fr")}));
        BlacklistsTableModel model(m_context);
        model.load();
        QVERIFY(loaded(model));
        // Set on the loaded row after load(), to place the bounce list strictly between the
        // default blacklist (0) and Big (3).
        model.row(0).bounceList->setCount(2);

        // True means ascending: 0, 2, 3. The bounce list lands in the middle, so its place at the
        // top belongs to the initial order only and does not survive a click on a column.
        model.orderColumn(BlacklistsTableModel::EmailsColumn, true);
        QCOMPARE(names(model).size(), 3);
        QVERIFY(!model.row(0).isBounceList());
        QVERIFY(model.row(1).isBounceList());
        QCOMPARE(model.row(2).displayName(), QStringLiteral("Big"));
        model.orderColumn(BlacklistsTableModel::EmailsColumn, false);
        QCOMPARE(model.row(0).displayName(), QStringLiteral("Big"));
        // The action column sorts nothing.
        const QStringList before = names(model);
        // The order to keep is the descending one just set, not the one the model had after
        // loading.
        model.orderColumn(BlacklistsTableModel::ActionColumn, true);
        QCOMPARE(names(model), before);

        // The search ignores letter case, "BI" finding "Big", and it drops the bounce list when
        // its name does not match.
        model.loadWithSearch(QStringLiteral("BI"));

        QVERIFY(loaded(model));
        QCOMPARE(names(model), QStringList{QStringLiteral("Big")});
        model.loadWithSearch(QStringLiteral("bounce"));
        QVERIFY(loaded(model));
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(model.row(0).isBounceList());
        model.loadWithSearch(QString());
        QVERIFY(loaded(model));
        QCOMPARE(model.rowCount(), 3);
    }

    void eachKindOfRowOffersItsActions()
    {
        QVERIFY(defaultBlacklist());
        const auto other = create(QStringLiteral("Partners"));
        const auto busy = create(QStringLiteral("Saving"));
        // Locked before load(), so the row is already busy when the model first reads it. The lock
        // is left on here and taken off by cleanup().
        BlacklistManager::lockBlacklistMetadataID(busy->getID());
        BlacklistsTableModel model(m_context);
        model.load();
        QVERIFY(loaded(model));
        struct Expected
        {
            QString name;
            bool locked, edit, rename, remove, api;
            QString count;
        };
        // The default blacklist differs from an ordinary one by rename and delete only. The bounce
        // list can be opened but has no API access either.
        const QList<Expected> cases{
            {Strings::text(QStringLiteral("BounceList_Default_Name")), false, true, false, false, false,
             QStringLiteral("0")},
            {QStringLiteral("Default blacklist"), false, true, false, false, true, QStringLiteral("0")},
            {QStringLiteral("Partners"), false, true, true, true, true, QStringLiteral("0")},
            // Busy before anything else: nothing offered, no count or date.
            {QStringLiteral("Saving"), true, false, false, false, false, QStringLiteral("-")},
        };
        for (const Expected& expected : cases) {
            // The position depends on the sort, so the row is found by the name it displays. If
            // nothing matches, row stays at -1 and the check after the loop fails with the missing
            // name.
            int row = -1;
            for (int i = 0; i < model.rowCount(); ++i) {
                if (model.rowView(i).name == expected.name)
                    row = i;
            }
            QVERIFY2(row >= 0, qPrintable(expected.name));
            const BlacklistsRowView view = model.rowView(row);
            QCOMPARE(view.locked, expected.locked);
            QCOMPARE(view.editEnabled, expected.edit);
            QCOMPARE(view.renameEnabled, expected.rename);
            QCOMPARE(view.deleteEnabled, expected.remove);
            // Enabled and shown are separate: apiEnabled follows the kind of row and is true for
            // two of the cases, even though the account keeps the button hidden for the whole
            // table.
            QCOMPARE(view.apiEnabled, expected.api);
            // The account's API access is off: the button is never shown.
            QVERIFY(!view.apiShown);
            QCOMPARE(view.countText, expected.count);
            // Opening depends on the lock alone: the bounce list and the default blacklist open
            // although they cannot be renamed.
            QCOMPARE(model.canOpen(row), !expected.locked);
            if (expected.locked)
                QCOMPARE(view.dateText, QStringLiteral("-"));
        }
        QVERIFY(other);
    }

    void theOnlyBlacklistOfAnAccountCannotBeRenamedOrDeleted()
    {
        // Made before any listing: the account then has no default blacklist.
        const auto only = create(QStringLiteral("Only one"));
        BlacklistsTableModel model(m_context);
        model.load();
        QVERIFY(loaded(model));
        QCOMPARE(model.rowCount(), 2);
        // Row 1, since the bounce list holds row 0 and is not counted as a blacklist of the
        // account.
        const BlacklistsRowView view = model.rowView(1);
        QCOMPARE(view.name, QStringLiteral("Only one"));
        QVERIFY(view.editEnabled && !view.renameEnabled && !view.deleteEnabled);
        // Called without going through the disabled button: the model itself has to refuse, and
        // the folder must still be there afterwards.
        QVERIFY(!model.remove(1));
        QVERIFY(QDir(only->path()).exists());
    }

    void renamingRefusesAnotherRowsNameAndIsSaved()
    {
        QVERIFY(defaultBlacklist());
        create(QStringLiteral("Partners"));
        create(QStringLiteral("Press"));
        BlacklistsTableModel model(m_context);
        model.load();
        QVERIFY(loaded(model));
        const int row =
            model.rowOfID(BlacklistManager::getAllBlacklistMetadataForAccountID(AccountID).constFirst()->getID());
        int partners = -1;
        for (int i = 0; i < model.rowCount(); ++i) {
            if (model.row(i).displayName() == QStringLiteral("Partners"))
                partners = i;
        }
        QVERIFY(partners >= 0 && row >= 0);
        // A row's own name is left out of its forbidden names. Otherwise changing only its letter
        // case, as done below with "PARTNERS", would be refused as a duplicate.
        QVERIFY(model.forbiddenNames(partners).contains(QStringLiteral("Press")));
        QVERIFY(!model.forbiddenNames(partners).contains(QStringLiteral("Partners")));
        // "PRESS" is refused because of "Press": names are compared without letter case here,
        // unlike in the sort. The next name is refused because only spaces remain in it.
        QVERIFY(!model.rename(partners, QStringLiteral("PRESS")));
        QVERIFY(!model.rename(partners, QStringLiteral("   ")));
        // The file is written from the event, off the GUI thread; a deletion asked meanwhile is refused.
        bool removalRefused = false;
        // Both calls are made within one event, so the removal is asked before the rename can
        // report its end. The lambda returns whether the rename was accepted; its outcome comes
        // later through done.
        const auto renamed = askInAnEvent([&](std::function<void(bool)> done) {
            const bool asked = model.rename(partners, QStringLiteral("PARTNERS "), std::move(done));
            removalRefused = !model.remove(partners);
            return asked;
        });
        // Holds only if done was called, and called with true: an empty optional or a false would
        // both fail.
        QCOMPARE(renamed, std::optional<bool>(true));
        QVERIFY(removalRefused);
        // The refusal of a removal lasts only as long as the change does; once done has been
        // called the model accepts changes again.
        QVERIFY(!model.isChanging());
        // Read again from the manager by ID and not from the row, to prove the new name was saved.
        // The trailing space of "PARTNERS " is gone.
        const QString id = model.row(partners).getID();
        QCOMPARE(BlacklistManager::getBlacklistMetadataWithID(id, AccountID)->DisplayName(),
                 QStringLiteral("PARTNERS"));
    }

    void deletingRemovesTheBlacklistButNeverTheDefaultOne()
    {
        QVERIFY(defaultBlacklist());
        const auto other = create(QStringLiteral("Partners"));
        BlacklistsTableModel model(m_context);
        model.load();
        QVERIFY(loaded(model));
        const int defaultRow = model.rowOfID(BlacklistsTableModel::defaultBlacklistID());
        // Another blacklist exists at this point, so the refusal comes from this one being the
        // default and not from its being the only one.
        QVERIFY(!model.remove(defaultRow));
        QVERIFY(!model.remove(0));
        const int row = model.rowOfID(other->getID());
        QCOMPARE(askInAnEvent([&](std::function<void(bool)> done) { return model.remove(row, std::move(done)); }),
                 std::optional<bool>(true));
        // Three rows become two, the bounce list and the default blacklist. The manager's list
        // below holds one, as it does not include the bounce list.
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(!QDir(other->path()).exists());
        QCOMPARE(BlacklistManager::getAllBlacklistMetadataForAccountID(AccountID).size(), 1);
    }

    // A blacklist whose deletion the full disk refuses stays, in the table and on disk,
    // still blocking its addresses; the person is told why, over the window.
    void aRefusedDeletionKeepsTheBlacklistAndSaysSo()
    {
        const QString blacklists = FileSystem::pathForKind(DataKind::Blacklists, AccountID);
        // Mounted over the parent of the blacklists folder before any blacklist is created, so
        // that their files are written on this 4 MiB disk. Where mounting is not possible the test
        // is skipped, not failed.
        SmallFileSystem disk(4 * 1024 * 1024, QFileInfo(blacklists).absolutePath());
        if (!disk.mounted())
            QSKIP(qPrintable(disk.reason()));
        QVERIFY(defaultBlacklist());
        const auto other = create(QStringLiteral("Partners"));
        QVERIFY(other);
        Strings::setLanguage(QStringLiteral("fr"));
        FakeNavigator navigator;
        BlacklistsViewController screen(navigator, m_context);
        screen.view()->resize(1024, 768);
        screen.viewWillAppear();
        BlacklistsTableModel& model = *screen.tableView()->model();
        QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 3, 20000);
        // Filled only after the blacklists are stored and the three rows are loaded, so that the
        // deletion is the step that meets the full disk.
        QVERIFY(disk.fill());

        // This only asks the question; the deletion starts when its ok() is called.
        screen.tableView()->deleteBlacklist(model.rowOfID(other->getID()));
        const auto question = std::dynamic_pointer_cast<ChoicePopinController>(navigator.popins.last());
        QVERIFY(question);
        QVERIFY(runInAnEvent([question] { question->ok(); }));
        // The deletion ends after ok() has returned. Its failure shows as a new popin at the end
        // of the navigator's list, so the wait is for the last one to change.
        QTRY_VERIFY_WITH_TIMEOUT(navigator.popins.last() != question, 20000);
        const auto told = std::dynamic_pointer_cast<ChoicePopinController>(navigator.popins.last());
        QVERIFY(told && told != question);
        // The disk is full: said, with what to do.
        QCOMPARE(told->caption(), Strings::text(QStringLiteral("UcBlacklists_RemoveFailed"))
                                      .arg(Strings::text(QStringLiteral("StorageFailure_DiskFull"))));
        QWidget window;
        window.resize(1024, 768);
        screen.view()->setParent(&window);
        screen.view()->resize(1024, 768);
        window.show();
        // The navigator used here records popins in a list, so this one is displayed over a real
        // window for the picture.
        PopinManager::instance().display(told, &window);
        QTRY_VERIFY_WITH_TIMEOUT(told->isDisplayed(), 20000);
        QVERIFY(!grabScreen(&window, QStringLiteral("blacklist_delete_refused_fr")).isEmpty());
        told->close();
        // A QWidget deletes its children, and window is destroyed before screen. Without this the
        // view would go with the window while the screen still uses it.
        screen.view()->setParent(nullptr);
        Strings::setLanguage(QStringLiteral("en"));

        QCOMPARE(model.rowCount(), 3);
        QVERIFY(model.rowOfID(other->getID()) >= 0);
        QVERIFY(QDir(other->path()).exists());
        // Both copies are checked, the one read again from storage and the object the test holds:
        // neither may be left marked as in the recycle bin.
        const auto stored = BlacklistManager::getBlacklistMetadataWithID(other->getID(), AccountID);
        QVERIFY(stored && !stored->IsInRecycleBin());
        QVERIFY(!other->IsInRecycleBin());
        screen.viewWillDisappear();
    }

    // The account's folder read-only (refused to root too): its blacklists cannot be
    // walked. None is made up in their place (with today's dates), and the screen names
    // the folder, in French here; writable again, they are all there with their dates.
    void aReadOnlyFolderIsNamedAndNoBlacklistIsMadeUp()
    {
        const QString blacklists = FileSystem::pathForKind(DataKind::Blacklists, AccountID);
        SmallFileSystem disk(4 * 1024 * 1024, QFileInfo(blacklists).absolutePath());
        if (!disk.mounted())
            QSKIP(qPrintable(disk.reason()));
        const auto first = defaultBlacklist();
        QVERIFY(first);
        // As stored (whole seconds).
        const QDateTime created =
            BlacklistManager::getBlacklistMetadataWithID(first->getID(), AccountID)->CreationDate();
        QVERIFY(create(QStringLiteral("Partners")));
        QVERIFY(disk.makeReadOnly());
        Strings::setLanguage(QStringLiteral("fr"));
        // A failed check returns from the test at once; the guard puts English back on that path
        // too, for the tests that follow.
        const auto back = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        // Listing an account that has no blacklist normally makes the default one. A folder that
        // cannot be walked must give an empty list instead, not count as a new account.
        QVERIFY(BlacklistManager::getAllBlacklistMetadataForAccountID(AccountID).isEmpty());

        FakeNavigator navigator;
        BlacklistsViewController screen(navigator, m_context);
        screen.view()->resize(1024, 768);
        // Shown before the wait below, because isVisible() stays false for a label as long as its
        // parent is hidden.
        screen.view()->show();
        screen.viewWillAppear();
        QTRY_VERIFY_WITH_TIMEOUT(screen.folderFailureLabel()->isVisible(), 20000);
        // Two texts, one inside the other: the folder path completes the read-only reason, and
        // that reason completes the screen's message.
        QCOMPARE(screen.folderFailureLabel()->text(),
                 Strings::text(QStringLiteral("UcBlacklists_FolderUnreachable"))
                     .arg(Strings::text(QStringLiteral("StorageFailure_FolderReadOnly"))
                              .arg(QDir::toNativeSeparators(blacklists))));
        // Only the bounce list, read by its own path: no default blacklist dated today.
        QCOMPARE(screen.tableView()->model()->rowCount(), 1);
        QVERIFY(!grabScreen(screen.view(), QStringLiteral("blacklists_folder_read_only_fr")).isEmpty());
        screen.viewWillDisappear();

        QVERIFY(disk.makeWritable());
        const auto all = BlacklistManager::getAllBlacklistMetadataForAccountID(AccountID);
        // The default blacklist and Partners, with no third one added while the folder was
        // unreadable.
        QCOMPARE(all.size(), 2);
        const auto again = BlacklistManager::getBlacklistMetadataWithID(first->getID(), AccountID);
        QVERIFY(again);
        QCOMPARE(again->CreationDate(), created);
    }

    void registrationAddressesNameTheAccountAndTheList()
    {
        QVERIFY(defaultBlacklist());
        const auto other = create(QStringLiteral("Partners"));
        other->setAPI_ID(QStringLiteral("api-77"));
        // Saved before load(), since the addresses are built from the row the model reads.
        QVERIFY(other->saveToMetadata());
        BlacklistsTableModel model(m_context);
        model.load();
        QVERIFY(loaded(model));
        const QStringList links = model.registrationLinks(model.rowOfID(other->getID()));
        QCOMPARE(links.size(), 2);
        // The account comes before the list's API ID in the path, and the @ of the sample address
        // is encoded as %40. Only the end is compared, which leaves the host free.
        QVERIFY(links[0].endsWith(
            QStringLiteral("/blacklists/acc-blacklists/api-77?action=INSERT&Email=someone%40example.com")));
        QVERIFY(links[1].contains(QStringLiteral("?action=DELETE&Email=")));
        QVERIFY(model.registrationLinks(0).isEmpty());
    }

    // Opening a blacklist that is being saved says so and opens nothing; a free one
    // opens its entries screen.
    void aBusyBlacklistIsNeverOpened()
    {
        QVERIFY(defaultBlacklist());
        const auto busy = create(QStringLiteral("Saving"));
        const auto free = create(QStringLiteral("Partners"));
        seed(free->getID(), {QStringLiteral("a@b.fr")}, {});
        free->setUnsubscribersCount(1250);
        QVERIFY(free->saveToMetadata());
        BlacklistManager::lockBlacklistMetadataID(busy->getID());
        FakeNavigator navigator;
        auto screen = std::make_shared<BlacklistsViewController>(navigator, m_context);
        QWidget* view = screen->view();
        view->resize(1000, 420);
        screen->viewWillAppear();
        QVERIFY(loaded(screen->model()));
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        BlacklistsTableModel& model = screen->model();
        const int busyRow = model.rowOfID(busy->getID());
        // The names sort as bounce list 0, Default blacklist 1, Partners 2, Saving 3, so the free
        // row is 2 and the busy one 3. The buttons are named after these indexes, for example
        // blacklistName2.
        const int freeRow = model.rowOfID(free->getID());
        QCOMPARE(model.row(0).isBounceList(), true);

        auto* busyName = view->findChild<QPushButton*>(QStringLiteral("blacklistName%1").arg(busyRow));
        QVERIFY(busyName && !busyName->isEnabled());
        // Even asked by code, a busy list is not opened.
        screen->tableView()->showEditBlacklist(busyRow);
        QVERIFY(navigator.stack.isEmpty());
        QCOMPARE(navigator.popins.size(), 1);
        QCOMPARE(navigator.popins.first()->objectName(), QStringLiteral("blacklistBusyPopin"));
        // The second way in, past the table view: the screen has to check the lock itself as well.
        screen->goToBlackListViewController(busyRow);
        QVERIFY(navigator.stack.isEmpty());

        QVERIFY(!grabScreen(view, QStringLiteral("blacklists_table")).isEmpty());

        // A real click, to cover the path from the button through the table view to the navigator.
        QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("blacklistName%1").arg(freeRow)),
                          Qt::LeftButton);
        QCOMPARE(navigator.stack.size(), 1);
        QVERIFY(std::dynamic_pointer_cast<BlacklistsUnsubscriberAndComplaintViewController>(navigator.stack.first()));
    }

    // Qt Test pairs this with the test of the same name without _data and runs that test once per
    // row.
    void theTableAndTheEntriesGridShowOneDayAndTimeForm_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected"); // 29 December 2026, 05:50 UTC
        QTest::newRow("English") << QStringLiteral("en") << QStringLiteral("12/29/2026 05:50");
        QTest::newRow("French") << QStringLiteral("fr") << QStringLiteral("29/12/2026 05:50");
    }

    // The blacklists table and the entries grid are side by side: one day-and-time form.
    void theTableAndTheEntriesGridShowOneDayAndTimeForm()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        // A default-constructed QLocale is a copy of the current default. The C locale then
        // replaces it, so the expected texts depend on the chosen language and not on the machine.
        const QLocale previous;
        QLocale::setDefault(QLocale::c());
        Strings::setLanguage(language);
        const auto clock = std::make_shared<DateManager>(QTimeZone::utc());
        const QDateTime date(QDate(2026, 12, 29), QTime(5, 50), Qt::UTC);
        const QString table = DateManager::stringDateWithDate(date, QTimeZone::utc(), clock->formatterBlacklist());
        const QString grid = InsertionDateText(clock, QTimeZone::utc()).text(date);
        // Language and locale are put back before the comparisons, because a failing QCOMPARE
        // returns at once and would leave them changed.
        Strings::setLanguage(QStringLiteral("en"));
        QLocale::setDefault(previous);
        QCOMPARE(table, expected);
        QCOMPARE(grid, expected);
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_BlacklistsTable)
#include "tst_BlacklistsTable.moc"
