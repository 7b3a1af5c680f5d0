/*
 * Builds the frameless pop-up for a choice list, ties it to the shared closing rule and signals
 * each hide.
 */
#include "ui/widgets/MenuPopupWindow.h"

#include "ui/kit/MenuCloseRule.h"

MenuPopupWindow::MenuPopupWindow(QWidget* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint)
    , m_rule(MenuCloseRule::follow(this, owner))
{
}

void MenuPopupWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit hidden();
}
