#include "ui/widgets/WindowClickCatcher.h"

#include "ui/kit/MenuCloseRule.h"

WindowClickCatcher::WindowClickCatcher(QWidget* host, QWidget* anchor)
    : QWidget(host)
{
    // Only a place in the stacking order: what is raised after it is the menu.
    setGeometry(0, 0, 0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    raise();
    show();
    m_rule = new MenuCloseRule(this, [this] { emit clicked(); });
    m_rule->setInside([this](const QPoint& global) { return coveredAbove(global); });
    if (anchor)
        m_rule->opened(anchor, MenuCloseRule::Anchor::Toggle);
    else
        m_rule->opened(host, MenuCloseRule::Anchor::Place);
}

bool WindowClickCatcher::coveredAbove(const QPoint& global) const
{
    QWidget* host = parentWidget();
    if (!host)
        return false;
    const QPoint local = host->mapFromGlobal(global);
    const QObjectList& siblings = host->children();
    // Children are in stacking order, the topmost last.
    for (qsizetype i = siblings.indexOf(const_cast<WindowClickCatcher*>(this)) + 1; i < siblings.size(); ++i) {
        const auto* view = qobject_cast<const QWidget*>(siblings[i]);
        if (view && view->isVisible() && !view->isWindow() && view->geometry().contains(local))
            return true;
    }
    return false;
}

void WindowClickCatcher::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!isVisibleTo(parentWidget()))
        m_rule->closed();
}
