#include "EventsBlacklistContainer.h"

#include "EventsGlobal.h"

#include "core/Log.h"
#include "core/ThreadName.h"
#include "lists/BlacklistEntries.h"
#include "lists/BlacklistImport.h"
#include "lists/BlacklistManager.h"
#include "lists/BlacklistMetadata.h"
#include "lists/BlacklistRepository.h"
#include "lists/EmailAddress.h"
#include "lists/MetadataLock.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace {

enum Action { Insert = 0, Delete = 1 };

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

EventsBlacklistContainer::EventsBlacklistContainer(QString blacklistID, QString accountID,
                                                   std::shared_ptr<EventsGlobal> global, EventsLogContext context,
                                                   std::function<void()> refresh, QString migrationsBundle)
    : EventsContainer(std::move(blacklistID), std::move(context)), m_accountID(std::move(accountID)),
      m_global(std::move(global)), m_refresh(std::move(refresh)), m_migrationsBundle(std::move(migrationsBundle))
{
}

EventsBlacklistContainer::~EventsBlacklistContainer() = default;

QString EventsBlacklistContainer::prefix() const
{
    return context().parentPrefix(ID());
}

void EventsBlacklistContainer::consolidate()
{
    ThreadName::setCurrent(QStringLiteral("EventsBlacklistContainer %1").arg(ID()));
    m_unsubscribers.clear();
    m_order.clear();
    QElapsedTimer timer;
    timer.start();
    QV_LOG_INFO("%1 Consolidation Blacklist started", prefix());
    const std::shared_ptr<BlacklistMetadata> metadata
        = BlacklistManager::getBlacklistMetadataWithID(ID(), m_accountID);
    m_repository = std::make_unique<BlacklistRepository>(ID(), m_accountID, m_migrationsBundle);
    if (!metadata || !m_repository->databaseQueue()) {
        QV_LOG_ERROR("%1 Consolidation Blacklist Fail (no repository or metadata)", prefix());
        return;
    }
    for (const std::shared_ptr<EventsItem>& item : eventsItems()) {
        if (item->type() != EventsItem::Blacklist) {
            QV_LOG_ERROR("%1 Events item type(%2) have to be Blacklist", prefix(), item->type());
            return;
        }
        consolidateItem(*item);
    }
    save();
    QV_LOG_INFO("%1 Consolidation Blacklist finished in %2s", prefix(), seconds(timer));
}

void EventsBlacklistContainer::consolidateItem(EventsItem& item)
{
    QElapsedTimer timer;
    timer.start();
    if (!m_repository)
        m_repository = std::make_unique<BlacklistRepository>(ID(), m_accountID, m_migrationsBundle);
    for (const EventsObject& event : item.events())
        apply(event);
    item.releaseEvents();
    QV_LOG_VERBOSE("%1 BlacklistContainer consolidate in %2s", prefix(), seconds(timer));
}

void EventsBlacklistContainer::apply(const EventsObject& event)
{
    const std::optional<int> action = event.Action();
    if (!action) {
        QV_LOG_ERROR("Events item action could not be null");
        return;
    }
    const EmailAddress address(event.Email());
    if (!address.isValidEmailAddress()) {
        QV_LOG_ERROR("Events blacklist is not valid email = %1", address.emailAddressString());
        return;
    }
    if (*action != Insert && *action != Delete) {
        QV_LOG_ERROR("Events item action must be INSERT or DELETE");
        return;
    }
    const QString key = address.emailAddressString();
    std::shared_ptr<BlacklistUnsubscriberEntity>& row = m_unsubscribers[key];
    if (!row) {
        m_order.append(key);
        row = m_repository->unsubscriberWithEmailAddress(address);
        if (!row) {
            row = std::make_shared<BlacklistUnsubscriberEntity>();
            row->setObject(address.localpart(), QStringLiteral("LocalPart"));
            row->setObject(address.domain(), QStringLiteral("Domain"));
        }
    }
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
        withMetadataLock(QStringLiteral("Blacklist|%1|%2").arg(m_accountID, ID()), [&] {
            if (const auto metadata = BlacklistManager::getBlacklistMetadataWithID(ID(), m_accountID))
                BlacklistImport::storeCounts(*metadata, *m_repository, m_accountID);
        });
        if (m_refresh)
            m_refresh();
    }
    saveItemVersions(m_global.get(), prefix());
    QV_LOG_VERBOSE("%1 BlacklistContainer all data saved in %2s", prefix(), seconds(timer));
}
