/*
 * Small Qt widgets that do their work inside event handlers, plus one helper that slides a widget
 * to a new position. The button row places its children again when it is resized or its children
 * change. The tracking layer and the scroll area report pointer and wheel events to a delegate
 * they do not own, which may be null. The content view and the scroll area put off their sizing
 * and first scroll position until they are painted.
 */
#include "ui/kit/SmallViews.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollBar>

// --- CellButtonsView -----------------------------------------------------------------------

void CellButtonsView::layoutButtons()
{
    // isHidden() is true only for a child hidden itself, so the row can be laid out before it is
    // on screen, when isVisible() would be false for its children.
    QList<QWidget*> visible;
    for (QObject* child : children()) {
        auto* view = qobject_cast<QWidget*>(child);
        if (view && !view->isHidden())
            visible << view;
    }
    // Width 100 with two buttons gives x = 100 - 61 = 39: the buttons cover 39 to 64 and 67 to 92.
    float x = float(width()) - (28.0f * float(visible.size()) + 5.0f);
    const float y = float(height()) / 2.0f - 12.5f;
    for (QWidget* view : std::as_const(visible)) {
        // Widgets sit on whole points: the half point of an odd height is dropped.
        view->setGeometry(int(x), int(y), 25, 25);
        x += 28;
    }
}

bool CellButtonsView::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // Qt posts LayoutRequest to the parent when a child is shown or hidden, so the remaining
    // buttons close up.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ChildAdded)
        layoutButtons();
    return handled;
}

void CellButtonsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

// --- ViewTransform ---------------------------------------------------------------------------

void ViewTransform::translateToOrigin(QWidget* view, const QPoint& origin, float duration)
{
    if (!view)
        return;
    // With no start value set, the move begins at the view's current position. The view owns the
    // animation, so destroying the view midway ends it too.
    auto* animation = new QPropertyAnimation(view, "pos", view);
    animation->setDuration(int(duration * 1000));
    animation->setEndValue(origin);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// --- GRHTrackingMouseView ------------------------------------------------------------------

GRHTrackingMouseView::GRHTrackingMouseView(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a mouse button is held.
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
}

void GRHTrackingMouseView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setFocus(Qt::MouseFocusReason);
}

void GRHTrackingMouseView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_delegate)
        m_delegate->isSelected(true);
    m_mouseLoc = event->position().toPoint();
}

void GRHTrackingMouseView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_delegate)
        m_delegate->isSelected(false);
    if (hasFocus())
        clearFocus();
}

// --- QVPanel ---------------------------------------------------------------------------------

QVPanel::QVPanel(QWidget* parent, Qt::WindowFlags)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    // The flags asked for are ignored: always borderless and see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setFocusPolicy(Qt::StrongFocus);
}

// --- ContentScrollView -----------------------------------------------------------------------

void ContentScrollView::setHeightView(int height)
{
    m_height = height;
    setGeometry(0, 0, width(), height);
}

void ContentScrollView::fitToParent()
{
    // Zero means no height was set yet. The current height is kept once, before the view is
    // stretched, so later growth is not mistaken for content.
    if (m_height == 0)
        m_height = height();
    const int parentHeight = parentWidget() ? parentWidget()->height() : 0;
    // Content 300 in a parent of 500 becomes 500; in a parent of 200 it stays 300.
    setGeometry(0, 0, width(), m_height + std::max(0, parentHeight - m_height));
}

void ContentScrollView::paintEvent(QPaintEvent* event)
{
    fitToParent();
    QWidget::paintEvent(event);
}

// --- ScrollView --------------------------------------------------------------------------------

ScrollView::ScrollView(QWidget* parent)
    : QScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ScrollView::wheelEvent(QWheelEvent* event)
{
    // The area scrolls first, so the delegate sees the new scroll bar position.
    QScrollArea::wheelEvent(event);
    if (m_delegate)
        m_delegate->scrollWheel();
}

void ScrollView::paintEvent(QPaintEvent* event)
{
    if (m_isResizing) {
        verticalScrollBar()->setValue(0);
        m_isResizing = false;
    }
    QScrollArea::paintEvent(event);
}
