/*
 * Computes frames from a measured text width and touches no widget. Both functions set the width
 * first, then shift x for the mode.
 */
#include "ui/kit/Autoresizing.h"

namespace Autoresizing {

QRect buttonFrame(const QRectF& frame, qreal titleWidth, qreal imageWidth, const QString& mode)
{
    const qreal x = frame.x();
    const qreal w = frame.width();
    const qreal image = qreal(int(imageWidth));
    const qreal width = titleWidth + 22 + image;
    qreal newX = x;
    if (mode == QLatin1String("keepRight")) {
        // A frame at 50, 100 wide, that becomes 130 wide moves to 20: its right edge stays at 150.
        newX = x - (width - w);
    } else if (mode == QLatin1String("center")) {
        // The middle of the old frame, in whole points; the new frame lands one point
        // left of the old centre.
        const int left = int(x);
        // This comes to x + w - 2. With x 50, w 100, title 88 and image 20, the width is 130,
        // right 148, middle 99 and the new x 34.
        const int right = int(x - (width - w) + titleWidth + 20 + image);
        const int middle = left + (right - left) / 2;
        newX = middle - width / 2;
    }
    return QRect(int(int(newX)), int(frame.y()), int(int(width)), int(frame.height()));
}

QRectF textFieldFrame(const QRectF& frame, qreal textWidth, const QString& mode)
{
    const qreal x = frame.x();
    const qreal w = frame.width();
    const qreal width = textWidth + 5;
    qreal newX = x;
    if (mode == QLatin1String("keepRight")) {
        newX = x + w - width;
    } else if (mode == QLatin1String("center")) {
        const int left = int(x);
        const int right = int(x + w);
        const int middle = left + (right - left) / 2;
        newX = middle - width / 2;
    }
    return QRectF(qreal(int(newX)), frame.y(), width, frame.height());
}

} // namespace Autoresizing
