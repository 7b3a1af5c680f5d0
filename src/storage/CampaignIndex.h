#pragma once

#include "Index.h"
#include "IndexObject.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The summary of one send of a campaign, as the campaign index keeps it.
struct SendIndexObject
{
    QString uid; // the send row's ID, required
    std::optional<QString> routingID; // none unless a non-empty text
    std::optional<qint64> state;
    std::optional<qint64> kind;
    std::optional<qint64> credits;
    std::optional<qint64> recipientsCount;
    QDateTime sentDate; // invalid when the column is null

    QJsonObject toJsonObject() const;
    static std::optional<SendIndexObject> fromJsonObject(const QJsonObject& object, Error* error);
    friend bool operator==(const SendIndexObject&, const SendIndexObject&) = default;
};

struct SplitDelayIndexObject
{
    std::optional<qint64> value;
    std::optional<qint64> type;

    QJsonObject toJsonObject() const;
    static SplitDelayIndexObject fromJsonObject(const QJsonObject& object);
    friend bool operator==(const SplitDelayIndexObject&, const SplitDelayIndexObject&) = default;
};

// The split-test settings of a campaign that splits its message.
struct SplitIndexObject
{
    std::optional<qint64> trigger;
    std::optional<SplitDelayIndexObject> delay;
    std::optional<qint64> kind;

    QJsonObject toJsonObject() const;
    static SplitIndexObject fromJsonObject(const QJsonObject& object);
    friend bool operator==(const SplitIndexObject&, const SplitIndexObject&) = default;
};

// The campaign index's entry of one campaign: uid is the campaign identifier (the name
// of its folder). Its manager class is the campaign manager's.
class CampaignIndexObject : public IndexObject
{
public:
    // The send state of a send the service has finished.
    static constexpr qint64 FinishedSendState = -106;

    explicit CampaignIndexObject(std::shared_ptr<const IndexableClass> managerClass = nullptr);

#define QV_CAMPAIGN_INDEX_PROPERTY(Type, name, Name)                                                                   \
    Type name() const                                                                                                  \
    {                                                                                                                  \
        std::lock_guard lock(m_propertiesMutex);                                                                       \
        return m_##name;                                                                                               \
    }                                                                                                                  \
    void set##Name(const Type& value)                                                                                  \
    {                                                                                                                  \
        std::lock_guard lock(m_propertiesMutex);                                                                       \
        m_##name = value;                                                                                              \
    }
    QV_CAMPAIGN_INDEX_PROPERTY(std::optional<qint64>, state, State)
    QV_CAMPAIGN_INDEX_PROPERTY(std::optional<SplitIndexObject>, split, Split)
    QV_CAMPAIGN_INDEX_PROPERTY(std::optional<QString>, displayName, DisplayName)
    QV_CAMPAIGN_INDEX_PROPERTY(QDateTime, creationDate, CreationDate)
    QV_CAMPAIGN_INDEX_PROPERTY(std::optional<QString>, creator, Creator)
    QV_CAMPAIGN_INDEX_PROPERTY(std::optional<QString>, sender, Sender)
    QV_CAMPAIGN_INDEX_PROPERTY(std::optional<qint64>, count, Count)
    QV_CAMPAIGN_INDEX_PROPERTY(QDateTime, modificationDate, ModificationDate)
    QV_CAMPAIGN_INDEX_PROPERTY(std::optional<QString>, modifier, Modifier)
    QV_CAMPAIGN_INDEX_PROPERTY(QDateTime, sentDate, SentDate)
    QV_CAMPAIGN_INDEX_PROPERTY(std::optional<QString>, subject, Subject)
    QV_CAMPAIGN_INDEX_PROPERTY(std::optional<QList<SendIndexObject>>, sends, Sends)
#undef QV_CAMPAIGN_INDEX_PROPERTY

    // True when a send has finished (state -106) and has a sent date other than the
    // minimum date (no date counts as not the minimum).
    bool isOneOrMoreSentSend() const;

    QJsonObject toJsonObject() const override;
    bool readJsonObject(const QJsonObject& object, Error* error) override;

private:
    std::optional<qint64> m_state;
    std::optional<SplitIndexObject> m_split;
    std::optional<QString> m_displayName;
    QDateTime m_creationDate;
    std::optional<QString> m_creator;
    std::optional<QString> m_sender;
    std::optional<qint64> m_count;
    QDateTime m_modificationDate;
    std::optional<QString> m_modifier;
    QDateTime m_sentDate;
    std::optional<QString> m_subject;
    std::optional<QList<SendIndexObject>> m_sends;
};

// The campaigns of an account by identifier, written as {"objects": {<id>: entry}}.
class CampaignIndex : public Index
{
public:
    CampaignIndex() = default;

    QList<std::shared_ptr<IndexObject>> allObjects() const override;
    QStringList allKeys() const override;
    std::shared_ptr<IndexObject> objectForKey(const QString& key) const override;
    std::shared_ptr<IndexObject> setObject(const std::shared_ptr<IndexObject>& object, const QString& key) override;
    std::uint64_t count() const override;
    void removeObjectForKey(const QString& key) override;

    const QMap<QString, std::shared_ptr<IndexObject>>& objects() const { return m_objects; }
    void setObjects(const QMap<QString, std::shared_ptr<IndexObject>>& objects) { m_objects = objects; }

    QJsonObject toJsonObject() const override;
    bool readJsonObject(const QJsonObject& object, Error* error) override;

private:
    QMap<QString, std::shared_ptr<IndexObject>> m_objects;
};
