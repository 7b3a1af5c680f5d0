#include "TarvonelWindow.h"

#include <QCloseEvent>

TarvonelWindow::TarvonelWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
}

void TarvonelWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit didResize();
}

void TarvonelWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const bool minimized = windowState().testFlag(Qt::WindowMinimized);
    if (minimized == m_minimized)
        return;
    m_minimized = minimized;
    // The window system tells Qt once the state has changed; the screens learn of it
    // in the order they would have before and after it.
    if (minimized)
        emit willMiniaturize();
    else
        emit didDeminiaturize();
}

void TarvonelWindow::closeEvent(QCloseEvent* event)
{
    if (!m_closeHandler)
        return QWidget::closeEvent(event);
    event->ignore();
    m_closeHandler();
}
