/*
 * Keeps a grey layer fitted to its parent and drives the spinner both from setVisible and from the
 * show and hide events, so that it turns whichever way the overlay appears. Unless setSpinner
 * supplied a spinner, the first setVisible call or show event makes one. The parent's resizes
 * arrive through an event filter.
 */
#include "ui/kit/LockScreenView.h"

#include "ui/kit/SpinnerView.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

constexpr int kSpinnerSide = 40;

} // namespace

LockScreenView::LockScreenView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::ClickFocus);
    followParent();
}

LockScreenView::LockScreenView(const QRect& frame, QWidget* parent)
    : LockScreenView(parent)
{
    setGeometry(frame);
}

void LockScreenView::followParent()
{
    // Without a parent there is no size to follow, and the overlay keeps the geometry it is given.
    if (!parentWidget())
        return;
    // The base for the first difference worked out in eventFilter.
    m_parentSize = parentWidget()->size();
    parentWidget()->installEventFilter(this);
}

bool LockScreenView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // Flexible width and height: the overlay grows and shrinks with its parent.
        const QSize size = parentWidget()->size();
        // The difference is applied, not the parent's size, which keeps the margins: a parent
        // going from 400 to 500 wide takes a 380 wide overlay to 480.
        const QSize change = size - m_parentSize;
        m_parentSize = size;
        resize(width() + change.width(), height() + change.height());
    }
    return QWidget::eventFilter(watched, event);
}

void LockScreenView::setSpinner(SpinnerView* spinner)
{
    // Only stores the pointer: parent and showing are left to the caller, and the spinner is
    // centred at the overlay's next resize.
    m_spinner = spinner;
}

void LockScreenView::initSpinner()
{
    m_spinner = new SpinnerView(this);
    // An overlay 200 wide puts the left edge at 100 - 20 = 80.
    m_spinner->setGeometry(width() / 2 - kSpinnerSide / 2, height() / 2 - kSpinnerSide / 2, kSpinnerSide, kSpinnerSide);
    m_spinner->show();
}

void LockScreenView::setVisible(bool visible)
{
    if (!m_spinner)
        initSpinner();
    if (visible)
        m_spinner->startAnimation(m_spinner);
    else
        m_spinner->stopAnimation(m_spinner);
    QWidget::setVisible(visible);
    // Siblings created after the overlay would otherwise lie above it.
    if (visible)
        raise();
}

// Shown or hidden with its parent rather than through setVisible.
void LockScreenView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_spinner)
        initSpinner();
    m_spinner->startAnimation(m_spinner);
}

void LockScreenView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Nothing is created here: without a spinner there is nothing to stop.
    if (m_spinner)
        m_spinner->stopAnimation(m_spinner);
}

void LockScreenView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Flexible margins on all four sides keep the spinner in the middle.
    if (m_spinner)
        m_spinner->move(width() / 2 - m_spinner->width() / 2, height() / 2 - m_spinner->height() / 2);
}

void LockScreenView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.5f));
}

void LockScreenView::mousePressEvent(QMouseEvent* event)
{
    // Accepted with nothing done, as in the handlers below, so that the event ends at the overlay.
    event->accept();
}
void LockScreenView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}
void LockScreenView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}
void LockScreenView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}
void LockScreenView::wheelEvent(QWheelEvent* event)
{
    event->accept();
}
void LockScreenView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}
