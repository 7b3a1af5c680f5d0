#pragma once

#include <QList>
#include <QPointer>

class QAbstractButton;
class QWidget;

// While a value of a settings page is invalid, the buttons of the window that holds the
// page (the panel's tabs, pages and close button) are disabled, so that the panel cannot
// be left until the value is corrected. Only the buttons it disabled are enabled again:
// one that was off for its own reason stays off. The page's own controls are left to
// the page. Main thread only.
class WindowButtonsLock
{
public:
    // Disables every enabled button of the page's window outside the page; nothing when
    // already locked.
    void lock(QWidget* page);
    void unlock();
    bool isLocked() const { return m_locked; }

    // The window of the page: the popin that shows it, else its top-level widget.
    static QWidget* windowOf(QWidget* page);

private:
    QList<QPointer<QAbstractButton>> m_disabled;
    bool m_locked = false;
};
