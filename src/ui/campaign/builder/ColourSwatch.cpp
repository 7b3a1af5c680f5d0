#include "ColourSwatch.h"

#include "graphics/ColorSystem.h"

#include <QPainter>
#include <QPixmap>

QIcon colourSwatchIcon(const QColor& colour)
{
    QImage image = ColorSystem::imageWithSize(ColorSystem::lightGreyColor(), QSize(16, 16));
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(1, 1),
                      colour.isValid() ? ColorSystem::imageForMenu(colour) : ColorSystem::noColorImageForMenu());
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}
