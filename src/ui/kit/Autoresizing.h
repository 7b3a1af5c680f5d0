#pragma once

#include <QRect>
#include <QRectF>
#include <QString>

// Width fitting of the "autoresizing" interface attribute: "keepLeft" keeps the left
// edge, "keepRight" the right edge, "center" the middle; any other text keeps the left
// edge too. Only the width and x change.
namespace Autoresizing {

// A button becomes title + 22 + image wide (the image width truncated), on whole points.
QRect buttonFrame(const QRectF& frame, qreal titleWidth, qreal imageWidth, const QString& mode);
// A text field becomes text + 5 wide; its x is truncated, its width is not.
QRectF textFieldFrame(const QRectF& frame, qreal textWidth, const QString& mode);

} // namespace Autoresizing
