#include "ui/kit/CloseMenuButtonView.h"

#include <QChildEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>

CloseMenuButtonView::CloseMenuButtonView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    hide();
}

void CloseMenuButtonView::showOver(QWidget* window)
{
    if (parentWidget() != window) {
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        setParent(window);
        if (window)
            window->installEventFilter(this);
    }
    if (window)
        setGeometry(window->rect());
    show();
    raise();
}

bool CloseMenuButtonView::eventFilter(QObject* watched, QEvent* event)
{
    // The catcher follows the size of the window it covers.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // Another screen or a popin shown on the window (a shortcut while the menu is open)
    // would come over the menu, which belonged to what was shown before: the menu closes.
    // Looked at once the change is done; a menu opened over this one brings a catcher of
    // its own and leaves it open.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded && isVisible()) {
        QPointer<QObject> child = static_cast<QChildEvent*>(event)->child();
        if (child != this) {
            QMetaObject::invokeMethod(
                this,
                [this, child] {
                    auto* widget = qobject_cast<QWidget*>(child.data());
                    if (isVisible() && widget && widget->isVisible() && widget->parentWidget() == parentWidget() &&
                        !qobject_cast<CloseMenuButtonView*>(widget) && m_delegate)
                        m_delegate->close(this);
                },
                Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CloseMenuButtonView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (m_delegate)
        m_delegate->close(this);
}

void CloseMenuButtonView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}
void CloseMenuButtonView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}
void CloseMenuButtonView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}
