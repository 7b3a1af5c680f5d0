#pragma once

#include "api/APIEventsSocketClientDelegate.h"

#include <QString>

#include <chrono>
#include <memory>
#include <mutex>

class APISocketClientEvents;
class EventsGlobal;
class EventsQueuer;
class StoreManager;

// The events machinery of a session: the events queue, the account's global activity
// and the events websocket client. It does not connect at creation: the events task
// starts it. After a failure or a closing of the websocket it reconnects 30 s later,
// unless it has been closed.
class EventsManager : public APIEventsSocketClientDelegate, public std::enable_shared_from_this<EventsManager>
{
public:
    // Reads the account identifier of the store manager, which must be open on an account.
    explicit EventsManager(const std::shared_ptr<StoreManager>& storeManager);
    ~EventsManager() override;

    const std::shared_ptr<EventsQueuer>& eventsQueuer() const { return m_eventsQueuer; }
    const std::shared_ptr<EventsGlobal>& eventsGlobal() const { return m_eventsGlobal; }
    std::shared_ptr<APISocketClientEvents> socketClient() const;

    // In the background: a new websocket client with the session's token, account and
    // user, observed by this manager, then opened (replacing an earlier one). Nothing
    // opens once the manager is closed.
    void start();
    // No reconnection from now on; the websocket is asked to close.
    void close();
    // Opens again after a close.
    void restart();
    bool isClosed() const;

    // 30 s; tests shorten it.
    static void setReconnectionDelay(std::chrono::milliseconds delay);

    void connectionOpen() override;
    void connectionFail() override;
    void connectionClose() override;

private:
    void scheduleReconnection();

    std::weak_ptr<StoreManager> m_storeManager;
    QString m_accountID;
    std::shared_ptr<EventsQueuer> m_eventsQueuer;
    std::shared_ptr<EventsGlobal> m_eventsGlobal;

    mutable std::mutex m_mutex;
    std::shared_ptr<APISocketClientEvents> m_socketClient;
    bool m_closed = false;
    bool m_reconnectionPending = false;
};
