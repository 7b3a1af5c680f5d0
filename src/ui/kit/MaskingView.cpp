/*
 * Paints a dimming shape over its bounds and ends mouse events at itself. Hiding the mask changes
 * the painting only, so the blocking goes on; ClearMaskingView inherits that blocking and paints
 * nothing.
 */
#include "ui/kit/MaskingView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

MaskingView::MaskingView(QWidget* parent)
    : QWidget(parent)
    , m_maskingColor(0, 0, 0, 191)
{
    setAttribute(Qt::WA_NoMousePropagation);
    // Without tracking, moves made with no button held would not be delivered here.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

void MaskingView::hide(bool hideMask)
{
    m_hideMask = hideMask;
    update();
}

void MaskingView::paintEvent(QPaintEvent*)
{
    if (m_hideMask)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    // Capped at half the shorter side so that the curves fit: a cover 10 by 3 gets 1.5 instead of
    // 2.
    const qreal radius = std::min<qreal>(2, std::min(r.width(), r.height()) / 2);
    QPainterPath path(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.right(), r.bottom() - radius);
    // The corner itself is the control point of the curve that rounds it.
    path.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
    path.lineTo(r.left() + radius, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - radius));
    path.closeSubpath();
    painter.fillPath(path, m_maskingColor);
}

void MaskingView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void MaskingView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}
void MaskingView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}
void MaskingView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}
void MaskingView::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

ClearMaskingView::ClearMaskingView(QWidget* parent)
    : MaskingView(parent)
{
}

void ClearMaskingView::paintEvent(QPaintEvent*)
{
}
