/*
 * Makes the session's blacklists screen and its save queue on first request, keeps both and hands
 * the same screen out afterwards. A mutex guards the pointers and the pending refresh flag,
 * because the saving state can be asked from other threads. A refresh asked before the screen
 * exists is remembered and passed on when it is made.
 */
#include "BlacklistsSessionScreens.h"

#include "BlacklistsViewController.h"
#include "core/Dispatch.h"
#include "lists/BlacklistSaveQueue.h"
#include "session/AccountContext.h"

BlacklistsSessionScreens::BlacklistsSessionScreens() = default;

BlacklistsSessionScreens::~BlacklistsSessionScreens()
{
    std::shared_ptr<BlacklistsViewController> screen;
    std::shared_ptr<BlacklistSaveQueue> queue;
    {
        // The lock covers only the moves, so releasing the objects does not happen under it.
        std::lock_guard lock(m_mutex);
        screen = std::move(m_screen);
        queue = std::move(m_saveQueue);
    }
    if (!screen && !queue)
        return;
    // Objects of the main thread; a session may end on another one. The screen goes
    // first: the queue then ends with the lists it can still save.
    releaseOnMainThread({std::move(screen), std::move(queue)});
}

std::shared_ptr<BlacklistsViewController> BlacklistsSessionScreens::blacklistsScreen(
    Navigator& navigator, const std::shared_ptr<const AccountContext>& context)
{
    std::shared_ptr<BlacklistsViewController> screen;
    bool refresh = false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_screen) {
            // The queue is made before the screen, which receives it in its constructor.
            if (!m_saveQueue) {
                m_saveQueue = std::make_shared<BlacklistSaveQueue>(
                    context ? context->accountID : QString(), context ? context->userID : QString(),
                    context ? context->taskNotifications : TaskNotificationFactory());
                // A sign-out waiting for the saves goes on as soon as they end.
                if (context && context->savesChanged)
                    QObject::connect(m_saveQueue.get(), &BlacklistSaveQueue::savingChanged, context->savesChanged);
            }
            m_screen = std::make_shared<BlacklistsViewController>(navigator, context, m_saveQueue);
            // The flag is consumed with the creation, so a remembered refresh is passed on once.
            refresh = m_needRefresh;
            m_needRefresh = false;
        }
        screen = m_screen;
    }
    // Called after the lock is released: the mutex is not recursive, and a refresh that came back
    // to this object would deadlock.
    if (refresh)
        screen->setNeedRefresh();
    return screen;
}

std::shared_ptr<BlacklistsViewController> BlacklistsSessionScreens::existingBlacklistsScreen() const
{
    std::lock_guard lock(m_mutex);
    return m_screen;
}

bool BlacklistsSessionScreens::isSavingBlacklist() const
{
    std::lock_guard lock(m_mutex);
    // False until the first screen is requested, as no queue exists before that.
    return m_saveQueue && m_saveQueue->isSavingBlacklist();
}

QStringList BlacklistsSessionScreens::savingBlacklistNames() const
{
    std::lock_guard lock(m_mutex);
    return m_saveQueue ? m_saveQueue->savingBlacklistNames() : QStringList();
}

void BlacklistsSessionScreens::setBlacklistsNeedRefresh()
{
    std::shared_ptr<BlacklistsViewController> screen;
    {
        std::lock_guard lock(m_mutex);
        screen = m_screen;
        // The flag is set under the same lock as the check, so a screen made on another thread
        // cannot slip in between and miss the refresh.
        if (!screen)
            m_needRefresh = true;
    }
    if (screen)
        screen->setNeedRefresh();
}
