// The table of lists: its rows, order, search, locked rows, row actions and the lists
// screen around it.
#include "EventLoopWait.h"
#include "FakeNavigator.h"
#include "GuiThreadFileReadsFail.h"
#include "ListsScreenFixture.h"
#include "ScreenGrab.h"

#include "core/Dispatch.h"
#include "core/Strings.h"
#include "lists/ListManager.h"
#include "lists/ListSaveQueue.h"
#include "ui/lists/ListsTableModel.h"
#include "ui/lists/ListsViewController.h"
#include "ui/screen/popins/ApiAccessPopinController.h"

#include <QAbstractButton>
#include <QScopeGuard>
#include <QTableView>
#include <QThreadPool>
#include <QUrlQuery>

using namespace liststest;

// These tests run the table's model alone and then inside the lists screen, on real list files in
// a temporary home. load() and loadWithSearch() only start a reading on a worker, so a test waits
// for isReading() to end before it looks at rows. Renames, deletions and locks act at once and are
// checked without a wait, both in the model and through ListManager. The language and the locks
// are shared beyond one model, so tests that change them put them back.
class tst_TableOfLists : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;

    // The names in the table's present order, so one comparison checks both content and sorting.
    static QStringList names(const ListsTableModel& model)
    {
        QStringList names;
        for (const auto& list : model.tableContent())
            names << list->DisplayName();
        return names;
    }
    static QString cell(const ListsTableModel& model, int row, int column)
    {
        return model.data(model.index(row, column)).toString();
    }

private slots:
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup()
    {
        // The counts a model settles in the background read and write its lists' files:
        // they end before the home goes, and before the next test's home comes.
        QVERIFY(backgroundPool()->waitForDone(30'000));
        m_home.reset();
    }

    void loadSortsByNameAndSearchKeepsFolderOrder()
    {
        // Names that differ in case and share a beginning: they separate a plain comparison from a
        // case-blind one, and give the search two matches.
        for (const char* name : {"beta", "Alpha", "alpha", "Zeta", "Beta news"})
            QVERIFY(makeList(QString::fromLatin1(name)));
        ListsTableModel model(kAccount, QTimeZone(QByteArrayLiteral("UTC")));
        model.load();
        QTRY_VERIFY_WITH_TIMEOUT(!model.isReading(), 30'000);
        // A plain comparison: every upper-case first letter before the lower-case ones.
        QCOMPARE(names(model), QStringList({"Alpha", "Beta news", "Zeta", "alpha", "beta"}));

        // The order in which ListManager returns the lists is the reference: the model does not
        // sort search results, so no fixed order can be written down here.
        QStringList folderOrder;
        for (const auto& list : ListManager::getAllListMetadataForAccountID(kAccount))
            folderOrder << list->DisplayName();
        // Typed in capitals, it has to find both beta and Beta news.
        model.loadWithSearch(QStringLiteral("BETA"));
        QTRY_VERIFY_WITH_TIMEOUT(!model.isReading(), 30'000);
        QStringList expected;
        for (const QString& name : folderOrder) {
            if (name.contains(QStringLiteral("beta"), Qt::CaseInsensitive))
                expected << name;
        }
        QCOMPARE(names(model), expected);
        // An empty search brings back the full table, but in folder order, unlike load(), which
        // sorts by name.
        model.loadWithSearch(QString());
        QTRY_VERIFY_WITH_TIMEOUT(!model.isReading(), 30'000);
        QCOMPARE(names(model), folderOrder);

        // A header click sorts; the actions column has no sort.
        model.orderColumn(ListsTableModel::NameColumn, false);
        // False asks for descending order: the exact reverse of what load() gave.
        QCOMPARE(names(model), QStringList({"beta", "alpha", "Zeta", "Beta news", "Alpha"}));
        model.orderColumn(ListsTableModel::ActionsColumn, true);
        // Had the actions column sorted in ascending order, the first row would have changed; beta
        // still leads from the sort before.
        QCOMPARE(names(model).first(), QStringLiteral("beta"));
    }

    void aLockedRowShowsNoCountAndADash()
    {
        const QDateTime created(QDate(2024, 3, 5), QTime(9, 30), Qt::UTC);
        const auto list = makeList(QStringLiteral("Customers"), 3, created);
        ListsTableModel model(kAccount, QTimeZone(QByteArrayLiteral("UTC")));
        model.load();
        QTRY_VERIFY_WITH_TIMEOUT(!model.isReading(), 30'000);
        QCOMPARE(cell(model, 0, ListsTableModel::ContactsColumn), QStringLiteral("3"));
        // Only the slash is checked, as a sign that a date is shown, so the test does not depend
        // on the exact format.
        QVERIFY(cell(model, 0, ListsTableModel::LastModificationColumn).contains(u'/'));

        // The lock is set through ListManager, not through the model, and shows in the cells
        // without a new load().
        ListManager::lockListMetadataID(list->getID());
        QVERIFY(model.isLocked(0));
        QCOMPARE(cell(model, 0, ListsTableModel::ContactsColumn), QString());
        QCOMPARE(cell(model, 0, ListsTableModel::LastModificationColumn), QStringLiteral("-"));
        // The creation date cannot change during a save, so it stays visible while the count and
        // the last modification are withheld.
        QVERIFY(cell(model, 0, ListsTableModel::CreationDateColumn).contains(u'/'));
        ListManager::unlockListMetadataID(list->getID());
    }

    // Counts read with the language's thousands separator, and still sort as numbers.
    void countsAreGroupedInTheLanguage()
    {
        makeList(QStringLiteral("Big"), 98500);
        makeList(QStringLiteral("Small"), 999);
        ListsTableModel model(kAccount, QTimeZone(QByteArrayLiteral("UTC")));
        const QString previous = Strings::language();
        // The same count in two languages: a comma in English, a no-break space (U+00A0) in
        // French. The expected texts are UTF-8, hence fromUtf8() below.
        for (const auto& [language, big] : {std::pair{"en", "98,500"}, std::pair{"fr", "98\u00a0500"}}) {
            Strings::setLanguage(QString::fromLatin1(language));
            model.load();
            QTRY_VERIFY_WITH_TIMEOUT(!model.isReading(), 30'000);
            // Descending, so 98500 has to come before 999. Sorted as text the two would swap,
            // because the second character 9 is greater than 8.
            model.orderColumn(ListsTableModel::ContactsColumn, false);
            QCOMPARE(cell(model, 0, ListsTableModel::ContactsColumn), QString::fromUtf8(big));
            QCOMPARE(cell(model, 1, ListsTableModel::ContactsColumn), QStringLiteral("999"));
        }
        Strings::setLanguage(previous);
    }

    void renameAndDeleteChangeTheFilesAtOnce()
    {
        const auto kept = makeList(QStringLiteral("Kept"));
        const auto gone = makeList(QStringLiteral("Gone"));
        ListsTableModel model(kAccount, QTimeZone(QByteArrayLiteral("UTC")));
        model.load();
        // The load has to be finished, because the row lookups below need both lists in the table.
        QTRY_VERIFY_WITH_TIMEOUT(!model.isReading(), 30'000);
        // Its own name is not forbidden when renaming.
        QCOMPARE(model.namesExcept(model.rowOfList(kept->getID())), QStringList{QStringLiteral("Gone")});
        // The row is looked up by ID right before each use: a rename or a deletion may shift the
        // rows.
        QVERIFY(model.renameList(model.rowOfList(kept->getID()), QStringLiteral("Renamed")));
        // Asked of ListManager and not of the model, to see that the new name went beyond the
        // table.
        QCOMPARE(ListManager::getListMetadataWithID(kept->getID(), kAccount)->DisplayName(), QStringLiteral("Renamed"));

        QVERIFY(model.deleteList(model.rowOfList(gone->getID())));
        QCOMPARE(names(model), QStringList{QStringLiteral("Renamed")});
        QVERIFY(!ListManager::getListMetadataWithID(gone->getID(), kAccount));
    }

    // Field captions are the user's texts: they cannot add parameters to the address.
    void registrationAddressesEncodeTheCaptions()
    {
        // The second caption holds the characters that matter in an address: put in unescaped, its
        // ampersand would add a second action parameter and its hash would cut off the rest as a
        // fragment.
        const auto list = makeList(QStringLiteral("Shop"), 0, QDateTime(),
                                   {QStringLiteral("First name"), QStringLiteral("a&action=DELETE#x=é")});
        ListsTableModel model(kAccount, QTimeZone(QByteArrayLiteral("UTC")));
        model.load();
        QTRY_VERIFY_WITH_TIMEOUT(!model.isReading(), 30'000);
        // Stays empty until the callback delivers rows. A callback with no value leaves it empty
        // too, so a failed reading ends in the timeout.
        std::optional<QList<ApiAccess>> read;
        model.readRegistrationAddresses(0, [&read](std::optional<QList<ApiAccess>> rows) { read = std::move(rows); });
        QTRY_VERIFY_WITH_TIMEOUT(read.has_value(), 20000);
        const QList<ApiAccess> rows = *read;
        // One address per action, in the order insert, update, delete; the last needs only the
        // contact's address, so it carries no captions.
        QCOMPARE(rows.size(), 3);
        const QString base = ListsTableModel::registrationBase() + kAccount + u'/' + list->API_ID();
        QVERIFY(rows.at(0).link.startsWith(base + QStringLiteral("?action=INSERT&Email=contact%40example.com&")));
        QVERIFY(rows.at(1).link.startsWith(base + QStringLiteral("?action=UPDATE&Email=")));
        QCOMPARE(rows.at(2).link, base + QStringLiteral("?action=DELETE&Email=contact%40example.com"));

        const QUrl insert(rows.at(0).link);
        QVERIFY(insert.fragment().isEmpty());
        QUrlQuery query(insert);
        // Exactly one action: the DELETE inside the caption has not become a parameter of its own.
        QCOMPARE(query.allQueryItemValues(QStringLiteral("action")), QStringList{QStringLiteral("INSERT")});
        const QString value = Strings::text(QStringLiteral("UcListContactsUrlRegistration_FieldValue"));
        const auto items = query.queryItems(QUrl::FullyDecoded);
        // Action, Email and the two captions: four items, with the captions from position 2 on.
        QCOMPARE(items.size(), 4);
        // The space was written as a plus sign, which QUrlQuery leaves as it is when decoding.
        QCOMPARE(items.at(2).first, QStringLiteral("First+name"));
        QCOMPARE(items.at(3).first, QStringLiteral("a&action=DELETE#x=é"));
        QCOMPARE(items.at(3).second, value);
    }

    void theScreenShowsBusyAndLockedRowsWithTheirActionsOff()
    {
        const QDateTime created(QDate(2024, 3, 5), QTime(9, 30), Qt::UTC);
        // In name order Autumn fair is row 0, Customers 1, Newsletter 2 and Press 3, so row 0 is
        // one that is not locked.
        makeList(QStringLiteral("Autumn fair"), 12, created);
        const auto busy = makeList(QStringLiteral("Customers"), 4, created);
        makeList(QStringLiteral("Newsletter"), 7, created);
        const auto empty = makeList(QStringLiteral("Press"), 0, created);
        // The busy list waits for its save behind the locked one.
        ListManager::lockListMetadataID(busy->getID());
        // Both locks are set before the screen exists, so the rows are built locked from the
        // start.
        ListManager::lockListMetadataID(empty->getID());

        FakeNavigator navigator;
        auto context = makeContext();
        auto screen =
            std::make_shared<ListsViewController>(navigator, context, std::make_shared<ListSaveQueue>(kAccount));
        QWidget* view = screen->view();
        view->resize(1000, 400);
        screen->viewWillAppear();
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        ListsTableModel* model = screen->model();
        // The rows arrive from a worker after the screen is already visible.
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 4, 30'000);
        QVERIFY(!screen->noContactView()->isVisible());
        const int row = model->rowOfList(busy->getID());
        QWidget* actions = screen->tableView()->indexWidget(model->index(row, ListsTableModel::ActionsColumn));
        QVERIFY(actions);
        // The action buttons are real widgets set on the index, so their enabled state is read
        // from them and not from the model.
        for (auto* button : actions->findChildren<QAbstractButton*>())
            QVERIFY(!button->isEnabled());
        // The counterpart: an unlocked row keeps its buttons enabled, so the check above is not
        // met by a table that disables them all.
        QWidget* open = screen->tableView()->indexWidget(model->index(0, ListsTableModel::ActionsColumn));
        for (auto* button : open->findChildren<QAbstractButton*>())
            QVERIFY(button->isEnabled());
        QVERIFY(!grabScreen(view, QStringLiteral("lists_screen_table")).isEmpty());

        // Opening a list being saved is refused, and the user is told.
        screen->goToListViewController(busy);
        // A refusal leaves the navigator's stack empty and shows one popin instead.
        QVERIFY(navigator.stack.isEmpty());
        QCOMPARE(navigator.popins.size(), 1);

        // Unlocked before the deletions below, which include these two lists.
        ListManager::unlockListMetadataID(busy->getID());
        ListManager::unlockListMetadataID(empty->getID());
        // Deleting every list shows the empty state.
        while (model->rowCount() > 0)
            model->deleteList(0);
        // deleteList() takes the row out at once, so the loop ends and the empty state can be
        // checked without waiting.
        QVERIFY(screen->noContactView()->isVisible());
        QVERIFY(!screen->tableView()->isVisible());
    }

    // The screen's lists are read on a worker: until the answer the table is shown
    // without rows, never the word that the account has no list; a list deleted while
    // a reading is on its way does not come back with its answer.
    void theListsAreReadOffTheGuiThread_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("French") << "fr";
    }
    void theListsAreReadOffTheGuiThread()
    {
        QFETCH(QString, language);
        Strings::setLanguage(language);
        // A failed check returns from the test early; the guard restores the language on that path
        // too.
        const auto back = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        const auto customers = makeList(QStringLiteral("Customers"), 3);
        const auto press = makeList(QStringLiteral("Press"), 5);
        FakeNavigator navigator;
        // Created after makeList(), so the lists are already on disk when it comes into force.
        GuiThreadFileReadsFail reads;
        auto screen =
            std::make_shared<ListsViewController>(navigator, makeContext(), std::make_shared<ListSaveQueue>(kAccount));
        QWidget* view = screen->view();
        view->resize(1000, 400);
        view->show();
        ListsTableModel* model = screen->model();
        // Checked before the first wait, while the worker's answer is still to come.
        QVERIFY(model->isReading());
        QCOMPARE(model->rowCount(), 0);
        // The two views are asked relative to the screen: zero rows during a reading must not be
        // taken for an account without lists.
        QVERIFY(!screen->noContactView()->isVisibleTo(view));
        QVERIFY(screen->tableView()->isVisibleTo(view));
        QVERIFY(!grabScreen(view, QStringLiteral("lists_screen_reading_") + language).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 2, 30'000);
        QCOMPARE(names(*model), (QStringList{QStringLiteral("Customers"), QStringLiteral("Press")}));
        QVERIFY(!grabScreen(view, QStringLiteral("lists_screen_read_") + language).isEmpty());

        // A second reading over a filled table. The rows of the first stay in place meanwhile,
        // which lets the deletion below find its row.
        model->load();
        QVERIFY(model->isReading());
        QVERIFY(model->deleteList(model->rowOfList(press->getID())));
        // The reading may have seen Press before it was deleted, so the check comes after its
        // answer was taken in.
        QTRY_VERIFY_WITH_TIMEOUT(!model->isReading(), 30'000);
        QCOMPARE(names(*model), QStringList{QStringLiteral("Customers")});
    }

    void aRefreshWaitsUntilTheScreenIsShown()
    {
        FakeNavigator navigator;
        auto screen =
            std::make_shared<ListsViewController>(navigator, makeContext(), std::make_shared<ListSaveQueue>(kAccount));
        // Building the view starts the first reading, although the screen has not appeared yet.
        screen->view();
        // The lists are read on a worker.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->model()->isReading(), 30'000);
        QCOMPARE(screen->model()->rowCount(), 0);
        makeList(QStringLiteral("Arrived"));
        // Before the screen appears the request is only noted: the flag is set, no reading starts
        // and the new list stays unseen.
        screen->setNeedRefresh();
        QVERIFY(screen->needRefresh());
        QVERIFY(!screen->model()->isReading());
        QCOMPARE(screen->model()->rowCount(), 0);
        // Appearing uses up the noted request: the flag is cleared and the reading starts.
        screen->viewWillAppear();
        QVERIFY(!screen->needRefresh());
        QTRY_COMPARE_WITH_TIMEOUT(screen->model()->rowCount(), 1, 30'000);
        makeList(QStringLiteral("Second"));
        // The screen has appeared by now, so the same call reads the lists without another
        // viewWillAppear().
        screen->setNeedRefresh();
        QTRY_COMPARE_WITH_TIMEOUT(screen->model()->rowCount(), 2, 30'000);
    }
};

QTEST_MAIN(tst_TableOfLists)
#include "tst_TableOfLists.moc"
