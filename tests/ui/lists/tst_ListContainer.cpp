// The screen of an opened list: its contacts read in the background, the filter bar,
// the calendar of date criteria, and the hand-over to the save queue on leaving.
#include "EventLoopWait.h"
#include "FakeNavigator.h"
#include "ListsScreenFixture.h"
#include "RefusedWrites.h"
#include "ScreenGrab.h"
#include "SmallFileSystem.h"

#include "account/Store.h"
#include "core/FileSystem.h"
#include "core/Strings.h"
#include "lists/ListSaveQueue.h"
#include "session/StoreManager.h"
#include "storage/MainMetadata.h"
#include "storage/MainRepository.h"
#include "ui/lists/ChoiceAddMoreContactPopinController.h"
#include "ui/lists/ListsFilterCriterionContactsViewController.h"
#include "ui/lists/ListsListControllerViewController.h"
#include "ui/lists/ListsListViewController.h"
#include "ui/lists/OpenedListModel.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/widgets/ScrollButton.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <optional>

using namespace liststest;

// Runs the real screen of an opened list in a throwaway home folder and window, with a fake
// navigator collecting popins. The screen takes a callback for the moment it is left, and here
// that callback just appends the model to m_saved, so tests can examine what a save would receive.
// Contacts are read after the screen appears, so each test waits for isLoaded() before using the
// grids or the filter panel. Departure is played by calling viewWillDisappear() directly. init()
// and cleanup() rebuild the home, the window and the popin hooks around each test row.
class tst_ListContainer : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;
    // Parent of the screens' views. A test holds its screen in a local variable, so the screen is
    // released before cleanup() destroys this window.
    std::unique_ptr<QWidget> m_window;
    // Not emptied by init(), unlike m_saved, so a test that counts popins has to clear the list
    // itself first.
    FakeNavigator m_navigator;
    // One entry per hand-over. The entries share the model with the screen, so a test can tell
    // that the very same object was handed over.
    QList<std::shared_ptr<OpenedListModel>> m_saved;

    // Returns as soon as the screen has appeared, before its contacts are read; callers must wait
    // for isLoaded(). The view gets its parent and size before show(), so it never appears as a
    // window of its own, and viewWillAppear() comes last, once the view is in place.
    std::shared_ptr<ListsListControllerViewController> open(const std::shared_ptr<ListMetadata>& list)
    {
        auto screen = std::make_shared<ListsListControllerViewController>(
            m_navigator, makeContext(), list, std::make_shared<ListRepository>(list->getID(), kAccount),
            [this](const std::shared_ptr<OpenedListModel>& model) { m_saved.append(model); });
        QWidget* view = screen->view();
        view->setParent(m_window.get());
        view->setGeometry(0, 0, 1000, 600);
        view->show();
        screen->viewWillAppear();
        return screen;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_window = std::make_unique<QWidget>();
        m_window->resize(1000, 600);
        m_window->show();
        QWidget* content = m_window.get();
        // The first hook gives popins the widget to appear over; the other two do nothing here.
        // The lambda keeps a bare pointer to the window, which is valid only until cleanup().
        PopinManager::instance().setMainWindowHooks({[content] { return content; }, [] {}, [] {}});
        m_saved.clear();
    }
    void cleanup()
    {
        // The hooks go first because they still point at the window destroyed on the next line.
        PopinManager::instance().setMainWindowHooks({});
        m_window.reset();
        m_home.reset();
    }

    void showsTheContactsOnceReadAndLeavingQueuesTheListOnce()
    {
        const auto list = makeList(QStringLiteral("Customers"), 620);
        auto screen = open(list);
        QTRY_VERIFY_WITH_TIMEOUT(screen->model()->isLoaded(), 20000);
        QVERIFY(!screen->isLockScreen());
        // Every contact in the include grid: number, address, the two fields, delete.
        ListsListTableModel* grid = screen->contactsView()->includeModel();
        QCOMPARE(grid->rowCount(), 620);
        QCOMPARE(screen->model()->contactCount(), 620);
        QCOMPARE(grid->columnCount(), 5);
        // An edit and a removal in the grid are what the save gets.
        const auto removed = grid->contactAt(3);
        // The contact was fetched beforehand because index 3 names another contact after the
        // deletion. Row 0 lies above the deleted row, so the edit that follows still reaches the
        // first contact.
        grid->deleteRows({3});
        // Column 2 is the first of the list's two own fields, after the number and the address.
        grid->endEdit(0, 2, QStringLiteral("Lille"));

        // Minimising the window is no departure.
        screen->setIsMiniaturize(true);
        // With the minimised flag set, the same call that normally hands the list over must leave
        // m_saved empty.
        screen->viewWillDisappear();
        QVERIFY(m_saved.isEmpty());
        screen->setIsMiniaturize(false);
        screen->viewWillDisappear();
        // The second departure is deliberate: a repeated call must not queue the list again, so
        // the count below stays at 1.
        screen->viewWillDisappear();
        QCOMPARE(m_saved.size(), 1);
        QCOMPARE(m_saved.first(), screen->model());
        const ListSaveData data = screen->model()->contactsDataToSave();
        // 620 contacts less the deleted one. The removal is compared by shared pointer, so it must
        // be the same object the grid showed, not an equal copy.
        QCOMPARE(data.contacts.size(), 619);
        QCOMPARE(data.contactsToRemove, QList<std::shared_ptr<ListContactEntity>>{removed});
        // Row 0 was edited above, so its contact is marked as changed for the save.
        QVERIFY(data.contacts.first()->update);
        // A late request of the list cannot cover the next screen.
        screen->setLockScreen(true);
        QVERIFY(!screen->isLockScreen());
    }

    // An address typed over another is remembered in the account's table of corrections
    // by a worker; a table that refuses it is told over the list, with both addresses and
    // the cause: a full disk as such.
    void aRefusedCorrectionIsToldOverTheList_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("refused by the table") << false;
        QTest::newRow("on a full disk") << true;
    }
    void aRefusedCorrectionIsToldOverTheList()
    {
        QFETCH(bool, fullDisk);
        // The account's whole folder (its main database and its lists) on a disk of its own.
        std::unique_ptr<SmallFileSystem> disk;
        if (fullDisk) {
            // Set up before the context, the metadata and the repository are created, so that the
            // account's files are written on the small disk from the start. If it cannot be
            // mounted, only this data row is skipped.
            disk = std::make_unique<SmallFileSystem>(
                8 * 1024 * 1024, QFileInfo(FileSystem::pathForKind(DataKind::Lists, kAccount)).absolutePath());
            if (!disk->mounted())
                QSKIP(qPrintable(disk->reason()));
        }
        auto context = makeContext();
        auto store = std::make_shared<StoreManager>(Store());
        auto repository = std::make_shared<MainRepository>(kAccount);
        context->mainMetadata = MainMetadata::initCurrentMainWithAccountID(kAccount);
        QVERIFY(context->mainMetadata);
        // Answered before: the correction is recorded without a question.
        context->mainMetadata->setAddEmailCorrectionOnChanged(true);
        store->setSessionObject(&StoreManager::SessionObjects::mainRepository, repository);
        context->storeManager = store;
        const auto list = makeList(QStringLiteral("Customers"), 5);
        // Same steps as open(), written out because this test needs its own context, with a
        // session store and the main metadata in it.
        auto screen = std::make_shared<ListsListControllerViewController>(
            m_navigator, context, list, std::make_shared<ListRepository>(list->getID(), kAccount),
            [this](const std::shared_ptr<OpenedListModel>& model) { m_saved.append(model); });
        screen->view()->setParent(m_window.get());
        screen->view()->setGeometry(0, 0, 1000, 600);
        screen->view()->show();
        screen->viewWillAppear();
        QTRY_VERIFY_WITH_TIMEOUT(screen->model()->isLoaded(), 20000);
        // Forget popins shown while opening, so that the wait below counts only the message about
        // the refused correction.
        m_navigator.popins.clear();

        // Declared outside the branch so that the refusal lasts until the test ends; it stays
        // empty in the full disk row. Both failures are arranged only after loading, since the
        // setup itself has to write.
        std::optional<RefusedWrites> refused;
        if (fullDisk) {
            QVERIFY(disk->fill());
        } else {
            refused.emplace(repository->databasePath(), QStringLiteral("EmailCorrection"), "INSERT");
            QVERIFY(refused->armed());
        }
        const QString cause = Strings::text(fullDisk ? QStringLiteral("StorageFailure_DiskFull")
                                                     : QStringLiteral("StorageFailure_Unknown"));
        ListsListTableModel* grid = screen->contactsView()->includeModel();
        const int email = grid->indexContactFieldWithID(ListsListTableModel::emailColumn());
        const auto edited = grid->contactAt(2);
        // Copied before the edit, because the message must quote the old address and the contact
        // will hold the new one by then.
        const QString before = edited->email();
        grid->beginEdit(2, email);
        QCOMPARE(grid->endEdit(2, email, QStringLiteral("fixed@example.org")),
                 ListsListTableModel::EditOutcome::AddressCorrected);
        // Recorded is the immediate answer even though the write is going to fail: a worker does
        // the writing, and its failure arrives later as a popin. That is why the next check waits
        // instead of comparing at once.
        QCOMPARE(grid->emailIsCorrected(QStringLiteral("fixed@example.org"), edited),
                 ListsListTableModel::CorrectionStep::Recorded);
        QTRY_COMPARE_WITH_TIMEOUT(m_navigator.popins.size(), 1, 20000);
        auto* told = qobject_cast<ChoicePopinController*>(m_navigator.popins.first().get());
        QVERIFY(told);
        QCOMPARE(told->caption(), Strings::text(QStringLiteral("UcListContacts_CorrectionNotSaved"))
                                      .arg(before, QStringLiteral("fixed@example.org"), cause));
        // Only the remembered correction is lost; the contact keeps the address that was typed.
        QCOMPARE(edited->email(), QStringLiteral("fixed@example.org"));
        QVERIFY(!grabScreen(told->view(), QStringLiteral("list_correction_refused_%1").arg(fullDisk)).isEmpty());
        // Make room again before leaving, so that the departure does not run on a full disk.
        if (fullDisk)
            QVERIFY(QFile::remove(QDir(disk->path()).filePath(QStringLiteral("filler"))));
        screen->viewWillDisappear();
    }

    // A replacement still running when the list is left: the save must get the new
    // contacts only, not the edits of the contacts the replacement removed.
    void leavingDuringAReplacementSavesNothingOfTheOldContacts()
    {
        const auto list = makeList(QStringLiteral("Customers"), 620);
        auto screen = open(list);
        QTRY_VERIFY_WITH_TIMEOUT(screen->model()->isLoaded(), 20000);
        ListsListTableModel* grid = screen->contactsView()->includeModel();
        // These two edits belong to contacts that the replacement will remove. They are made first
        // so that the checks at the end can show that neither of them survives.
        grid->deleteRows({3});
        grid->endEdit(0, 2, QStringLiteral("Lille"));
        // A header line and one contact, separated by semicolons: "mail" becomes the address and
        // "Town" the only field, which gives the counts of 1 checked at the end.
        screen->contactsView()->okPastCopyContacts(QStringLiteral("mail;Town\nzoe@new.example;Nice\n"));
        QVERIFY(!m_navigator.popins.isEmpty());
        const auto choice = std::dynamic_pointer_cast<ChoiceAddMoreContactPopinController>(m_navigator.popins.last());
        QVERIFY(choice);
        choice->actionReplace();
        // Left before the import's end reaches the screen.
        screen->viewWillDisappear();
        QCOMPARE(m_saved.size(), 1);
        QVERIFY(screen->model()->isLock());
        // The model was handed over while locked. Its data may be read only once the lock is gone,
        // and this wait runs the event loop that lets the import finish.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->model()->isLock(), 30000);

        const ListSaveData data = screen->model()->contactsDataToSave();
        // Row 3 was deleted before the replacement, yet nothing is left to remove, since that
        // contact went with the old ones.
        QVERIFY(data.contactsToRemove.isEmpty());
        QCOMPARE(data.contacts.size(), 1);
        QCOMPARE(data.contacts.first()->email(), QStringLiteral("zoe@new.example"));
        // The pasted contact carries no pending change: the edit of "Lille" was not passed on to
        // it.
        QVERIFY(!data.contacts.first()->update && !data.contacts.first()->isNewContact);
        QCOMPARE(screen->model()->countContacts(), 1);
        QCOMPARE(screen->model()->contactFields().size(), 1);
        QCOMPARE(screen->model()->contactFields().first()->Caption(), QStringLiteral("Town"));
    }

    void theFilterBarTakesThePanelsHeightOpenAnd35Closed_data()
    {
        QTest::addColumn<int>("criteria");
        QTest::newRow("3") << 3;
        QTest::newRow("120") << 120; // the tab draws counts from 100 smaller
    }
    void theFilterBarTakesThePanelsHeightOpenAnd35Closed()
    {
        QFETCH(int, criteria);
        const auto list = makeList(QStringLiteral("Customers"), 30);
        auto screen = open(list);
        QTRY_VERIFY_WITH_TIMEOUT(screen->model()->isLoaded(), 20000);
        const int closed = ListsListControllerViewController::ClosedFilterHeight;
        QCOMPARE(screen->filterView()->height(), closed);

        // The first click unfolds the bar: it takes the panel's height.
        ListsFilterViewController* panel = screen->filterViewController();
        panel->filterMenuButton()->click();
        QVERIFY(panel->filterMenuButton()->isChecked());
        // The click is handled before click() returns, so the height can be compared without
        // waiting.
        QCOMPARE(screen->filterView()->height(), int(panel->panelHeight()));
        QVERIFY(screen->filterView()->height() > closed);
        for (int i = 0; i < criteria; ++i)
            panel->actionAddCriterion();
        // Removing one must shrink the panel as adding grew it: 3 criteria leave 2, and 120 leave
        // 119, which is still above 100.
        panel->removeCriterion(panel->criterions().first());
        QCOMPARE(panel->criterions().size(), criteria - 1);
        QCOMPARE(screen->filterView()->height(), int(panel->panelHeight()));
        if (criteria == 3)
            QVERIFY(!grabScreen(m_window.get(), QStringLiteral("list_container_filter_bar_open")).isEmpty());

        // Folded again: 35 whatever the panel holds, and criteria changed meanwhile keep it so.
        panel->filterMenuButton()->click();
        QCOMPARE(screen->filterView()->height(), closed);
        // One added and one removed while folded: the panel is back to its previous number of
        // criteria, and the bar must not have followed either change.
        panel->actionAddCriterion();
        panel->removeCriterion(panel->criterions().last());
        QCOMPARE(screen->filterView()->height(), closed);
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("list_container_filter_bar_%1").arg(criteria)).isEmpty());

        // Unfolded once more, with the criteria left.
        panel->filterMenuButton()->click();
        QCOMPARE(screen->filterView()->height(), int(panel->panelHeight()));
        QVERIFY(screen->filterView()->height() > closed);
    }

    void aDateCriterionOpensItsCalendarHere()
    {
        const auto list = makeList(QStringLiteral("Customers"), 10, QDateTime(),
                                   {QStringLiteral("City"), QStringLiteral("Birthday")});
        {
            // The field's type is changed through a separate repository, closed at the end of this
            // block, before open() makes the screen read the fields.
            ListRepository repository(list->getID(), kAccount);
            auto fields = repository.allContactFields();
            fields.last()->setType(2);
            QVERIFY(repository.updateContactField(*fields.last()));
        }
        auto screen = open(list);
        QTRY_VERIFY_WITH_TIMEOUT(screen->model()->isLoaded(), 20000);
        ListsFilterViewController* panel = screen->filterViewController();
        panel->filterMenuButton()->click();
        panel->actionAddCriterion();
        auto* row = panel->criterions().first();
        // The choices of the row are keyed by field ID, so the field is selected by its ID and not
        // by its caption.
        const QString birthday = screen->contactFields().last()->ID().toString();
        row->kindScrollButton()->selectItemWithKey(birthday);
        row->selectedItem(row->kindScrollButton());
        QPushButton* dateButton = row->primaryOperandDatePickerButton();
        QVERIFY(dateButton);
        dateButton->click();
        QVERIFY(screen->calendar());
        QVERIFY(screen->calendar()->isVisible());
        // One calendar at a time.
        QPointer<CalendarDatePickerViewController> first = screen->calendar();
        // Asking again with the same button must keep the calendar already open. The guarded
        // pointer would turn null if the first one had been deleted and replaced.
        screen->openCalendarAtButton(dateButton, row);
        QCOMPARE(screen->calendar(), first.data());
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("list_date_criterion_calendar")).isEmpty());

        const QDateTime day(QDate(2024, 5, 17), QTime(0, 0), Qt::UTC);
        // Choosing a day closes the calendar at once; calendar() is null right after the call.
        screen->calendar()->selectedDate(day);
        QVERIFY(!screen->calendar());
    }
};

QTEST_MAIN(tst_ListContainer)
#include "tst_ListContainer.moc"
