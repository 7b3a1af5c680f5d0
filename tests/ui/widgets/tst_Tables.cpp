/*
 * Drives the master and detail tables through real windows, with key presses, header clicks, mouse
 * moves and reloads, some of them from a worker thread. Most tests build a Grid, whose fixed row
 * height and window size make the visible rows predictable, then read the outcome from the
 * selection, the model's signals, a recording delegate or a grabbed pixel. Changes handed over
 * from a worker, mouse moves and the delayed editor take effect only while events run, which is
 * why those checks wait with the QTRY macros.
 */
#include "graphics/ColorSystem.h"
#include "ui/widgets/QV_SlaveTableView.h"
#include "ui/widgets/SelectAllButton.h"
#include "ui/widgets/ZKTableModel.h"

#include "ScreenGrab.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

// Column positions matter to the tests: 1 is the first editable column, 1 and 3 may order the
// table, 2 may not. The last two flags of an entry are what make the difference: the first allows
// ordering, the second editing.
QList<TarvonelTableColumn> contactColumns()
{
    return {{QStringLiteral("IndexRowColumn"), QString(), 40},
            {QStringLiteral("EmailColumn"), QStringLiteral("Adresse"), 260, 0, QWIDGETSIZE_MAX, true, true},
            {QStringLiteral("NameColumn"), QStringLiteral("Nom"), 160, 0, QWIDGETSIZE_MAX, false},
            {QStringLiteral("DateColumn"), QStringLiteral("Ajouté le"), 140, 0, QWIDGETSIZE_MAX, true},
            {QStringLiteral("ActionColumn"), QString(), 60}};
}

// Index values start at 1 while rows and addresses start at 0. No value is given for the action
// column, so its cells carry no text.
QList<QVariantMap> contacts(int count)
{
    QList<QVariantMap> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        rows.append({{QStringLiteral("IndexRowColumn"), i + 1},
                     {QStringLiteral("EmailColumn"), QStringLiteral("contact%1@example.org").arg(i)},
                     {QStringLiteral("NameColumn"), QStringLiteral("Contact %1").arg(i)},
                     {QStringLiteral("DateColumn"), QStringLiteral("12/03/2026")}});
    }
    return rows;
}

// A grid of contacts in a shown window, 20 rows of 20 points visible.
struct Grid
{
    explicit Grid(int rows = 1000)
    {
        table.setColumns(contactColumns());
        table.setTableContent(contacts(rows));
        // Default and minimum height are both 20, so that the 400 points left for rows hold
        // exactly 20 of them.
        table.verticalHeader()->setDefaultSectionSize(20);
        table.verticalHeader()->setMinimumSectionSize(20);
        // A horizontal scroll bar would take its height from the rows and change the count of
        // visible ones.
        table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // 28 points for the header, 400 for the rows, and the frame on both sides.
        table.resize(700, 28 + 400 + 2 * table.frameWidth());
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
    }
    QColor pixelOfRow(int row)
    {
        const QImage image = table.viewport()->grab().toImage();
        // The first four columns add up to 40 + 260 + 160 + 140 = 600, so x = 600 falls on the
        // empty action column and no text disturbs the colour. Adding 10 gives the middle of a
        // 20-point row.
        return image.pixelColor(600, table.rowViewportPosition(row) + 10);
    }
    QV_SlaveTableView table;
};

// Accepts deletion of a whole selection, and counts the two delete calls apart so a test can tell
// which one a key press led to.
struct KeyDelegate : ZKPressTableViewDelegate
{
    bool answersDeleteSelection() const override { return true; }
    void deleteSelectionFromTableView(ZKTableView*) override { ++deleteSelection; }
    void deleteRecipientFromTableView(ZKTableView*) override { ++deleteRecipient; }
    int deleteSelection = 0;
    int deleteRecipient = 0;
};

// Keeps the calls in order, as pairs of column and direction, true being ascending.
struct OrderDelegate : QV_MasterTableHeaderViewDelegate
{
    void orderAscendantColumn(int column) override { calls.append({column, true}); }
    void orderDescendantColumn(int column) override { calls.append({column, false}); }
    QList<std::pair<int, bool>> calls;
};

QPoint sectionCentre(QHeaderView* header, int column)
{
    // The header is 28 points high, so 14 is its middle; the centre of a section also keeps clear
    // of the edges used for resizing.
    return QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, 14);
}

} // namespace

class TestTables : public QObject
{
    Q_OBJECT

private slots:
    void workerReloadIsAppliedOnTheGuiThread();
    void deleteKeyTellsTheDelegateOnce();
    void returnEditsTheFirstEditableColumnOrBeeps();
    void selectionOperations();
    void masterHeaderClicksOrderAndNameColumnTakesTheRoom();
    void detailHeaderOrdersInnerSortableColumnsOnly();
    void hoverAndSelectionColours();
    void visibleBandReload();
    void selectAllButtonReachesTheDelegate();
    void selectAllTakesNoClickWithoutARow();
    void addressEditorOpensAfterAThirdOfASecond();
    void grabGrid();
};

void TestTables::workerReloadIsAppliedOnTheGuiThread()
{
    Grid grid;
    // Created after the grid has been filled, so it counts only the two resets caused by the
    // worker: one for the new content and one for the reload.
    QSignalSpy resets(grid.table.tableModel(), &QAbstractItemModel::modelReset);
    // Atomic because the worker writes it while the GUI thread polls it.
    std::atomic<bool> returned{false};
    // The worker never waits for the GUI thread: the rows are handed over and applied there, in order.
    QThread* worker = QThread::create([&] {
        grid.table.setTableContent(contacts(1000).mid(0, 600));
        grid.table.reloadData();
        returned = true;
    });
    worker->start();
    QTRY_VERIFY(returned.load());
    // The lambda uses locals of this function by reference, and a QThread may not be deleted while
    // it runs, so the thread has to be over first.
    worker->wait();
    delete worker;
    // The worker being done does not mean the rows have arrived; events must run until the queued
    // changes are applied.
    QTRY_COMPARE(grid.table.numberOfRows(), 600);
    QTRY_COMPARE(resets.count(), 2);
    QCOMPARE(grid.table.tableModel()->rowCount(), 600);
}

void TestTables::deleteKeyTellsTheDelegateOnce()
{
    Grid grid;
    KeyDelegate delegate;
    // Without a delegate taking deletions, Delete is left to the table.
    grid.table.setFocus();
    grid.table.selectRowIndexes({3, 4, 9}, false);
    QTest::keyClick(&grid.table, Qt::Key_Delete);
    grid.table.setPressDelegate(&delegate);
    QTest::keyClick(&grid.table, Qt::Key_Delete);
    // Three rows are selected, yet one key press makes one call. It also shows that the earlier
    // Delete, pressed without a delegate, left the selection in place.
    QCOMPARE(delegate.deleteSelection, 1);
    QCOMPARE(delegate.deleteRecipient, 0);
    grid.table.selectRowIndexes({7}, false);
    QTest::keyClick(&grid.table, Qt::Key_Delete);
    // A single selected row goes to deleteRecipientFromTableView(), even though this delegate
    // accepts whole selections.
    QCOMPARE(delegate.deleteRecipient, 1);
    grid.table.unselectAll();
    QTest::keyClick(&grid.table, Qt::Key_Delete);
    // The total is still the earlier 1 + 1: with nothing selected the key reaches neither method.
    QCOMPARE(delegate.deleteSelection + delegate.deleteRecipient, 2);
}

void TestTables::returnEditsTheFirstEditableColumnOrBeeps()
{
    Grid grid(30);
    // The "\r" text counts as much as the key code, since events without characters are left to
    // the table.
    QKeyEvent returnKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // No selection: consumed (a beep).
    QVERIFY(grid.table.performKeyPressFromKeyDown(&returnKey));
    grid.table.selectRowIndexes({2}, false);
    QVERIFY(grid.table.performKeyPressFromKeyDown(&returnKey));
    QVERIFY(grid.table.isEditing());
    QCOMPARE(grid.table.currentIndex().row(), 2);
    // Column 0 holds the row index and is not editable, so editing starts in column 1.
    QCOMPARE(grid.table.currentIndex().column(), 1);
    // Other keys and keys without characters go to the table's own handling.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QVERIFY(!grid.table.performKeyPressFromKeyDown(&tab));
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QVERIFY(!grid.table.performKeyPressFromKeyDown(&shift));
}

void TestTables::selectionOperations()
{
    Grid grid(50);
    grid.table.selectAll();
    QCOMPARE(grid.table.selectedRowIndexes().size(), 50);
    grid.table.reverseSelection();
    QVERIFY(grid.table.selectedRowIndexes().isEmpty());
    grid.table.selectRowIndexes({1, 2}, false);
    // The second argument extends the selection; with false, as in the line before, the earlier
    // one is replaced.
    grid.table.selectRowIndexes({5}, true);
    QCOMPARE(grid.table.selectedRowIndexes(), (QList<int>{1, 2, 5}));
    grid.table.reverseSelection();
    // Three of the 50 rows were selected, so 47 remain after the reversal.
    QCOMPARE(grid.table.selectedRowIndexes().size(), 47);
    grid.table.scrollRowToVisible(30);
    grid.table.selectVisibleRows();
    const auto [first, count] = grid.table.visibleRows();
    // Equal counts show that the visible rows replaced the 47 selected before and were not added
    // to them.
    QCOMPARE(grid.table.selectedRowIndexes().size(), count);
    QCOMPARE(grid.table.selectedRowIndexes().first(), first);

    // With columns but no rows, both operations must do nothing.
    QV_SlaveTableView empty;
    empty.setColumns(contactColumns());
    empty.selectAll();
    empty.reverseSelection();
    QVERIFY(empty.selectedRowIndexes().isEmpty());
}

void TestTables::masterHeaderClicksOrderAndNameColumnTakesTheRoom()
{
    QV_MasterTableView table;
    table.setColumns(
        {{QStringLiteral("NameColumn"), QStringLiteral("Nom"), 100, 120, 2000, true},
         {QStringLiteral("EmailsColumn"), QStringLiteral("Adresses"), 110, 0, QWIDGETSIZE_MAX, true},
         {QStringLiteral("StockageColumn"), QStringLiteral("Taille"), 90, 0, QWIDGETSIZE_MAX, false},
         {QStringLiteral("LastModificationColumn"), QStringLiteral("Modifiée"), 150, 0, QWIDGETSIZE_MAX, true}});
    table.setTableContent(contacts(5));
    table.resize(800, 300);
    table.customizeHeaders();
    // The name column gets what the three others leave: 800 - 110 - 90 - 150 = 450, within its
    // limits of 120 and 2000 and regardless of the 100 it asked for.
    QCOMPARE(table.columnWidth(0), 800 - 110 - 90 - 150);
    QCOMPARE(table.masterHeader()->headerCell(0)->title(), QStringLiteral("   Nom"));
    QCOMPARE(table.masterHeader()->sectionResizeMode(1), QHeaderView::Fixed);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    OrderDelegate delegate;
    QV_MasterTableHeaderView* header = table.masterHeader();
    header->setDelegate(&delegate);
    // The first click on a column asks for descending order and the next one on it for ascending.
    // Moving to column 3 starts with descending again.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sectionCentre(header, 1));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sectionCentre(header, 1));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sectionCentre(header, 3));
    // The size column may not order the table.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sectionCentre(header, 2));
    QCOMPARE(delegate.calls, (QList<std::pair<int, bool>>{{1, false}, {1, true}, {3, false}}));
    // Just one header cell carries the arrow, that of the column ordered last.
    QVERIFY(!header->headerCell(1)->isOrder());
    QVERIFY(header->headerCell(3)->isOrder());
    QVERIFY(!header->headerCell(2)->isOrder());
    header->removeOrderArrow();
    QVERIFY(!header->headerCell(3)->isOrder());
    // Users select no rows.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(50, 10));
    QVERIFY(table.selectedRowIndexes().isEmpty());

    // Without the three fixed columns the name column takes the whole width.
    QV_MasterTableView lone;
    lone.setColumns({{QStringLiteral("NameColumn"), QStringLiteral("Nom"), 100}});
    lone.resize(500, 200);
    lone.customizeHeaders();
    QCOMPARE(lone.columnWidth(0), 500);
}

void TestTables::detailHeaderOrdersInnerSortableColumnsOnly()
{
    Grid grid(20);
    // The detail table reports through a signal carrying the column and true for ascending, not
    // through a delegate as the master header does.
    QSignalSpy orders(&grid.table, &QV_SlaveTableView::orderRequested);
    QV_SlaveTableHeaderView* header = grid.table.slaveHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sectionCentre(header, 1));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sectionCentre(header, 1));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sectionCentre(header, 3));
    // First and last columns, a non-sortable column and a press on a column edge: nothing.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sectionCentre(header, 0));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sectionCentre(header, 4));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sectionCentre(header, 2));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 1, 14));
    // Seven clicks were made and three of them order the table; the four others must emit nothing.
    QCOMPARE(orders.count(), 3);
    QCOMPARE(orders.at(0), (QVariantList{1, false}));
    QCOMPARE(orders.at(1), (QVariantList{1, true}));
    QCOMPARE(orders.at(2), (QVariantList{3, false}));
    QVERIFY(!header->headerCell(1)->isOrder());
    // The hand cursor belongs to the ordered state. Removing the arrow unsets it, and WA_SetCursor
    // is cleared once a widget has no cursor of its own.
    QCOMPARE(header->cursor().shape(), Qt::PointingHandCursor);
    grid.table.removeOrderArrow();
    QVERIFY(header->orderArrowRemoved());
    QVERIFY(!header->headerCell(3)->isOrder());
    QVERIFY(!header->testAttribute(Qt::WA_SetCursor));
}

void TestTables::hoverAndSelectionColours()
{
    Grid grid;
    const QPoint overRow5(600, grid.table.rowViewportPosition(5) + 10);
    // The move is delivered through the event loop, so the hovered row is waited for before any
    // pixel is read.
    QTest::mouseMove(grid.table.viewport(), overRow5);
    QTRY_COMPARE(grid.table.currentRowMouseOver(), 5);
    QCOMPARE(grid.pixelOfRow(5), QColor(208, 208, 208));
    // Odd rows are white, even ones grey.
    QCOMPARE(grid.pixelOfRow(7), QColor(Qt::white));
    // Compared as 8-bit values, because fromRgbF() keeps more precision than the grabbed image.
    QCOMPARE(grid.pixelOfRow(6).rgb(), QColor::fromRgbF(0.959f, 0.959f, 0.959f).rgb());
    grid.table.selectRowIndexes({5, 8}, false);
    // Row 5 is both selected and under the mouse, which gives the orange; row 8 is only selected
    // and gets the grey.
    QCOMPARE(grid.pixelOfRow(5), ColorSystem::orangeCorpColor());
    QCOMPARE(grid.pixelOfRow(8), QColor(195, 195, 195));
    // Leaving the rows clears the highlight.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(grid.table.viewport(), &leave);
    // -1 stands for no row under the mouse.
    QCOMPARE(grid.table.currentRowMouseOver(), -1);
}

void TestTables::visibleBandReload()
{
    Grid grid;
    grid.table.scrollRowToVisible(0);
    // The scroll bar counts rows, not points, so the value 500 puts row 500 at the top.
    grid.table.verticalScrollBar()->setValue(500);
    QCOMPARE(grid.table.visibleRows(), (std::pair<int, int>{500, 20}));
    QSignalSpy changes(grid.table.tableModel(), &QAbstractItemModel::dataChanged);
    // The band reaches 100 rows beyond the visible ones on each side: 500 - 100 = 400 and 500 + 20
    // + 100 = 620. The second number is an exclusive end, so the last changed row is 619.
    QCOMPARE(grid.table.reloadDataVisibleRows(), (std::pair<int, int>{400, 620}));
    // One signal covers the whole band; a signal per row would make views do the work 220 times.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().at(0).toModelIndex().row(), 400);
    QCOMPARE(changes.first().at(1).toModelIndex().row(), 619);
    // The redraw band is much tighter, starting 3 rows above the first visible one.
    QCOMPARE(grid.table.redrawVivisbleCell(), (std::pair<int, int>{497, 524}));

    grid.table.verticalScrollBar()->setValue(0);
    // At the top the start is cut to 0, as 0 - 100 would be negative, while the end is 0 + 20 +
    // 100.
    QCOMPARE(grid.table.reloadDataVisibleRows(), (std::pair<int, int>{0, 120}));

    // From a worker, the same band once the GUI has reloaded it.
    grid.table.verticalScrollBar()->setValue(500);
    std::pair<int, int> fromWorker;
    QThread* worker = QThread::create([&] { fromWorker = grid.table.reloadDataVisibleRows(); });
    worker->start();
    // Waiting this way keeps GUI events running, which the worker's reload depends on; a blocking
    // wait() would hold up the thread it needs. The result is read only after the worker has
    // finished.
    QTRY_VERIFY(worker->isFinished());
    delete worker;
    QCOMPARE(fromWorker, (std::pair<int, int>{400, 620}));

    Grid small(150);
    small.table.verticalScrollBar()->setValue(130);
    // With 150 rows the end is cut to the row count: 130 + 20 + 100 = 250 becomes 150, and the
    // start is 130 - 100 = 30.
    QCOMPARE(small.table.reloadDataVisibleRows(), (std::pair<int, int>{30, 150}));
}

void TestTables::selectAllButtonReachesTheDelegate()
{
    Grid grid(40);
    SelectAllButton* button = grid.table.slaveHeader()->selectAllButton();
    QVERIFY(button);
    // The button covers the header over the 40-point index column, less one point at the right and
    // one at the top: 39 by 27.
    QCOMPARE(button->geometry(), QRect(0, 1, 39, 27));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(grid.table.selectedRowIndexes().size(), 40);
}

void TestTables::selectAllTakesNoClickWithoutARow()
{
    // An empty list's grid: nothing to select, so nothing to click; rows bring it back.
    Grid grid(0);
    SelectAllButton* button = grid.table.slaveHeader()->selectAllButton();
    QVERIFY(button);
    QVERIFY(button->isVisible());
    // Disabled but still visible, so the header looks complete even for an empty list.
    QVERIFY(!button->isEnabled());
    grid.table.setTableContent(contacts(3));
    // Checked without waiting: on the GUI thread new content updates the button before
    // setTableContent() returns.
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(grid.table.selectedRowIndexes().size(), 3);
    grid.table.setTableContent(contacts(0));
    QVERIFY(!button->isEnabled());
}

void TestTables::addressEditorOpensAfterAThirdOfASecond()
{
    Grid grid(30);
    QElapsedTimer clock;
    // Started before the request, so the elapsed time can never come out shorter than the real
    // delay.
    clock.start();
    grid.table.setEditableEmailRow(12);
    QTest::qWait(200);
    // Still closed after 200 ms, which rules out an editor opened at once; the wait that follows
    // allows up to a second more.
    QVERIFY(!grid.table.isEditing());
    QTRY_VERIFY_WITH_TIMEOUT(grid.table.isEditing(), 1000);
    QVERIFY(clock.elapsed() >= 300);
    // The editor opens in the address column of the requested row, and that row becomes the whole
    // selection.
    QCOMPARE(grid.table.currentIndex(), grid.table.tableModel()->index(12, 1));
    QCOMPARE(grid.table.selectedRowIndexes(), QList<int>{12});
    QVERIFY(grid.table.findChild<QLineEdit*>());

    // Beyond the rows: no editing, no selection.
    Grid other(10);
    // Row 25 does not exist among 10, and the call must leave the table as it was.
    other.table.setEditableEmailRowNumber(25);
    QVERIFY(!other.table.isEditing());
    QVERIFY(other.table.selectedRowIndexes().isEmpty());
}

void TestTables::grabGrid()
{
    Grid grid;
    grid.table.verticalScrollBar()->setValue(0);
    grid.table.slaveHeader()->headerCell(1)->setOrder(true);
    grid.table.selectRowIndexes({2, 3, 7}, false);
    // The pointer passes over selected row 7 before resting on row 5, so the picture shows a
    // hovered row that is not selected and a selected one the pointer has left.
    QTest::mouseMove(grid.table.viewport(), QPoint(600, grid.table.rowViewportPosition(7) + 10));
    QTRY_COMPARE(grid.table.currentRowMouseOver(), 7);
    QTest::mouseMove(grid.table.viewport(), QPoint(600, grid.table.rowViewportPosition(5) + 10));
    QTRY_COMPARE(grid.table.currentRowMouseOver(), 5);
    QVERIFY(!grabScreen(&grid.table, QStringLiteral("ui_widgets_detail_table")).isEmpty());
}

QTEST_MAIN(TestTables)
#include "tst_Tables.moc"
