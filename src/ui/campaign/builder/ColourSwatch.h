#pragma once

#include <QColor>
#include <QIcon>

// The picture of a colour menu's item: the colour's 14-pixel swatch, or the no-colour
// picture for an invalid colour, in a light grey 16-pixel frame.
QIcon colourSwatchIcon(const QColor& colour);
