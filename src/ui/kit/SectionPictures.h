#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;

// The pictures of the application's sections, drawn in lines: lists (people), templates
// (a page of blocks), campaigns (an envelope), reports (bars), blacklists (a barred
// circle), extensions (a puzzle piece). Home's shortcuts show them large, the
// breadcrumb small; both number the sections so.
namespace SectionPictures {

constexpr int Count = 6;

// The section's picture in the square centred in `box`, its lines of that colour and
// width.
void draw(QPainter& painter, int section, const QRectF& box, const QColor& color, qreal lineWidth);

// The picture as an image of `side` points square (at twice as many pixels), black on
// transparent, for a control that tints it; a null image for a section that has none.
QImage image(int section, int side);

} // namespace SectionPictures
