/*
 * Paints an inner shadow by filling everything around a path into an off-screen image, blurring
 * that image and drawing it back clipped to the path. The blur is separable: boxPass handles rows
 * or columns depending on the strides it is given, and three rounds of both smooth the box shape
 * out. All work happens in a temporary image, so the caller's painter receives one finished
 * picture.
 */
#include "ui/kit/InnerShadow.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace InnerShadow {

namespace {

// One box-blur pass along rows (or columns, through the strides) of 4-byte pixels.
void boxPass(uchar* bits, int length, int lines, qsizetype step, qsizetype lineStride, int radius)
{
    // The pass writes in place, so the sums must read from this untouched copy of the line.
    std::vector<int> line(size_t(length) * 4);
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        uchar* start = bits + l * lineStride;
        for (int i = 0; i < length; ++i) {
            for (int c = 0; c < 4; ++c)
                line[size_t(i) * 4 + c] = start[i * step + c];
        }
        for (int c = 0; c < 4; ++c) {
            int sum = 0;
            // Positions beyond the ends repeat the edge pixel, so the window always holds the same
            // number of samples.
            for (int i = -radius; i <= radius; ++i)
                sum += line[size_t(std::clamp(i, 0, length - 1)) * 4 + c];
            for (int i = 0; i < length; ++i) {
                start[i * step + c] = uchar(sum / window);
                const int out = std::clamp(i - radius, 0, length - 1);
                const int in = std::clamp(i + radius + 1, 0, length - 1);
                // Sliding the window costs one addition and one subtraction whatever the radius.
                // With radius 1 over 0, 0, 9, 0 the sums are 0, 9, 9, 9 and the results 0, 3, 3,
                // 3.
                sum += line[size_t(in) * 4 + c] - line[size_t(out) * 4 + c];
            }
        }
    }
}

} // namespace

void blur(QImage& image, int radius)
{
    if (radius <= 0 || image.isNull())
        return;
    // boxPass assumes four bytes a pixel, and averaging needs premultiplied colour, or transparent
    // pixels would tint the edges. The conversion may replace the buffer, so the pointer is taken
    // afterwards.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(bits, image.width(), image.height(), 4, stride, radius);
        boxPass(bits, image.height(), image.width(), stride, 4, radius);
    }
}

void draw(QPainter& painter, const QPainterPath& path, const QColor& color, const QSizeF& offset, qreal blurRadius)
{
    if (path.isEmpty() || !color.isValid() || color.alpha() == 0)
        return;
    // A positive height means up, while y grows downwards here.
    const QPointF shift(offset.width(), -offset.height());
    // Blur radius 4 with offset (0, -1) gives 8 + 1 + 2 = 11 pixels on each side.
    const qreal margin = std::ceil(blurRadius * 2 + std::max(std::abs(shift.x()), std::abs(shift.y())) + 2);
    const QRectF area = path.boundingRect().adjusted(-margin, -margin, margin, margin);
    const QSize pixels(int(std::ceil(area.width())), int(std::ceil(area.height())));
    if (pixels.isEmpty())
        return;

    QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter shadowPainter(&shadow);
        shadowPainter.setRenderHint(QPainter::Antialiasing);
        shadowPainter.translate(-area.topLeft() + shift);
        QPainterPath outside;
        // The painter's translation includes the shift, so the rectangle is moved back by it and
        // still covers the image; only the hole moves.
        outside.addRect(area.adjusted(-margin, -margin, margin, margin).translated(-shift));
        outside.addPath(path);
        // Odd-even filling leaves the path itself empty inside the rectangle.
        outside.setFillRule(Qt::OddEvenFill);
        shadowPainter.fillPath(outside, color);
    }
    blur(shadow, std::max(1, int(std::lround(blurRadius / 2))));

    painter.save();
    painter.setClipPath(path, Qt::IntersectClip);
    painter.drawImage(area.topLeft(), shadow);
    painter.restore();
}

} // namespace InnerShadow
