/*
 * Makes the lists screen and its save queue on first request, keeps them for the session and hands
 * them to the main thread at its end. One mutex guards the queue, the screen and the pending
 * refresh flag, since calls may come from several threads. A refresh asked for before the screen
 * exists is remembered and applied once it is made.
 */
#include "ListsSessionScreens.h"

#include "ListsViewController.h"
#include "core/Dispatch.h"
#include "lists/ListSaveQueue.h"
#include "session/AccountContext.h"

ListsSessionScreens::ListsSessionScreens() = default;

ListsSessionScreens::~ListsSessionScreens()
{
    // The screen goes first: the queue then ends with the lists it can still save.
    std::shared_ptr<ListsViewController> screen;
    std::shared_ptr<ListSaveQueue> queue;
    {
        std::lock_guard lock(m_mutex);
        // Moving empties the members, so their own destruction drops no last reference on this
        // thread.
        screen = std::move(m_screen);
        queue = std::move(m_saveQueue);
    }
    // Both are objects of the main thread; a session may end on another one.
    releaseOnMainThread({std::move(screen), std::move(queue)});
}

std::shared_ptr<ListsViewController> ListsSessionScreens::listsScreen(
    Navigator& navigator, const std::shared_ptr<const AccountContext>& context)
{
    std::shared_ptr<ListsViewController> screen;
    bool refresh = false;
    {
        std::lock_guard lock(m_mutex);
        // Later calls return the same screen, and their navigator and context are ignored.
        if (!m_screen) {
            if (!m_saveQueue) {
                m_saveQueue =
                    std::make_shared<ListSaveQueue>(context ? context->accountID : QString(),
                                                    context ? context->taskNotifications : TaskNotificationFactory());
                // A sign-out waiting for the saves goes on as soon as they end.
                if (context && context->savesChanged)
                    QObject::connect(m_saveQueue.get(), &ListSaveQueue::savingChanged, context->savesChanged);
            }
            // Built with the mutex held, which isn't recursive: the screen's constructor must not
            // call back into this object.
            m_screen = std::make_shared<ListsViewController>(navigator, context, m_saveQueue);
            refresh = m_needRefresh;
            m_needRefresh = false;
        }
        screen = m_screen;
    }
    // Told after the lock is released, so that the screen's reaction may call this object again.
    if (refresh)
        screen->setNeedRefresh();
    return screen;
}

std::shared_ptr<ListsViewController> ListsSessionScreens::existingListsScreen() const
{
    std::lock_guard lock(m_mutex);
    return m_screen;
}

bool ListsSessionScreens::isSavingList() const
{
    std::lock_guard lock(m_mutex);
    // No queue yet means no lists screen was made, hence false.
    return m_saveQueue && m_saveQueue->isSavingList();
}

QStringList ListsSessionScreens::savingListNames() const
{
    std::lock_guard lock(m_mutex);
    return m_saveQueue ? m_saveQueue->savingListNames() : QStringList();
}

void ListsSessionScreens::setListsNeedRefresh()
{
    std::shared_ptr<ListsViewController> screen;
    {
        // Reading the screen and setting the flag under one lock loses no request: a screen made
        // at the same moment is either seen here or finds the flag.
        std::lock_guard lock(m_mutex);
        screen = m_screen;
        if (!screen)
            m_needRefresh = true;
    }
    if (screen)
        screen->setNeedRefresh();
}
