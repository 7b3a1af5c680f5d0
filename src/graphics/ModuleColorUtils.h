#pragma once

#include <QColor>

// Colours of the builder's modules and themes.
class ModuleColorUtils
{
public:
    // The sRGB colour of the three values divided by 255, opaque. Values outside 0 to
    // 255 are kept as extended components outside 0 to 1.
    static QColor easyColor(int r, int g, int b);
};
