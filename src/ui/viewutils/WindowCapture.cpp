/*
 * Renders a widget's whole window to an image, optionally scaled to logical size.
 */
#include "WindowCapture.h"

#include <QPixmap>
#include <QWidget>

namespace WindowCapture {

QImage windowImageShot(QWidget* widget)
{
    if (!widget)
        return QImage();
    return widget->window()->grab().toImage();
}

QImage windowImage(QWidget* widget)
{
    QImage shot = windowImageShot(widget);
    if (shot.isNull())
        return shot;
    const QSize size = widget->window()->size();
    // At ratio 2, an 800 by 600 window is grabbed as 1600 by 1200 pixels and reduced here.
    if (shot.size() != size)
        shot = shot.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    shot.setDevicePixelRatio(1.0);
    return shot;
}

} // namespace WindowCapture
