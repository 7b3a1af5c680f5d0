#include "ui/kit/CloseMenuButtonView.h"

#include <QChildEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRegion>

CloseMenuButtonView::CloseMenuButtonView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::ClickFocus);
    m_rule = new MenuCloseRule(this, [this] {
        if (m_delegate)
            m_delegate->close(this);
        else
            hide();
    });
    m_rule->setInside([this](const QPoint& global) { return holds(global); });
    hide();
}

void CloseMenuButtonView::showOver(QWidget* window, QWidget* anchor, MenuCloseRule::Anchor kind)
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
    updateMask();
    show();
    raise();
    if (anchor)
        m_rule->opened(anchor, kind);
    else
        m_rule->opened(window, MenuCloseRule::Anchor::Place);
}

bool CloseMenuButtonView::holds(const QPoint& global) const
{
    if (!isVisible())
        return false;
    const QPoint local = mapFromGlobal(global);
    for (const QObject* child : children()) {
        const auto* view = qobject_cast<const QWidget*>(child);
        if (view && view->isVisible() && view->geometry().contains(local))
            return true;
    }
    return false;
}

void CloseMenuButtonView::updateMask()
{
    QRegion region;
    for (const QObject* child : children()) {
        const auto* view = qobject_cast<const QWidget*>(child);
        if (view && !view->isHidden())
            region += view->geometry();
    }
    // An empty mask would be no mask at all, the holder over the whole window.
    if (region.isEmpty())
        region = QRegion(0, 0, 1, 1);
    setMask(region);
}

void CloseMenuButtonView::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
    if (event->added() || event->removed())
        updateMask();
}

bool CloseMenuButtonView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched != parentWidget() && watched->parent() == this &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide))
        updateMask();
    // The holder follows the size of the window it covers.
    if (watched == parentWidget() && type == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // Another screen or a popin shown on the window (a shortcut while the menu is open)
    // would come over the menu, which belonged to what was shown before: the menu closes.
    // Looked at once the change is done; a menu opened over this one brings a holder of
    // its own and leaves it open.
    if (watched == parentWidget() && type == QEvent::ChildAdded && isVisible()) {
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
    // Only the menus' own gaps reach the holder; they are the menu's.
    event->accept();
}

void CloseMenuButtonView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The menu's own close hid it (its window's hiding closed the menu first).
    m_rule->closed();
}
