#include "ModuleColorUtils.h"

QColor ModuleColorUtils::easyColor(int r, int g, int b)
{
    return QColor::fromRgbF(float(r / 255.0), float(g / 255.0), float(b / 255.0));
}
