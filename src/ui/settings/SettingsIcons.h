#pragma once

#include <QColor>
#include <QImage>

// Small pictures of the settings pages drawn with QPainter, at twice their point size:
// an invoice document and a round clock (an invitation waiting).
namespace SettingsIcons {

QImage document(const QColor& color);
QImage roundClock(const QColor& color);

} // namespace SettingsIcons
