#pragma once

#include <QWidget>

// The window a choice list is shown in: a frameless pop-up above the main window. A
// mouse-down anywhere outside it closes it (the press is not passed on to what lies
// beneath), and so does Escape.
class MenuPopupWindow : public QWidget
{
    Q_OBJECT

public:
    // The owner keeps the window; it is a window of its own, never a child view.
    explicit MenuPopupWindow(QWidget* owner);

signals:
    // However it was hidden: by the code or by a click outside.
    void hidden();

protected:
    void hideEvent(QHideEvent* event) override;
};
