/*
 * Paints a thin grey rounded outline over the parent's area; its size is set only in cover(), so
 * that has to be called again after the parent is resized.
 */
#include "ui/kit/FrameOverlay.h"

#include <QPainter>
#include <QPainterPath>

FrameOverlay::FrameOverlay(QWidget* parent, const QColor& cornerColor)
    : QWidget(parent)
    , m_cornerColor(cornerColor)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FrameOverlay::cover()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    show();
    raise();
}

void FrameOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(rect());
    QPainterPath inside;
    // The half-pixel inset keeps the 1 wide pen inside the widget: at width 100 the line is
    // centred on 0.5 and 99.5 and covers 0 to 100.
    inside.addRoundedRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    if (m_cornerColor.isValid()) {
        QPainterPath corners;
        corners.addRect(outer);
        painter.fillPath(corners.subtracted(inside), m_cornerColor);
    }
    painter.setPen(QPen(QColor(175, 175, 175), 1));
    painter.drawPath(inside);
}
