// Leaving a list while its save is slow: the window goes on turning while the save is
// held on its own thread, the list shows as being saved, and once the save ends the
// stored list holds every contact the person kept, with its count right everywhere.
#include "DamagedFile.h"
#include "FakeNavigator.h"
#include "GuiThreadFileReadsFail.h"
#include "ListsScreenFixture.h"
#include "LostDatabaseFile.h"
#include "ScreenGrab.h"
#include "SmallFileSystem.h"

#include "core/EmailAddress.h"
#include "core/FileSystem.h"
#include "core/Strings.h"
#include "lists/ListManager.h"
#include "lists/ListSaveQueue.h"
#include "ui/kit/ShownTexts.h"
#include "ui/lists/ListsListControllerViewController.h"
#include "ui/lists/ListsListTableModel.h"
#include "ui/lists/ListsListTableView.h"
#include "ui/lists/ListsListViewController.h"
#include "ui/lists/ListsTableModel.h"
#include "ui/lists/ListsViewController.h"
#include "ui/lists/OpenedListModel.h"
#include "ui/lists/SetAsideQuestionPopinController.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinMainViewContoller.h"
#include "ui/screen/popins/PopinManager.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

using namespace liststest;
using Answer = SetAsideQuestionPopinController::Answer;

namespace {

// Holds the save on its thread, at its notice's start, until the test lets it go (or a
// minute passes, so that a fault ends in a failure rather than a hang).
struct SaveGate
{
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::atomic<bool> reached = false;

    void hold()
    {
        reached = true;
        std::unique_lock lock(mutex);
        opened.wait_for(lock, std::chrono::minutes(1), [this] { return open; });
    }
    void release()
    {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
};

class HeldNotice : public TaskNotification
{
public:
    explicit HeldNotice(std::shared_ptr<SaveGate> gate)
        : m_gate(std::move(gate))
    {
    }
    void setName(const QString&) override {}
    void didBegin() override { m_gate->hold(); }
    void didProgress(float) override {}
    void didEndSuccessfully(bool) override {}
    void isProgressEnabled(bool) override {}
    void setKind(int) override {}

private:
    std::shared_ptr<SaveGate> m_gate;
};

enum class Leaving
{
    Keep,
    LeaveOut,
    NothingSetAside,
    Quit
};

} // namespace

Q_DECLARE_METATYPE(Leaving)

class tst_ListLeaving : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<QWidget> m_window;
    FakeNavigator m_navigator;

    // The list's screen, once its database is open off the GUI thread; none when refused.
    static std::shared_ptr<ListsListControllerViewController> openedScreen(ListsViewController& lists,
                                                                           const std::shared_ptr<ListMetadata>& list)
    {
        const auto handed = std::make_shared<std::optional<std::shared_ptr<Screen>>>();
        lists.openListScreen(list, [handed](const std::shared_ptr<Screen>& screen) { *handed = screen; });
        if (!QTest::qWaitFor([&handed] { return handed->has_value(); }, 20000))
            return nullptr;
        return std::static_pointer_cast<ListsListControllerViewController>(**handed);
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_window = std::make_unique<QWidget>();
        m_window->resize(1000, 600);
        m_window->show();
        QWidget* content = m_window.get();
        PopinManager::instance().setMainWindowHooks({[content] { return content; }, [] {}, [] {}});
        m_navigator.popins.clear();
    }
    void cleanup()
    {
        PopinManager::instance().setMainWindowHooks({});
        m_window.reset();
        m_home.reset();
    }

    void aSlowSaveNeitherBlocksTheWindowNorLosesContacts_data()
    {
        QTest::addColumn<Leaving>("leaving");
        QTest::addColumn<int>("stored");
        QTest::newRow("set aside, kept") << Leaving::Keep << 40;
        QTest::newRow("set aside, left out") << Leaving::LeaveOut << 37;
        QTest::newRow("nothing set aside") << Leaving::NothingSetAside << 40;
        QTest::newRow("set aside, quit") << Leaving::Quit << 40;
    }
    void aSlowSaveNeitherBlocksTheWindowNorLosesContacts()
    {
        QFETCH(Leaving, leaving);
        QFETCH(int, stored);
        const auto gate = std::make_shared<SaveGate>();
        const auto queue = std::make_shared<ListSaveQueue>(
            kAccount, [gate]() -> std::shared_ptr<TaskNotification> { return std::make_shared<HeldNotice>(gate); });
        auto lists = std::make_shared<ListsViewController>(m_navigator, makeContext(), queue);
        const auto list = makeList(QStringLiteral("Customers"), 40);
        auto screen = openedScreen(*lists, list);
        QVERIFY(screen);
        QWidget* view = screen->view();
        view->setParent(m_window.get());
        view->setGeometry(0, 0, 1000, 600);
        view->show();
        screen->viewWillAppear();
        QTRY_VERIFY_WITH_TIMEOUT(screen->model()->isLoaded(), 20000);

        // Two edits, then the last three contacts (one of them edited) set aside as an
        // analysis does.
        ListsListViewController* contacts = screen->contactsView();
        ListsListTableModel* include = contacts->includeModel();
        include->endEdit(0, 2, QStringLiteral("Lille"));
        include->endEdit(39, 2, QStringLiteral("Nice"));
        if (leaving != Leaving::NothingSetAside) {
            ListsListTableModel::Contacts rejected = include->tableAllContent().mid(37);
            for (qsizetype i = 0; i < rejected.size(); ++i)
                rejected.at(i)->setObject(int(i + 1), ListContactEntity::kState());
            include->excludeContacts(rejected);
            contacts->excludeModel()->addContacts(rejected);
        }

        // Leaving, and the table of lists shown again, read no list's file on the GUI thread.
        std::optional<GuiThreadFileReadsFail> reads(std::in_place);
        bool left = false;
        if (leaving == Leaving::Quit) {
            screen->finish([&left] { left = true; }, {});
        } else {
            screen->viewCouldDisappear([&left] { left = true; }, {});
            if (leaving != Leaving::NothingSetAside) {
                QVERIFY(!left);
                const auto question =
                    std::dynamic_pointer_cast<SetAsideQuestionPopinController>(m_navigator.popins.value(0));
                QVERIFY(question);
                question->answer(leaving == Leaving::Keep ? Answer::Keep : Answer::LeaveOut);
            }
            QVERIFY(left);
            screen->viewWillDisappear();
        }
        QVERIFY(left);
        view->hide();
        screen.reset();
        lists->viewWillAppear();
        reads.reset();

        // The save is held on its thread; the window keeps turning meanwhile and shows
        // the list as being saved.
        QTRY_VERIFY_WITH_TIMEOUT(gate->reached, 20000);
        int turns = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&turns] { ++turns; });
        ticker.start(1);
        QTRY_VERIFY(turns >= 5);
        QVERIFY(lists->isSavingList());
        QVERIFY(!openedScreen(*lists, list));

        gate->release();
        QTRY_VERIFY_WITH_TIMEOUT(!lists->isSavingList(), 20000);
        ListRepository repository(list->getID(), kAccount);
        QCOMPARE(repository.countContacts(), stored);
        // Every contact that stays is in the list with its edits, none of them left set aside.
        const QString city = repository.allContactFields().value(0)->ID().toString();
        for (int i = 0; i < 40; ++i) {
            const auto contact = repository.contactWithEmailAddress(EmailAddress(
                QStringLiteral("person%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("shop.example")));
            QCOMPARE(bool(contact), i < stored);
            if (!contact)
                continue;
            QCOMPARE(contact->objectForKey(ListContactEntity::kState()).toInt(), 0);
            const QString expected = i == 0    ? QStringLiteral("Lille")
                                     : i == 39 ? QStringLiteral("Nice")
                                               : QStringLiteral("city%1").arg(i % 3);
            QCOMPARE(contact->objectForKey(city).toString(), expected);
        }
        const auto metadata = ListManager::getListMetadataWithID(list->getID(), kAccount);
        QVERIFY(metadata);
        QCOMPARE(metadata->Count(), stored);
        ListsTableModel* table = lists->model();
        QTRY_COMPARE(table->data(table->index(0, ListsTableModel::ContactsColumn), Qt::DisplayRole).toString(),
                     QString::number(stored));
    }

    // A cell being typed in when the person quits or signs out: the quit takes what the
    // cell holds, as leaving the cell would, and the saved list has it.
    void aCellBeingTypedIsKeptByAQuit_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("a field") << 2 << QStringLiteral("Marseil");
        QTest::newRow("the address") << 1 << QStringLiteral("renamed@shop.example");
    }
    void aCellBeingTypedIsKeptByAQuit()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        const auto queue = std::make_shared<ListSaveQueue>(kAccount);
        auto lists = std::make_shared<ListsViewController>(m_navigator, makeContext(), queue);
        const auto list = makeList(QStringLiteral("Customers"), 5);
        auto screen = openedScreen(*lists, list);
        QVERIFY(screen);
        QWidget* view = screen->view();
        view->setParent(m_window.get());
        view->setGeometry(0, 0, 1000, 600);
        view->show();
        screen->viewWillAppear();
        QTRY_VERIFY_WITH_TIMEOUT(screen->model()->isLoaded(), 20000);

        ListsListTableView* grid = screen->contactsView()->includeTableView();
        const QModelIndex cell = grid->model()->index(1, column);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        QTRY_VERIFY(grid->cellEditor());
        QLineEdit* editor = grid->cellEditor();
        editor->selectAll();
        QTest::keyClicks(editor, typed);

        bool left = false;
        QString refused;
        screen->finish([&left] { left = true; }, [&refused](const QString& message) { refused = message; });
        QTRY_VERIFY_WITH_TIMEOUT(left || !refused.isEmpty(), 20000);
        QVERIFY2(left, qPrintable(refused));
        QTRY_VERIFY(!grid->cellEditor());
        view->hide();
        screen.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!lists->isSavingList(), 20000);

        ListRepository repository(list->getID(), kAccount);
        const QString city = repository.allContactFields().value(0)->ID().toString();
        const QString person = QStringLiteral("person%1").arg(1, 6, 10, QLatin1Char('0'));
        const auto contact = repository.contactWithEmailAddress(
            column == 1 ? EmailAddress(QStringLiteral("renamed"), QStringLiteral("shop.example"))
                        : EmailAddress(person, QStringLiteral("shop.example")));
        QVERIFY(contact);
        QCOMPARE(repository.countContacts(), 5);
        if (column == 2)
            QCOMPARE(contact->objectForKey(city).toString(), typed);
        else
            QVERIFY(!repository.contactWithEmailAddress(EmailAddress(person, QStringLiteral("shop.example"))));
    }

    // Leaving a large list while contacts move to its exclude grid: the question of the
    // contacts set aside waits for the move (they would otherwise leave the list unasked),
    // and the save writes what the person chose.
    void leavingDuringALargeMoveSavesItsResult()
    {
        const auto queue = std::make_shared<ListSaveQueue>(kAccount);
        auto lists = std::make_shared<ListsViewController>(m_navigator, makeContext(), queue);
        const int count = 21'000;
        const auto list = makeList(QStringLiteral("Customers"), count);
        auto screen = openedScreen(*lists, list);
        QVERIFY(screen);
        QWidget* view = screen->view();
        view->setParent(m_window.get());
        view->setGeometry(0, 0, 1000, 600);
        view->show();
        screen->viewWillAppear();
        QTRY_VERIFY_WITH_TIMEOUT(screen->model()->isLoaded(), 20000);
        ListsListViewController* contacts = screen->contactsView();
        const ListsListTableModel::Contacts all = contacts->includeModel()->tableAllContent();
        ListsListTableModel::Contacts rejected;
        for (qsizetype i = 3; i < all.size(); i += 7)
            rejected.append(all.at(i));
        contacts->excludeContacts(rejected);
        QVERIFY(contacts->isMovingContacts());

        bool left = false;
        screen->viewCouldDisappear([&left] { left = true; }, {});
        QVERIFY(!left);
        QTRY_VERIFY_WITH_TIMEOUT(!m_navigator.popins.isEmpty(), 60000);
        QVERIFY(!contacts->isMovingContacts());
        QCOMPARE(contacts->excludeModel()->countContacts(), rejected.size());
        const auto question = std::dynamic_pointer_cast<SetAsideQuestionPopinController>(m_navigator.popins.value(0));
        QVERIFY(question);
        question->answer(Answer::LeaveOut);
        QVERIFY(left);
        screen->viewWillDisappear();
        view->hide();
        screen.reset();

        QTRY_VERIFY_WITH_TIMEOUT(!lists->isSavingList(), 60000);
        ListRepository repository(list->getID(), kAccount);
        QCOMPARE(repository.countContacts(), qint64(count - rejected.size()));
        for (const int i : {3, 10, 17, count - 1}) {
            const auto contact = repository.contactWithEmailAddress(EmailAddress(
                QStringLiteral("person%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("shop.example")));
            QCOMPARE(bool(contact), i % 7 != 3);
        }
    }

    // A list whose file cannot be read (damaged, or removed, emptied or stripped of its
    // tables while its metadata counts contacts) never opens as an empty list: the person
    // is told the cause and what to do, in French here, and taken back; leaving saves
    // nothing, the stored count stays, and a damaged file mended reads whole.
    void aListThatCannotBeReadIsToldAndNeverSaved_data()
    {
        QTest::addColumn<int>("loss"); // -1: damaged, else a lostdatabasefile::Loss
        QTest::newRow("damaged") << -1;
        QTest::newRow("file removed") << int(lostdatabasefile::Loss::Removed);
        QTest::newRow("file emptied") << int(lostdatabasefile::Loss::Emptied);
        QTest::newRow("tables dropped") << int(lostdatabasefile::Loss::TablesDropped);
    }
    void aListThatCannotBeReadIsToldAndNeverSaved()
    {
        QFETCH(int, loss);
        const QString previous = Strings::language();
        Strings::setLanguage(QStringLiteral("fr"));
        const auto back = qScopeGuard([&] { Strings::setLanguage(previous); });
        const auto queue = std::make_shared<ListSaveQueue>(kAccount);
        auto lists = std::make_shared<ListsViewController>(m_navigator, makeContext(), queue);
        const auto list = makeList(QStringLiteral("Customers"), 40);
        const QString path = ListRepository(list->getID(), kAccount).databasePath();
        std::optional<DamagedFile> damaged;
        if (loss < 0) {
            damaged.emplace(path);
            QVERIFY(damaged->damaged());
        } else {
            QVERIFY(lostdatabasefile::lose(path, lostdatabasefile::Loss(loss)));
        }
        auto screen = openedScreen(*lists, list);
        QVERIFY(screen);
        QWidget* view = screen->view();
        view->setParent(m_window.get());
        view->setGeometry(0, 0, 1000, 600);
        view->show();
        screen->viewWillAppear();
        QTRY_VERIFY_WITH_TIMEOUT(screen->model()->hasLoadFailed(), 20000);
        QVERIFY(!screen->model()->isLoaded());
        QVERIFY(!screen->isLockScreen());
        QVERIFY(screen->unreadPopin());
        QCOMPARE(m_navigator.popins.value(0).get(), screen->unreadPopin());
        // The file is at fault, not the disk: no advice to make room on it.
        QCOMPARE(screen->unreadPopin()->caption(),
                 Strings::text(QStringLiteral("UcListContacts_ReadFailed"))
                     .arg(QStringLiteral("Customers"), Strings::text(QStringLiteral("StorageFailure_FileDamaged"))));
        bool left = false;
        screen->viewCouldDisappear([&left] { left = true; }, {});
        QVERIFY(left);
        screen->viewWillDisappear();
        QVERIFY(!lists->isSavingList());
        QVERIFY(!ListManager::islockListMetadataID(list->getID()));
        screen.reset();

        QCOMPARE(ListManager::getListMetadataWithID(list->getID(), kAccount)->Count(), 40);
        if (damaged) {
            damaged->mend();
            ListRepository repository(list->getID(), kAccount);
            QCOMPARE(repository.countContacts(), 40);
        } else {
            QCOMPARE(QFile::exists(path), loss != int(lostdatabasefile::Loss::Removed));
        }
    }

    // The popin that says a list could not be read is titled with the list's name: a
    // long name, shortened in its middle, keeps its start and its end in sight and is
    // whole in the title's tool tip; nothing of the popin is cut, in either language, at
    // the smallest window.
    void theReadFailurePopinOfALongNamedListReadsWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en");
        QTest::newRow("French") << QStringLiteral("fr");
    }
    void theReadFailurePopinOfALongNamedListReadsWhole()
    {
        QFETCH(QString, language);
        const QString previous = Strings::language();
        Strings::setLanguage(language);
        const auto back = qScopeGuard([&] { Strings::setLanguage(previous); });
        const QString name = QStringLiteral("Clients fidèles de la boutique de Lyon inscrits avant la grande "
                                            "rénovation de 2024, puis relancés au printemps et à l\u2019automne 2025");
        const auto queue = std::make_shared<ListSaveQueue>(kAccount);
        auto lists = std::make_shared<ListsViewController>(m_navigator, makeContext(), queue);
        const auto list = makeList(name, 10);
        DamagedFile damaged(ListRepository(list->getID(), kAccount).databasePath());
        QVERIFY(damaged.damaged());
        auto screen = openedScreen(*lists, list);
        QVERIFY(screen);
        screen->view()->setParent(m_window.get());
        screen->view()->show();
        screen->viewWillAppear();
        QTRY_VERIFY_WITH_TIMEOUT(screen->unreadPopin(), 20000);
        m_window->resize(1024, 768);
        const std::shared_ptr<PopinContentController> popin = m_navigator.popins.value(0);
        QCOMPARE(popin.get(), screen->unreadPopin());
        PopinManager::instance().display(popin, m_window.get());
        const auto frame = screen->unreadPopin()->frame();
        QVERIFY(frame);
        QTRY_VERIFY(frame->view()->isVisible());
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("list_read_failure_long_name_") + language).isEmpty());

        QStringList faults;
        for (const ShownTextFault& fault : shownTextFaults(frame->view()))
            faults << QStringLiteral("%1 \u201c%2\u201d, %3").arg(fault.widget, fault.text, fault.why);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        const QString title = frame->titleField()->text();
        QVERIFY2(title.startsWith(QStringLiteral("Clients")) && title.endsWith(QStringLiteral("2025")),
                 qPrintable(title));
        QCOMPARE(frame->titleField()->toolTip(), name);
        screen->unreadPopin()->close();
        screen->viewWillDisappear();
    }

    // On a full disk a list opens whole, or not at all and the person is told: never as
    // an empty list.
    void aListOnAFullDiskOpensWholeOrIsTold()
    {
        const QString lists = FileSystem::pathForKind(DataKind::Lists, kAccount);
        SmallFileSystem disk(4 * 1024 * 1024, lists);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.reason()));
        auto table = std::make_shared<ListsViewController>(m_navigator, makeContext(), nullptr);
        const auto list = makeList(QStringLiteral("Customers"), 40);
        QVERIFY(list);
        QVERIFY(disk.fill());
        auto screen = openedScreen(*table, list);
        QVERIFY(screen);
        screen->view()->setParent(m_window.get());
        screen->view()->show();
        screen->viewWillAppear();
        QTRY_VERIFY_WITH_TIMEOUT(screen->model()->isLoaded() || screen->model()->hasLoadFailed(), 20000);
        if (screen->model()->isLoaded()) {
            QCOMPARE(screen->model()->contactCount(), 40);
            QVERIFY(!screen->unreadPopin());
        } else {
            QVERIFY(screen->unreadPopin());
        }
    }

    // A list left while its contacts were still being read, whose reading then failed:
    // its save writes nothing and does not hold the lists queued after it.
    void aQueuedListThatCouldNotBeReadDoesNotHoldTheQueue()
    {
        const auto queue = std::make_shared<ListSaveQueue>(kAccount);
        const auto unread = makeList(QStringLiteral("Unread"), 5);
        const auto other = makeList(QStringLiteral("Other"), 3);
        DamagedFile damaged(ListRepository(unread->getID(), kAccount).databasePath());
        QVERIFY(damaged.damaged());
        const auto first =
            std::make_shared<OpenedListModel>(unread, std::make_shared<ListRepository>(unread->getID(), kAccount));
        first->setSaveQueue(queue);
        queue->saveList(first);
        QSignalSpy failed(first.get(), &OpenedListModel::loadFailed);
        first->load();
        const auto second =
            std::make_shared<OpenedListModel>(other, std::make_shared<ListRepository>(other->getID(), kAccount));
        second->setSaveQueue(queue);
        second->load();
        QTRY_VERIFY_WITH_TIMEOUT(second->isLoaded(), 20000);
        second->addContact({{ListContactEntity::kLocalPart(), QStringLiteral("new")},
                            {ListContactEntity::kDomain(), QStringLiteral("shop.example")}});
        queue->saveList(second);
        // The failed reading reaches the queue through this thread's event loop: it is
        // waited for here before this thread blocks on the queue.
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 20000);
        QVERIFY(queue->waitUntilSaved(std::chrono::seconds(20)));
        QCOMPARE(ListRepository(other->getID(), kAccount).countContacts(), 4);
        damaged.mend();
        QCOMPARE(ListRepository(unread->getID(), kAccount).countContacts(), 5);
        QCOMPARE(ListManager::getListMetadataWithID(unread->getID(), kAccount)->Count(), 5);
    }
};

QTEST_MAIN(tst_ListLeaving)
#include "tst_ListLeaving.moc"
