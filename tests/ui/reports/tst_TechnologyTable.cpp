// The technologies table and bars on their own: how records group into the crossed
// table, how its columns share the width, what its cells and headers read, how a
// header click sorts, and how a bar's length and colour follow its percentage.
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/reports/ReportTechnologyBarChartViewController.h"
#include "ui/reports/ReportTechnologyFigures.h"
#include "ui/reports/ReportTechnologyTableView.h"

#include <QHeaderView>
#include <QTest>

using namespace ReportTechnologyFigures;

namespace {

// Checks the figures and their widgets with hand-made input, without an account or a campaign.
// records() builds raw triples of system, client and count for the grouping and share functions;
// tableOfCounts() builds a finished table for the view tests. The widget tests then read back
// texts, sizes, colours and order, sending mouse clicks only where sorting is concerned.
Records records(std::initializer_list<std::array<qint64, 3>> list)
{
    Records result;
    for (const auto& [os, software, count] : list)
        result.append({os, software, count});
    return result;
}

// Keeps countTotal equal to the sum of the counts, which the percentages in the cells depend on:
// counts 1 and 2 give a total of 3. The numbered names tell the rows apart after a sort.
Table tableOfCounts(std::initializer_list<qint64> counts)
{
    Table table;
    table.variable1 = QStringLiteral("Mail client");
    table.variable2 = QStringLiteral("Device");
    int i = 0;
    for (const qint64 count : counts) {
        table.rows.append({QStringLiteral("v%1").arg(i), QStringLiteral("w%1").arg(i), count});
        table.countTotal += count;
        ++i;
    }
    return table;
}

} // namespace

// Each test builds its own tables and widgets; the language set in initTestCase() is the only
// state they share, and the expected texts rely on it.
class tst_TechnologyTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }

    // The order of the two dimensions matters. The kinds here follow first × 3 + second, less 1
    // when second is greater than first: (0, 3) gives 0 + 3 - 1 = 2, and (2, 1) gives 6 + 1 = 7. A
    // repeated dimension, or one outside 0 to 3, gives -1.
    void pairsOfDimensionsHaveTheirKind_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("kind");
        QTest::newRow("client, device") << 0 << 1 << 0;
        QTest::newRow("client, category") << 0 << 3 << 2;
        QTest::newRow("device, client") << 1 << 0 << 3;
        QTest::newRow("system, device") << 2 << 1 << 7;
        QTest::newRow("category, system") << 3 << 2 << 11;
        QTest::newRow("twice the same") << 2 << 2 << -1;
        QTest::newRow("outside") << 4 << 0 << -1;
    }
    void pairsOfDimensionsHaveTheirKind()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, kind);
        QCOMPARE(pairKind(first, second), kind);
    }

    void recordsWithTheSameValuesMakeOneRow()
    {
        // Windows and macOS with Outlook are both (desktop, Outlook); Android with Gmail
        // is (mobile, Gmail).
        const Table table =
            ReportTechnologyFigures::table(records({{0, 0, 3}, {1, 0, 4}, {3, 3, 2}}), MailClient, DeviceCategory);
        QCOMPARE(table.variable1, QStringLiteral("Mail client"));
        QCOMPARE(table.variable2, QStringLiteral("Device"));
        QCOMPARE(table.rows.size(), 2);
        QCOMPARE(table.rows.at(0).variable1, QStringLiteral("Outlook"));
        QCOMPARE(table.rows.at(0).variable2, QStringLiteral("Desktop"));
        QCOMPARE(table.rows.at(0).count, 7);
        QCOMPARE(table.rows.at(1).variable1, QStringLiteral("Gmail"));
        QCOMPARE(table.rows.at(1).variable2, QStringLiteral("Mobile"));
        QCOMPARE(table.rows.at(1).count, 2);
        // The total covers all the records, 3 + 4 + 2, whichever way they are grouped.
        QCOMPARE(table.countTotal, 9);
        // An unknown pair groups everything under two empty values.
        const Table unknown = ReportTechnologyFigures::table(records({{0, 0, 3}, {1, 0, 4}}), 1, 1);
        QCOMPARE(unknown.rows.size(), 1);
        QCOMPARE(unknown.rows.at(0).variable1, QString());
        QCOMPARE(unknown.rows.at(0).count, 7);
    }

    // Only the first share is rounded; the second is what remains to 100, so the two cannot add up
    // to 99 or 101. 1 of 3 is 33.3, shown as 33, and the other reads 67.
    void sharesRoundTheFirstAndGiveTheRestToTheSecond_data()
    {
        QTest::addColumn<Records>("input");
        QTest::addColumn<QList<int>>("devices");
        QTest::addColumn<QList<int>>("clients");
        // Desktop 1, mobile 2; client codes 99 (e-mail client) and 98 (webmail).
        QTest::newRow("1 and 2") << records({{0, 99, 1}, {4, 98, 2}}) << QList<int>{33, 67} << QList<int>{33, 67};
        QTest::newRow("95 and 5") << records({{2, 0, 95}, {5, 5, 5}}) << QList<int>{95, 5} << QList<int>{95, 5};
        // Without records both shares are 0: the remainder rule must not turn the second one into
        // 100.
        QTest::newRow("nothing") << Records() << QList<int>{0, 0} << QList<int>{0, 0};
    }
    void sharesRoundTheFirstAndGiveTheRestToTheSecond()
    {
        QFETCH(Records, input);
        QFETCH(QList<int>, devices);
        QFETCH(QList<int>, clients);
        const Shares result = shares(input);
        QCOMPARE((QList<int>{result.devices.firstPercent, result.devices.secondPercent}), devices);
        QCOMPARE((QList<int>{result.clients.firstPercent, result.clients.secondPercent}), clients);
    }

    void barsComeLargestFirstWithTheirUnroundedShare()
    {
        // The smaller group is given first, so the order of the bars must come from sorting. The
        // shares are 30 of 40 and 10 of 40.
        const Shares result = shares(records({{4, 0, 10}, {0, 0, 30}}));
        QCOMPARE(result.devices.bars.size(), 2);
        QCOMPARE(result.devices.bars.at(0).name, QStringLiteral("Windows"));
        QCOMPARE(result.devices.bars.at(0).percent, 75.0);
        QCOMPARE(result.devices.bars.at(1).name, QStringLiteral("iOS"));
        QCOMPARE(result.devices.bars.at(1).percent, 25.0);
    }

    // Three equal columns, with the pixels left over going to the last: 301 / 3 is 100 with 1
    // left, hence 100, 100 and 101.
    void theColumnsShareTheWidth()
    {
        QWidget host;
        ReportTechnologyTableView table(&host);
        // A vertical scroll bar would take its width from the rows' area, and the frame takes its
        // own on both sides; both are accounted for so that exactly 301 remains.
        table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The rows' area 301 wide.
        table.resize(301 + 2 * table.frameWidth(), 200);
        host.show();
        // Called directly, so the check does not depend on when the resize event is delivered.
        table.didResize();
        QCOMPARE(table.horizontalHeader()->sectionSize(0), 100);
        QCOMPARE(table.horizontalHeader()->sectionSize(1), 100);
        QCOMPARE(table.horizontalHeader()->sectionSize(2), 101);
    }

    // The share is rounded to one decimal: 2 of 3 is 66.66…, shown as 66.7%.
    void cellsShowTheCountAndItsCutShare()
    {
        ReportTechnologyTableView table;
        // Before any content is set, the header holds only its three leading spaces.
        QCOMPARE(table.headerText(0), QStringLiteral("   "));
        table.setContent(tableOfCounts({1, 2}));
        QCOMPARE(table.cellText(0, 2), QStringLiteral("1 (33.3%)"));
        QCOMPARE(table.cellText(1, 2), QStringLiteral("2 (66.7%)"));
        QCOMPARE(table.cellText(1, 0), QStringLiteral("v1"));
        // The table has two rows, so row 2 lies past its end and must read as empty.
        QCOMPARE(table.cellText(2, 0), QString());
        QCOMPARE(table.headerText(0), QStringLiteral("   Mail client"));
        QCOMPARE(table.headerText(2), QStringLiteral("   Recipients"));
    }

    void aHeaderClickSortsDescendingThenTheOtherWay()
    {
        ReportTechnologyTableView table;
        table.resize(600, 300);
        table.show();
        table.setContent(tableOfCounts({5, 20, 1}));
        // Reads the rows from the view at each call, because sorting reorders the content itself
        // and not only its display.
        const auto counts = [&table] {
            QList<qint64> result;
            for (const auto& row : table.content().rows)
                result.append(row.count);
            return result;
        };
        QHeaderView* header = table.horizontalHeader();
        // The section's position is relative to the header's viewport, which is why the clicks go
        // there. 20 pixels in keeps clear of the section's edge, where a press can start a column
        // resize.
        const QPoint countHeader(header->sectionViewportPosition(2) + 20, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, countHeader);
        QCOMPARE(counts(), (QList<qint64>{20, 5, 1}));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, countHeader);
        QCOMPARE(counts(), (QList<qint64>{1, 5, 20}));
        // The cells follow the new order, and the share still uses the whole total: 1 of 26 is
        // 3.85, shown as 3.8%.
        QCOMPARE(table.cellText(0, 2), QStringLiteral("1 (3.8%)"));
    }

    void aBarFollowsItsPercentage_data()
    {
        QTest::addColumn<double>("percentage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QColor>("color");
        // A 400-wide bar view names its group at 220: a full bar is 220 long.
        QTest::newRow("0") << 0.0 << "0%" << 0 << QColor(132, 200, 245);
        // 45% of 220 is 99. Each colour channel moves in a straight line between the two end
        // colours: red loses 127 over 100%, so at 45 it is 132 - 57.15 = 74.85.
        QTest::newRow("45") << 45.0 << "45%" << 99
                            << QColor::fromRgbF((132 - 1.27 * 45) / 255, (200 - 1.99 * 45) / 255,
                                                (245 - 2.06 * 45) / 255);
        QTest::newRow("100") << 100.0 << "100%" << 220 << QColor(5, 1, 39);
    }
    void aBarFollowsItsPercentage()
    {
        QFETCH(double, percentage);
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QColor, color);
        ReportTechnologyBarChartViewController bar;
        bar.resize(400, 22);
        bar.setValueName(QStringLiteral("Windows"), percentage);
        // The name starts where a full bar ends, so even at 100% the bar does not run under it.
        QCOMPARE(bar.nameX(), 220);
        QCOMPARE(bar.percentageText(), text);
        QCOMPARE(bar.barRect().width(), width);
        // Compared channel by channel in 8 bits: QColor stores finer values, so a colour built
        // from fractions could differ as a whole while looking the same.
        QCOMPARE(bar.barColor().red(), color.red());
        QCOMPARE(bar.barColor().green(), color.green());
        QCOMPARE(bar.barColor().blue(), color.blue());
    }

    void everyBarStaysInsideItsChart_data()
    {
        QTest::addColumn<int>("bars");
        QTest::newRow("8 systems") << 8;
        QTest::newRow("13 clients") << 13;
    }
    void everyBarStaysInsideItsChart()
    {
        QFETCH(int, bars);
        ReportTechnologyBarChartView chart;
        // The height is fixed while the number of bars varies, so the bars have to share it: 13 in
        // 200 leaves about 15 each, above the 10 required below.
        chart.resize(360, 200);
        QList<QPair<QString, double>> values;
        for (int i = 0; i < bars; ++i)
            values.append({QStringLiteral("Group %1").arg(i), 100.0 / bars});
        chart.setBars(values);
        chart.show();
        QCOMPARE(chart.bars().size(), bars);
        for (ReportTechnologyBarChartViewController* bar : chart.bars()) {
            QVERIFY(chart.rect().contains(bar->geometry()));
            QVERIFY(bar->height() > 10);
        }
        // In order from the top.
        QVERIFY(chart.bars().first()->y() < chart.bars().last()->y());
    }
};

QTEST_MAIN(tst_TechnologyTable)
#include "tst_TechnologyTable.moc"
