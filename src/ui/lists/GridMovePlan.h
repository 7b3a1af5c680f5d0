#pragma once

#include "ListsListTableModel.h"

#include <vector>

// What a move of contacts from one contacts grid to the other makes of both grids' rows,
// worked out apart from the grids, on any thread, over shared copies of their row lists.
// The contacts given that the first grid holds leave its shown rows and all its rows,
// the others keeping their order; the stored ones among them are kept for removal at
// its next save. They come into the other grid after its rows, or at their places when
// its shown rows are ordered by a column (after the rows of an equal key, as ordering
// the whole grid again would put them); the include grid no longer removes them at its
// save. Contacts the first grid does not hold, or given twice, move once or not at all.
//
// Reads the contacts' values only when the other grid is ordered (their sort keys).
struct GridMovePlan
{
    using Contacts = ListsListTableModel::Contacts;
    using Rows = ListsListTableModel::MoveRows;

    // One grid's rows after the move, as ListsListTableModel::takeMovedRows takes them.
    struct Side
    {
        Rows rows;
        std::vector<int> rowOf;
        qsizetype firstChanged = 0;
    };

    Side from;
    Side to;
    // The contacts that moved, in the order given.
    Contacts moved;

    static GridMovePlan make(const Rows& from, const Rows& to, const Contacts& contacts, bool toIsInclude);
};
