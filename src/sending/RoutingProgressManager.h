#pragma once

#include <atomic>
#include <memory>

class StoreManager;

// The sending-progress poll of a session: the progress task asks it every 5 s for one
// poll of the service about the account's sends.
class RoutingProgressManager
{
public:
    explicit RoutingProgressManager(const std::shared_ptr<StoreManager>& storeManager);

    std::shared_ptr<StoreManager> storeManager() const { return m_storeManager.lock(); }

    // One poll; runs on the progress task's queue. Following sends is not available
    // yet: the first poll logs so, the others do nothing.
    void progress();

private:
    std::atomic<bool> m_unavailableLogged{false};
    // The session owns this manager: no strong reference back.
    std::weak_ptr<StoreManager> m_storeManager;
};
