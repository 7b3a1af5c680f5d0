#pragma once

#include <QImage>
#include <QString>

// The kit's own artwork for interface images that have no file: radio buttons, the
// disabled check box, the information icon, the select-all and filter-switch pieces,
// stars, the openable box's arrows and the list panels' backgrounds, drawn once with
// QPainter at twice their point size.
namespace DrawnImages {

// The image of that base name (without ".png"); a null image for a name it does not draw.
QImage imageNamed(const QString& baseName);

} // namespace DrawnImages
