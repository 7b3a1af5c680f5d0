/*
 * Turns campaign index entries, with their sends and split settings, into JSON and back, and keeps
 * the entries in a map by campaign identifier. Reading goes top down: the index gives each member
 * of "objects" to a new entry, which gives its "sends" and "split" to the value structs; writing
 * takes the same path. A read gathers its results in locals and stores them once the parsing that
 * can fail is over. An entry's fields are guarded by m_propertiesMutex, while the index's map
 * takes no lock here.
 */
#include "CampaignIndex.h"

#include "core/DateManager.h"
#include "core/Error.h"
#include "core/JSONModel.h"

#include <QJsonArray>

namespace {

using JSONModel::insertOptional;
using JSONModel::optionalInteger;
using JSONModel::optionalText;

Error missing(const QString& property)
{
    return Error::withDescription(QStringLiteral("CampaignIndex"), 1,
                                  QStringLiteral("Required property \"%1\" is missing").arg(property));
}

} // namespace

QJsonObject SendIndexObject::toJsonObject() const
{
    // uid goes in unconditionally because fromJsonObject refuses a send without one.
    QJsonObject object{{QStringLiteral("uid"), uid}};
    insertOptional(object, QStringLiteral("routingID"), routingID);
    insertOptional(object, QStringLiteral("state"), state);
    insertOptional(object, QStringLiteral("kind"), kind);
    insertOptional(object, QStringLiteral("credits"), credits);
    insertOptional(object, QStringLiteral("recipientsCount"), recipientsCount);
    insertOptional(object, QStringLiteral("sentDate"), sentDate);
    return object;
}

std::optional<SendIndexObject> SendIndexObject::fromJsonObject(const QJsonObject& object, Error* error)
{
    const std::optional<QString> uid = optionalText(object, QStringLiteral("uid"));
    if (!uid) {
        if (error)
            *error = missing(QStringLiteral("uid"));
        return std::nullopt;
    }
    SendIndexObject send;
    send.uid = *uid;
    send.routingID = optionalText(object, QStringLiteral("routingID"));
    send.state = optionalInteger(object, QStringLiteral("state"));
    send.kind = optionalInteger(object, QStringLiteral("kind"));
    send.credits = optionalInteger(object, QStringLiteral("credits"));
    send.recipientsCount = optionalInteger(object, QStringLiteral("recipientsCount"));
    // For an absent key value() gives an undefined QJsonValue, so dateValue has to deal with that
    // as well as with null.
    send.sentDate = JSONModel::dateValue(object.value(QStringLiteral("sentDate")));
    return send;
}

QJsonObject SplitDelayIndexObject::toJsonObject() const
{
    QJsonObject object;
    insertOptional(object, QStringLiteral("value"), value);
    insertOptional(object, QStringLiteral("type"), type);
    return object;
}

SplitDelayIndexObject SplitDelayIndexObject::fromJsonObject(const QJsonObject& object)
{
    // Filled by position: both fields have the same type, so swapping their declarations in the
    // struct would exchange them without a compile error.
    return {optionalInteger(object, QStringLiteral("value")), optionalInteger(object, QStringLiteral("type"))};
}

QJsonObject SplitIndexObject::toJsonObject() const
{
    QJsonObject object;
    insertOptional(object, QStringLiteral("trigger"), trigger);
    // A delay that is set is written even if both its fields are empty, so "no delay" and "an
    // empty delay" stay different after a round trip.
    if (delay)
        object.insert(QStringLiteral("delay"), delay->toJsonObject());
    insertOptional(object, QStringLiteral("kind"), kind);
    return object;
}

SplitIndexObject SplitIndexObject::fromJsonObject(const QJsonObject& object)
{
    SplitIndexObject split;
    split.trigger = optionalInteger(object, QStringLiteral("trigger"));
    const QJsonValue delay = object.value(QStringLiteral("delay"));
    // toObject() would turn a missing or null value into an empty object, so the test is what
    // keeps an absent delay absent.
    if (delay.isObject())
        split.delay = SplitDelayIndexObject::fromJsonObject(delay.toObject());
    split.kind = optionalInteger(object, QStringLiteral("kind"));
    return split;
}

CampaignIndexObject::CampaignIndexObject(std::shared_ptr<const IndexableClass> managerClass)
    : IndexObject(std::move(managerClass))
{
}

bool CampaignIndexObject::isOneOrMoreSentSend() const
{
    // The getter copies the list under the lock, so the loop works on a snapshot that a concurrent
    // setSends cannot change.
    const std::optional<QList<SendIndexObject>> all = sends();
    if (!all)
        return false;
    const QDateTime minimum = DateManager::minDateValue();
    for (const SendIndexObject& send : *all) {
        // An unset state is unequal to -106, so such a send is passed over. State -106 with the
        // minimum date is passed over too; with an invalid date it counts, since that differs from
        // the minimum.
        if (send.state == FinishedSendState && send.sentDate != minimum)
            return true;
    }
    return false;
}

QJsonObject CampaignIndexObject::toJsonObject() const
{
    // The base class writes its part before the lock is taken, so its code does not run with
    // m_propertiesMutex held. The fields below are read directly under one lock, which gives a
    // consistent set; separate getter calls could mix values from before and after a change.
    QJsonObject object = IndexObject::toJsonObject();
    std::lock_guard lock(m_propertiesMutex);
    insertOptional(object, QStringLiteral("state"), m_state);
    if (m_split)
        object.insert(QStringLiteral("split"), m_split->toJsonObject());
    insertOptional(object, QStringLiteral("displayName"), m_displayName);
    insertOptional(object, QStringLiteral("creationDate"), m_creationDate);
    insertOptional(object, QStringLiteral("creator"), m_creator);
    insertOptional(object, QStringLiteral("sender"), m_sender);
    insertOptional(object, QStringLiteral("count"), m_count);
    insertOptional(object, QStringLiteral("modificationDate"), m_modificationDate);
    insertOptional(object, QStringLiteral("modifier"), m_modifier);
    insertOptional(object, QStringLiteral("sentDate"), m_sentDate);
    insertOptional(object, QStringLiteral("subject"), m_subject);
    // No list leaves the key out and an empty list writes [], a difference readJsonObject keeps.
    if (m_sends) {
        QJsonArray sends;
        for (const SendIndexObject& send : *m_sends)
            sends.append(send.toJsonObject());
        object.insert(QStringLiteral("sends"), sends);
    }
    return object;
}

bool CampaignIndexObject::readJsonObject(const QJsonObject& object, Error* error)
{
    // The sends are parsed first, into a local, because one of them can fail. If the second of
    // three has no uid, the read ends here with the entry's old fields untouched.
    std::optional<QList<SendIndexObject>> sends;
    const QJsonValue sendsValue = object.value(QStringLiteral("sends"));
    if (sendsValue.isArray()) {
        sends.emplace();
        for (const QJsonValue& value : sendsValue.toArray()) {
            // An element that is not an object becomes an empty one, has no uid, and so fails the
            // whole entry.
            const std::optional<SendIndexObject> send = SendIndexObject::fromJsonObject(value.toObject(), error);
            if (!send)
                return false;
            sends->append(*send);
        }
    }
    // The last step that can fail, run before the lock is taken; from here on the fields are
    // simply replaced.
    if (!IndexObject::readJsonObject(object, error))
        return false;
    std::lock_guard lock(m_propertiesMutex);
    m_state = optionalInteger(object, QStringLiteral("state"));
    const QJsonValue split = object.value(QStringLiteral("split"));
    // The explicit optional type is needed: a SplitIndexObject and nullopt have no common type for
    // the conditional.
    m_split = split.isObject() ? std::optional<SplitIndexObject>(SplitIndexObject::fromJsonObject(split.toObject()))
                               : std::nullopt;
    m_displayName = optionalText(object, QStringLiteral("displayName"));
    m_creationDate = JSONModel::dateValue(object.value(QStringLiteral("creationDate")));
    m_creator = optionalText(object, QStringLiteral("creator"));
    m_sender = optionalText(object, QStringLiteral("sender"));
    m_count = optionalInteger(object, QStringLiteral("count"));
    m_modificationDate = JSONModel::dateValue(object.value(QStringLiteral("modificationDate")));
    m_modifier = optionalText(object, QStringLiteral("modifier"));
    m_sentDate = JSONModel::dateValue(object.value(QStringLiteral("sentDate")));
    m_subject = optionalText(object, QStringLiteral("subject"));
    m_sends = std::move(sends);
    return true;
}

QList<std::shared_ptr<IndexObject>> CampaignIndex::allObjects() const
{
    // QMap orders by key, so this list and allKeys() match position by position as long as the map
    // is not changed between the calls.
    return m_objects.values();
}

QStringList CampaignIndex::allKeys() const
{
    return m_objects.keys();
}

std::shared_ptr<IndexObject> CampaignIndex::objectForKey(const QString& key) const
{
    // An unknown key gives a null pointer.
    return m_objects.value(key);
}

std::shared_ptr<IndexObject> CampaignIndex::setObject(const std::shared_ptr<IndexObject>& object, const QString& key)
{
    // Setting null removes the key and returns null; setting an object under a key already in use
    // replaces the old one.
    if (!object)
        m_objects.remove(key);
    else
        m_objects.insert(key, object);
    return object;
}

std::uint64_t CampaignIndex::count() const
{
    return static_cast<std::uint64_t>(m_objects.size());
}

void CampaignIndex::removeObjectForKey(const QString& key)
{
    m_objects.remove(key);
}

QJsonObject CampaignIndex::toJsonObject() const
{
    QJsonObject object = Index::toJsonObject();
    QJsonObject objects;
    // Each value is dereferenced, so the map must hold no null pointers. setObject keeps to that
    // by removing; whoever calls setObjects must see to it.
    for (auto it = m_objects.constBegin(); it != m_objects.constEnd(); ++it)
        objects.insert(it.key(), it.value()->toJsonObject());
    object.insert(QStringLiteral("objects"), objects);
    return object;
}

bool CampaignIndex::readJsonObject(const QJsonObject& object, Error* error)
{
    QMap<QString, std::shared_ptr<IndexObject>> objects;
    // A missing "objects", or one that is not an object, reads as no entries: the read can still
    // succeed and leaves the index empty.
    const QJsonObject entries = object.value(QStringLiteral("objects")).toObject();
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        auto entry = std::make_shared<CampaignIndexObject>();
        // One unreadable entry fails the whole index, and m_objects still holds what it held
        // before.
        if (!entry->readJsonObject(it.value().toObject(), error))
            return false;
        objects.insert(it.key(), entry);
    }
    Index::readJsonObject(object, error);
    m_objects = std::move(objects);
    return true;
}
