/*
 * Finds text in a copy of a grid's rows, scanning cell by cell, forwards or backwards, from a
 * cursor that the caller keeps between calls. The begin functions put the cursor at one end, the
 * next and previous ones first step it off the current cell, and the refresh ones scan from where
 * it stands. Both directions share matches and lastColumn, so they look at the same cells.
 */
#include "ListsListTableSearch.h"

#include "ListsListTableModel.h"
#include "lists/ListContactEntity.h"

ListsListSearchRows ListsListSearchRows::of(const ListsListTableModel& model)
{
    // The rows are read on another thread: no "Index" may still be written meanwhile.
    model.settleRowIndexes();
    // The rows are copied as pointers: the contacts behind them are still the grid's own, so their
    // values must not change while a search reads them.
    return {model.tableContent(), model.columnIdentifiers()};
}

namespace ListsListTableSearch {

namespace {

// Only the cell is lower-cased here, so a search text holding a capital matches nothing.
bool matches(const ListsListSearchRows& rows, const QString& text, int row, int column)
{
    const QString cell = ListsListTableModel::cellSearchText(*rows.rows.at(row), rows.columns.at(column));
    return !cell.isEmpty() && cell.toLower().contains(text);
}

// The last searchable column: the one before the delete column.
int lastColumn(const ListsListSearchRows& rows)
{
    // With the number, the address, two fields and the delete column there are 5 columns, and this
    // gives 3.
    return int(rows.columns.size()) - 2;
}

bool miss(ListsListSearchCursor& cursor)
{
    cursor = {};
    return false;
}

} // namespace

bool findResearchDown(const ListsListSearchRows& rows, const QString& text, ListsListSearchCursor& cursor)
{
    if (text.isEmpty())
        return false;
    const int last = lastColumn(rows);
    // The cell under the cursor is tested too. Only its row starts at the cursor's column; later
    // rows start at 1, past the number column.
    for (int row = std::max(0, cursor.row); row < rows.rows.size(); ++row) {
        for (int column = row == cursor.row ? std::max(1, cursor.column) : 1; column <= last; ++column) {
            if (matches(rows, text, row, column)) {
                cursor = {row, column};
                return true;
            }
        }
    }
    return false;
}

bool findResearchUp(const ListsListSearchRows& rows, const QString& text, ListsListSearchCursor& cursor)
{
    if (text.isEmpty())
        return false;
    const int last = lastColumn(rows);
    // A cursor past the end is brought back to the last row; with no rows this gives -1 and the
    // loop does not run.
    for (int row = std::min(cursor.row, int(rows.rows.size()) - 1); row >= 0; --row) {
        for (int column = row == cursor.row ? std::min(last, cursor.column) : last; column >= 1; --column) {
            if (matches(rows, text, row, column)) {
                cursor = {row, column};
                return true;
            }
        }
    }
    return false;
}

bool beginResearchAtTop(const ListsListSearchRows& rows, const QString& text, ListsListSearchCursor& cursor)
{
    cursor = {};
    return refreshResearchAtTop(rows, text, cursor);
}

bool refreshResearchAtTop(const ListsListSearchRows& rows, const QString& text, ListsListSearchCursor& cursor)
{
    return findResearchDown(rows, text, cursor) || miss(cursor);
}

bool researchNext(const ListsListSearchRows& rows, const QString& text, ListsListSearchCursor& cursor)
{
    // Without this step the scan would find the current hit again. With a last column of 3, row 4
    // column 3 becomes row 5 column 1.
    ++cursor.column;
    if (cursor.column > lastColumn(rows)) {
        cursor.column = 1;
        ++cursor.row;
        // No wrapping round: past the last row the search stops.
        if (cursor.row >= rows.rows.size()) {
            cursor.row = 0;
            return false;
        }
    }
    return refreshResearchAtTop(rows, text, cursor);
}

bool beginResearchAtBottom(const ListsListSearchRows& rows, const QString& text, ListsListSearchCursor& cursor)
{
    cursor = {int(rows.rows.size()) - 1, lastColumn(rows)};
    return refreshResearchAtBottom(rows, text, cursor);
}

bool refreshResearchAtBottom(const ListsListSearchRows& rows, const QString& text, ListsListSearchCursor& cursor)
{
    return findResearchUp(rows, text, cursor) || miss(cursor);
}

bool researchPrevious(const ListsListSearchRows& rows, const QString& text, ListsListSearchCursor& cursor)
{
    --cursor.column;
    if (cursor.column < 1) {
        if (cursor.row <= 0) {
            cursor = {std::max(0, int(rows.rows.size()) - 1), lastColumn(rows)};
            return false;
        }
        --cursor.row;
        cursor.column = lastColumn(rows);
    }
    return refreshResearchAtBottom(rows, text, cursor);
}

} // namespace ListsListTableSearch
