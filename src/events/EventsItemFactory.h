#pragma once

#include "EventsExchange.h"
#include "EventsLogContext.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class EventsContainer;
class EventsGlobal;
class EventsStopSignal;

// Turns the queued item versions into consolidation work: finds the announced items
// that the item table knows and that are behind, downloads their changes as one
// "events.zip", unpacks it with the safe unpacker, and groups one EventsItem per item
// that really got newer changes into one container per parent. Also makes the pull of
// every item's version. Runs on the events task's queue.
//
// A failed download is tried again after a pause that doubles from 3 s up to 60 s,
// until a try succeeds or the stop signal (the session closing) is raised.
class EventsItemFactory
{
public:
    using Containers = QMap<QString, std::shared_ptr<EventsContainer>>;
    // The container of a parent for the type of its first item; null for a type that
    // has none.
    using ContainerMaker = std::function<std::shared_ptr<EventsContainer>(qint64 type, const QString& parentID)>;

    EventsItemFactory(std::shared_ptr<EventsGlobal> global, EventsExchange exchange, EventsLogContext context,
                      std::shared_ptr<const EventsStopSignal> stop, ContainerMaker makeContainer);

    // The task's entry point: the containers of the queued items, empty when nothing
    // was behind or the download was given up.
    Containers makeWithEvents(const QVariantMap& queue, const QString& tempPath);

    // The versions of every item (see EventsExchange); the answer on the main thread, a
    // failure logged and told to `failure` when given.
    void getAllEventsVersions(std::function<void(const QVariantMap&)> success,
                              std::function<void()> failure = {}) const;

    // Downloads the changes of the records that are behind; false when none is (nothing
    // asked) or when the session stopped the tries.
    bool pullEventsWithItems(const QVariantMap& items, const QString& archivePath);
    // Unpacks the archive into the folder and deletes it; false (logged, the archive
    // left) when it could not be unpacked, in which case nothing was written.
    bool unzipAndRemoveFile(const QString& archivePath, const QString& folder);
    // One item per item folder of the unpacked archive whose files are newer than the
    // record's local version, grouped by parent.
    Containers makeEventItemsFactoryFrom(const QString& folder, const QVariantMap& items);

    // The tries of the last pull (tests).
    int lastTryCount() const { return m_lastTryCount.load(); }

    struct RetryDelays
    {
        std::chrono::milliseconds first{3'000};
        std::chrono::milliseconds maximum{60'000};
    };
    // For every factory; tests shorten them.
    static void setRetryDelays(RetryDelays delays);
    static RetryDelays retryDelays();
    // The pause after the given failed try (from 1).
    static std::chrono::milliseconds retryDelay(int failedTries, const RetryDelays& delays);

private:
    std::shared_ptr<EventsGlobal> m_global;
    EventsExchange m_exchange;
    EventsLogContext m_context;
    std::shared_ptr<const EventsStopSignal> m_stop;
    ContainerMaker m_makeContainer;
    std::atomic<int> m_lastTryCount{0};
};
