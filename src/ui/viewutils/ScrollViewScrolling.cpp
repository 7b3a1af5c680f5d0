/*
 * Moves the vertical scroll bar to one end of its range, leaving the horizontal one alone; a null
 * area is ignored.
 */
#include "ScrollViewScrolling.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace ScrollViewScrolling {

void scrollToTop(QAbstractScrollArea* area)
{
    if (area)
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
}

void scrollToBottom(QAbstractScrollArea* area)
{
    if (area)
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
}

} // namespace ScrollViewScrolling
