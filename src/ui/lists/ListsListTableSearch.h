#pragma once

#include <QList>
#include <QStringList>

#include <memory>

class ListContactEntity;
class ListsListTableModel;

// Where a search stands in a contacts grid: a shown row and a column position. At rest
// it is row 0, column 1 (the first searchable column).
struct ListsListSearchCursor
{
    int row = 0;
    int column = 1;
    bool operator==(const ListsListSearchCursor&) const = default;
};

// The rows and columns of a grid as a search reads them: copies of the row pointers and
// of the column identifiers, so that the walk can run away from the grid.
struct ListsListSearchRows
{
    QList<std::shared_ptr<ListContactEntity>> rows;
    QStringList columns;

    static ListsListSearchRows of(const ListsListTableModel& model);
};

// The search walk of a contacts grid, cell by cell over the columns between the number
// column and the delete column. A cell matches when its text is not empty and its
// lower-cased text contains the (lower-case) search text. Each call answers whether a
// cell matched and leaves the cursor on it; on a miss the cursor is back at rest (or, for
// a next or previous step that would wrap, at the other end). Any thread.
namespace ListsListTableSearch {

bool findResearchDown(const ListsListSearchRows& rows, const QString& text, ListsListSearchCursor& cursor);
bool findResearchUp(const ListsListSearchRows& rows, const QString& text, ListsListSearchCursor& cursor);
bool beginResearchAtTop(const ListsListSearchRows& rows, const QString& text, ListsListSearchCursor& cursor);
bool refreshResearchAtTop(const ListsListSearchRows& rows, const QString& text, ListsListSearchCursor& cursor);
bool researchNext(const ListsListSearchRows& rows, const QString& text, ListsListSearchCursor& cursor);
bool beginResearchAtBottom(const ListsListSearchRows& rows, const QString& text, ListsListSearchCursor& cursor);
bool refreshResearchAtBottom(const ListsListSearchRows& rows, const QString& text, ListsListSearchCursor& cursor);
bool researchPrevious(const ListsListSearchRows& rows, const QString& text, ListsListSearchCursor& cursor);

} // namespace ListsListTableSearch
