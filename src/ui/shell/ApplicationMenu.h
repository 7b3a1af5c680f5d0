#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class TarvonelViewController;

// The application's menu commands and when each is enabled. Commands that open the
// screens above the shell (new campaign, list, blacklist, template) are registered by
// those screens; the rest are the shell's own. Main thread only.
class ApplicationMenu : public QObject
{
    Q_OBJECT

public:
    enum Command {
        NewCampaign, NewList, NewBlacklist, NewTemplate, CloseItem, SaveItem, OpenSettings, OpenAbout,
        GoToFAQ, GoToGuide, GoToSupport, SendLogViaMail, SignOut, Quit, CommandCount
    };
    using Handler = std::function<void()>;
    // Registered by the screens above the shell; a command without a handler does nothing.
    static void setHandler(Command command, Handler handler);

    explicit ApplicationMenu(QObject* parent = nullptr);

    // Whether the command is enabled: Quit always; everything else needs a valid
    // session, and some need a given screen on top of the main window (a screen of a
    // subclass counts as its class).
    static bool isEnabled(Command command, bool sessionValid, const TarvonelViewController* current);
    // isEnabled with the session and the shared main window's current screen.
    static bool isEnabled(Command command);
    static void trigger(Command command);
    // The address a help command opens; empty for other commands.
    static QString helpAddress(Command command);

    // Fills the bar with the menus; the items' states follow the rules each time a menu opens.
    void fill(QMenuBar* bar);
    // Gives the window the commands' keyboard shortcuts (where no menu bar is shown);
    // a shortcut runs its command only while the command is enabled.
    void installShortcuts(QWidget* window);
    QAction* action(Command command) const { return m_actions[command]; }

private:
    QMenu* addMenu(QMenuBar* bar, const QString& titleKey, std::initializer_list<Command> commands);

    QPointer<QAction> m_actions[CommandCount];
};
