/*
 * Divides a grid's width among its columns. widths() is plain arithmetic on lists, while fit()
 * measures the header titles, leaves out hidden columns and applies the result, giving the first
 * column the rest.
 */
#include "ColumnShare.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <numeric>

namespace ColumnShare {

QList<int> widths(const QList<int>& natural, const QList<int>& titles, int available, int firstMinimum)
{
    const int room = available - firstMinimum;
    const int wanted = std::accumulate(natural.cbegin(), natural.cend(), 0);
    if (wanted <= room || natural.isEmpty())
        return natural;
    // Each column short of its natural width gives way alike, down to its title.
    QList<int> shared = natural;
    QList<int> floors;
    for (qsizetype i = 0; i < natural.size(); ++i)
        floors << std::min(natural.at(i), titles.value(i));
    int share = std::max(0, room) / int(natural.size());
    // Columns whose title needs more than the share keep their title's width; the others
    // share what is left.
    for (int round = 0; round < 3; ++round) {
        int fixed = 0;
        int sharing = 0;
        for (qsizetype i = 0; i < natural.size(); ++i) {
            if (floors.at(i) >= share)
                fixed += floors.at(i);
            else
                ++sharing;
        }
        if (sharing == 0)
            break;
        share = std::max(0, room - fixed) / sharing;
    }
    for (qsizetype i = 0; i < natural.size(); ++i)
        shared[i] = std::max(floors.at(i), std::min(natural.at(i), share));
    return shared;
}

void fit(QTableView& grid, const QList<int>& natural, int firstMinimum)
{
    const QAbstractItemModel* model = grid.model();
    if (!model)
        return;
    const QFontMetrics metrics(grid.horizontalHeader()->font());
    QList<int> columns;
    QList<int> shownNatural;
    QList<int> titles;
    for (int column = 1; column < model->columnCount() && column - 1 < natural.size(); ++column) {
        if (grid.isColumnHidden(column))
            continue;
        columns << column;
        // natural has no entry for column 0, so its index is one behind.
        shownNatural << natural.at(column - 1);
        // The title with the header's margins and a sort arrow.
        titles << metrics.horizontalAdvance(model->headerData(column, Qt::Horizontal).toString()) + 30;
    }
    // The viewport may have no width yet; the grid's own width then stands in.
    const int available = grid.viewport()->width() > 0 ? grid.viewport()->width() : grid.width();
    const QList<int> shared = widths(shownNatural, titles, available, firstMinimum);
    int used = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        grid.setColumnWidth(columns.at(i), shared.at(i));
        used += shared.at(i);
    }
    // When the titles need more than the room, the sum exceeds the viewport and the grid scrolls.
    grid.setColumnWidth(0, std::max(firstMinimum, available - used));
}

} // namespace ColumnShare
