#include "SessionTask.h"

#include <utility>

SessionTask::SessionTask(std::shared_ptr<StoreManager> storeManager)
    : m_storeManager(std::move(storeManager))
{
}

std::shared_ptr<StoreManager> SessionTask::storeManager() const
{
    std::lock_guard lock(m_storeMutex);
    return m_storeManager;
}

void SessionTask::setStoreManager(std::shared_ptr<StoreManager> storeManager)
{
    // The previous session is released outside the lock.
    std::shared_ptr<StoreManager> previous;
    {
        std::lock_guard lock(m_storeMutex);
        previous = std::exchange(m_storeManager, std::move(storeManager));
    }
}
