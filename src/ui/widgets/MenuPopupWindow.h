#pragma once

#include <QWidget>

class MenuCloseRule;

// The window a choice list is shown in: a frameless pop-up above the main window. It
// closes by the application's one rule (MenuCloseRule): a press outside it, which then
// acts on what it lands on, but only closes when it is on the owner (the list's button),
// Escape, or the owner's page going.
class MenuPopupWindow : public QWidget
{
    Q_OBJECT

public:
    // The owner keeps the window; it is a window of its own, never a child view.
    explicit MenuPopupWindow(QWidget* owner);

    MenuCloseRule* closeRule() const { return m_rule; }

signals:
    // However it was hidden: by the code or by a click outside.
    void hidden();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    MenuCloseRule* m_rule = nullptr;
};
