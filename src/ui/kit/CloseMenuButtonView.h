#pragma once

#include "ui/kit/MenuCloseRule.h"

#include <QPointer>
#include <QWidget>

class CloseMenuButtonView;

class CloseMenuButtonViewDelegate
{
public:
    virtual ~CloseMenuButtonViewDelegate() = default;
    virtual void close(CloseMenuButtonView* sender) = 0;
};

// The holder of the menus laid into a window: it spans the content of the window the
// menu opens in and holds the menu (and its sub-menus), yet only they take the pointer:
// what lies around them stays under the pointer. The menu closes by the application's one
// rule (MenuCloseRule): a press outside it, Escape, its button or window going; the rule
// asks the delegate to close.
class CloseMenuButtonView : public QWidget
{
    Q_OBJECT

public:
    explicit CloseMenuButtonView(QWidget* parent = nullptr);

    CloseMenuButtonViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(CloseMenuButtonViewDelegate* delegate) { m_delegate = delegate; }
    // Lays the holder over the whole content of the window and shows it on top; the
    // anchor is the button the menu was opened from, or the view it was opened over
    // (none: the window).
    void showOver(QWidget* window, QWidget* anchor = nullptr,
                  MenuCloseRule::Anchor kind = MenuCloseRule::Anchor::Toggle);
    MenuCloseRule* closeRule() const { return m_rule; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the menus lie: only there the holder takes the pointer and draws.
    void updateMask();
    bool holds(const QPoint& global) const;

    CloseMenuButtonViewDelegate* m_delegate = nullptr;
    MenuCloseRule* m_rule = nullptr;
};
