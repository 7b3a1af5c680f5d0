#include "ui/widgets/WindowClickCatcher.h"

#include <QEvent>
#include <QMouseEvent>

WindowClickCatcher::WindowClickCatcher(QWidget* host)
    : QWidget(host)
{
    setGeometry(host->rect());
    host->installEventFilter(this);
    raise();
    show();
}

bool WindowClickCatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void WindowClickCatcher::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit clicked();
}
