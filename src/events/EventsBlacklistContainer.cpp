/*
 * Applies blacklist events to a list's stored unsubscribers. Consolidation gathers one row per
 * address in memory, across all the items it is given, and save writes the rows together, then
 * updates the list's counts and calls the refresh callback. The repository must exist before
 * events are applied, and the gathered rows last until the next consolidation clears them.
 */
#include "EventsBlacklistContainer.h"

#include "EventsGlobal.h"

#include "core/EmailAddress.h"
#include "core/Log.h"
#include "lists/BlacklistEntries.h"
#include "lists/BlacklistImport.h"
#include "lists/BlacklistManager.h"
#include "lists/BlacklistMetadata.h"
#include "lists/BlacklistRepository.h"
#include "lists/MetadataLock.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace {

// These numbers are compared with the action read from an event, so they must not be renumbered.
enum Action
{
    Insert = 0,
    Delete = 1
};

} // namespace

EventsBlacklistContainer::EventsBlacklistContainer(QString blacklistID, QString accountID,
                                                   std::shared_ptr<EventsGlobal> global, EventsLogContext context,
                                                   std::function<void()> refresh, QString migrationsBundle)
    : EventsTargetContainer(std::move(blacklistID), std::move(accountID), std::move(global), std::move(context),
                            std::move(refresh), std::move(migrationsBundle))
{
}

EventsBlacklistContainer::~EventsBlacklistContainer() = default;

void EventsBlacklistContainer::consolidate()
{
    // Cleared together: the order list holds exactly the keys of the map, and save looks up each
    // one.
    m_unsubscribers.clear();
    m_order.clear();
    runOverTarget(
        QStringLiteral("EventsBlacklistContainer"), EventsItem::Blacklist,
        {QStringLiteral("Consolidation Blacklist started"),
         QStringLiteral("Consolidation Blacklist Fail (no repository or metadata)"),
         QStringLiteral("Events item type(%1) have to be Blacklist"),
         QStringLiteral("Consolidation Blacklist finished in %1s")},
        [this] {
            // Made anew for each run; the run needs both the list's metadata and an open database
            // queue.
            m_repository = std::make_unique<BlacklistRepository>(ID(), m_accountID, m_migrationsBundle);
            return BlacklistManager::getBlacklistMetadataWithID(ID(), m_accountID) && m_repository->databaseQueue();
        },
        [this](EventsItem& item) { consolidateItem(item); }, [this] { save(); });
}

void EventsBlacklistContainer::consolidateItem(EventsItem& item)
{
    QElapsedTimer timer;
    timer.start();
    // Covers an item handed over without the preparation in consolidate; apply and save use the
    // repository without testing it.
    if (!m_repository)
        m_repository = std::make_unique<BlacklistRepository>(ID(), m_accountID, m_migrationsBundle);
    for (const EventsObject& event : item.events())
        apply(event);
    // Only after the loop, which still refers to the item's events.
    item.releaseEvents();
    QV_LOG_VERBOSE("%1 BlacklistContainer consolidate in %2s", prefix(), seconds(timer));
}

void EventsBlacklistContainer::apply(const EventsObject& event)
{
    EmailAddress address;
    const std::optional<int> action = actionOf(event, "blacklist", &address);
    if (!action)
        return;
    if (*action != Insert && *action != Delete) {
        QV_LOG_ERROR("Events item action must be INSERT or DELETE");
        return;
    }
    const QString key = address.emailAddressString();
    // A reference into the map, so assigning row below also stores it. Later events for the
    // address find it and skip the lookup in the repository.
    std::shared_ptr<BlacklistUnsubscriberEntity>& row = m_unsubscribers[key];
    if (!row) {
        // Reached only on the first event for an address, so each key is listed, and saved, once.
        m_order.append(key);
        // A stored row is taken over and changed; a new one is built only for an unknown address.
        row = m_repository->unsubscriberWithEmailAddress(address);
        if (!row) {
            row = std::make_shared<BlacklistUnsubscriberEntity>();
            row->setObject(address.localpart(), QStringLiteral("LocalPart"));
            row->setObject(address.domain(), QStringLiteral("Domain"));
        }
    }
    // A delete marks the row instead of removing it. The last event wins: Insert then Delete for
    // one address saves a single row with Deleted true.
    row->setObject(*action == Delete, QStringLiteral("Deleted"));
    row->setObject(QDateTime::currentDateTimeUtc(), QStringLiteral("FeedbackDate"));
}

void EventsBlacklistContainer::save()
{
    QElapsedTimer timer;
    timer.start();
    BlacklistRepository::Unsubscribers rows;
    for (const QString& key : std::as_const(m_order))
        rows.append(m_unsubscribers.value(key));
    QV_LOG_VERBOSE("%1 %2 unsubscribers to save", prefix(), rows.size());
    if (!rows.isEmpty()) {
        Error error;
        if (!m_repository->insertOrReplaceUnsubscribers(rows, &error))
            QV_LOG_ERROR("%1 Unable to save the blacklist's unsubscribers: %2", prefix(), error);
        // The lock is named by account and list, and the metadata is fetched inside it, so the
        // counts go onto the current record. It follows the insert because the counts come from
        // the repository.
        withMetadataLock(QStringLiteral("Blacklist|%1|%2").arg(m_accountID, ID()), [&] {
            if (const auto metadata = BlacklistManager::getBlacklistMetadataWithID(ID(), m_accountID))
                BlacklistImport::storeCounts(*metadata, *m_repository, m_accountID);
        });
        if (m_refresh)
            m_refresh();
    }
    // Outside the branch above, so it also runs when the events gave no row to save.
    saveItemVersions(m_global.get(), prefix());
    QV_LOG_VERBOSE("%1 BlacklistContainer all data saved in %2s", prefix(), seconds(timer));
}
