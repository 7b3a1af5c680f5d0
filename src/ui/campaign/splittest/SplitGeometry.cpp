/*
 * Converts between a split percentage and the pixel layout of a band that holds groups A and B, a
 * divider and the rest. The percentage marks the divider's centre and covers A and B together, so
 * each group gets half of it.
 */
#include "SplitGeometry.h"

#include <QFont>
#include <QFontMetricsF>

#include <cmath>

namespace SplitGeometry {

qint64 initialPercent(std::optional<qint64> stored)
{
    // A missing value is read as 0 and meets the same range check; both limits are accepted.
    const qint64 percent = stored.value_or(0);
    return percent < MinimumPercent || percent > MaximumPercent ? DefaultPercent : percent;
}

float widthForPercent(qint64 percent, float bandWidth, float dividerWidth)
{
    // Solves centre = 2 * width + Gap + dividerWidth / 2 for the width.
    const float centre = float(percent) / 100.0f * bandWidth;
    return (centre - dividerWidth / 2.0f - float(Gap)) / 2.0f;
}

int wholeWidthForPercent(qint64 percent, float bandWidth, float dividerWidth)
{
    return int(widthForPercent(percent, bandWidth, dividerWidth));
}

Layout layoutForWidth(float widthAB, float bandWidth, float dividerWidth)
{
    Layout layout;
    layout.widthAB = widthAB;
    layout.bX = widthAB + float(Gap);
    layout.dividerX = 2.0f * widthAB + float(Gap);
    layout.restX = layout.dividerX + dividerWidth;
    layout.restWidth = bandWidth - layout.restX;
    return layout;
}

bool acceptsDivider(float dividerX, float bandWidth, float dividerWidth)
{
    const float centre = dividerX + dividerWidth / 2.0f;
    return centre >= 0.02f * bandWidth && centre <= 0.8f * bandWidth;
}

std::optional<int> draggedWidth(int currentWidth, int dx, float bandWidth, float dividerWidth)
{
    // A and B share the movement: width 100 dragged by 7 gives 207 / 2 = 103.
    const int width = (2 * currentWidth + dx) / 2;
    if (!acceptsDivider(float(2 * width + Gap), bandWidth, dividerWidth))
        return std::nullopt;
    return width;
}

float percentForDivider(float dividerX, float bandWidth, float dividerWidth)
{
    if (bandWidth <= 0)
        return 0;
    return (dividerX + dividerWidth / 2.0f) / bandWidth * 100.0f;
}

int shownPercent(float percent)
{
    const int whole = int(percent);
    // Odd values go up to the next even one: 37.9 becomes 37, then 38.
    return whole + whole % 2;
}

qint64 storedPercent(float percent)
{
    // The default rounding mode rounds halves to the even neighbour.
    return qint64(std::nearbyint(double(percent)));
}

Groups groupsFor(qint64 count, float percent)
{
    Groups groups;
    // Rounded down, the rest takes the remainder: 1001 at 20 percent gives 100, 100 and 801.
    groups.group = qint64(float(count) * percent / 100.0f * 0.5f);
    groups.rest = count - 2 * groups.group;
    return groups;
}

int fittedFontSize(const QString& text, float availableWidth, int from, int to)
{
    QFont font(QStringLiteral("Arial"));
    for (int size = from; size <= to; ++size) {
        font.setPointSizeF(size);
        // If even the first size is too wide, this returns from - 1.
        if (QFontMetricsF(font).horizontalAdvance(text) > availableWidth)
            return size - 1;
    }
    return to;
}

} // namespace SplitGeometry
