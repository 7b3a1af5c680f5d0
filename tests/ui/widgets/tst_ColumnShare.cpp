// The columns after a grid's first share a small window rather than leave the last ones
// a sideways scroll away, none narrower than its title.
#include "ui/widgets/ColumnShare.h"

#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <numeric>

class tst_ColumnShare : public QObject
{
    Q_OBJECT

private slots:
    void theColumnsShareTheRoomLeft()
    {
        // The 200 of the first column comes off before the rest is shared: 984 - 200 = 784, and
        // 784 / 7 = 112 each. A natural width is also an upper bound: in the third case the title
        // of 150 is held to 140, so 300 - 140 = 160 is left, 80 for each of the other two.
        const struct
        {
            const char* name;
            QList<int> natural;
            QList<int> titles;
            int available;
            QList<int> widths;
        } cases[] = {
            {"room for all: their own widths", {140, 140}, {60, 60}, 600, {140, 140}},
            {"seven figures at 1,024 points", QList<int>(7, 140), QList<int>(7, 60), 984, QList<int>(7, 112)},
            {"a long title keeps its width, the others share the rest",
             {140, 140, 140},
             {150, 50, 50},
             500,
             {140, 80, 80}},
            {"titles alone wider than the room: the titles", {140, 140}, {130, 130}, 300, {130, 130}},
            {"no column", {}, {}, 300, {}},
        };
        for (const auto& test : cases) {
            const QList<int> widths = ColumnShare::widths(test.natural, test.titles, test.available, 200);
            QVERIFY2(widths == test.widths, test.name);
            // Whenever the titles allow it, the first column keeps its least width.
            const int used = std::accumulate(widths.cbegin(), widths.cend(), 0);
            const int titles = std::accumulate(test.titles.cbegin(), test.titles.cend(), 0);
            // Titles of 130 + 130 = 260 cannot fit in 300 - 200 = 100, so in such a case the limit
            // is not checked.
            if (titles <= test.available - 200)
                QVERIFY2(used <= test.available - 200, test.name);
        }
    }

    // A real grid at the smallest window: every column in sight, the first at its least.
    void aGridShowsItsColumnsWithoutASidewaysScroll()
    {
        QTableView grid;
        QStandardItemModel model(1, 8);
        model.setHorizontalHeaderLabels({QStringLiteral("Adresse"), QStringLiteral("Envois"),
                                         QStringLiteral("Ouvertures"), QStringLiteral("Clics"),
                                         QStringLiteral("Campagnes ouvertes"), QStringLiteral("Campagnes cliquées"),
                                         QStringLiteral("Désabonné"), QStringLiteral("En erreur")});
        grid.setModel(&model);
        grid.resize(984, 300);
        grid.show();
        // The grid is on screen before the fit, so the columns are shared out over the size it
        // really has.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Seven natural widths for eight columns: the first column is not in the list and has only
        // its least width given.
        ColumnShare::fit(grid, QList<int>(7, 140), 200);
        // A maximum of 0 means there is nowhere to scroll. The scroll bar may be updated later
        // through the event loop, so the value is awaited.
        QTRY_COMPARE(grid.horizontalScrollBar()->maximum(), 0);
        QVERIFY(grid.columnWidth(0) >= 200);
        for (int column = 1; column < 8; ++column) {
            // This is the width of the bare text in the grid's font, without any margin of the
            // header, so it is the least a column needs to show its title.
            const int title = grid.fontMetrics().horizontalAdvance(model.headerData(column, Qt::Horizontal).toString());
            QVERIFY2(grid.columnWidth(column) >= title,
                     qPrintable(model.headerData(column, Qt::Horizontal).toString()));
        }
    }
};

QTEST_MAIN(tst_ColumnShare)
#include "tst_ColumnShare.moc"
