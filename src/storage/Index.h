#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

struct Error;
class IndexObject;

// The container of an index's entries, written to the index file as JSON. Concrete
// indexes keep the entries in their own storage. Not thread-safe: its indexer guards it.
class Index
{
public:
    virtual ~Index();

    // Nothing sets it; the file leaves it out while it is null.
    QDateTime lastUpdate() const { return m_lastUpdate; }
    void setLastUpdate(const QDateTime& date) { m_lastUpdate = date; }

    virtual QList<std::shared_ptr<IndexObject>> allObjects() const = 0;
    virtual QStringList allKeys() const = 0;
    virtual std::shared_ptr<IndexObject> objectForKey(const QString& key) const = 0;
    // Stores the entry under the key and answers it; a null entry removes the key.
    virtual std::shared_ptr<IndexObject> setObject(const std::shared_ptr<IndexObject>& object, const QString& key) = 0;
    virtual std::uint64_t count() const = 0;
    virtual void removeObjectForKey(const QString& key) = 0;

    // The index as the file holds it: null properties are left out.
    virtual QJsonObject toJsonObject() const;
    // Replaces the index with the file's content. False (with the error) when an entry
    // lacks a required property: the index is then left as it was.
    virtual bool readJsonObject(const QJsonObject& object, Error* error);

private:
    QDateTime m_lastUpdate;
};
