// Tables with information headers, the focus-reporting table and the token list field.
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/kit/HelpButtonView.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/widgets/ReactiveTableView.h"
#include "ui/widgets/TarvonelTableView.h"
#include "ui/widgets/TokenScrollButton.h"

#include <QScrollArea>
#include <QStandardItemModel>
#include <QTest>
#include <QThread>

namespace {

// Counts the help clicks that come through the table, so a test can tell one delivery from none or
// two.
class HelpClicks : public TarvonelTableViewDelegate
{
public:
    int clicks = 0;
    void actionHelpFormat(HelpButtonView*) override { ++clicks; }
};

// Keeps focus changes in the order they arrive, so a repeated or swapped notification shows up in
// the comparison.
class FocusRecorder : public ReactiveTableViewDelegate
{
public:
    QStringList events;
    void tableViewDidBecomeFirstResponder(ReactiveTableView*) override { events << QStringLiteral("in"); }
    void tableViewDidResignFirstResponder(ReactiveTableView*) override { events << QStringLiteral("out"); }
};

// Each entry is the whole selection reported by one call: the number of entries gives the number
// of reports, and the entries give what was said.
class SelectionRecorder : public TokenScrollButtonDelegate
{
public:
    QList<QList<Token>> changes;
    void selectionDidChange(const QList<Token>& selected) override { changes << selected; }
};

// Builds a 3 by 3 model owned by the parent passed in. The second header comes from the string
// table, and the tests expect an information button on that column and none on the first.
QStandardItemModel* campaignModel(QObject* parent)
{
    auto* model = new QStandardItemModel(3, 3, parent);
    model->setHorizontalHeaderLabels({QStringLiteral("Campaign"),
                                      Strings::text(QStringLiteral("UcCampManage_StateHeader")),
                                      QStringLiteral("Sent")});
    const QStringList names = {QStringLiteral("Summer sale"), QStringLiteral("Newsletter 12"),
                               QStringLiteral("Welcome")};
    for (int row = 0; row < 3; ++row) {
        model->setItem(row, 0, new QStandardItem(names[row]));
        model->setItem(row, 1, new QStandardItem(row == 0 ? QStringLiteral("Sending") : QStringLiteral("Sent")));
        // The counts are 1200, 1237 and 1274.
        model->setItem(row, 2, new QStandardItem(QString::number(1200 + row * 37)));
    }
    return model;
}

// Keys run from 1 and the tests pick by position, so all[0] has key 1 and all[2] has key 3. A
// change of order here changes what the tests select.
QList<Token> blacklists()
{
    return {{1, QStringLiteral("Unsubscribed")},
            {2, QStringLiteral("Complaints")},
            {3, QStringLiteral("Bounces")},
            {4, QStringLiteral("Partners")}};
}

// A chip's width for a title, the way the list field builds it.
int chipWidth(const QString& title)
{
    // Two tokens are needed: a chip left alone has no close button and is 2 points narrower, which
    // would give the wrong width for lists of several chips.
    TokenScrollButton probe;
    probe.resize(1000, 80);
    probe.setTokens({{1, title}, {2, title}}, {{1, title}, {2, title}});
    return probe.rows().constFirst().items.constFirst().first->width();
}

} // namespace

class TestInfoTablesAndTokens : public QObject
{
    Q_OBJECT

private slots:
    void informationColumnHelpReachesTheScreen();
    void headerCellsBordersAndArrows();
    void reactiveTableTellsFocusAndUnselectsFromAnyThread();
    void chipsWrapIntoRows();
    void closeButtonRemovesAndNotifiesOnce();
    void ownerCallsAreNotReportedAndUnknownKeysSkipped();
    void heightForRows();
    void grabTablesAndTokens();
};

// Follows a click on a header's help button to the table's delegate, first with no delegate set
// and then with one.
void TestInfoTablesAndTokens::informationColumnHelpReachesTheScreen()
{
    TarvonelTableView table;
    table.resize(520, 200);
    table.setModel(campaignModel(&table));
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QVERIFY(table.headerCell(1)->addInformationButton());
    // A column without information answers false and gets no button, which the count of one below
    // confirms.
    QVERIFY(!table.headerCell(0)->addInformationButton());
    const QList<HelpButtonView*> buttons = table.tarvonelHeader()->helpButtons();
    QCOMPARE(buttons.size(), 1);

    // Without delegate2 nothing happens; with it, the click goes through cell and table.
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    HelpClicks clicks;
    table.setDelegate2(&clicks);
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    // One click counted: the click made before the delegate was set is not delivered to it later.
    QCOMPARE(clicks.clicks, 1);
}

// Checks that the last column has no right border, and how the sorting arrow steps and resets.
void TestInfoTablesAndTokens::headerCellsBordersAndArrows()
{
    TarvonelTableView table;
    table.setModel(campaignModel(&table));
    table.setColumnSortable(2, false);
    QVERIFY(table.headerCell(0)->rightBorder());
    QVERIFY(table.headerCell(1)->rightBorder());
    QVERIFY(!table.headerCell(2)->rightBorder());

    TarvonelTableHeaderCell* cell = table.headerCell(0);
    QList<int> arrows;
    for (int i = 0; i < 3; ++i) {
        cell->toggleSortingArrow(false);
        arrows << cell->currentArrowType();
    }
    // The first toggle shows type 2, and further ones alternate between 1 and 2.
    QCOMPARE(arrows, (QList<int>{2, 1, 2}));
    // Passing true hides the arrow and starts the cycle over. The last type was 2, so mere
    // alternation would give 1 next; getting 2 shows the reset.
    cell->toggleSortingArrow(true);
    QVERIFY(!cell->arrowVisible());
    cell->toggleSortingArrow(false);
    QCOMPARE(cell->currentArrowType(), 2);

    TarvonelTableHeaderCell* fixed = table.headerCell(2);
    fixed->toggleSortingArrow(false);
    // Column 2 was made unsortable above, so a toggle leaves its type at 0 and shows no arrow.
    QCOMPARE(fixed->currentArrowType(), 0);
    QVERIFY(!fixed->arrowVisible());
}

// Moves focus between the table and a button to see both notifications, then clears a selection
// from a worker thread.
void TestInfoTablesAndTokens::reactiveTableTellsFocusAndUnselectsFromAnyThread()
{
    QWidget window;
    window.resize(400, 200);
    auto* table = new ReactiveTableView(&window);
    table->setGeometry(0, 0, 400, 150);
    table->setModel(campaignModel(table));
    auto* other = new PointingHandCursorButton(&window);
    other->setGeometry(0, 160, 100, 30);
    // The button must accept focus, or the table would keep it and "out" would never be recorded.
    other->setFocusPolicy(Qt::StrongFocus);
    FocusRecorder recorder;
    table->setReactiveDelegate(&recorder);
    window.show();
    // Focus events reach the widgets only while their window is active.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    table->setFocus();
    QTRY_COMPARE(recorder.events, QStringList{QStringLiteral("in")});
    other->setFocus();
    QTRY_COMPARE(recorder.events, (QStringList{QStringLiteral("in"), QStringLiteral("out")}));

    table->selectAll();
    QVERIFY(table->selectionModel()->hasSelection());
    // From a worker thread the change is handed to the GUI thread, which applies it.
    bool cleared = false;
    QThread* worker = QThread::create([&] {
        table->unselectAll();
        cleared = true;
    });
    worker->start();
    // The flag tells that the call returned, not that the selection is gone. QTRY_VERIFY keeps the
    // event loop turning meanwhile, which lets the GUI thread apply the change; waiting on the
    // thread first would block that loop.
    QTRY_VERIFY(cleared);
    worker->wait();
    // A QThread must have finished before it is destroyed, hence the wait above.
    delete worker;
    // Checked by polling, as the handed-over change may be applied after the worker's call has
    // returned.
    QTRY_VERIFY(!table->selectionModel()->hasSelection());
}

void TestInfoTablesAndTokens::chipsWrapIntoRows()
{
    // The titles are equal so that the chips are equally wide, while the keys differ so that they
    // count as three tokens.
    const QList<Token> tokens = {
        {1, QStringLiteral("Bounces")}, {2, QStringLiteral("Bounces")}, {3, QStringLiteral("Bounces")}};
    const int w = chipWidth(QStringLiteral("Bounces"));
    TokenScrollButton list;
    // Room for two chips in a row, not three.
    list.resize(2 * w + w / 2, 200);
    list.setTokens(tokens, tokens);
    // The third chip would end at 3w, past the 2.5w available, so it starts a second row.
    QCOMPARE(list.rows().size(), 2);
    const auto& first = list.rows()[0].items;
    const auto& second = list.rows()[1].items;
    QCOMPARE(first.size(), 2);
    QCOMPARE(first[0].first->pos(), QPoint(0, 0));
    QCOMPARE(first[1].first->pos(), QPoint(w, 0));
    QCOMPARE(second[0].first->pos(), QPoint(0, 22));
    // Two rows of 22 points with no gap: the second starts at 22 and the content ends at 44.
    QCOMPARE(list.collectionView()->height(), 44);
    QCOMPARE(first[0].first->height(), 22);
}

// Closes one of two chips and checks that the report, the token list and the button's menu
// selection agree.
void TestInfoTablesAndTokens::closeButtonRemovesAndNotifiesOnce()
{
    TokenScrollButton list;
    list.resize(600, 120);
    SelectionRecorder recorder;
    list.setDelegate(&recorder);
    const QList<Token> all = blacklists();
    list.setTokens(all, {all[0], all[2]});
    // Filling the list is the owner's doing and makes no report, so the count after the click
    // starts from zero.
    QVERIFY(recorder.changes.isEmpty());
    TokenItem* chip = list.rows()[0].items[1].first;
    QCOMPARE(chip->object().title, QStringLiteral("Bounces"));
    QVERIFY(!chip->closeButton()->isHidden());
    QTest::mouseClick(chip->closeButton(), Qt::LeftButton, Qt::NoModifier, chip->closeButton()->rect().center());
    QCOMPARE(recorder.changes.size(), 1);
    QCOMPARE(recorder.changes.first(), QList<Token>{all[0]});
    QCOMPARE(list.selectedTokens(), QList<Token>{all[0]});
    QCOMPARE(list.scrollButton()->selectedKeys(), QVariantList{1});

    // The last chip has no close button and is 2 points narrower.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The chip is fetched again from the rows: `chip` was the removed one and must not be used
    // once deferred deletions have run.
    TokenItem* last = list.rows()[0].items[0].first;
    QVERIFY(last->closeButton()->isHidden());
    QCOMPARE(last->width(), last->text()->width() + 12);
}

void TestInfoTablesAndTokens::ownerCallsAreNotReportedAndUnknownKeysSkipped()
{
    TokenScrollButton list;
    list.resize(600, 120);
    SelectionRecorder recorder;
    list.setDelegate(&recorder);
    // Key 9 is not among the available tokens and is dropped. Key 4 is found by its key although
    // its title differs.
    list.setTokens(blacklists(), {{9, QStringLiteral("Gone")}, {4, QStringLiteral("Partners (old title)")}});
    QCOMPARE(list.selectedTokens(), QList<Token>{blacklists()[3]});
    // The chip shows the token that was passed in.
    QCOMPARE(list.rows()[0].items[0].first->object().title, QStringLiteral("Partners (old title)"));
    list.selectTokens({blacklists()[0]});
    // Removing a key that is not selected is accepted and reports nothing.
    list.removeToken({7, QString()});
    QVERIFY(recorder.changes.isEmpty());

    // A menu choice tells the delegate.
    list.scrollButton()->selectItemWithKeys({1, 2});
    // Stands for a pick in the menu: the keys are set on the button, then the list is told.
    // Together the two steps give a single report holding keys 1 and 2.
    list.selectedItem(list.scrollButton());
    QCOMPARE(recorder.changes.size(), 1);
    QCOMPARE(recorder.changes.first(), (QList<Token>{blacklists()[0], blacklists()[1]}));
}

// The expected heights fit 22 points a row plus 8, with 30 as the smallest: one row gives 30, two
// give 52, three give 74.
void TestInfoTablesAndTokens::heightForRows()
{
    const int w = chipWidth(QStringLiteral("Bounces"));
    TokenScrollButton list;
    QCOMPARE(list.heightForMaxRows(0), 30.0f);
    // Room for one chip in a row, as two would need 2w, so three tokens make three rows.
    list.resize(w + 2, 200);
    const QList<Token> tokens = {
        {1, QStringLiteral("Bounces")}, {2, QStringLiteral("Bounces")}, {3, QStringLiteral("Bounces")}};
    list.setTokens(tokens, tokens);
    QCOMPARE(list.rows().size(), 3);
    QCOMPARE(list.heightForMaxRows(0), 30.0f);
    QCOMPARE(list.heightForMaxRows(1), 30.0f);
    QCOMPARE(list.heightForMaxRows(2), 52.0f);
    // A maximum above the real number of rows adds no empty space: 9 gives the height of 3.
    QCOMPARE(list.heightForMaxRows(9), 74.0f);
}

void TestInfoTablesAndTokens::grabTablesAndTokens()
{
    QWidget window;
    window.resize(560, 380);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(246, 246, 246));
    window.setPalette(palette);
    auto* table = new TarvonelTableView(&window);
    table->setGeometry(20, 20, 520, 150);
    table->setModel(campaignModel(table));
    table->setColumnWidth(0, 200);
    table->setColumnWidth(1, 180);
    table->headerCell(0)->toggleSortingArrow(false);

    auto* list = new TokenScrollButton(&window);
    list->setGeometry(20, 200, 300, 150);
    const QList<Token> all = blacklists();
    list->setTokens(all, all);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Laid out again at the final size: the selection survives.
    QCOMPARE(list->selectedTokens(), all);
    QVERIFY(!grabScreen(&window, QStringLiteral("widgets_info_table_and_token_list")).isEmpty());
}

QTEST_MAIN(TestInfoTablesAndTokens)
#include "tst_InfoTablesAndTokens.moc"
