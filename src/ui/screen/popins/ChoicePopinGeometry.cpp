/*
 * Turns measured title and caption widths into whole-number button places and popin sizes, through
 * functions that keep no state. A button row is worked out from right to left, because each place
 * is computed from the x of the one to its right.
 */
#include "ui/screen/popins/ChoicePopinGeometry.h"

#include <algorithm>

namespace ChoicePopinGeometry {

namespace {

constexpr double kTitlePadding = 30;
constexpr double kRightMargin = 14;
constexpr double kGap = 6;
constexpr double kMaxCaptionColumn = 530;

} // namespace

ButtonPlace rightmostButton(double stripWidth, double titleWidth)
{
    // A strip of 500 and a title of 40 give x 416 and width 70, so the button ends at 486.
    return {int(stripWidth - (titleWidth + kTitlePadding + kRightMargin)), int(titleWidth + kTitlePadding)};
}

ButtonPlace buttonLeftOf(const ButtonPlace& right, double titleWidth)
{
    return {int(right.x - (titleWidth + kTitlePadding + kGap)), int(titleWidth + kTitlePadding)};
}

double captionColumnWidth(int captionWidth)
{
    return captionWidth > kMaxCaptionColumn ? kMaxCaptionColumn : captionWidth + 50.0;
}

int popinWidth(double captionColumnWidth)
{
    return int(captionColumnWidth + 100);
}

int popinHeight(double stripHeight, double captionViewHeight)
{
    const int height = int(stripHeight + captionViewHeight + 50);
    // For example, 60 + 45 + 50 = 155 becomes 156.
    return height % 2 ? height + 1 : height;
}

int threeChoicesRowWidth(std::optional<double> yesTitle, std::optional<double> noTitle,
                         std::optional<double> cancelTitle)
{
    double width = 22;
    // This replaces the starting 22 and includes it again, so it counts once: yes 40 and no 30
    // give 98 + 66 = 164.
    if (yesTitle)
        width = *yesTitle + 22 + kTitlePadding + kGap;
    if (noTitle)
        width += *noTitle + kTitlePadding + kGap;
    if (cancelTitle)
        width += *cancelTitle + kTitlePadding + kGap;
    return int(width);
}

ButtonPlace listOkButton(double stripWidth, double titleWidth)
{
    return {int(stripWidth - (titleWidth + 15) - 15), int(titleWidth + 15)};
}

ButtonPlace listCancelButton(const ButtonPlace& ok, double titleWidth)
{
    return {int(ok.x - (titleWidth + 15) - 10), int(titleWidth + 15)};
}

} // namespace ChoicePopinGeometry
