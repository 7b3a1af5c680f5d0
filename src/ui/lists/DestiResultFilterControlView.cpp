/*
 * Puts the button 10 pixels after the filter view: widths 200 and 30 make the container 240 wide.
 */
#include "DestiResultFilterControlView.h"

#include <QAbstractButton>

void DestiResultFilterControlView::viewDidResize()
{
    if (!m_filterView || !m_cleanFilterButton)
        return;
    const int buttonX = m_filterView->width() + 10;
    setGeometry(x(), y(), buttonX + m_cleanFilterButton->width(), height());
    m_cleanFilterButton->move(buttonX, m_cleanFilterButton->y());
}
