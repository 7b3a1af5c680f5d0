#include "ui/widgets/WindowClickCatcher.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

WindowClickCatcher::WindowClickCatcher(QWidget* host)
    : QWidget(host)
{
    setGeometry(host->rect());
    host->installEventFilter(this);
    raise();
    show();
    // Filters installed last see events first: a catcher made inside a menu hears
    // Escape before the menu's own.
    qApp->installEventFilter(this);
}

WindowClickCatcher::~WindowClickCatcher()
{
    qApp->removeEventFilter(this);
}

bool WindowClickCatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && isVisible() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        auto* target = qobject_cast<QWidget*>(watched);
        if (target && target->window() == window()) {
            // The override keeps Escape from any shortcut of the window (a popin's close)
            // while the menu is open: it comes back as a key press, which closes the menu.
            event->accept();
            if (type == QEvent::KeyPress)
                emit clicked();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WindowClickCatcher::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit clicked();
}
