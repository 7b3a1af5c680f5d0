#pragma once

#include <QList>

class QTableView;

// The widths of a grid's columns after the first, so that a small window shows them all
// without a sideways scroll: each keeps its natural width while they all fit beside the
// first column at its least width; else they share the room left, none narrower than
// its title. Only when the titles alone are wider than the room does the grid scroll.
namespace ColumnShare {

QList<int> widths(const QList<int>& natural, const QList<int>& titles, int available, int firstMinimum);

// The shown columns after the first of the grid set so, from their natural widths (one
// per column after the first, hidden ones included); the first takes what is left, at
// least `firstMinimum`.
void fit(QTableView& grid, const QList<int>& natural, int firstMinimum);

} // namespace ColumnShare
