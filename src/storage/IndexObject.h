#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>

struct Error;
class Indexable;
class IndexableClass;

// One entry of an index: the summary of one object, written to the index file, and
// the object's in-memory form (its manager) loaded on demand for named users, the
// retainers. The manager is loaded by the first `loadBy` and dropped when the last
// retainer releases it (or at any release once it is outdated).
//
// The retainers and the manager are guarded by the entry's lock (loading waits at
// most 5 s for it; releasing keeps waiting in rounds of 5 s). The serialised
// properties are guarded by a lock of their own, so an entry may be written to the
// file while another thread refills it. Entries are held by std::shared_ptr.
class IndexObject : public std::enable_shared_from_this<IndexObject>
{
public:
    // lastUpdate is now, not saving, no retainer.
    explicit IndexObject(std::shared_ptr<const IndexableClass> managerClass = nullptr);
    virtual ~IndexObject();
    IndexObject(const IndexObject&) = delete;
    IndexObject& operator=(const IndexObject&) = delete;

    QString uid() const;
    void setUid(const QString& uid);
    QString accountID() const;
    void setAccountID(const QString& accountID);
    // When the entry object was made; the next build compares it with the folder's date.
    QDateTime lastUpdate() const;
    void setLastUpdate(const QDateTime& date);

    bool isSaving() const { return m_isSaving.load(); }
    // Marks the entry as saving; false when it already was (nothing changes then).
    bool beginSaving() { return !m_isSaving.exchange(true); }
    void endSaving() { m_isSaving.store(false); }

    std::shared_ptr<const IndexableClass> managerClass() const;
    void setManagerClass(std::shared_ptr<const IndexableClass> managerClass);

    // The manager, loaded when none is; the retainer is added (again when it already
    // holds it). Null when the lock stayed busy for 5 s or the manager cannot be loaded.
    std::shared_ptr<Indexable> loadBy(const QString& retainer);
    // Removes every occurrence of the retainer; drops the manager when no retainer is
    // left or it is outdated.
    void releasedBy(const QString& retainer);
    bool isRetainedBy(const QString& retainer);

    QStringList retainers() const;
    // The loaded manager, or null.
    std::shared_ptr<Indexable> manager() const;

    // The entry as the file holds it (null properties left out).
    virtual QJsonObject toJsonObject() const;
    // Fills the entry from its JSON. False (with the error) when uid or accountID is
    // missing.
    virtual bool readJsonObject(const QJsonObject& object, Error* error);

protected:
    // Guards the serialised properties, the base's and a subclass's.
    mutable std::mutex m_propertiesMutex;

private:
    QString logPrefix(const QString& retainer, const char* tag) const;
    // Waits for the entry lock in rounds of 5 s, logging each failed round.
    void lockPatiently(const QString& retainer, const char* tag);

    QString m_uid;
    QString m_accountID;
    QDateTime m_lastUpdate;
    std::atomic<bool> m_isSaving = false;

    // The entry lock: the retainers and the manager.
    mutable std::timed_mutex m_lock;
    QStringList m_retainers;
    std::shared_ptr<Indexable> m_manager;
    std::shared_ptr<const IndexableClass> m_managerClass;
};
