/*
 * Keeps one image and paints it centred, shrunk in proportion when the widget is too small. Sizes
 * are device-independent, so an image with pixel ratio 2 asks for half its pixel size.
 */
#include "ui/kit/ImageView.h"

#include "graphics/ImageColor.h"
#include "ui/kit/LayoutColors.h"

#include <QPainter>

ImageView::ImageView(QWidget* parent)
    : QWidget(parent)
{
}

void ImageView::setImage(const QImage& image)
{
    m_image = image;
    updateGeometry();
    update();
}

void ImageView::setValueForUndefinedKey(const QVariant& value, const QString& key)
{
    // The tinted copy replaces the stored image, so the image must be set before its colour.
    if (key == QLatin1String("imageColor"))
        setImage(ImageColor::colorizedWithColor(m_image, LayoutColors::imageColorFromValue(value)));
}

QSize ImageView::sizeHint() const
{
    return m_image.isNull() ? QSize(0, 0) : m_image.deviceIndependentSize().toSize();
}

void ImageView::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QSizeF size = m_image.deviceIndependentSize();
    // A 200x100 image in a 100x100 widget becomes 100x50 and is drawn at (0, 25).
    if (size.width() > width() || size.height() > height())
        size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);
}
