/*
 * Draws the divider and turns mouse events into relative travel for its delegate. A press records
 * the starting point, a move with the left button held reports the last and the new point, and a
 * release ends the drag. Hovering, dragging and disabling all share one highlight flag, which
 * decides the colour of the arrows.
 */
#include "SplitScrollerView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kOrange(243, 146, 0);
const QColor kPlain(120, 120, 120);
const QColor kBar(94, 94, 94);

} // namespace

SplitScrollerView::SplitScrollerView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("splitScrollerView"));
    setCursor(Qt::SizeHorCursor);
    setAttribute(Qt::WA_Hover);
}

void SplitScrollerView::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Global coordinates, because the delegate moves this widget during the drag and local ones
    // would shift with it.
    m_originPoint = event->globalPosition().toPoint();
}

void SplitScrollerView::mouseMoveEvent(QMouseEvent* event)
{
    if (!isEnabled() || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    const QPoint point = event->globalPosition().toPoint();
    if (m_delegate)
        m_delegate->mouseMoveToPoint(point, m_originPoint);
    // The origin follows the pointer, so the delegate receives increments: a press at 100 and
    // moves to 104 and 109 report 4, then 5.
    m_originPoint = point;
    setHighlighted(true);
}

void SplitScrollerView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    setHighlighted(false);
    if (m_delegate)
        m_delegate->mouseFinishDrag();
}

void SplitScrollerView::enterEvent(QEnterEvent* event)
{
    if (isEnabled())
        setHighlighted(true);
    QWidget::enterEvent(event);
}

void SplitScrollerView::leaveEvent(QEvent* event)
{
    if (isEnabled())
        setHighlighted(false);
    QWidget::leaveEvent(event);
}

void SplitScrollerView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        setCursor(isEnabled() ? Qt::SizeHorCursor : Qt::ArrowCursor);
        // Cleared here because leaveEvent ignores a disabled widget, and the arrows would
        // otherwise stay orange.
        if (!isEnabled())
            setHighlighted(false);
    }
    QWidget::changeEvent(event);
}

void SplitScrollerView::setHighlighted(bool highlighted)
{
    // Called on each move of a drag, so an unchanged state must not ask for a repaint.
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void SplitScrollerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal centre = width() / 2.0;
    painter.fillRect(QRectF(centre - 1, 0, 2, height()), kBar);
    // The arrows either side of the bar, halfway down.
    const qreal middle = height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_highlighted ? kOrange : kPlain);
    QPainterPath arrows;
    // Each arrow's base stands 1 point off the bar and its tip touches the widget's edge, so the
    // arrows lengthen with the width.
    arrows.moveTo(centre - 2, middle - 5);
    arrows.lineTo(centre - 2, middle + 5);
    arrows.lineTo(0, middle);
    arrows.closeSubpath();
    arrows.moveTo(centre + 2, middle - 5);
    arrows.lineTo(centre + 2, middle + 5);
    arrows.lineTo(width(), middle);
    arrows.closeSubpath();
    painter.drawPath(arrows);
}
