/*
 * Watches the widget for a change of parent and its current parent for new children, both through
 * one event filter. Each new sibling queues a raise of the widget, and a change of parent moves
 * the parent's filter across.
 */
#include "AboveLaterSiblings.h"

#include <QChildEvent>
#include <QEvent>
#include <QWidget>

AboveLaterSiblings::AboveLaterSiblings(QWidget* widget)
    : QObject(widget)
    , m_widget(widget)
{
    widget->installEventFilter(this);
    watchParent();
}

void AboveLaterSiblings::watchParent()
{
    if (m_parent)
        m_parent->removeEventFilter(this);
    m_parent = m_widget ? m_widget->parentWidget() : nullptr;
    if (m_parent)
        m_parent->installEventFilter(this);
}

bool AboveLaterSiblings::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && event->type() == QEvent::ParentChange) {
        watchParent();
    } else if (watched == m_parent && event->type() == QEvent::ChildAdded &&
               static_cast<QChildEvent*>(event)->child() != m_widget) {
        // Raised once the new child is in its place among the siblings.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // By the time the queued call runs, the widget may be gone or under another
                // parent; then nothing is raised.
                if (m_widget && m_widget->parentWidget() == m_parent)
                    m_widget->raise();
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
