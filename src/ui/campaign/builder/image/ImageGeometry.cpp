/*
 * Computes image sizes with plain functions that keep no state; fractions are cut off, not
 * rounded.
 */
#include "ImageGeometry.h"

#include <algorithm>

namespace ImageGeometry {

// Only the upper limit applies, here and in the two functions below: 2000 gives 1400, and -5 stays
// -5.
int clampWidth(int width)
{
    return std::min(width, kMaxWidth);
}

int clampHeight(int height)
{
    return std::min(height, kMaxHeight);
}

int clampMargin(int margin)
{
    return std::min(margin, kMaxMargin);
}

int heightForWidth(const QSize& image, double width)
{
    if (image.width() <= 0 || image.height() <= 0)
        return 0;
    // The cast keeps the ratio fractional: an 800 by 600 image at width 200 gives 0.75 × 200 =
    // 150, where integer division would give 0.
    return static_cast<int>(static_cast<double>(image.height()) / image.width() * width);
}

int widthForHeight(const QSize& image, double height)
{
    if (image.width() <= 0 || image.height() <= 0)
        return 0;
    return static_cast<int>(static_cast<double>(image.width()) / image.height() * height);
}

QSize floatingSize(double boxWidth, const QSize& image)
{
    const double width = boxWidth * kFloatingShare;
    return {static_cast<int>(width), heightForWidth(image, width)};
}

QSize rotatedFloatingSize(double boxWidth, const QSizeF& rendered)
{
    // Rendered at 200 by 400 in a box of 300, the image becomes 300 by 150; at 200 by 100 it
    // becomes 100 by 200.
    if (rendered.height() > boxWidth) {
        const int width = static_cast<int>(boxWidth);
        const int height = rendered.height() > 0 ? static_cast<int>(rendered.width() / rendered.height() * width) : 0;
        return {width, height};
    }
    return {static_cast<int>(rendered.height()), static_cast<int>(rendered.width())};
}

int unfloatingWidth(double columnWidth, const QSize& image)
{
    // A column narrower than 1 counts as unknown. An empty QSize has width -1, which becomes 0.
    const int width = columnWidth >= 1 ? static_cast<int>(columnWidth) : std::max(image.width(), 0);
    return clampWidth(width);
}

} // namespace ImageGeometry
