#pragma once

#include "RGBColor.h"

#include <QString>

#include <optional>

// Colour texts of inline styles and colours.
namespace HTMLutils {

// "#RRGGBB" of the colour (each component times 255, truncated, in upper-case
// hexadecimal); the empty text for no colour.
QString getHTMLvalueForColor(const std::optional<RGBColor>& color);

// Every "#" removed, the rest read as a hexadecimal number (leading blanks and a "0x"
// allowed, reading stops at the first other character, 0 when nothing reads); red,
// green and blue are its bits 16-23, 8-15 and 0-7. "fff" is not expanded. Opaque.
RGBColor colorWithHexColorString(const QString& text);

// The text cut at ","; each piece gives the first decimal integer found in it, or
// repeats the previous one (0 at first) when it has none; the first three numbers are
// red, green and blue over 255 (at most 1; missing ones 0). Opaque.
RGBColor colorWithRGBColorString(const QString& text);

} // namespace HTMLutils
