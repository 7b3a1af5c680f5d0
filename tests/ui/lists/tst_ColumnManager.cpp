// The list column manager popin and its field table.
#include "ScreenGrab.h"
#include "lists/ListEntities.h"
#include "ui/kit/TooltipButton.h"
#include "ui/lists/ColumnManagerListPopinController.h"
#include "ui/lists/ColumnManagerListTableView.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/widgets/ColumnManagerEntity.h"
#include "ui/widgets/ScrollButton.h"
#include "ui/widgets/TableCellViews.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Stands in for the screen that opens the popin: it counts each way of closing and keeps the last
// answer, so a test can check both that one callback ran and that the other did not.
class ListScreen : public ColumnManagerListPopinControllerDelegate
{
public:
    void didCancelColumnManager() override { ++cancels; }
    void didOkColumnManager(const QList<std::shared_ptr<ColumnManagerEntity>>& answer) override
    {
        ++oks;
        // Replaces the previous answer instead of adding to it, so rows holds what the latest OK
        // handed over.
        rows = answer;
    }
    int cancels = 0;
    int oks = 0;
    QList<std::shared_ptr<ColumnManagerEntity>> rows;
};

// Builds the fields in the order of the captions. No ID is set here, so a test that needs one
// reads it from the entity.
QList<std::shared_ptr<ListContactFieldEntity>> fields(const QList<std::pair<QString, int>>& captions)
{
    QList<std::shared_ptr<ListContactFieldEntity>> result;
    for (const auto& [caption, type] : captions) {
        auto field = std::make_shared<ListContactFieldEntity>();
        field->setCaption(caption);
        field->setType(type);
        result.append(field);
    }
    return result;
}

} // namespace

// Each test opens the popin through show(), acts on its controller and table directly, then reads
// the outcome from m_screen. The table holds one row more than the fields given, the e-mail row at
// index 0, so field i sits in table row i + 1.
class tst_ColumnManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void addedRowsAreNumberedAndOkHandsBackTheFieldRows();
    void thePopinGrowsToTwelveRowsThenTheTableScrolls();
    void theEmailRowIsLockedAndCancelHandsNothingBack();

private:
    // Sets the delegate before the popin is displayed, so no answer can be missed. The returned
    // pointer lets a test go on questioning the controller after the popin has closed.
    std::shared_ptr<ColumnManagerListPopinController> show(const QList<std::shared_ptr<ListContactFieldEntity>>& list)
    {
        auto popin = PopinContentController::create<ColumnManagerListPopinController>(list);
        popin->setDelegate(&m_screen);
        PopinManager::instance().display(popin);
        return popin;
    }
    static QStringList names(ColumnManagerListTableView* table)
    {
        QStringList result;
        for (const auto& row : table->rows())
            result.append(row->name);
        return result;
    }

    ListScreen m_screen;
    std::unique_ptr<QWidget> m_window;
};

void tst_ColumnManager::init()
{
    // Qt Test runs all the test functions on one object, so the counters and rows of the previous
    // test must be cleared here.
    m_screen = ListScreen();
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 720);
    auto* content = new QWidget(m_window.get());
    content->setGeometry(0, 0, 800, 720);
    m_window->show();
    // The first hook hands out a raw pointer to a child of m_window, valid only as long as that
    // window lives.
    PopinManager::instance().setMainWindowHooks({[content] { return content; }, [] {}, [] {}});
}

void tst_ColumnManager::cleanup()
{
    // The hooks go before the window, otherwise the manager would still hold a lambda returning a
    // destroyed widget.
    PopinManager::instance().setMainWindowHooks({});
    m_window.reset();
}

void tst_ColumnManager::addedRowsAreNumberedAndOkHandsBackTheFieldRows()
{
    // The third caption already has the form of a generated name, so the numbering of added rows
    // has to continue after it.
    const auto list =
        fields({{QStringLiteral("City"), 0}, {QStringLiteral("Age"), 1}, {QStringLiteral("New field 1"), 0}});
    auto popin = show(list);
    ColumnManagerListTableView* table = popin->tableView();
    QCOMPARE(names(table), (QStringList{QStringLiteral("E-mail"), QStringLiteral("City"), QStringLiteral("Age"),
                                        QStringLiteral("New field 1")}));
    // Table row 2 is list entry 1, because the e-mail row comes first.
    QCOMPARE(table->rows().at(2)->guid, list.at(1)->ID().toString());
    QCOMPARE(table->rows().at(2)->type, 1);

    popin->actionAddColumn();
    popin->actionAddColumn();
    // Skips the e-mail row and the three given fields. "New field 1" is taken, so the two
    // additions get 2 and 3.
    QCOMPARE(names(table).mid(4), (QStringList{QStringLiteral("New field 2"), QStringLiteral("New field 3")}));
    // Six rows are numbered 0 to 5, and only the last one added is selected.
    QCOMPARE(table->selectedRowIndexes(), QList<int>{5});

    // A rename is stored as typed (no de-duplication in the list manager).
    TextFieldFirstResponder* field = table->textFieldOfRow(1);
    // Row 1 is "City". Typing "Age" over it gives the same name as row 2, and both must come back
    // on OK.
    table->selectRowIndexes({1}, false);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Age"));
    QVERIFY(table->isTextEditing());
    // Retype row 5 as a date with its menu.
    auto* typeCell = qobject_cast<QVScrollButtonTableCellView*>(table->cellView(5, QStringLiteral("TypeColumn")));
    QVERIFY(typeCell);
    typeCell->scrollButton()->selectItemWithKey(2);
    // The rename is still being edited at this point, so it is saved before the type change is
    // passed to the table.
    table->saveCurrentTextField();
    table->selectedItem(typeCell->scrollButton());
    grabScreen(m_window.get(), QStringLiteral("ColumnManager_List"));

    popin->ActionOk();
    QCOMPARE(m_screen.oks, 1);
    // Six table rows give five answers: the e-mail row is not handed back.
    QCOMPARE(m_screen.rows.size(), 5);
    QStringList returned;
    for (const auto& row : m_screen.rows)
        returned.append(row->name);
    QCOMPARE(returned, (QStringList{QStringLiteral("Age"), QStringLiteral("Age"), QStringLiteral("New field 1"),
                                    QStringLiteral("New field 2"), QStringLiteral("New field 3")}));
    // Answer 4 is table row 5, the one retyped above.
    QCOMPARE(m_screen.rows.at(4)->type, 2);
    QVERIFY(!popin->isDisplayed());
}

void tst_ColumnManager::thePopinGrowsToTwelveRowsThenTheTableScrolls()
{
    auto popin = show({});
    // Taking off the single row's 28 pixels leaves the height without rows, so n rows should give
    // base + 28 * n up to the limit.
    const int base = popin->view()->height() - 28; // the e-mail row alone
    ColumnManagerListTableView* table = popin->tableView();
    for (int rows = 2; rows <= 13; ++rows) {
        popin->actionAddColumn();
        QCOMPARE(table->rows().size(), rows);
        // Twelve rows give base + 336, and the thirteenth leaves that height unchanged.
        QCOMPARE(popin->view()->height(), base + 28 * std::min(rows, 12));
    }
    QTRY_VERIFY(table->verticalScrollBar()->maximum() > 0);
    // The table must end up at its bottom, where the newest row is. Both checks poll, since the
    // scroll bar may settle only once events have run.
    QTRY_COMPARE(table->verticalScrollBar()->value(), table->verticalScrollBar()->maximum());
    grabScreen(m_window.get(), QStringLiteral("ColumnManager_ThirteenRows"));

    auto deleteRow = [&](int row) {
        auto* cell = qobject_cast<QVTooltipButtonTableCellView*>(table->cellView(row, QStringLiteral("DeleteColumn")));
        QVERIFY(cell);
        cell->tooltipButton()->click();
    };
    // Going from 13 rows to 12 keeps the height, as both are at the limit. The next deletion goes
    // to 11 and takes 28 pixels off.
    deleteRow(12);
    QCOMPARE(table->rows().size(), 12);
    QCOMPARE(popin->view()->height(), base + 28 * 12);
    deleteRow(3);
    QCOMPARE(table->rows().size(), 11);
    QCOMPARE(popin->view()->height(), base + 28 * 11);
}

void tst_ColumnManager::theEmailRowIsLockedAndCancelHandsNothingBack()
{
    auto popin = show({});
    ColumnManagerListTableView* table = popin->tableView();
    QCOMPARE(table->rows().size(), 1);
    QVERIFY(table->rows().at(0)->lock);
    QVERIFY(!table->textFieldOfRow(0)->isEnabled());
    auto* typeCell = qobject_cast<QVScrollButtonTableCellView*>(table->cellView(0, QStringLiteral("TypeColumn")));
    QVERIFY(!typeCell->scrollButton()->isEnabled());
    auto* deleteCell = qobject_cast<QVTooltipButtonTableCellView*>(table->cellView(0, QStringLiteral("DeleteColumn")));
    QVERIFY(!deleteCell->tooltipButton()->isEnabled());
    // Calls the action directly, past the disabled button, to show that the table itself refuses
    // to delete the locked row.
    table->actionDeleteField(0);
    QCOMPARE(table->rows().size(), 1);

    // Gives the cancel a pending change to drop.
    popin->actionAddColumn();
    QTest::mouseClick(popin->cancelButton(), Qt::LeftButton);
    QCOMPARE(m_screen.cancels, 1);
    QCOMPARE(m_screen.oks, 0);

    // A list without fields hands back no row.
    auto empty = show({});
    empty->ActionOk();
    // m_screen was not reset after the cancel, so oks goes from 0 to 1 here. Without this count an
    // empty rows would prove nothing, as it was empty already.
    QCOMPARE(m_screen.oks, 1);
    QVERIFY(m_screen.rows.isEmpty());
}

QTEST_MAIN(tst_ColumnManager)
#include "tst_ColumnManager.moc"
