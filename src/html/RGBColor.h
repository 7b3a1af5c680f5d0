#pragma once

// A colour as the editors exchange it: red, green and blue components from 0 to 1 and
// an alpha, without the Qt GUI module (the screens turn it into a QColor with
// QColor::fromRgbF).
struct RGBColor
{
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    friend bool operator==(const RGBColor&, const RGBColor&) = default;
};
