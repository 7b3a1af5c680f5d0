/*
 * Reads and writes the tag through Qt's property system; null widgets are tolerated.
 */
#include "ViewTag.h"

#include <QVariant>
#include <QWidget>

namespace ViewTag {

int tag(const QWidget* widget)
{
    return widget ? widget->property("tag").toInt() : 0;
}

void setTag(QWidget* widget, int tag)
{
    if (widget)
        widget->setProperty("tag", tag);
}

} // namespace ViewTag
