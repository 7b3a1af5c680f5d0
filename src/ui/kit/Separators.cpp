#include "ui/kit/Separators.h"

#include <QPainter>

Separator::Separator(Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    initData();
}

void Separator::initData()
{
    m_color = QColor::fromRgbF(0.858f, 0.858f, 0.858f);
    m_lineWidth = 1;
    m_shadowON = false;
}

void Separator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal thickness = m_lineWidth + (m_shadowON ? 1 : 0);
    const qreal inset = m_shadowON ? 1 : 0;
    QRectF bar;
    QRectF shadow;
    if (m_orientation == Orientation::Horizontal) {
        bar = QRectF(0, height() - inset - thickness, width(), thickness);
        shadow = bar.translated(0, 1);
    } else {
        // The vertical bar runs along the left edge, one point higher with the shadow.
        bar = QRectF(0, -inset, thickness, height());
        shadow = bar.translated(0, 1);
    }
    if (m_shadowON)
        painter.fillRect(shadow, Qt::white);
    painter.fillRect(bar, m_color);
}
