#include "ui/kit/MenuCloseRule.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace {

// The menus open now, in the order they opened.
QList<MenuCloseRule*>& openList()
{
    static QList<MenuCloseRule*> rules;
    return rules;
}

QRect globalRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

bool isPopupWindow(const QWidget* widget)
{
    return widget && widget->isWindow() && widget->windowType() == Qt::Popup;
}

// A press may go on to a widget a modal popin does not hold back.
bool reachable(const QWidget* target)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal == target->window() || modal->isAncestorOf(target);
}

} // namespace

MenuCloseRule::MenuCloseRule(QWidget* menu, std::function<void()> close)
    : QObject(menu)
    , m_menu(menu)
    , m_close(std::move(close))
{
}

MenuCloseRule::~MenuCloseRule()
{
    if (m_open) {
        openList().removeAll(this);
        qApp->removeEventFilter(this);
    }
}

MenuCloseRule* MenuCloseRule::follow(QWidget* popup, QWidget* anchor, Anchor kind)
{
    auto* rule = new MenuCloseRule(popup, [popup] { popup->hide(); });
    rule->m_followsShowing = true;
    rule->m_followedAnchor = anchor;
    rule->m_kind = kind;
    popup->installEventFilter(rule);
    if (popup->isVisible())
        rule->opened(anchor, kind);
    return rule;
}

QList<MenuCloseRule*> MenuCloseRule::openRules()
{
    return openList();
}

void MenuCloseRule::opened(QWidget* anchor, Anchor kind)
{
    watchAnchor(false);
    m_anchor = anchor;
    m_kind = kind;
    if (!m_open) {
        m_open = true;
        openList().append(this);
        // Filters installed last see events first: the newest menu hears them first.
        qApp->installEventFilter(this);
    }
    watchAnchor(true);
}

void MenuCloseRule::closed()
{
    if (!m_open)
        return;
    m_open = false;
    openList().removeAll(this);
    qApp->removeEventFilter(this);
    watchAnchor(false);
}

void MenuCloseRule::watchAnchor(bool watch)
{
    if (m_anchor)
        disconnect(m_anchor, &QObject::destroyed, this, &MenuCloseRule::closeMenu);
    for (const QPointer<QWidget>& view : std::as_const(m_watched)) {
        if (view)
            view->removeEventFilter(this);
    }
    m_watched.clear();
    if (!watch || !m_anchor)
        return;
    // The anchor's page and the views holding it: hiding any of them hides the anchor.
    for (QWidget* view = m_anchor; view; view = view->parentWidget()) {
        view->installEventFilter(this);
        m_watched.append(view);
        if (view->isWindow())
            break;
    }
    // Later, as the hiding: whoever owned the anchor may be going with it.
    connect(m_anchor, &QObject::destroyed, this, &MenuCloseRule::closeMenu,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

void MenuCloseRule::closeMenu()
{
    if (!m_open || m_closing)
        return;
    m_closing = true;
    QPointer<MenuCloseRule> self(this);
    if (m_close)
        m_close();
    if (!self)
        return;
    m_closing = false;
    closed();
}

bool MenuCloseRule::isWatched(const QObject* object) const
{
    for (const QPointer<QWidget>& view : m_watched) {
        if (view.data() == object)
            return true;
    }
    return false;
}

bool MenuCloseRule::contains(const QPoint& global) const
{
    if (m_inside)
        return m_inside(global);
    if (!m_menu || !m_menu->isVisible())
        return false;
    if (globalRect(m_menu).contains(global))
        return true;
    // Its sub-menus: windows of their own made by it.
    const QList<QWidget*> parts = m_menu->findChildren<QWidget*>();
    for (const QWidget* part : parts) {
        if (part->isWindow() && part->isVisible() && globalRect(part).contains(global))
            return true;
    }
    return false;
}

bool MenuCloseRule::onAnchor(const QPoint& global) const
{
    return m_kind == Anchor::Toggle && m_anchor && m_anchor->isVisible() && globalRect(m_anchor).contains(global);
}

bool MenuCloseRule::mousePress(QObject* receiver, QMouseEvent* press)
{
    // Seen first as the window's, then as the widget's (a press made by the code comes
    // to the widget only): the first closes, the menu is closed for the second.
    const QPoint global = press->globalPosition().toPoint();
    if (contains(global))
        return false;
    // A menu opened from this one (a list inside a pop-up) takes its own presses.
    const QList<MenuCloseRule*>& open = openList();
    for (qsizetype i = open.indexOf(this) + 1; i < open.size(); ++i) {
        if (open[i]->contains(global))
            return false;
    }
    const bool toggle = onAnchor(global);
    const bool popup = isPopupWindow(m_menu);
    // A window of its own may take every press while it is shown (where the platform
    // grabs the pointer for it): the press is then passed on here, the same way on every
    // platform, some of which would pass it on themselves and some not.
    const bool pressInMenuWindow =
        popup && (receiver == m_menu || receiver == m_menu->windowHandle() ||
                  (receiver->isWidgetType() && static_cast<QWidget*>(receiver)->window() == m_menu));
    if (popup)
        m_menu->setAttribute(Qt::WA_NoMouseReplay);
    closeMenu();
    if (toggle)
        return true;
    if (pressInMenuWindow) {
        passOn(press);
        return true;
    }
    // Elsewhere the press is on its way to what it landed on, the menu gone.
    return false;
}

void MenuCloseRule::passOn(const QMouseEvent* press)
{
    const QPointF global = press->globalPosition();
    QWidget* target = QApplication::widgetAt(global.toPoint());
    if (!target || isPopupWindow(target->window()) || !reachable(target))
        return;
    QWindow* window = target->window()->windowHandle();
    if (!window)
        return;
    // Through the window, as the platform's own press comes: the widget pressed then
    // gets the release too. Posted, as the press that closed the menu is still handled.
    const QPointF local = window->mapFromGlobal(global);
    QCoreApplication::postEvent(window, new QMouseEvent(press->type(), local, local, global, press->button(),
                                                        press->buttons(), press->modifiers()));
}

bool MenuCloseRule::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (m_followsShowing && watched == m_menu && (type == QEvent::Show || type == QEvent::Hide)) {
        if (type == QEvent::Show)
            opened(m_followedAnchor, m_kind);
        else
            closed();
        return false;
    }
    if (!m_open)
        return false;
    if (type == QEvent::Hide && watched != m_menu && isWatched(watched)) {
        // Once the hiding is done: a page hidden as it is destroyed takes the menu and
        // this rule with it, and its menu's owner must not be called half gone.
        QMetaObject::invokeMethod(this, &MenuCloseRule::closeMenu, Qt::QueuedConnection);
        return false;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        return mousePress(watched, static_cast<QMouseEvent*>(event));
    if (!watched->isWidgetType())
        return false;
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && openList().last() == this) {
        // The override keeps Escape from any shortcut of the window (a popin's close)
        // while the menu is open: it comes back as a key press, which closes the menu.
        event->accept();
        if (type == QEvent::KeyPress)
            closeMenu();
        return true;
    }
    return false;
}
