#pragma once

#include <QString>
#include <QWidget>

// One column of a list table: its identifier (row objects hold their values under it),
// header title, widths and flags. Columns are sortable only when said so.
struct TarvonelTableColumn
{
    QString identifier;
    QString title;
    int width = 100;
    int minWidth = 0;
    int maxWidth = QWIDGETSIZE_MAX;
    bool sortable = false;
    bool editable = false;
    // A 1-point line at the right edge of the column's cells.
    bool rightBorder = false;
};
