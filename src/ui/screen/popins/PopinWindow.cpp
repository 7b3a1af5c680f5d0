/*
 * Lays a translucent overlay exactly over a back view that may sit deep inside its window.
 * makeKeyAndOrderFront moves the overlay into that window and installs event filters on the back
 * view and its ancestors. A Move or Resize seen by the filters recomputes the frame, and a change
 * of size then stretches the mask and emits frameDidChange. The back view has to be set before the
 * form without arguments is called, since the window is found through it. orderOut removes the
 * filters and the focus connection.
 */
#include "ui/screen/popins/PopinWindow.h"

#include "core/Log.h"
#include "ui/kit/MaskingView.h"

#include <QApplication>
#include <QEvent>
#include <QThread>

PopinWindow::PopinWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PopinWindow"));
    setAttribute(Qt::WA_NoMousePropagation);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    m_maskingView = new MaskingView(this);
    m_maskingView->setMaskingColor(QColor(0, 0, 0, 110));
    hide();
}

PopinWindow::~PopinWindow()
{
    // QWidget's destructor moves the focus: the guard must not see a half-destroyed window.
    disconnect(m_focusGuard);
    stopObserving();
    const QCoreApplication* app = QCoreApplication::instance();
    QV_LOG_VERBOSE("[%1|DEALLOC] Main Thread : %2", "PopinWindow", !app || QThread::currentThread() == app->thread());
}

void PopinWindow::setBackView(QWidget* view)
{
    if (m_backView == view)
        return;
    // The old chain loses its filters before the pointer changes; a hidden overlay observes
    // nothing until it is next shown.
    stopObserving();
    m_backView = view;
    if (isVisible())
        observe();
}

void PopinWindow::makeKeyAndOrderFront()
{
    makeKeyAndOrderFront(m_backView ? m_backView->window() : nullptr);
}

void PopinWindow::makeKeyAndOrderFront(QWidget* window)
{
    if (!window)
        return;
    // Set before observe and redisplay, which both read it.
    m_parentWindow = window;
    // QWidget::setParent hides the widget, so show() has to come after it.
    if (parentWidget() != window)
        setParent(window);
    observe();
    redisplay();
    show();
    raise();
    // One connection serves repeated calls; a second would run the guard twice for each focus
    // change.
    if (!m_focusGuard) {
        if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
            m_focusGuard = connect(application, &QApplication::focusChanged, this,
                                   [this](QWidget*, QWidget* now) { keepFocusOutOfBackView(now); });
    }
    setFocus(Qt::OtherFocusReason);
}

void PopinWindow::keepFocusOutOfBackView(QWidget* now)
{
    // When the back view is the window itself, the popins' controls are its descendants too; the
    // isAncestorOf test lets them keep the focus.
    if (!now || !isVisible() || !m_backView || isAncestorOf(now))
        return;
    if (now == m_backView || m_backView->isAncestorOf(now))
        setFocus(Qt::OtherFocusReason);
}

void PopinWindow::orderOut()
{
    stopObserving();
    disconnect(m_focusGuard);
    m_focusGuard = {};
    hide();
}

void PopinWindow::observe()
{
    stopObserving();
    // The back view and each parent up to the window: any of them moving or resizing
    // moves the back view's rectangle in the window.
    for (QWidget* widget = m_backView; widget; widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        m_observed.append(widget);
        if (widget == m_parentWindow || widget->isWindow())
            break;
    }
}

void PopinWindow::stopObserving()
{
    for (const QPointer<QWidget>& widget : std::as_const(m_observed)) {
        if (widget)
            widget->removeEventFilter(this);
    }
    m_observed.clear();
}

bool PopinWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        redisplay();
    return QWidget::eventFilter(watched, event);
}

void PopinWindow::redisplay()
{
    if (m_resizing)
        return;
    m_resizing = true;
    // One step for the new frame and its redrawing.
    setUpdatesEnabled(false);
    updateFrame();
    setUpdatesEnabled(true);
    m_resizing = false;
}

void PopinWindow::updateFrame()
{
    if (!m_backView || !m_parentWindow)
        return;
    // A back view at (10, 20) in a panel at (100, 50) of the window gives (110, 70).
    const QPoint origin = m_backView == m_parentWindow ? QPoint(0, 0) : m_backView->mapTo(m_parentWindow, QPoint(0, 0));
    setGeometry(QRect(origin, m_backView->size()));
}

void PopinWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_maskingView)
        m_maskingView->setGeometry(rect());
    emit frameDidChange();
}
