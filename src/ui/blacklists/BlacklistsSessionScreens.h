#pragma once

#include <QStringList>

#include <memory>
#include <mutex>

struct AccountContext;
class BlacklistSaveQueue;
class BlacklistsViewController;
class Navigator;

// The blacklists side of an account session's screens: the one blacklists screen of
// the session (made when first asked for) and the save thread of its lists, which the
// sign-out waits for.
class BlacklistsSessionScreens
{
public:
    BlacklistsSessionScreens();
    ~BlacklistsSessionScreens();

    // The session's blacklists screen, made on the first call.
    std::shared_ptr<BlacklistsViewController> blacklistsScreen(Navigator& navigator,
                                                               const std::shared_ptr<const AccountContext>& context);
    std::shared_ptr<BlacklistsViewController> existingBlacklistsScreen() const;

    // Any thread.
    bool isSavingBlacklist() const;
    QStringList savingBlacklistNames() const;
    // Main thread: the screen reloads now when shown, else when next shown (or made).
    void setBlacklistsNeedRefresh();

private:
    // What the session leaves for the main thread to release.
    mutable std::mutex m_mutex;
    std::shared_ptr<BlacklistSaveQueue> m_saveQueue;
    std::shared_ptr<BlacklistsViewController> m_screen;
    bool m_needRefresh = false;
};
