/*
 * Walks up from a page to the widget that holds it, switches off the enabled buttons outside the
 * page and remembers them for unlock().
 */
#include "WindowButtonsLock.h"

#include <QAbstractButton>

QWidget* WindowButtonsLock::windowOf(QWidget* page)
{
    if (!page)
        return nullptr;
    // The popin frame holds the panel's tabs and its close button.
    for (QWidget* ancestor = page->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (ancestor->objectName() == QLatin1String("PopinMainViewContoller"))
            return ancestor;
    }
    // For a page without a parent this is the page itself, so lock() finds no button outside it.
    return page->window();
}

void WindowButtonsLock::lock(QWidget* page)
{
    if (m_locked || !page)
        return;
    m_locked = true;
    QWidget* window = windowOf(page);
    if (!window)
        return;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isEnabled() && !page->isAncestorOf(button)) {
            button->setEnabled(false);
            m_disabled.append(button);
        }
    }
}

void WindowButtonsLock::unlock()
{
    if (!m_locked)
        return;
    m_locked = false;
    for (const QPointer<QAbstractButton>& button : std::as_const(m_disabled)) {
        // The pointer is null when the button was destroyed during the lock.
        if (button)
            button->setEnabled(true);
    }
    m_disabled.clear();
}
