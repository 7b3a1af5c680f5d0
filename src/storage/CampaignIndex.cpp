#include "CampaignIndex.h"

#include "core/DateManager.h"
#include "core/Error.h"
#include "core/JSONModel.h"

#include <QJsonArray>

namespace {

void insertNumber(QJsonObject& object, const QString& key, const std::optional<qint64>& value)
{
    if (value)
        object.insert(key, *value);
}

void insertText(QJsonObject& object, const QString& key, const std::optional<QString>& value)
{
    if (value)
        object.insert(key, *value);
}

void insertDate(QJsonObject& object, const QString& key, const QDateTime& value)
{
    if (value.isValid())
        object.insert(key, JSONModel::JSONObjectFromNSDate(value));
}

std::optional<qint64> numberOf(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isDouble() ? std::optional<qint64>(value.toInteger()) : std::nullopt;
}

std::optional<QString> textOf(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

Error missing(const QString& property)
{
    return Error::withDescription(QStringLiteral("CampaignIndex"), 1,
                                  QStringLiteral("Required property \"%1\" is missing").arg(property));
}

} // namespace

QJsonObject SendIndexObject::toJsonObject() const
{
    QJsonObject object{{QStringLiteral("uid"), uid}};
    insertText(object, QStringLiteral("routingID"), routingID);
    insertNumber(object, QStringLiteral("state"), state);
    insertNumber(object, QStringLiteral("kind"), kind);
    insertNumber(object, QStringLiteral("credits"), credits);
    insertNumber(object, QStringLiteral("recipientsCount"), recipientsCount);
    insertDate(object, QStringLiteral("sentDate"), sentDate);
    return object;
}

std::optional<SendIndexObject> SendIndexObject::fromJsonObject(const QJsonObject& object, Error* error)
{
    const std::optional<QString> uid = textOf(object, QStringLiteral("uid"));
    if (!uid) {
        if (error)
            *error = missing(QStringLiteral("uid"));
        return std::nullopt;
    }
    SendIndexObject send;
    send.uid = *uid;
    send.routingID = textOf(object, QStringLiteral("routingID"));
    send.state = numberOf(object, QStringLiteral("state"));
    send.kind = numberOf(object, QStringLiteral("kind"));
    send.credits = numberOf(object, QStringLiteral("credits"));
    send.recipientsCount = numberOf(object, QStringLiteral("recipientsCount"));
    send.sentDate = JSONModel::dateValue(object.value(QStringLiteral("sentDate")));
    return send;
}

QJsonObject SplitDelayIndexObject::toJsonObject() const
{
    QJsonObject object;
    insertNumber(object, QStringLiteral("value"), value);
    insertNumber(object, QStringLiteral("type"), type);
    return object;
}

SplitDelayIndexObject SplitDelayIndexObject::fromJsonObject(const QJsonObject& object)
{
    return {numberOf(object, QStringLiteral("value")), numberOf(object, QStringLiteral("type"))};
}

QJsonObject SplitIndexObject::toJsonObject() const
{
    QJsonObject object;
    insertNumber(object, QStringLiteral("trigger"), trigger);
    if (delay)
        object.insert(QStringLiteral("delay"), delay->toJsonObject());
    insertNumber(object, QStringLiteral("kind"), kind);
    return object;
}

SplitIndexObject SplitIndexObject::fromJsonObject(const QJsonObject& object)
{
    SplitIndexObject split;
    split.trigger = numberOf(object, QStringLiteral("trigger"));
    const QJsonValue delay = object.value(QStringLiteral("delay"));
    if (delay.isObject())
        split.delay = SplitDelayIndexObject::fromJsonObject(delay.toObject());
    split.kind = numberOf(object, QStringLiteral("kind"));
    return split;
}

CampaignIndexObject::CampaignIndexObject(std::shared_ptr<const IndexableClass> managerClass)
    : IndexObject(std::move(managerClass))
{
}

bool CampaignIndexObject::isOneOrMoreSentSend() const
{
    const std::optional<QList<SendIndexObject>> all = sends();
    if (!all)
        return false;
    const QDateTime minimum = DateManager::minDateValue();
    for (const SendIndexObject& send : *all) {
        if (send.state == FinishedSendState && send.sentDate != minimum)
            return true;
    }
    return false;
}

QJsonObject CampaignIndexObject::toJsonObject() const
{
    QJsonObject object = IndexObject::toJsonObject();
    std::lock_guard lock(m_propertiesMutex);
    insertNumber(object, QStringLiteral("state"), m_state);
    if (m_split)
        object.insert(QStringLiteral("split"), m_split->toJsonObject());
    insertText(object, QStringLiteral("displayName"), m_displayName);
    insertDate(object, QStringLiteral("creationDate"), m_creationDate);
    insertText(object, QStringLiteral("creator"), m_creator);
    insertText(object, QStringLiteral("sender"), m_sender);
    insertNumber(object, QStringLiteral("count"), m_count);
    insertDate(object, QStringLiteral("modificationDate"), m_modificationDate);
    insertText(object, QStringLiteral("modifier"), m_modifier);
    insertDate(object, QStringLiteral("sentDate"), m_sentDate);
    insertText(object, QStringLiteral("subject"), m_subject);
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
    std::optional<QList<SendIndexObject>> sends;
    const QJsonValue sendsValue = object.value(QStringLiteral("sends"));
    if (sendsValue.isArray()) {
        sends.emplace();
        for (const QJsonValue& value : sendsValue.toArray()) {
            const std::optional<SendIndexObject> send = SendIndexObject::fromJsonObject(value.toObject(), error);
            if (!send)
                return false;
            sends->append(*send);
        }
    }
    if (!IndexObject::readJsonObject(object, error))
        return false;
    std::lock_guard lock(m_propertiesMutex);
    m_state = numberOf(object, QStringLiteral("state"));
    const QJsonValue split = object.value(QStringLiteral("split"));
    m_split = split.isObject() ? std::optional<SplitIndexObject>(SplitIndexObject::fromJsonObject(split.toObject()))
                               : std::nullopt;
    m_displayName = textOf(object, QStringLiteral("displayName"));
    m_creationDate = JSONModel::dateValue(object.value(QStringLiteral("creationDate")));
    m_creator = textOf(object, QStringLiteral("creator"));
    m_sender = textOf(object, QStringLiteral("sender"));
    m_count = numberOf(object, QStringLiteral("count"));
    m_modificationDate = JSONModel::dateValue(object.value(QStringLiteral("modificationDate")));
    m_modifier = textOf(object, QStringLiteral("modifier"));
    m_sentDate = JSONModel::dateValue(object.value(QStringLiteral("sentDate")));
    m_subject = textOf(object, QStringLiteral("subject"));
    m_sends = std::move(sends);
    return true;
}

QList<std::shared_ptr<IndexObject>> CampaignIndex::allObjects() const
{
    return m_objects.values();
}

QStringList CampaignIndex::allKeys() const
{
    return m_objects.keys();
}

std::shared_ptr<IndexObject> CampaignIndex::objectForKey(const QString& key) const
{
    return m_objects.value(key);
}

std::shared_ptr<IndexObject> CampaignIndex::setObject(const std::shared_ptr<IndexObject>& object, const QString& key)
{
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
    for (auto it = m_objects.constBegin(); it != m_objects.constEnd(); ++it)
        objects.insert(it.key(), it.value()->toJsonObject());
    object.insert(QStringLiteral("objects"), objects);
    return object;
}

bool CampaignIndex::readJsonObject(const QJsonObject& object, Error* error)
{
    QMap<QString, std::shared_ptr<IndexObject>> objects;
    const QJsonObject entries = object.value(QStringLiteral("objects")).toObject();
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        auto entry = std::make_shared<CampaignIndexObject>();
        if (!entry->readJsonObject(it.value().toObject(), error))
            return false;
        objects.insert(it.key(), entry);
    }
    Index::readJsonObject(object, error);
    m_objects = std::move(objects);
    return true;
}
