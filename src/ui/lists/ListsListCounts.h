#pragma once

#include <QString>

// The count texts of a list's contacts screen. Each picks its key by the count: an
// "_empty" key for 0, a singular key for 1, a plural key above. With filter criteria a
// text tells the shown part, then the whole held ("F" + " " + "T").
namespace ListsListCounts {

// The title over the include grid (shown while the switch buttons are hidden).
QString panelTitle(bool criteria, qsizetype shown, qsizetype held);
// The switch button of the include grid.
QString includeButtonTitle(bool criteria, qsizetype shown, qsizetype held);
// The switch button of the exclude grid.
QString excludeButtonTitle(bool criteria, qsizetype shown, qsizetype held);
// The title of a grid's selection menu.
QString selectionTitle(bool includeGrid, qsizetype selected);

} // namespace ListsListCounts
