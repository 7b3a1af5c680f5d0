// The targeting panel of a list and its criterion rows, over a real List.db.
#include "InAnEvent.h"
#include "RefusedWrites.h"
#include "ScreenGrab.h"
#include "SmallFileSystem.h"
#include "TemporaryHome.h"
#include "core/Clock.h"
#include "core/DateManager.h"
#include "core/FileSystem.h"
#include "core/Strings.h"
#include "lists/ListEntities.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "session/AccountContext.h"
#include "ui/lists/DestiResultFilterControlView.h"
#include "ui/lists/ListsFilterModel.h"
#include "ui/lists/ListsFilterViewController.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinManager.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <atomic>
#include <optional>

namespace {

// Types a name into the popin's field as a user would: the popin checks it after each edit.
void typeName(EditNamePopinController& popin, const QString& name)
{
    popin.subEditionTextField()->setText(name);
    // QLineEdit emits textEdited for typing but not for setText(), so the popin's check is called
    // by hand here.
    popin.controlTextDidChange();
}

// One account for everything: the panel's context, the lists folder the disk is mounted on, the
// list and the repositories. If these differed, the panel and the checks would look at different
// databases.
const QString kAccount = QStringLiteral("acc1");

// The contacts screen as the panel sees it: the list, its fields, and the recounts.
class Host : public ListsFilterViewControllerDelegate
{
public:
    void openingFilterMenu(bool) override {}
    void updateCriterion() override {}
    void refreshDataWithCriterions(const QList<std::shared_ptr<ListFilterCriterionEntity>>& criteria) override
    {
        // A recount may arrive on another thread than the test's, so the operands are written
        // under the mutex. The counter goes up last: a test that polls it without the lock and
        // sees the new value finds the operands of that recount already in place.
        QMutexLocker lock(&mutex);
        lastOperands.clear();
        for (const auto& criterion : criteria)
            lastOperands.append(criterion->PrimaryOperand());
        ++recounts;
    }
    QString listID() override { return list; }
    QList<std::shared_ptr<ListContactFieldEntity>> contactFields() override { return fields; }
    void closeCalendar() override {}
    // Opens no calendar and keeps just the row that asked. The test then plays the calendar itself
    // by calling selectedDate() on that row.
    void openCalendarAtButton(QPushButton*, ListsFilterCriterionContactsViewController* row) override
    {
        calendarRow = row;
    }
    // The same two values whichever field is asked about. Their order matters: the tests add the
    // Subscribed row without choosing a value and expect "yes", the first, to be saved and shown.
    QStringList boolValuesForContactFieldID(const QString&) override
    {
        return {QStringLiteral("yes"), QStringLiteral("no")};
    }

    QString list;
    // Addressed by position through fieldID(): 0 is Age, 1 Subscribed, 2 City, 3 Birthday, in the
    // order init() appends them.
    QList<std::shared_ptr<ListContactFieldEntity>> fields;
    std::atomic<int> recounts{0};
    QMutex mutex;
    QStringList lastOperands;
    ListsFilterCriterionContactsViewController* calendarRow = nullptr;
};

using Row = ListsFilterCriterionContactsViewController;

} // namespace

class tst_ListsFilterPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aNewPanelOffersOnlyTheAddButton();
    void savesSavesAsAndReloadsFilters();
    void showsThreeCriteria();
    void aBurstOfKeystrokesGivesOneRecount();
    void removingTheLoadedFilterDeletesItsRows();
    void rowsOnAFieldThatIsGoneAreDropped();
    void theClearButtonFollowsTheFilterView();
    void aRefusedSaveIsToldAndKeepsTheCriteria_data();
    void aRefusedSaveIsToldAndKeepsTheCriteria();
    void aRefusedRemovalAndARequestMeanwhileAreTold_data();
    void aRefusedRemovalAndARequestMeanwhileAreTold();

private:
    // Builds a panel over the list made by init() and returns it once its saved filters are read,
    // or null after 20 seconds. The panel is given the bare m_host pointer, so it must be gone
    // before cleanup() resets the host; the tests keep it in a local unique_ptr, which ends with
    // the test function. Two panels may live side by side over the same host.
    std::unique_ptr<ListsFilterViewController> makePanel()
    {
        auto context = std::make_shared<AccountContext>();
        context->accountID = kAccount;
        context->accountDisplayName = QStringLiteral("Atelier");
        context->clock = std::make_shared<DateManager>(QStringLiteral("Europe/Paris"));
        auto panel = std::make_unique<ListsFilterViewController>(context, m_host.get(), m_content);
        panel->setGeometry(0, 0, 900, 40);
        panel->setUpAfterLoad();
        // isVisible() is true only when the widget and its ancestors up to the window are shown.
        // Without this call, the tests' visibility checks on buttons and fields would fail
        // whatever the panel did.
        panel->show();
        // The saved filters are read off the GUI thread.
        if (!QTest::qWaitFor([&panel] { return !panel->model()->isLoadingFilters(); }, 20000))
            return nullptr;
        return panel;
    }
    // Reads the host's present list, so positions shift once a field is removed: after
    // removeAt(1), fieldID(1) would give City instead of Subscribed.
    QString fieldID(int i) const { return m_host->fields.at(i)->ID().toString(); }
    // Does a menu choice in two steps: sets the menu's selection, then tells the row about it. The
    // order counts, since the row is handed the menu and not the key.
    static void choose(Row* row, ScrollButton* menu, const QVariant& key)
    {
        menu->selectItemWithKey(key);
        row->selectedItem(menu);
    }
    // The panel's filter work runs off the GUI thread: done once the model is idle again.
    static bool settled(ListsFilterViewController& panel)
    {
        // False after 20 seconds. An idle model answers at once, so this proves something only
        // after the request has been made; callers therefore run the click with runInAnEvent()
        // first.
        return QTest::qWaitFor([&panel] { return !panel.model()->isBusy(); }, 20000);
    }
    // Each step from an event, as the person's click.
    static void save(ListsFilterViewController& panel, int key, const QString& name)
    {
        QVERIFY(runInAnEvent([&panel, key] {
            panel.saveScrollButton()->selectItemWithKey(key);
            panel.selectedItem(panel.saveScrollButton());
        }));
        if (name.isEmpty()) {
            QVERIFY(settled(panel)); // a loaded filter is saved in place
            return;
        }
        auto popin = panel.namePopin();
        QVERIFY(popin);
        popin->view();
        typeName(*popin, name);
        QVERIFY(runInAnEvent([popin] { popin->ok(); }));
        QVERIFY(settled(panel));
    }
    // Chooses a saved filter in the menu and waits until its criteria are read, so the rows can be
    // checked as soon as it returns.
    static void select(ListsFilterViewController& panel, const QString& filterID)
    {
        QVERIFY(runInAnEvent([&panel, filterID] {
            panel.filterScrollButton()->selectItemWithKey(filterID);
            panel.selectedItem(panel.filterScrollButton());
        }));
        QVERIFY(settled(panel));
    }
    // Goes straight to the confirmed removal, without the click on the delete button that precedes
    // it.
    static void confirmRemoval(ListsFilterViewController& panel)
    {
        QVERIFY(runInAnEvent([&panel] { panel.confirmRemoval(); }));
        QVERIFY(settled(panel));
    }
    // A new repository at each call, so a check reads what is stored and not what an earlier
    // object may hold. It needs m_host->list, which init() sets before its first use.
    ListRepository repository() const { return ListRepository(m_host->list, kAccount); }
    // The two criteria of the saved filter: an age between 18 and 30, OR subscribed.
    void addAgeAndSubscribed(ListsFilterViewController& panel)
    {
        // The rows are then fetched at positions 0 and 1, so the panel must have no criteria yet
        // when this is called.
        panel.actionAddCriterion();
        Row* age = panel.criterions().at(0);
        // The field is chosen before the operation, and the operation before the operands:
        // operation 7 is the one that shows the second operand, here for the range 18 to 30.
        choose(age, age->kindScrollButton(), fieldID(0));
        choose(age, age->primaryOperationScrollButton(), 7);
        age->primaryOperandTextField()->setText(QStringLiteral("18"));
        age->secondaryOperandTextField()->setText(QStringLiteral("30"));
        panel.actionAddCriterion();
        Row* subscribed = panel.criterions().at(1);
        choose(subscribed, subscribed->kindScrollButton(), fieldID(1));
        // The link to the row before is held by the second row: it is saved with Operator 1, where
        // a new row has 0.
        subscribed->actionSwitchAndOr(subscribed->orButton());
    }

    // Refuses the list's writes to `table` with `verb`, or by a full disk when `fullDisk`,
    // until `lift()`: the cause the person is then to read.
    class Refusal
    {
    public:
        // With fullDisk the database, table and verb are not used, since every write needing room
        // is hit. Without it, only the given verb on the given table is refused.
        Refusal(const SmallFileSystem& disk, bool fullDisk, const QString& database, const QString& table,
                const char* verb)
            : m_disk(disk)
            , m_fullDisk(fullDisk)
        {
            if (fullDisk) {
                // fill() is tried only on a mounted disk; on any other outcome armed() stays
                // false.
                m_armed = disk.mounted() && disk.fill();
                m_cause = Strings::text(QStringLiteral("StorageFailure_DiskFull"));
            } else {
                m_refused.emplace(database, table, verb);
                m_armed = m_refused->armed();
                // Set in both cases to the text the person should read, so a test can compare the
                // popin's caption without knowing which kind of refusal is running.
                m_cause = Strings::text(QStringLiteral("StorageFailure_Unknown"));
            }
        }
        ~Refusal() { lift(); }
        bool armed() const { return m_armed; }
        QString cause() const { return m_cause; }
        void lift()
        {
            // Does nothing for a full disk, where the optional is empty.
            m_refused.reset();
            // Deleting the filler gives the room back. Clearing m_armed afterwards makes a second
            // call harmless, as when lift() is called by hand and then by the destructor.
            if (m_fullDisk && m_armed)
                QFile::remove(QDir(m_disk.path()).filePath(QStringLiteral("filler")));
            m_armed = false;
        }

    private:
        // Held by reference: the disk must outlive the refusal. It does, as the refusals are local
        // to a test and m_disk stays until cleanup().
        const SmallFileSystem& m_disk;
        bool m_fullDisk;
        bool m_armed = false;
        QString m_cause;
        std::optional<RefusedWrites> m_refused;
    };

    std::unique_ptr<TemporaryHome> m_home;
    // The account's lists on a disk of their own, where one can be mounted.
    std::unique_ptr<SmallFileSystem> m_disk;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its child, so it is not deleted by itself and dangles once the window
    // is reset.
    QWidget* m_content = nullptr;
};

// Qt Test runs this before each test function and each data row, so every one starts with an empty
// home and a list without filters.
void tst_ListsFilterPanel::init()
{
    // The order matters. The home is in place before FileSystem is asked for the lists folder, and
    // the disk is there before the list is created, so that the list's database lands on it when
    // it could be mounted.
    m_home = std::make_unique<TemporaryHome>();
    m_disk = std::make_unique<SmallFileSystem>(4 * 1024 * 1024, FileSystem::pathForKind(DataKind::Lists, kAccount));
    m_host = std::make_unique<Host>();
    auto list = ListMetadata::createWithAccountID(kAccount);
    QVERIFY(list);
    QVERIFY(list->saveToMetadata());
    // Must come before repository() below, which opens the database by this ID.
    m_host->list = list->getID();
    // Caption and type of each field. Tests refer to them by position, so add a new one at the
    // end.
    const QList<std::pair<QString, int>> fields{{QStringLiteral("Age"), 1},
                                                {QStringLiteral("Subscribed"), 3},
                                                {QStringLiteral("City"), 0},
                                                {QStringLiteral("Birthday"), 2}};
    for (int i = 0; i < fields.size(); ++i) {
        auto field = std::make_shared<ListContactFieldEntity>();
        field->setCaption(fields.at(i).first);
        field->setType(fields.at(i).second);
        field->setIndex(i);
        m_host->fields.append(field);
    }
    QVERIFY(repository().insertContactFieldBulk(m_host->fields));
    m_window = std::make_unique<QWidget>();
    m_window->resize(900, 420);
    m_content = new QWidget(m_window.get());
    m_content->setGeometry(0, 0, 900, 420);
    m_window->show();
    QWidget* content = m_content;
    // The popins are shown over m_content. The hook copies the pointer, which is valid until
    // cleanup() deletes the window.
    PopinManager::instance().setMainWindowHooks({[content] { return content; }, [] {}, [] {}});
}

// Undoes init() in reverse. The popin manager is a shared instance that outlives the test, so its
// hooks go first: they hold a pointer to a widget the next line deletes. The disk goes before the
// home.
void tst_ListsFilterPanel::cleanup()
{
    PopinManager::instance().setMainWindowHooks({});
    m_window.reset();
    m_host.reset();
    m_disk.reset();
    m_home.reset();
}

void tst_ListsFilterPanel::aNewPanelOffersOnlyTheAddButton()
{
    auto panel = makePanel();
    QVERIFY(!panel->filterScrollButton()->isEnabled());
    QVERIFY(!panel->saveScrollButton()->isEnabled());
    QVERIFY(!panel->deleteButton()->isEnabled());
    QVERIFY(panel->addCriterionButton()->isVisible());

    panel->actionAddCriterion();
    QVERIFY(!panel->addCriterionButton()->isVisible());
    QVERIFY(panel->saveScrollButton()->isEnabled());
    // A new row tests the e-mail address with "equals" and writes empty operands.
    auto criterion = panel->criterions().at(0)->saveCriterion();
    QCOMPARE(criterion->Kind(), 0);
    QCOMPARE(criterion->Target(), Row::emailTarget());
    QCOMPARE(criterion->PrimaryOperation(), QStringLiteral("1"));
    QCOMPARE(criterion->PrimaryOperand(), QString());
    QCOMPARE(criterion->Operator(), 0);
    // The first row has no row before it to be linked with.
    QVERIFY(!panel->criterions().at(0)->andButton()->isVisible());

    // Five rows: an area four rows high over a content five rows high.
    for (int i = 0; i < 4; ++i)
        panel->actionAddCriterion();
    // A row is 40 high. Five rows make 5 x 40 = 200 of content, while the visible area stops at 4
    // x 40 = 160 and scrolls; three rows, below that limit, give 120.
    QCOMPARE(panel->scrollView()->height(), 160);
    QCOMPARE(panel->contentScrollView()->height(), 200);
    grabScreen(m_window.get(), QStringLiteral("ListsFilterPanel_FiveRows"));

    // Ends only because removeCriterion() takes the row out of criterions() before it returns.
    while (!panel->criterions().isEmpty())
        panel->removeCriterion(panel->criterions().last());
    QVERIFY(panel->addCriterionButton()->isVisible());
    QVERIFY(!panel->saveScrollButton()->isEnabled());
    QVERIFY(!panel->deleteButton()->isEnabled());
}

void tst_ListsFilterPanel::savesSavesAsAndReloadsFilters()
{
    // Both outlive the block below. The first panel is destroyed at its end, so the second one can
    // show these rows only by reading them from the file.
    QString firstID;
    QStringList firstCriterionIDs;
    {
        auto panel = makePanel();
        addAgeAndSubscribed(*panel);
        Row* age = panel->criterions().at(0);
        QVERIFY(age->andTextField()->isVisible());
        QVERIFY(age->secondaryOperandTextField()->isVisible());
        save(*panel, 0, QStringLiteral("Young or subscribed"));
        QVERIFY(panel->currentFilter());
        QVERIFY(panel->cancelButton()->isEnabled());

        ListRepository repo = repository();
        const auto filters = repo.allFilterUsingBlock();
        QCOMPARE(filters.size(), 1);
        QCOMPARE(filters.at(0)->DisplayName(), QStringLiteral("Young or subscribed"));
        // Made by the account the panel was opened for.
        QCOMPARE(filters.at(0)->CreationAuthor(), QStringLiteral("Atelier"));
        firstID = filters.at(0)->ID().toString();
        const auto criteria = repo.filterCriteriaWithFilterID(firstID);
        QCOMPARE(criteria.size(), 2);
        QCOMPARE(criteria.at(0)->NumOrder(), 0);
        QCOMPARE(criteria.at(0)->Target(), fieldID(0));
        QCOMPARE(criteria.at(0)->PrimaryOperation(), QStringLiteral("7"));
        QCOMPARE(criteria.at(0)->PrimaryOperand(), QStringLiteral("18"));
        QCOMPARE(criteria.at(0)->SecondaryOperand(), QStringLiteral("30"));
        QCOMPARE(criteria.at(1)->NumOrder(), 1);
        QCOMPARE(criteria.at(1)->Target(), fieldID(1));
        // No value was chosen for this row: "yes" is the first one the host offers.
        QCOMPARE(criteria.at(1)->PrimaryOperand(), QStringLiteral("yes"));
        QCOMPARE(criteria.at(1)->Operator(), 1);
        for (const auto& criterion : criteria)
            firstCriterionIDs.append(criterion->ID().toString());

        // The name popin refuses the name of a saved filter, whatever its case.
        panel->saveScrollButton()->selectItemWithKey(1);
        panel->selectedItem(panel->saveScrollButton());
        auto popin = panel->namePopin();
        popin->view();
        typeName(*popin, QStringLiteral("YOUNG OR SUBSCRIBED"));
        QVERIFY(!popin->orangeButton()->isEnabled());
        typeName(*popin, QStringLiteral("Copy"));
        grabScreen(m_window.get(), QStringLiteral("ListsFilterPanel_NamePopin"));
        QVERIFY(runInAnEvent([popin] { popin->ok(); }));
        QVERIFY(settled(*panel));

        QCOMPARE(panel->filters().size(), 2);
        // The copy becomes the current filter, and the menu follows it.
        QCOMPARE(panel->filterScrollButton()->selectedKey().toString(), panel->currentFilter()->ID().toString());
        const auto copies = repo.filterCriteriaWithFilterID(panel->currentFilter()->ID().toString());
        QCOMPARE(copies.size(), 2);
        // The copy needs IDs of its own: sharing them would tie its rows to those of the first
        // filter.
        for (const auto& copy : copies)
            QVERIFY(!firstCriterionIDs.contains(copy->ID().toString()));
        QStringList unchanged;
        for (const auto& criterion : repo.filterCriteriaWithFilterID(firstID))
            unchanged.append(criterion->ID().toString());
        // Compares order as well as content: saving the copy neither moved, rewrote nor reordered
        // the first filter's rows.
        QCOMPARE(unchanged, firstCriterionIDs);
    }

    // Reloading shows the same controls.
    auto panel = makePanel();
    QVERIFY(panel->filterScrollButton()->isEnabled());
    select(*panel, firstID);
    QCOMPARE(panel->criterions().size(), 2);
    Row* age = panel->criterions().at(0);
    Row* subscribed = panel->criterions().at(1);
    QCOMPARE(age->kindScrollButton()->selectedKey().toString(), fieldID(0));
    QCOMPARE(age->primaryOperationScrollButton()->selectedKey().toInt(), 7);
    QCOMPARE(age->primaryOperandTextField()->text(), QStringLiteral("18"));
    QCOMPARE(age->secondaryOperandTextField()->text(), QStringLiteral("30"));
    QVERIFY(age->secondaryOperandTextField()->isVisible());
    QCOMPARE(subscribed->kindScrollButton()->selectedKey().toString(), fieldID(1));
    QCOMPARE(subscribed->primaryOperandScrollButton()->selectedKey().toString(), QStringLiteral("yes"));
    QVERIFY(subscribed->orButton()->isChecked());
    QVERIFY(!subscribed->andButton()->isChecked());

    // Saving a loaded filter after removing a row rewrites its rows; the kept row keeps its ID.
    panel->removeCriterion(subscribed);
    // The empty name says that no popin is expected, as the filter is already loaded.
    save(*panel, 0, QString());
    const auto rewritten = repository().filterCriteriaWithFilterID(firstID);
    QCOMPARE(rewritten.size(), 1);
    QCOMPARE(rewritten.at(0)->ID().toString(), firstCriterionIDs.at(0));
}

void tst_ListsFilterPanel::showsThreeCriteria()
{
    auto panel = makePanel();
    addAgeAndSubscribed(*panel);
    panel->actionAddCriterion();
    Row* birthday = panel->criterions().at(2);
    choose(birthday, birthday->kindScrollButton(), fieldID(3));
    // Operation 7 takes two operands for a date as well, shown here as a second date button.
    choose(birthday, birthday->primaryOperationScrollButton(), 7);
    QVERIFY(birthday->secondaryOperandDatePickerButton()->isVisible());
    // The button passed tells the row which of its two dates is being picked, so the date given
    // next ends up in secondDate().
    birthday->actionDatePicker(birthday->secondaryOperandDatePickerButton());
    QCOMPARE(m_host->calendarRow, birthday);
    const QDateTime chosen(QDate(2026, 3, 1), QTime(12, 0));
    birthday->selectedDate(chosen);
    QCOMPARE(birthday->secondDate()->date(), chosen.date());
    // Checks only that a date is shown, so the test doesn't depend on its format.
    QVERIFY(!birthday->secondaryOperandDatePickerButton()->text().isEmpty());
    QCOMPARE(panel->scrollView()->height(), 120);
    const QString path = grabScreen(m_window.get(), QStringLiteral("ListsFilterPanel_ThreeCriteria"));
    QVERIFY(!path.isEmpty());
}

void tst_ListsFilterPanel::aBurstOfKeystrokesGivesOneRecount()
{
    // Set before the panel exists, so its recount delay is counted on this clock from the start.
    const Clock::ScopedClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC));
    auto panel = makePanel();
    panel->actionAddCriterion();
    QLineEdit* field = panel->criterions().at(0)->primaryOperandTextField();
    for (const char* key : {"a", "b", "c"}) {
        QTest::keyClicks(field, QString::fromLatin1(key));
        Clock::advance(200);
    }
    // The keys fall at 0, 200 and 400 ms, and the loop ends at 600. Adding 799 gives 1399, which
    // is 999 ms after the last key: still pending. One more millisecond makes the full second. A
    // delay counted from the first key would have run out at 1000.
    Clock::advance(799);
    QVERIFY(panel->model()->isRecountPending());
    Clock::advance(1);
    QVERIFY(!panel->model()->isRecountPending());
    // The recount's own thread, not a delay, is what is waited for.
    QTRY_COMPARE_WITH_TIMEOUT(m_host->recounts.load(), 1, 5000);
    // Well past another delay, to show that the earlier keys left no recount of their own behind.
    Clock::advance(5000);
    QCoreApplication::processEvents();
    QVERIFY(!panel->model()->isRecountPending());
    QCOMPARE(m_host->recounts.load(), 1);
    QMutexLocker lock(&m_host->mutex);
    QCOMPARE(m_host->lastOperands, QStringList{QStringLiteral("abc")});
}

void tst_ListsFilterPanel::removingTheLoadedFilterDeletesItsRows()
{
    // Only the test moves this clock, so no recount can come due while the filter is being saved
    // and removed.
    const Clock::ScopedClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC));
    auto panel = makePanel();
    addAgeAndSubscribed(*panel);
    save(*panel, 0, QStringLiteral("Kept a moment"));
    // Read now, because there is no current filter left to ask after the removal.
    const QString filterID = panel->currentFilter()->ID().toString();
    confirmRemoval(*panel);
    QVERIFY(!panel->currentFilter());
    QVERIFY(panel->criterions().isEmpty());
    QVERIFY(!panel->filterScrollButton()->isEnabled());
    QVERIFY(repository().allFilterUsingBlock().isEmpty());
    QVERIFY(repository().filterCriteriaWithFilterID(filterID).isEmpty());
    // Adding the rows, saving and removing all happened within the same stopped moment, so one
    // second later they give a single recount.
    Clock::advance(1000);
    QTRY_COMPARE_WITH_TIMEOUT(m_host->recounts.load(), 1, 5000);
}

void tst_ListsFilterPanel::rowsOnAFieldThatIsGoneAreDropped()
{
    auto panel = makePanel();
    addAgeAndSubscribed(*panel);
    panel->actionAddCriterion(); // on the e-mail address: always kept
    save(*panel, 0, QStringLiteral("Three"));
    const QString filterID = panel->currentFilter()->ID().toString();
    // Takes Subscribed away from the host only; the panel learns of it through
    // updateContactFields().
    m_host->fields.removeAt(1);
    panel->updateContactFields();
    QCOMPARE(panel->criterions().size(), 2);
    // The e-mail row was third and moves up to position 1 as the Subscribed row between them goes.
    QCOMPARE(panel->criterions().at(1)->kindScrollButton()->selectedKey().toString(), Row::emailTarget());

    // Loading a filter with a criterion on a deleted field shows the others only.
    auto reloaded = makePanel();
    // The filter was saved with three criteria, so a count of two shows that the missing field is
    // handled on loading too.
    select(*reloaded, filterID);
    QCOMPARE(reloaded->criterions().size(), 2);
}

void tst_ListsFilterPanel::theClearButtonFollowsTheFilterView()
{
    DestiResultFilterControlView control;
    control.setGeometry(5, 7, 100, 30);
    auto* filter = new QWidget(&control);
    auto* clear = new QPushButton(&control);
    clear->setGeometry(0, 4, 22, 22);
    control.setFilterView(filter);
    control.setCleanFilterButton(clear);
    filter->resize(180, 30);
    control.viewDidResize();
    // The width is the filter's 180, a gap of 10 and the button's 22, which makes 212. The button
    // starts at 180 + 10 = 190 and keeps its own top and size; the control keeps its position and
    // height.
    QCOMPARE(control.geometry(), QRect(5, 7, 212, 30));
    QCOMPARE(clear->geometry(), QRect(190, 4, 22, 22));
}

// A filter the list's file refuses is told over the window with its cause; its criteria
// stay in the panel and no filter is offered that was never stored.
void tst_ListsFilterPanel::aRefusedSaveIsToldAndKeepsTheCriteria_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("refused by the file") << false;
    QTest::newRow("on a full disk") << true;
}
void tst_ListsFilterPanel::aRefusedSaveIsToldAndKeepsTheCriteria()
{
    QFETCH(bool, fullDisk);
    // Skips this data row only, on machines where no small disk can be mounted; the other row
    // still runs.
    if (fullDisk && !m_disk->mounted())
        QSKIP(qPrintable(m_disk->reason()));
    auto panel = makePanel();
    addAgeAndSubscribed(*panel);
    {
        // The refusal is on the criteria, not on the filter's own row. Finding no filter stored
        // afterwards therefore shows that the save is undone as a whole.
        Refusal refused(*m_disk, fullDisk, repository().databasePath(), QStringLiteral("FilterCriterion"), "INSERT");
        QVERIFY(refused.armed());
        save(*panel, 0, QStringLiteral("Young or subscribed"));
        QVERIFY(panel->saveFailedPopin());
        QCOMPARE(panel->saveFailedPopin()->caption(), Strings::text(QStringLiteral("UcListContacts_FilterSaveFailed"))
                                                          .arg(QStringLiteral("Young or subscribed"), refused.cause()));
        QVERIFY(!panel->currentFilter());
        QCOMPARE(panel->criterions().size(), 2);
        QCOMPARE(panel->criterions().at(0)->primaryOperandTextField()->text(), QStringLiteral("18"));
        QVERIFY(repository().allFilterUsingBlock().isEmpty());
        if (fullDisk) {
            QTRY_VERIFY_WITH_TIMEOUT(panel->saveFailedPopin()->isDisplayed(), 20000);
            QVERIFY(!grabScreen(m_window.get(), QStringLiteral("ListsFilterPanel_SaveOnAFullDisk")).isEmpty());
        }
    }
    // The same panel saves the same rows under the same name, now that the block has lifted the
    // refusal. The popin refuses names of saved filters, so this also shows that the failed one
    // left no name behind.
    save(*panel, 0, QStringLiteral("Young or subscribed"));
    QVERIFY(panel->currentFilter());
    QCOMPARE(repository().allFilterUsingBlock().size(), 1);
    QCOMPARE(repository().filterCriteriaWithFilterID(panel->currentFilter()->ID().toString()).size(), 2);
}

// A removal the list's file refuses is told with its cause and the filter offered again;
// a second click while a filter is on its way is told, and changes nothing.
void tst_ListsFilterPanel::aRefusedRemovalAndARequestMeanwhileAreTold_data()
{
    // Shares the two rows; the column name must stay the one that QFETCH asks for in both tests.
    aRefusedSaveIsToldAndKeepsTheCriteria_data();
}
void tst_ListsFilterPanel::aRefusedRemovalAndARequestMeanwhileAreTold()
{
    QFETCH(bool, fullDisk);
    if (fullDisk && !m_disk->mounted())
        QSKIP(qPrintable(m_disk->reason()));
    auto panel = makePanel();
    addAgeAndSubscribed(*panel);
    save(*panel, 0, QStringLiteral("Kept"));
    const QString filterID = panel->currentFilter()->ID().toString();
    {
        Refusal refused(*m_disk, fullDisk, repository().databasePath(), QStringLiteral("Filter"), "DELETE");
        QVERIFY(refused.armed());
        // Not the confirmRemoval() helper: what is waited for here is the notice, and then the
        // filter's return to the list.
        QVERIFY(runInAnEvent([&panel] { panel->confirmRemoval(); }));
        QTRY_VERIFY_WITH_TIMEOUT(panel->filterNoticePopin(), 20000);
        QCOMPARE(panel->filterNoticePopin()->caption(),
                 Strings::text(QStringLiteral("UcListContacts_FilterRemoveFailed"))
                     .arg(QStringLiteral("Kept"), refused.cause()));
        QTRY_COMPARE_WITH_TIMEOUT(panel->filters().size(), 1, 20000);
        QCOMPARE(repository().allFilterUsingBlock().size(), 1);
        // The flag is part of the name so that the two data rows don't write over each other's
        // picture.
        grabScreen(m_window.get(), QStringLiteral("ListsFilterPanel_RemovalRefused_%1").arg(fullDisk));
    }

    // The filter is read back; a second reading asked in the same moment is refused and told.
    QVERIFY(settled(*panel));
    // Both choices are made in one event. The first one's answer needs the event loop, which can't
    // turn between the two lines, so the second surely finds the model busy. The select() helper
    // would wait in between.
    QVERIFY(runInAnEvent([&panel, filterID] {
        panel->filterScrollButton()->selectItemWithKey(filterID);
        panel->selectedItem(panel->filterScrollButton());
        panel->selectedItem(panel->filterScrollButton());
    }));
    QCOMPARE(panel->filterNoticePopin()->caption(), Strings::text(QStringLiteral("UcListContacts_FilterBusy")));
    QVERIFY(settled(*panel));
    // The first reading still lands in spite of the refused one, and the stored criteria have come
    // through the failed removal whole.
    QCOMPARE(panel->criterions().size(), 2);
    QCOMPARE(repository().filterCriteriaWithFilterID(filterID).size(), 2);
}

QTEST_MAIN(tst_ListsFilterPanel)
#include "tst_ListsFilterPanel.moc"
