// The campaigns table of the global report: the texts of a row's figures and
// reactivity, sorting by a header (numbers and rates by value, names case-sensitively),
// the column choice with the footer it rebuilds, the first column's least width, the
// two cells that open a campaign, and the footer kept under the columns after a
// sideways scroll.
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/kit/ShownTexts.h"
#include "ui/reports/GlobalCampaignsTableView.h"

#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimeZone>

using Row = GlobalReportManager::CampaignRow;
using Table = GlobalCampaignsTableView;

namespace {

// Rows built here differ in sending time by the day alone, 1 to 31 of October 2026, at 09:30 UTC.
// The ID is "id-" and the name, so the row "Autumn" carries "id-Autumn", which the tests of
// opening a campaign compare with.
Row row(const QString& name, qint64 recipients, qint64 openDistinct = 0, qint64 clickDistinct = 0, int day = 1)
{
    Row r;
    r.campaignID = QStringLiteral("id-") + name;
    r.campaignName = name;
    r.sentDate = QDateTime(QDate(2026, 10, day), QTime(9, 30), QTimeZone::utc());
    r.recipient = recipients;
    r.openDistinct = openDistinct;
    r.clickDistinct = clickDistinct;
    return r;
}

// Reads the cells top to bottom in the order the table holds now, so comparing the result checks
// both the sort and the texts.
QStringList column(const Table& table, int column)
{
    QStringList texts;
    for (int i = 0; i < table.rows().size(); ++i)
        texts << table.cellText(i, column);
    return texts;
}

} // namespace

class tst_GlobalCampaignsTable : public QObject
{
    Q_OBJECT

private slots:
    // The expected texts hold English forms: a comma between thousands, a dot before decimals, the
    // month first in dates.
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }

    // Shares are rounded to one decimal: 2 of 3 is 66.67 and gives 66.7%, 1234 of 10000 is 12.34
    // and gives 12.3%.
    void figureTexts_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("recipients");
        QTest::addColumn<QString>("text");
        QTest::newRow("two of three rounds up") << qint64(2) << qint64(3) << QStringLiteral("2 (66.7%)");
        QTest::newRow("grouped count") << qint64(1234) << qint64(10000) << QStringLiteral("1,234 (12.3%)");
        // 8 / 1785 is 0.448%, which rounds down to 0.4%; rounding twice, first to 0.45, would give
        // 0.5%.
        QTest::newRow("8 of 1785 as on every screen") << qint64(8) << qint64(1785) << QStringLiteral("8 (0.4%)");
        // 1 of 100000 is 0.001% and would round to 0.0%, so a count above zero gets the "less
        // than" form. The space in it is a no-break one: a plain space fails the comparison.
        QTest::newRow("a few never read as none") << qint64(1) << qint64(100000) << QStringLiteral("1 (<\u00a00.1%)");
        QTest::newRow("no recipient") << qint64(0) << qint64(0) << QStringLiteral("0 (0%)");
        // With no recipient there is nothing to divide by: the rate is 0% while the count itself
        // is still shown.
        QTest::newRow("count over none") << qint64(4) << qint64(0) << QStringLiteral("4 (0%)");
    }
    void figureTexts()
    {
        QFETCH(qint64, count);
        QFETCH(qint64, recipients);
        QFETCH(QString, text);
        QCOMPARE(GlobalCampaignTexts::rateString(count, recipients), text);
    }

    // Reactivity is clicks over opens. 3 of 7 is 42.857%: rounded it reads 42.9%, cut it would
    // read 42.8%. Without opens the result is 0% whatever the clicks, and a whole rate has no
    // decimal.
    void reactivityIsRoundedNotCut_data()
    {
        QTest::addColumn<qint64>("clicks");
        QTest::addColumn<qint64>("opens");
        QTest::addColumn<QString>("text");
        QTest::newRow("two of three") << qint64(2) << qint64(3) << QStringLiteral("66.7%");
        QTest::newRow("three of seven") << qint64(3) << qint64(7) << QStringLiteral("42.9%");
        QTest::newRow("no open") << qint64(5) << qint64(0) << QStringLiteral("0%");
        QTest::newRow("all") << qint64(7) << qint64(7) << QStringLiteral("100%");
    }
    void reactivityIsRoundedNotCut()
    {
        QFETCH(qint64, clicks);
        QFETCH(qint64, opens);
        QFETCH(QString, text);
        QCOMPARE(GlobalCampaignTexts::reactivityString(clicks, opens), text);
    }

    // The cells of a row as the grid shows them.
    void rowCells()
    {
        Table table;
        Row r = row(QStringLiteral("Autumn"), 3, 2, 2);
        // row() fills only the distinct figures, so the opens are set by hand. 2 opens of 3
        // recipients give 66.7%, and 2 clickers of 2 openers give 100%.
        r.open = 2;
        table.setRows({r});
        QCOMPARE(table.cellText(0, Table::OpenColumn), QStringLiteral("2 (66.7%)"));
        QCOMPARE(table.cellText(0, Table::ReactivityColumn), QStringLiteral("100%"));
        QCOMPARE(table.cellText(0, Table::SentDateColumn), QStringLiteral("10/01/2026 09:30"));
        QCOMPARE(table.cellText(0, Table::CampaignNameColumn), QStringLiteral("Autumn"));
        // The table has one row, so row 1 is past the end: the answer is an empty text.
        QVERIFY(table.cellText(1, Table::OpenColumn).isEmpty());
    }

    // Rates sort by value, not by their text; a fresh table lists the newest send first.
    void sorting()
    {
        Table table;
        // The figures are picked so that order by text and order by value differ. The reactivities
        // are 9%, 100% and 10%; as texts, "10%" and "100%" would come before "9%". The rows are
        // also given out of date order, so the first check fails if the table keeps them as they
        // came.
        table.setRows({row(QStringLiteral("nine"), 100, 100, 9, 1), row(QStringLiteral("hundred"), 10, 10, 10, 3),
                       row(QStringLiteral("ten"), 50, 100, 10, 2)});
        QCOMPARE(column(table, Table::CampaignNameColumn),
                 QStringList({QStringLiteral("hundred"), QStringLiteral("ten"), QStringLiteral("nine")}));
        // The second argument is true for ascending order, false for descending.
        table.orderColumnAtIndex(Table::ReactivityColumn, true);
        QCOMPARE(column(table, Table::ReactivityColumn),
                 QStringList({QStringLiteral("9%"), QStringLiteral("10%"), QStringLiteral("100%")}));
        table.orderColumnAtIndex(Table::ReactivityColumn, false);
        QCOMPARE(column(table, Table::ReactivityColumn),
                 QStringList({QStringLiteral("100%"), QStringLiteral("10%"), QStringLiteral("9%")}));

        // The first click on a header sorts the biggest first, the next the smallest.
        table.headerClicked(Table::RecipientColumn);
        QCOMPARE(column(table, Table::RecipientColumn),
                 QStringList({QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("10")}));
        table.headerClicked(Table::RecipientColumn);
        QCOMPARE(column(table, Table::RecipientColumn),
                 QStringList({QStringLiteral("10"), QStringLiteral("50"), QStringLiteral("100")}));
        // The show-report header sorts nothing.
        table.headerClicked(Table::ShowStatColumn);
        QCOMPARE(column(table, Table::RecipientColumn),
                 QStringList({QStringLiteral("10"), QStringLiteral("50"), QStringLiteral("100")}));
        // The click on the show-report header must leave the sorted column as it was too, not just
        // the rows. The cast gives both sides of the comparison one type.
        QCOMPARE(table.sortedColumn(), int(Table::RecipientColumn));

        // Names compare by their characters: a capital Z comes before a small a.
        table.setRows({row(QStringLiteral("apple"), 1), row(QStringLiteral("Zebra"), 1)});
        table.orderColumnAtIndex(Table::CampaignNameColumn, true);
        QCOMPARE(column(table, Table::CampaignNameColumn),
                 QStringList({QStringLiteral("Zebra"), QStringLiteral("apple")}));
        // New rows keep the user's order.
        table.setRows({row(QStringLiteral("b"), 1), row(QStringLiteral("B"), 1)});
        // The rows came in as "b", "B"; finding them swapped shows that setRows() applied the
        // ascending name sort again.
        QCOMPARE(column(table, Table::CampaignNameColumn), QStringList({QStringLiteral("B"), QStringLiteral("b")}));
    }

    void columnChoiceAndFooter()
    {
        QWidget parent;
        parent.resize(900, 300);
        // The parent owns the table and deletes it when the test ends.
        auto* table = new Table(&parent);
        table->resize(900, 300);
        parent.show();
        // The texts are keyed by column, not by place. The bounce text is given although that
        // column is not chosen below, so it must not turn up in the footer.
        table->setFooterContent({{Table::OpenColumn, QStringLiteral("9 (9%)")},
                                 {Table::ClickColumn, QStringLiteral("3 (3%)")},
                                 {Table::UnsubscribeColumn, QStringLiteral("1 (1%)")},
                                 {Table::ReactivityColumn, QStringLiteral("33.3%")},
                                 {Table::BounceColumn, QStringLiteral("2 (2%)")}});
        // These numbers are choices, not a plain list of the columns seen: six of them leave eight
        // columns shown.
        table->selectColumIndexes({0, 1, 2, 4, 6, 9});
        QList<int> shown;
        for (int c = 0; c < Table::ColumnCount; ++c) {
            if (table->isColumnShown(c))
                shown << c;
        }
        QCOMPARE(shown, QList<int>({Table::CampaignNameColumn, Table::SentDateColumn, Table::RecipientColumn,
                                    Table::OpenColumn, Table::ClickColumn, Table::UnsubscribeColumn,
                                    Table::ReactivityColumn, Table::ShowStatColumn}));
        // The footer texts run one place behind the shown columns: opens are the fourth column,
        // and their text is at index 2. The last column shown, the one that opens the report, has
        // no text here.
        QCOMPARE(table->footerTexts(),
                 QStringList({QString(), QString(), QStringLiteral("9 (9%)"), QStringLiteral("3 (3%)"),
                              QStringLiteral("1 (1%)"), QStringLiteral("33.3%")}));
        // One footer cell per shown column, under it.
        const auto* cell = table->footer()->findChild<QLabel*>(QStringLiteral("footerCell2"));
        QVERIFY(cell);
        QCOMPARE(cell->text(), QStringLiteral("9 (9%)"));
        // columnViewportPosition() counts from inside the grid's frame, so the frame width is
        // added. Nothing is scrolled yet, so the cell's own x can be compared directly.
        QCOMPARE(cell->x(), table->grid()->columnViewportPosition(Table::OpenColumn) + table->grid()->frameWidth());
        QCOMPARE(cell->width(), table->columnWidth(Table::OpenColumn));
        // Narrower than the figure columns: the name column keeps its least width.
        QCOMPARE(table->columnWidth(Table::CampaignNameColumn), Table::MinimumFirstWidth);
        // Wide enough: the name column takes what is left.
        table->resize(1800, 300);
        // No layout ties the two widgets, so each is resized by itself; the check then lets events
        // run until the columns have followed.
        parent.resize(1800, 300);
        QTRY_VERIFY(table->columnWidth(Table::CampaignNameColumn) > Table::MinimumFirstWidth);
    }

    void bothCellsOpenTheCampaign()
    {
        Table table;
        table.setRows({row(QStringLiteral("Autumn"), 10)});
        // The spy must be there before the clicks, as it records only what is emitted after it is
        // made.
        QSignalSpy opened(&table, &Table::openCampaign);
        table.cellClicked(0, Table::CampaignNameColumn);
        table.cellClicked(0, Table::ShowStatColumn);
        table.cellClicked(0, Table::OpenColumn);
        table.cellClicked(4, Table::ShowStatColumn);
        // Four clicks, two signals: a figure cell opens nothing, and neither does row 4 of a table
        // with one row.
        QCOMPARE(opened.count(), 2);
        QCOMPARE(opened.at(0).at(0).toString(), QStringLiteral("id-Autumn"));
        QCOMPARE(opened.at(1).at(0).toString(), QStringLiteral("id-Autumn"));
    }

    // After a sideways scroll to the end, each footer cell is still under its column.
    void footerFollowsSidewaysScroll()
    {
        QWidget window;
        window.resize(760, 320);
        auto* table = new Table(&window);
        table->setGeometry(0, 0, 760, 320);
        QList<Row> rows;
        for (int i = 0; i < 12; ++i)
            rows << row(QStringLiteral("Campaign %1").arg(i), 1000 + i, 400 + i, 100 + i, 1 + i);
        table->setRows(rows);
        QHash<int, QString> footer;
        for (int c = Table::OpenColumn; c <= Table::ReactivityColumn; ++c)
            footer.insert(c, QStringLiteral("total %1").arg(c));
        table->setFooterContent(footer);
        table->selectColumIndexes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QScrollBar* bar = table->grid()->horizontalScrollBar();
        // Without this the test would prove nothing: were all columns to fit, the bar would have
        // no range and the footer would never have to move.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        const QWidget* footerView = table->footerScrollArea()->viewport();
        for (int c = Table::OpenColumn; c <= Table::ReactivityColumn; ++c) {
            // With every choice on, the footer cell's number is the column's number less one.
            const auto* cell = table->footer()->findChild<QLabel*>(QStringLiteral("footerCell%1").arg(c - 1));
            QVERIFY(cell);
            // Both positions count the scroll in: a column pushed out on the left has a negative
            // x, and its footer cell must have the same one. mapTo() needs the viewport to be an
            // ancestor of the cell.
            const int cellX = cell->mapTo(footerView, QPoint(0, 0)).x();
            const int columnX = table->grid()->columnViewportPosition(c) + table->grid()->frameWidth();
            QCOMPARE(cellX, columnX);
        }
        QVERIFY(!grabScreen(&window, QStringLiteral("global_report_campaigns_footer_scrolled")).isEmpty());
    }

    // Every title of the table reads whole in French at the smallest window, its
    // figure columns as wide as their longest title ("Destinataires ayant ouvert").
    void theTitlesReadWholeInFrench()
    {
        // The language is set before the table is built, so that its titles are made in French.
        Strings::setLanguage(QStringLiteral("fr"));
        // The language is shared by the whole program. A failed check returns from the function at
        // once, and the guard restores English on that path as well.
        const auto restore = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        QWidget window;
        window.resize(824, 300);
        auto* table = new Table(&window);
        table->setGeometry(window.rect());
        table->setRows({row(QStringLiteral("Soldes"), 1785, 7, 3)});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Faults are gathered first and checked together, so one failure names every cut text. The
        // picture is taken before the check and so exists when it fails.
        QStringList cut;
        for (const ShownTextFault& fault : shownTextFaults(&window))
            cut << QStringLiteral("%1 \u201c%2\u201d: %3").arg(fault.widget, fault.text, fault.why);
        grabScreen(&window, QStringLiteral("global_campaigns_table_fr"));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("\n"))));
        QVERIFY(table->figureWidth() >= Table::FigureWidth);
    }
};

// The widgets need the QApplication this macro creates. The .moc include goes with it because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_GlobalCampaignsTable)
#include "tst_GlobalCampaignsTable.moc"
