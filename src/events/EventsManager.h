#pragma once

#include "api/APIEventsSocketClientDelegate.h"

#include "EventsAccount.h"
#include "EventsLogContext.h"

#include <QMap>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class APISocketClientEvents;
class EventsContainer;
class EventsGlobal;
class EventsItemFactory;
class EventsMetadataWatcher;
class EventsQueuer;
class EventsStopSignal;

// The events machinery of an open account: the events queue, the account's global activity,
// the item factory, the consolidation of containers and the events websocket client.
// It does not connect at creation: the events task starts it. After a failure or a
// closing of the websocket it reconnects 30 s later, unless it has been closed; closing
// it also ends the download tries of a run in progress.
class EventsManager : public APIEventsSocketClientDelegate, public std::enable_shared_from_this<EventsManager>
{
public:
    // The account's functions must not hold the objects that hold this manager.
    explicit EventsManager(EventsAccount account);
    ~EventsManager() override;

    const std::shared_ptr<EventsQueuer>& eventsQueuer() const { return m_eventsQueuer; }
    const std::shared_ptr<EventsGlobal>& eventsGlobal() const { return m_eventsGlobal; }
    std::shared_ptr<APISocketClientEvents> socketClient() const;
    // Made on first use from the account's API client and sign-in.
    std::shared_ptr<EventsItemFactory> factory();
    const std::shared_ptr<EventsStopSignal>& stopSignal() const { return m_stop; }
    // What changed among the campaign, list and blacklist folders; made by start.
    std::shared_ptr<EventsMetadataWatcher> metadataWatcher() const;
    const EventsLogContext& logContext() const { return m_context; }

    // Asks the service for every item's version; the answer goes into the queue. Then
    // `answered` is told whether the service answered.
    void requestDataManually(std::function<void(bool answered)> answered = {});

    using Containers = QMap<QString, std::shared_ptr<EventsContainer>>;
    // Consolidates the containers on workers of the global pool, at most two at once,
    // and returns once all have ended; then records the synchronisation date. Once the
    // stop signal is raised no container begins, and no date is recorded.
    void consolidate(const Containers& containers);
    // True while containers are being consolidated.
    bool isRunning() const { return m_countThreadRunning.load() > 0; }
    static void removeTempDirectoryAtPath(const QString& path);

    // What tells the lists and blacklists screens that their data changed; called on the
    // GUI thread. None by default: the session layer sets the account's screens.
    void setScreensRefresh(std::function<void()> lists, std::function<void()> blacklists);

    // In the background: a new websocket client with the account's token, account and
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
    void run(const std::shared_ptr<EventsContainer>& container);
    std::shared_ptr<EventsContainer> makeContainer(qint64 type, const QString& parentID);

    EventsAccount m_account;
    QString m_accountID;
    EventsLogContext m_context;
    std::shared_ptr<EventsQueuer> m_eventsQueuer;
    std::shared_ptr<EventsGlobal> m_eventsGlobal;
    std::shared_ptr<EventsStopSignal> m_stop;
    std::shared_ptr<EventsItemFactory> m_factory;
    std::shared_ptr<EventsMetadataWatcher> m_metadataWatcher;
    std::function<void()> m_listsRefresh;
    std::function<void()> m_blacklistsRefresh;

    std::mutex m_runningMutex;
    std::condition_variable m_runningChanged;
    std::atomic<qint64> m_countThreadRunning{0};
    std::atomic<qint64> m_progress{0};
    std::atomic<qint64> m_count{0};

    mutable std::mutex m_mutex;
    std::shared_ptr<APISocketClientEvents> m_socketClient;
    bool m_closed = false;
    bool m_reconnectionPending = false;
};
