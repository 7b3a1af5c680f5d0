/*
 * Turns one set of commands into menu bar items and window shortcuts, both of which end in
 * trigger. A command with a destination is handed to the window to open; the others go to the
 * window, the application delegate, the about popin or the help links. The static isEnabled holds
 * the rules on session and current screen, and the member overload feeds it the window's state.
 * fill records the menu actions in m_actions, and refreshStates applies the rules to them whenever
 * a menu is about to open.
 */
#include "ApplicationMenu.h"

#include "QVAppDelegate.h"
#include "popins/AboutPopinController.h"
#include "ui/screen/HelpLinks.h"
#include "ui/screen/Screen.h"
#include "window/TarvonelWindowController.h"

#include "core/Log.h"
#include "core/Strings.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

#include <array>

namespace {

// Compares names through Qt's meta-object, so a subclass matches its base's name. The names are
// plain text: renaming a screen class without changing them here compiles, but the command then
// stays disabled on that screen.
bool isOneOf(const Screen* screen, std::initializer_list<const char*> classNames)
{
    if (!screen)
        return false;
    for (const char* name : classNames) {
        if (screen->inherits(name))
            return true;
    }
    return false;
}

// The title key is looked up in Strings and also forms the action's object name. An empty shortcut
// means the command has none, and installShortcuts passes it over.
struct Item
{
    const char* titleKey;
    QKeySequence shortcut;
};

// The platform's key of a standard command, or the usual one where the platform has
// none (a platform without a theme, such as the offscreen one, binds no standard key).
QKeySequence standardKey(QKeySequence::StandardKey key, QKeyCombination usual)
{
    const QList<QKeySequence> bound = QKeySequence::keyBindings(key);
    // A platform may bind several keys to one command; the first alone is used.
    return bound.isEmpty() ? QKeySequence(usual) : bound.first();
}

Item itemOf(ApplicationMenu::Command command)
{
    using C = ApplicationMenu;
    switch (command) {
    case C::NewCampaign:
        return {"Menu_NewCampaign", standardKey(QKeySequence::New, Qt::CTRL | Qt::Key_N)};
    case C::NewList:
        return {"Menu_NewList", {}};
    case C::NewBlacklist:
        return {"Menu_NewBlacklist", {}};
    case C::NewTemplate:
        return {"Menu_NewTemplate", {}};
    case C::CloseItem:
        return {"Menu_Close", standardKey(QKeySequence::Close, Qt::CTRL | Qt::Key_W)};
    case C::SaveItem:
        return {"Menu_Save", standardKey(QKeySequence::Save, Qt::CTRL | Qt::Key_S)};
    case C::OpenSettings:
        return {"Menu_Settings", standardKey(QKeySequence::Preferences, Qt::CTRL | Qt::Key_Comma)};
    case C::OpenAbout:
        return {"Menu_About", {}};
    case C::GoToFAQ:
        return {"Menu_Help", standardKey(QKeySequence::HelpContents, Qt::Key_F1)};
    case C::GoToGuide:
        return {"Menu_Guide", {}};
    case C::GoToSupport:
        return {"Menu_Support", {}};
    case C::SendLogViaMail:
        return {"Menu_SendLog", {}};
    case C::SignOut:
        return {"Menu_SignOut", {}};
    case C::Quit:
        return {"Menu_Quit", standardKey(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q)};
    // Naming this value keeps the switch complete, so a compiler that checks enum switches can
    // point out a new command that has no title yet.
    case C::CommandCount:
        break;
    }
    return {"", {}};
}

} // namespace

// The window is not owned. m_window turns null when the window is destroyed, which is why each use
// of it is tested first.
ApplicationMenu::ApplicationMenu(TarvonelWindowController* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
}

// An empty result means that no screen is to be opened: isAvailable then counts the command as
// available, and trigger runs it itself.
std::optional<Navigator::Destination> ApplicationMenu::destinationOf(Command command)
{
    switch (command) {
    case NewCampaign:
        return Navigator::Destination::NewCampaign;
    case NewList:
        return Navigator::Destination::NewList;
    case NewBlacklist:
        return Navigator::Destination::NewBlacklist;
    case NewTemplate:
        return Navigator::Destination::NewTemplate;
    case OpenSettings:
        return Navigator::Destination::GeneralSettings;
    default:
        return std::nullopt;
    }
}

// Without a window, Quit is still available but NewList is not, since nothing could open its
// screen.
bool ApplicationMenu::isAvailable(Command command) const
{
    const std::optional<Navigator::Destination> destination = destinationOf(command);
    return !destination || (m_window && m_window->canOpen(*destination));
}

// The order of the tests matters: Quit comes before the session test so that it works while signed
// out. With a valid session and a plain ListsViewController on top, NewCampaign and NewList are
// enabled while NewTemplate and SaveItem are not. Commands that fall to the default, such as
// OpenSettings and SignOut, need the session alone.
bool ApplicationMenu::isEnabled(Command command, bool sessionValid, const Screen* current)
{
    if (command == Quit)
        return true;
    if (!sessionValid)
        return false;
    switch (command) {
    case NewCampaign:
        // A campaign is often made with a list in view.
        return isOneOf(current, {"HomeViewController", "CampViewController", "ListsViewController",
                                 "ListsListControllerViewController"});
    case NewList:
        return isOneOf(current, {"HomeViewController", "ListsViewController"});
    case NewTemplate:
        return isOneOf(current, {"HomeViewController", "TemplatesViewController"});
    case NewBlacklist:
        return isOneOf(current, {"HomeViewController", "BlacklistsViewController"});
    case CloseItem:
        return isOneOf(current,
                       {"CampaignsViewController", "ListsListControllerViewController", "ListsListViewController",
                        "BlocksmithViewController", "BlacklistsBouncesViewController",
                        "BlacklistsUnsubscriberAndComplaintViewController"});
    case SaveItem:
        return isOneOf(current, {"CampaignsViewController"});
    default:
        return true;
    }
}

// With no window the session counts as closed, which leaves Quit as the one enabled command. The
// screen's raw pointer serves for this call and is not kept.
bool ApplicationMenu::isEnabled(Command command) const
{
    if (!isAvailable(command))
        return false;
    const bool sessionOpen = m_window && m_window->accountContext();
    return isEnabled(command, sessionOpen, m_window ? m_window->currentViewController().get() : nullptr);
}

// The addresses come from the string table, so editing one of these texts changes where its
// command leads.
QString ApplicationMenu::helpAddress(Command command)
{
    switch (command) {
    case GoToFAQ:
        return Strings::text(QStringLiteral("UcHeader_HelpURI"));
    case GoToGuide:
        return Strings::text(QStringLiteral("UcCampSettings_InfoSplitAB_MoreLink"));
    case GoToSupport:
        return Strings::text(QStringLiteral("UcInAppPurchaseConfirmation_ErrorPaymentDomainDetailLink"));
    default:
        return {};
    }
}

// Does not test isEnabled itself. A disabled menu action does not fire and the shortcuts test
// before calling; any other caller has to do the same.
void ApplicationMenu::trigger(Command command)
{
    // CommandCount is a valid enum value but no command, so it is turned away with anything out of
    // range.
    if (command < 0 || command >= CommandCount)
        return;
    if (command == NewCampaign)
        QV_LOG_DEBUG("QVAppDelegate : Campaign creation/edition asked");
    // Commands with a destination end here even when the window is gone, so the switch below
    // handles just the others.
    if (const std::optional<Navigator::Destination> destination = destinationOf(command)) {
        if (m_window)
            m_window->open(*destination);
        return;
    }
    QVAppDelegate* delegate = QVAppDelegate::instance();
    switch (command) {
    case CloseItem:
        if (m_window)
            m_window->popLastViewWithBreadcrumb(true);
        break;
    case SaveItem:
        if (m_window)
            m_window->saveOpenedCampaign();
        break;
    case OpenAbout:
        AboutPopinController::display();
        break;
    case GoToFAQ:
    case GoToGuide:
    case GoToSupport: {
        const QString address = helpAddress(command);
        HelpLinks::open(QUrl(address));
        break;
    }
    case SendLogViaMail:
        if (delegate)
            delegate->sendLogViaMail();
        break;
    case SignOut:
        if (delegate)
            delegate->signOut();
        break;
    case Quit:
        if (delegate)
            delegate->quit();
        break;
    default:
        break;
    }
}

// Each command belongs in one menu only. addMenu stores one action per command, so listing a
// command twice would replace the first action, and refreshStates would no longer reach it.
void ApplicationMenu::fill(QMenuBar* bar)
{
    addMenu(bar, QStringLiteral("Menu_Application"), {OpenAbout, OpenSettings, SignOut, Quit});
    addMenu(bar, QStringLiteral("Menu_File"), {NewCampaign, NewList, NewBlacklist, NewTemplate, CloseItem, SaveItem});
    addMenu(bar, QStringLiteral("Menu_HelpMenu"), {GoToFAQ, GoToGuide, GoToSupport, SendLogViaMail});
}

QMenu* ApplicationMenu::addMenu(QMenuBar* bar, const QString& titleKey, std::initializer_list<Command> commands)
{
    QMenu* menu = bar->addMenu(Strings::text(titleKey));
    for (const Command command : commands) {
        const Item item = itemOf(command);
        QAction* action = menu->addAction(Strings::text(QString::fromLatin1(item.titleKey)));
        // Built from the key rather than the translated title, so the name is the same in every
        // language: Quit gives "menu.Menu_Quit".
        action->setObjectName(QStringLiteral("menu.") + QString::fromLatin1(item.titleKey));
        action->setShortcut(item.shortcut);
        // The window's own shortcuts run the commands: the bar's would clash with them.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, [this, command] { trigger(command); });
        m_actions[command] = action;
    }
    // Refreshes the actions of all menus, not just of the one opening.
    connect(menu, &QMenu::aboutToShow, this, [this] { refreshStates(); });
    return menu;
}

// The actions made here are separate from those in m_actions and belong to the window, which
// deletes them with itself.
void ApplicationMenu::installShortcuts(QWidget* window)
{
    for (int i = 0; i < CommandCount; ++i) {
        const auto command = static_cast<Command>(i);
        const Item item = itemOf(command);
        if (item.shortcut.isEmpty())
            continue;
        auto* action = new QAction(window);
        action->setShortcut(item.shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, command] {
            // refreshStates does not reach these actions, so they stay enabled and the rules are
            // tested at the moment the key is pressed.
            if (isEnabled(command))
                trigger(command);
        });
        window->addAction(action);
    }
}

void ApplicationMenu::refreshStates()
{
    for (int i = 0; i < CommandCount; ++i) {
        QAction* action = m_actions[i];
        // Null until fill has run, and again once the menu that owns the action is deleted.
        if (!action)
            continue;
        const auto command = static_cast<Command>(i);
        // A command whose screen does not exist yet is left out, never shown dead.
        action->setVisible(isAvailable(command));
        action->setEnabled(isEnabled(command));
    }
}
