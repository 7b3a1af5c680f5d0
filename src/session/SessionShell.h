#pragma once

#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class StoreManager;
class TaskNotification;

// The screens an account session owns (the main screens of the main window), as the
// session sees them: made by the shell when the session opens and dropped when it is
// invalidated. The shell's implementation holds the screen controllers themselves, and
// calls Session::savesChanged() whenever the answers below change, so that a sign-out
// waiting for them goes on at once.
class SessionScreens
{
public:
    virtual ~SessionScreens() = default;

    // True while the lists screen still has lists waiting to be saved.
    virtual bool isSavingList() const { return false; }
    // True while the blacklists screen still has blacklists waiting to be saved.
    virtual bool isSavingBlacklist() const { return false; }
    // The names of the lists and of the blacklists still to be saved, in their save
    // order. Any thread.
    virtual QStringList savingListNames() const { return {}; }
    virtual QStringList savingBlacklistNames() const { return {}; }
    // Lists or blacklists changed behind the screens (by the events road): the screen
    // reloads now when it can, otherwise when it next can. Called on the main thread.
    virtual void setListsNeedRefresh() {}
    virtual void setBlacklistsNeedRefresh() {}
};

// What the account session needs of the application shell, which registers one with
// Session::setShell. Every operation is called on the main thread unless it says
// otherwise; without a shell the session opens and closes without screens.
class SessionShell
{
public:
    virtual ~SessionShell() = default;

    // The holder of a session's main screens, made on the opening thread: it makes no
    // widget (its screens are made on the main thread when first shown) and is released
    // on the main thread. The Session accessors still answer for the previous session
    // here: the screens work with the store manager they are given.
    virtual std::shared_ptr<SessionScreens> makeScreens(const std::shared_ptr<StoreManager>& /*storeManager*/)
    {
        return nullptr;
    }

    // Lets the screen shown in the main window finish before the sign-out goes on: the
    // campaign screen aborts its creation, the builder saves its template (or asks the
    // user), any other screen is told it will disappear. `continuation` must be called
    // once, on the main thread, when the screen agrees to be left.
    virtual void letCurrentScreenFinish(std::function<void()> continuation)
    {
        if (continuation)
            continuation();
    }
    virtual void closeMainWindow() {}
    // True when the main window has no task notification left running. Called from a
    // background thread.
    virtual bool areAllTasksDone() const { return true; }

    // Opens the address in the default web browser; false when it cannot.
    virtual bool openURL(const QUrl& /*url*/) { return false; }
    // A new task notification, already added to the main window's task area; none
    // without a window. Called from any thread.
    virtual std::shared_ptr<TaskNotification> makeTaskNotification() { return nullptr; }
    // The account's records changed behind the settings (a sending domain's code): the
    // settings shown, if any, show them again.
    virtual void refreshSettings() {}
    // The account's records were read again from the service (a purchase, a domain
    // order): the window's subscription text, the settings shown and the current
    // screen's figures show them.
    virtual void accountRefreshed() {}
};
