// The grid part of the global report's recipients tab on its own: the counting title
// before and after criteria, the column menu (sends to bounces at first, any choice
// applied in order, the address column widened when none is chosen), and a grid that
// neither sorts nor redraws again when a filtering or a new display changes nothing.
#include "core/Strings.h"
#include "ui/reports/GlobalReportTableRecipientsViewController.h"
#include "ui/reports/ReportRecipientTableView.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <numeric>

namespace {

using Table = GlobalReportTableRecipientsViewController;

// Rows in address order: reader0000@… to readerNNNN@…, clicks going down.
Table::Rows readers(int count)
{
    Table::Rows rows;
    for (int i = 0; i < count; ++i) {
        ReportRecipientTableViewEntity row;
        row.email = QStringLiteral("reader%1@atelier.example").arg(i, 4, 10, QLatin1Char('0'));
        row.countSendEmail = 2;
        row.openCount = i % 5;
        row.clickCount = count - i;
        rows.append(row);
    }
    return rows;
}

QList<int> visibleColumns(const ReportRecipientTableView* grid)
{
    QList<int> columns;
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (!grid->isColumnHidden(column))
            columns << column;
    }
    return columns;
}

} // namespace

class tst_GlobalRecipientsTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void cleanupTestCase() { Strings::setLanguage(QStringLiteral("en")); }

    void titleCountsTheRowsShown_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("shown");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<QString>("title");
        QTest::newRow("none") << "en" << 0LL << 0LL << false << "No recipient";
        QTest::newRow("one") << "en" << 1LL << 1LL << false << "1 recipient";
        QTest::newRow("grouped") << "en" << 12345LL << 12345LL << false << "12,345 recipients";
        QTest::newRow("none kept") << "en" << 0LL << 20LL << true << "None selected out of 20 recipients";
        QTest::newRow("one kept") << "en" << 1LL << 20LL << true << "1 selected out of 20 recipients";
        QTest::newRow("some kept") << "en" << 3LL << 12345LL << true << "3 selected out of 12,345 recipients";
        // The total keeps its counted form under criteria, even for none or one.
        QTest::newRow("of nothing") << "en" << 0LL << 0LL << true << "None selected out of 0 recipients";
        QTest::newRow("of one") << "en" << 1LL << 1LL << true << "1 selected out of 1 recipient";
        // {sep}: the grouping separator of the language.
        QTest::newRow("french") << "fr" << 1500LL << 12345LL << true
                                << QStringLiteral("1{sep}500 sélectionnés sur 12{sep}345 destinataires");
    }

    void titleCountsTheRowsShown()
    {
        QFETCH(QString, language);
        QFETCH(qint64, shown);
        QFETCH(qint64, total);
        QFETCH(bool, filtered);
        QFETCH(QString, title);
        Strings::setLanguage(language);
        title.replace(QStringLiteral("{sep}"), Strings::text(QStringLiteral("ThousandSeparator")));
        QCOMPARE(Table::titleText(shown, total, filtered), title);
        Strings::setLanguage(QStringLiteral("en"));
    }

    void columnMenuChoosesTheStatisticsColumns()
    {
        Table table;
        table.resize(1500, 400);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.refresh(readers(3));
        ReportRecipientTableView* grid = table.tableView();
        // At first: the address, then sends to bounces.
        QCOMPARE(visibleColumns(grid), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(table.selectedHeaders(), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
        QCOMPARE(table.columnsButton()->menu()->actions().size(), Table::kColumnKeys);

        // A person checks the reactivity, then unchecks the sends: the keys stay in their
        // order whatever the order of the choices.
        const QList<QAction*> actions = table.columnsButton()->menu()->actions();
        actions.at(12)->trigger();
        actions.at(0)->trigger();
        QCOMPARE(table.selectedHeaders(), (QList<int>{1, 2, 3, 4, 5, 6, 12}));
        QCOMPARE(visibleColumns(grid), (QList<int>{0, 2, 3, 4, 5, 6, 7, 13}));
        QCOMPARE(grid->headerText(13), QStringLiteral("Reactivity"));
        QCOMPARE(table.footerTableView()->texts().size(), 7);

        // None: the address alone, across the whole grid, and a footer without totals.
        table.selectColumns({});
        QCOMPARE(visibleColumns(grid), QList<int>{0});
        QCOMPARE(grid->columnWidth(0), grid->viewport()->width());
        QVERIFY(table.footerTableView()->texts().isEmpty());
        for (QAction* action : actions)
            QVERIFY(!action->isChecked());
    }

    void nothingChangedMeansNoSortAndNoRedraw()
    {
        Table table;
        table.resize(1200, 400);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.refresh(readers(5000));
        ReportRecipientTableView* grid = table.tableView();
        QSignalSpy resets(grid->model(), &QAbstractItemModel::modelReset);
        const QAbstractItemModel* model = grid->model();
        const auto rows = table.allContent();

        // Shown again in address order: nothing to do.
        table.viewWillAppear();
        QCOMPARE(resets.count(), 0);
        // A filtering that keeps every row, then one that keeps the same rows twice.
        std::vector<int> all(5000);
        std::iota(all.begin(), all.end(), 0);
        QVERIFY(table.showFiltered(rows, all, false));
        QCOMPARE(resets.count(), 0);
        const std::vector<int> even = [] {
            std::vector<int> kept;
            for (int i = 0; i < 5000; i += 2)
                kept.push_back(i);
            return kept;
        }();
        QVERIFY(table.showFiltered(rows, even, true));
        QCOMPARE(resets.count(), 1);
        QCOMPARE(table.titleTableView()->text(), QStringLiteral("2,500 selected out of 5,000 recipients"));
        QVERIFY(table.showFiltered(rows, even, true));
        QCOMPARE(resets.count(), 1);
        QCOMPARE(grid->cellText(0, 0), QStringLiteral("reader0000@atelier.example"));
        QCOMPARE(grid->cellText(1, 0), QStringLiteral("reader0002@atelier.example"));

        // The person sorts by clicks: shown again, the grid is by address once more.
        grid->horizontalHeader()->sectionClicked(3);
        QCOMPARE(grid->cellText(0, 0), QStringLiteral("reader0000@atelier.example")); // most clicks first
        grid->horizontalHeader()->sectionClicked(3);
        QCOMPARE(grid->cellText(0, 0), QStringLiteral("reader4998@atelier.example"));
        const int beforeShowing = int(resets.count());
        table.viewWillAppear();
        QCOMPARE(resets.count(), beforeShowing + 1);
        QCOMPARE(grid->cellText(0, 0), QStringLiteral("reader0000@atelier.example"));
        QCOMPARE(grid->model(), model);
        // A filtering of rows given before the last ones changes nothing.
        table.refresh(readers(10));
        QVERIFY(!table.showFiltered(rows, even, true));
        QCOMPARE(table.titleTableView()->text(), QStringLiteral("10 recipients"));
        QCOMPARE(table.content().size(), size_t(10));
    }
};

QTEST_MAIN(tst_GlobalRecipientsTable)
#include "tst_GlobalRecipientsTable.moc"
