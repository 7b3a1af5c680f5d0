#pragma once

#include <QWidget>

// A transparent layer over the whole of a window's content that takes a click anywhere
// not covered by the views above it: what closes menus and calendars laid into the window
// when the user clicks outside them, or presses Escape in that window (wherever the
// keyboard is: the last catcher made, the innermost menu, takes it). It follows the
// window's size.
class WindowClickCatcher : public QWidget
{
    Q_OBJECT

public:
    explicit WindowClickCatcher(QWidget* host);
    ~WindowClickCatcher() override;

signals:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
