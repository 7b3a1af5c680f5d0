#include "ui/widgets/MenuPopupWindow.h"

MenuPopupWindow::MenuPopupWindow(QWidget* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint)
{
    // The click that closes the list must not also press what lies beneath (the
    // list's own button would open it again at once).
    setAttribute(Qt::WA_NoMouseReplay);
}

void MenuPopupWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit hidden();
}
