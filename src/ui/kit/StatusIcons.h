#pragma once

#include <QImage>
#include <QString>

// Small status pictures drawn with QPainter for images that have no file: "warning"
// (orange triangle), "checkedroundgreen" (green round check), "iconEmpty" (nothing) and
// "iconTrash15" (a bin). A file of the same name in the kit's images wins.
namespace StatusIcons {

QImage imageNamed(const QString& name);

} // namespace StatusIcons
