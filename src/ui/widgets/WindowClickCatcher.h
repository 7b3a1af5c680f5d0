#pragma once

#include <QWidget>

class MenuCloseRule;

// The closing of a calendar or menu laid into a window, by the application's one rule
// (MenuCloseRule): it tells clicked() on a press anywhere but on the views raised over it
// after it was made (the calendar and what that opens), on Escape, and when its button
// or window goes. It covers nothing: the press goes on to what it lands on, except on the
// button, which it only closes.
class WindowClickCatcher : public QWidget
{
    Q_OBJECT

public:
    explicit WindowClickCatcher(QWidget* host, QWidget* anchor = nullptr);

    MenuCloseRule* closeRule() const { return m_rule; }

signals:
    void clicked();

protected:
    // Hidden by its owner's close: the menu is closed.
    void hideEvent(QHideEvent* event) override;

private:
    // Over one of the views stacked above the catcher.
    bool coveredAbove(const QPoint& global) const;

    MenuCloseRule* m_rule = nullptr;
};
