#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The arithmetic of the split-test page's band: groups A and B side by side (each w
// wide, 6 points apart), the divider after them (s wide) and the rest up to the band's
// end (W). The divider's centre, as a share of W, is the percent of the recipients
// that A and B take together. Pure.
namespace SplitGeometry {

inline constexpr int Gap = 6;
inline constexpr qint64 DefaultPercent = 20;
inline constexpr qint64 MinimumPercent = 20;
inline constexpr qint64 MaximumPercent = 80;
// At or under that many recipients, the page warns that a split tells little.
inline constexpr qint64 FewRecipients = 300;

// Where the zones start, and their widths.
struct Layout
{
    float widthAB = 0;
    float bX = 0;
    float dividerX = 0;
    float restX = 0;
    float restWidth = 0;
};

// The percent the page starts from: the stored one, or 20 when absent or outside
// 20..80.
qint64 initialPercent(std::optional<qint64> stored);
// The width of A and B for a whole percent, in single precision.
float widthForPercent(qint64 percent, float bandWidth, float dividerWidth);
// The same truncated to whole points, as a window resize lays the band out.
int wholeWidthForPercent(qint64 percent, float bandWidth, float dividerWidth);
Layout layoutForWidth(float widthAB, float bandWidth, float dividerWidth);
// Whether a divider whose left edge stands there has its centre within 2 % and 80 %
// of the band, both included.
bool acceptsDivider(float dividerX, float bandWidth, float dividerWidth);
// The new width of A and B after a drag of dx points from the current width; none
// when the divider would leave the accepted range.
std::optional<int> draggedWidth(int currentWidth, int dx, float bandWidth, float dividerWidth);
// The unrounded percent the divider stands for.
float percentForDivider(float dividerX, float bandWidth, float dividerWidth);
// The percent the label shows: the whole part, raised to the next even number.
int shownPercent(float percent);
// The percent stored: rounded to the nearest whole number, halves to even.
qint64 storedPercent(float percent);

// The recipients of each test group, and of the rest.
struct Groups
{
    qint64 group = 0;
    qint64 rest = 0;
    // A split needs at least one recipient in each group.
    bool valid() const { return group > 0; }
};
Groups groupsFor(qint64 count, float percent);

// The size, from `from` to `to`, whose text fits the width: one less than the first
// size at which it is wider, or `to` when none is.
int fittedFontSize(const QString& text, float availableWidth, int from, int to);

} // namespace SplitGeometry
