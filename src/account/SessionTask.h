#pragma once

#include "core/Task.h"

#include <memory>
#include <mutex>

class StoreManager;

// A periodic task of an account session: a Task that holds the session it works for.
class SessionTask : public Task
{
public:
    explicit SessionTask(std::shared_ptr<StoreManager> storeManager);

    std::shared_ptr<StoreManager> storeManager() const;
    void setStoreManager(std::shared_ptr<StoreManager> storeManager);

private:
    mutable std::mutex m_storeMutex;
    std::shared_ptr<StoreManager> m_storeManager;
};
