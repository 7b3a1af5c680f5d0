#pragma once

#include <QColor>
#include <QVariant>

// Colours given to interface attributes: a colour value, or a palette name.
namespace LayoutColors {

// "grey", "darkGrey", "lightGrey", "orange", "white" or a colour; anything else is black.
QColor colorFromValue(const QVariant& value);
// The same names plus "blueStat", "lightBlueStat" and "highlightGreyColor" (image views).
QColor imageColorFromValue(const QVariant& value);

} // namespace LayoutColors
