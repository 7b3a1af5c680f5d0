/*
 * Fills a panel with light grey and one ruled edge, and a cover with almost clear white.
 */
#include "ContentSubEditorViews.h"

#include <QPainter>

namespace ContentSubEditorViews {

PanelView::PanelView(QWidget* parent, bool ruleOnTop)
    : QWidget(parent)
    , m_ruleOnTop(ruleOnTop)
{
}

void PanelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF4, 0xF4, 0xF4));
    painter.setPen(QColor(0xC8, 0xC8, 0xC8));
    // Pixel rows count from 0, so a panel 176 high has its bottom rule at 175.
    const int y = m_ruleOnTop ? 0 : height() - 1;
    painter.drawLine(0, y, width(), y);
}

void Hider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 255, 255, 3));
}

} // namespace ContentSubEditorViews
