#pragma once

#include <QColor>

// The colours of a drop-down menu's rows, handed down whole: from the ScrollButton that
// opens the menu to its list (MenuScrollView), and from the list to each row
// (ScrollMenuButton).
struct MenuStyle
{
    QColor mouseHoverColor; // a row's background under the mouse
    QColor backgroundColor; // a row's background
    QColor backgroundSelectionColor; // a selected row's background
    QColor fontColor; // a row's title
    QColor fontSelectionColor; // a selected row's title
    QColor fontMouseHoverColor; // a row's title under the mouse

    bool operator==(const MenuStyle&) const = default;
};
