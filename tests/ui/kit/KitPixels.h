#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Pixel helpers of the kit's drawing tests: widgets rendered on white, colours compared
// within a tolerance, and the colours a gradient or a translucent layer should give.
namespace KitPixels {

inline QImage renderOnWhite(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline bool near(const QColor& actual, const QColor& expected, int tolerance = 2)
{
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// `over` at the alpha laid on `under`.
inline QColor blend(const QColor& under, const QColor& over, qreal alpha)
{
    return QColor::fromRgbF(float(under.redF() * (1 - alpha) + over.redF() * alpha),
                            float(under.greenF() * (1 - alpha) + over.greenF() * alpha),
                            float(under.blueF() * (1 - alpha) + over.blueF() * alpha));
}

// The colour of a vertical gradient spread over [top, bottom] at the centre of pixel row y.
inline QColor gradientAt(const QColor& start, const QColor& end, qreal top, qreal bottom, int y)
{
    const qreal t = std::clamp((y + 0.5 - top) / (bottom - top), 0.0, 1.0);
    return blend(start, end, t);
}

inline QImage solid(int width, int height, const QColor& color)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// A small centred caption under a sample of a gallery picture.
inline QLabel* caption(const QString& text, QWidget* parent, const QRect& frame)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(frame);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font = label->font();
    font.setPixelSize(10);
    label->setFont(font);
    return label;
}

inline QString describe(const QColor& color)
{
    return QStringLiteral("(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

} // namespace KitPixels
