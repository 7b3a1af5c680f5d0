#include "EventsListContainer.h"

#include "EventsGlobal.h"

#include "core/EmailAddress.h"
#include "core/Log.h"
#include "lists/ListContactEntity.h"
#include "lists/ListEntities.h"
#include "lists/ListManager.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "lists/MetadataLock.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace {

enum Action
{
    Insert = 0,
    Delete = 1,
    Update = 2
};

} // namespace

// The last change of one address: a contact to write, or the address to delete.
struct EventsListContainer::Change
{
    EmailAddress address;
    std::shared_ptr<ListContactEntity> contact; // null: delete
};

EventsListContainer::EventsListContainer(QString listID, QString accountID, std::shared_ptr<EventsGlobal> global,
                                         EventsLogContext context, std::function<void()> refresh,
                                         QString migrationsBundle)
    : EventsTargetContainer(std::move(listID), std::move(accountID), std::move(global), std::move(context),
                            std::move(refresh), std::move(migrationsBundle))
{
}

EventsListContainer::~EventsListContainer() = default;

void EventsListContainer::consolidate()
{
    m_changes.clear();
    m_order.clear();
    runOverTarget(
        QStringLiteral("EventsListContainer"), EventsItem::List,
        {QStringLiteral("Consolidation List started"),
         QStringLiteral("Consolidation List Fail (no repository or metadata)"),
         QStringLiteral("Events item type(%1) have to be List or Routing"),
         QStringLiteral("ConsolidationList finished in %1s")},
        [this] {
            m_repository = std::make_unique<ListRepository>(ID(), m_accountID, m_migrationsBundle);
            return ListManager::getListMetadataWithID(ID(), m_accountID) && m_repository->databaseQueue();
        },
        [this](EventsItem& item) { consolidateItem(item); }, [this] { save(); });
}

void EventsListContainer::consolidateItem(EventsItem& item)
{
    QElapsedTimer timer;
    timer.start();
    if (!m_repository)
        m_repository = std::make_unique<ListRepository>(ID(), m_accountID, m_migrationsBundle);
    if (!m_fieldsRead) {
        m_fields = m_repository->allContactFields();
        m_fieldsRead = true;
    }
    for (const EventsObject& event : item.events())
        apply(event);
    item.releaseEvents();
    QV_LOG_VERBOSE("%1 EventsListContainer consolidate in %2s", prefix(), seconds(timer));
}

void EventsListContainer::apply(const EventsObject& event)
{
    EmailAddress address;
    const std::optional<int> action = actionOf(event, "list", &address);
    if (!action)
        return;
    if (*action != Insert && *action != Update && *action != Delete) {
        QV_LOG_ERROR("Events item action must be INSERT, UPDATE or DELETE");
        return;
    }
    const QString key = address.emailAddressString();
    std::shared_ptr<Change>& change = m_changes[key];
    const bool deletePending = change && !change->contact;
    if (!change) {
        change = std::make_shared<Change>();
        m_order.append(key);
    }
    change->address = address;
    if (*action == Delete) {
        change->contact.reset();
        return;
    }
    // Upsert: the contact pending for the address, else the stored one, else a new one.
    // After a pending delete the stored values are gone, but its row is reused.
    std::shared_ptr<ListContactEntity> contact = change->contact;
    if (!contact) {
        const ListRepository::ContactPtr stored = m_repository->contactWithEmailAddress(address);
        if (stored && !deletePending) {
            contact = stored;
        } else {
            contact = std::make_shared<ListContactEntity>();
            if (stored)
                contact->setObject(stored->objectForKey(ListContactEntity::kID()), ListContactEntity::kID());
        }
    }
    contact->setObject(address.localpart(), ListContactEntity::kLocalPart());
    contact->setObject(address.domain(), ListContactEntity::kDomain());
    for (const std::shared_ptr<ListContactFieldEntity>& field : std::as_const(m_fields)) {
        const QString column = field->ID().toString();
        const QString value = event.eventValue(field->Caption().toLower());
        if (!value.isNull())
            contact->setObject(value, column);
        else if (*action == Insert || !contact->contains(column))
            contact->setObject(QVariant(), column);
    }
    change->contact = contact;
}

void EventsListContainer::save()
{
    QElapsedTimer timer;
    timer.start();
    ListRepository::ContactList contacts;
    QList<EmailAddress> deletions;
    for (const QString& key : std::as_const(m_order)) {
        const std::shared_ptr<Change>& change = m_changes.value(key);
        if (change->contact)
            contacts.append(change->contact);
        else
            deletions.append(change->address);
    }
    QV_LOG_VERBOSE("%1 %2 contactsToInsertOrReplace to save", prefix(), contacts.size());
    Error error;
    if (!contacts.isEmpty() && !m_repository->insertOrReplaceContactBulk(contacts, &error))
        QV_LOG_ERROR("%1 Unable to save the list's contacts: %2", prefix(), error);
    QV_LOG_VERBOSE("%1 %2 contactsToDelete to save", prefix(), deletions.size());
    if (!deletions.isEmpty() && !m_repository->deleteContactsWithEmailAddress(deletions, &error))
        QV_LOG_ERROR("%1 Unable to delete the list's contacts: %2", prefix(), error);
    if (!contacts.isEmpty() || !deletions.isEmpty()) {
        // Read and written under the file's lock: another container may count it too.
        withMetadataLock(QStringLiteral("List|%1|%2").arg(m_accountID, ID()), [&] {
            if (const std::shared_ptr<ListMetadata> metadata = ListManager::getListMetadataWithID(ID(), m_accountID)) {
                metadata->setModificationDate(QDateTime::currentDateTimeUtc());
                const qint64 count = m_repository->countContacts();
                if (count >= 0)
                    metadata->setCount(count);
                metadata->saveToMetadata();
            }
        });
        if (m_refresh)
            m_refresh();
    }
    saveItemVersions(m_global.get(), prefix());
    QV_LOG_VERBOSE("%1 EventsListContainer all data saved in %2s", prefix(), seconds(timer));
}
