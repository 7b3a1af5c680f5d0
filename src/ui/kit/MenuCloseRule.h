#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QMouseEvent;

// How every menu and pop-up of the application goes away, whatever draws it (a view laid
// into the window or a window of its own):
// - on a press outside it: the menu closes and the press goes on to what it lands on, as
//   desktop menus do here, except on the button that opened it, which the press only
//   closes (it would open the menu again);
// - on Escape, wherever the keyboard is (the menu opened last closes first);
// - when the view it was opened from is hidden or goes (the page under it went away);
// - on its choice: each menu closes itself there, and this rule closes nothing twice.
// The menu tells the rule when it opens and closes; the rule calls the menu's own close.
class MenuCloseRule : public QObject
{
    Q_OBJECT

public:
    // What the view a menu was opened from is to it.
    enum class Anchor
    {
        // The button that opens and closes it: a press on it only closes.
        Toggle,
        // A view it was opened over (a context menu): a press on it acts as anywhere else.
        Place
    };

    // menu: what is drawn (its rectangle is the inside; see setInside); close: the menu's
    // own way to close, which ends in closed().
    MenuCloseRule(QWidget* menu, std::function<void()> close);
    ~MenuCloseRule() override;

    // Where a press counts as inside the menu, in global coordinates (for a menu made of
    // several views); by default the menu's own rectangle and the windows it made.
    void setInside(std::function<bool(const QPoint&)> inside) { m_inside = std::move(inside); }

    void opened(QWidget* anchor, Anchor kind = Anchor::Toggle);
    void closed();
    // Closes the menu by its own close (once, however many roads lead here).
    void closeMenu();
    bool isOpen() const { return m_open; }
    QWidget* menu() const { return m_menu; }
    QWidget* anchor() const { return m_anchor; }

    // A menu of its own window (a QMenu, a pop-up window) that opens and closes through
    // show and hide: the rule follows its showing and closes it by hiding it. The rule
    // lives as long as the menu.
    static MenuCloseRule* follow(QWidget* popup, QWidget* anchor, Anchor kind = Anchor::Toggle);
    // The menus open now, the last opened last.
    static QList<MenuCloseRule*> openRules();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool contains(const QPoint& global) const;
    bool isWatched(const QObject* object) const;
    bool onAnchor(const QPoint& global) const;
    // A press anywhere: outside the menu it closes it; answers whether the press stops.
    bool mousePress(QObject* receiver, QMouseEvent* press);
    // The press that closed a window of its own, given to what lies under it.
    static void passOn(const QMouseEvent* press);
    void watchAnchor(bool watch);

    QPointer<QWidget> m_menu;
    std::function<void()> m_close;
    std::function<bool(const QPoint&)> m_inside;
    QPointer<QWidget> m_anchor;
    Anchor m_kind = Anchor::Toggle;
    // The anchor and the views holding it, whose hiding takes the menu away.
    QList<QPointer<QWidget>> m_watched;
    bool m_open = false;
    bool m_closing = false;
    // Showing and hiding followed (follow()).
    bool m_followsShowing = false;
    QPointer<QWidget> m_followedAnchor;
};
