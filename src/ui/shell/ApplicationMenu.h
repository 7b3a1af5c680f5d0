#pragma once

#include <QObject>
#include <QPointer>

#include "ui/screen/Navigator.h"

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class Screen;
class TarvonelWindowController;

// The application's menu commands and when each is enabled. Commands that open the
// screens above the shell (new campaign, list, blacklist, template, settings) go to the
// window's navigator and are left out while it has nothing to open them; the rest are
// the shell's own. Main thread only.
class ApplicationMenu : public QObject
{
    Q_OBJECT

public:
    enum Command
    {
        NewCampaign,
        NewList,
        NewBlacklist,
        NewTemplate,
        CloseItem,
        SaveItem,
        OpenSettings,
        OpenAbout,
        GoToFAQ,
        GoToGuide,
        GoToSupport,
        SendLogViaMail,
        SignOut,
        Quit,
        CommandCount
    };
    explicit ApplicationMenu(TarvonelWindowController* window, QObject* parent = nullptr);

    // The navigator's destination of a command that opens a screen above the shell.
    static std::optional<Navigator::Destination> destinationOf(Command command);
    // Whether the command has something to run: a command opening a screen that does
    // not exist yet has not.
    bool isAvailable(Command command) const;

    // Whether the command is enabled: Quit always; everything else needs a valid
    // session, and some need a given screen on top of the main window (a screen of a
    // subclass counts as its class).
    static bool isEnabled(Command command, bool sessionValid, const Screen* current);
    // isEnabled with the window's account and current screen; false when unavailable.
    bool isEnabled(Command command) const;
    void trigger(Command command);
    // Each item shown when available and enabled by the rules.
    void refreshStates();
    // The address a help command opens; empty for other commands.
    static QString helpAddress(Command command);

    // Fills the bar with the menus; the items' states follow the rules each time a menu opens.
    void fill(QMenuBar* bar);
    // Gives the window the commands' keyboard shortcuts (where no menu bar is shown);
    // a shortcut runs its command only while the command is enabled.
    void installShortcuts(QWidget* window);
    QAction* action(Command command) const { return m_actions[command]; }

private:
    QPointer<TarvonelWindowController> m_window;
    QMenu* addMenu(QMenuBar* bar, const QString& titleKey, std::initializer_list<Command> commands);

    QPointer<QAction> m_actions[CommandCount];
};
