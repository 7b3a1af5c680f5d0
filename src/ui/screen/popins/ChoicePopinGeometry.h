#pragma once

#include <optional>

// The sizes of the choice popins, in whole points (every value truncated toward zero).
// Buttons are laid from the right edge of their strip: the rightmost 14 points from
// it, each next one 6 points to the left of the previous, each as wide as its title
// plus 30.
namespace ChoicePopinGeometry {

struct ButtonPlace
{
    int x = 0;
    int width = 0;
    bool operator==(const ButtonPlace&) const = default;
};

// The rightmost button of a strip `stripWidth` wide, for a title `titleWidth` wide.
ButtonPlace rightmostButton(double stripWidth, double titleWidth);
// The button placed directly left of `right`.
ButtonPlace buttonLeftOf(const ButtonPlace& right, double titleWidth);

// The caption column: 530 wide when the caption is wider than 530, else the caption's
// width plus 50.
double captionColumnWidth(int captionWidth);
// The popin's width around a caption column.
int popinWidth(double captionColumnWidth);
// The popin's height: button strip + caption view + 50, made even.
int popinHeight(double stripHeight, double captionViewHeight);

// The width the three-choice popin's buttons need (titles of the labels that are set).
int threeChoicesRowWidth(std::optional<double> yesTitle, std::optional<double> noTitle,
                         std::optional<double> cancelTitle);

// The list popin's two buttons: ok 15 points from the right edge, cancel 10 points left
// of it, each as wide as its title plus 15.
ButtonPlace listOkButton(double stripWidth, double titleWidth);
ButtonPlace listCancelButton(const ButtonPlace& ok, double titleWidth);

} // namespace ChoicePopinGeometry
