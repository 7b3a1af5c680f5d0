#include "ui/kit/CloseMenuButtonView.h"

#include <QEvent>
#include <QMouseEvent>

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
