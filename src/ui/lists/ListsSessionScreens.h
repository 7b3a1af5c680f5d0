#pragma once

#include "session/SessionShell.h"

#include <QPointer>

#include <memory>
#include <mutex>

struct AccountContext;
class ListSaveQueue;
class ListsViewController;
class Navigator;

// The lists side of an account session's screens: the one lists screen of the session
// (made when first asked for) and the save queue of its lists, which the sign-out
// waits for. Made by the shell for each session.
class ListsSessionScreens : public SessionScreens
{
public:
    ListsSessionScreens();
    ~ListsSessionScreens() override;

    // The session's lists screen, made on the first call for that navigator and account.
    std::shared_ptr<ListsViewController> listsScreen(Navigator& navigator,
                                                     const std::shared_ptr<const AccountContext>& context);
    // The screen if it was made.
    std::shared_ptr<ListsViewController> existingListsScreen() const;

    bool isSavingList() const override;
    QStringList savingListNames() const override;
    void setListsNeedRefresh() override;

private:
    // What the session leaves for the main thread to release.
    mutable std::mutex m_mutex;
    std::shared_ptr<ListSaveQueue> m_saveQueue;
    std::shared_ptr<ListsViewController> m_screen;
    bool m_needRefresh = false;
};
