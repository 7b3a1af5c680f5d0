#pragma once

#include "Indexable.h"
#include "IndexerObserver.h"

#include "core/ChangeSignal.h"
#include "core/MultiDelegate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

class Index;
class IndexObject;

// The index of one folder that holds one folder per object (the campaigns of an
// account): one entry per object, kept in memory and in the folder's ".index" file.
// At creation it reads the file, then rebuilds the entries of the object folders
// changed since their entry was made, drops the entries whose folder is gone and
// writes the file again.
//
// Every operation may be called from any thread: the container is guarded, and the
// file is written whole through a temporary file, one writer at a time. The item class
// is called outside the guard. Observers are told on the calling thread.
class Indexer
{
public:
    using ObserverRef = MultiDelegate<IndexerObserver>::Ref;

    static QString indexFileName() { return QStringLiteral(".index"); }

    // Loads and builds synchronously on the calling thread. The account is the
    // second-to-last component of the path.
    Indexer(const QString& path, std::unique_ptr<Index> index, std::shared_ptr<const IndexableClass> itemClass);
    virtual ~Indexer();
    Indexer(const Indexer&) = delete;
    Indexer& operator=(const Indexer&) = delete;

    const QString& path() const { return m_path; }
    const QString& account() const { return m_account; }
    const std::shared_ptr<const IndexableClass>& itemClass() const { return m_itemClass; }

    QList<std::shared_ptr<IndexObject>> allObjects() const;
    QStringList allKeys() const;
    std::shared_ptr<IndexObject> objectForKey(const QString& key) const;
    std::uint64_t count() const;

    // A new object, its entry stored under its uid; null when the item class made none.
    std::shared_ptr<IndexObject> createItem();
    // A copy of the object of the key; null (logged) for an unknown key or a failed copy.
    std::shared_ptr<IndexObject> copyItemForIndexKey(const QString& key, std::uint64_t options);
    // Deletes the object of the key and its entry; an unknown key is logged.
    void removeItemForIndexKey(const QString& key);
    // Deletes a loaded object's files and its entry.
    void removeItem(const std::shared_ptr<Indexable>& item);

    // Saves the object and refreshes its entry; with release, the retainer then
    // releases it. Nothing happens (warning) while the entry is already saving. True
    // when the object reported a successful save.
    bool saveItem(const std::shared_ptr<Indexable>& item, const QString& by, const Indexable::Progress& progress,
                  Error* error);
    bool saveAndReleaseItem(const std::shared_ptr<Indexable>& item, const QString& by,
                            const Indexable::Progress& progress, Error* error);
    // Publishes an entry changed outside a save.
    void setItem(const std::shared_ptr<Indexable>& item);

    void addObserver(const ObserverRef& observer);
    void removeObserver(const IndexerObserver* observer);

    // Whether an entry is being saved.
    bool isSavingAnyItem() const;
    // Waits until no entry is being saved; false when the limit passed first.
    bool waitUntilNoItemIsSaving(std::chrono::milliseconds limit);

private:
    bool save(const std::shared_ptr<Indexable>& item, const QString& by, const Indexable::Progress& progress,
              Error* error, bool release);
    void load();
    void build();
    void writeFile();
    QString prefix() const;

    QString m_path;
    QString m_account;
    std::shared_ptr<const IndexableClass> m_itemClass;
    MultiDelegate<IndexerObserver> m_observers;

    mutable std::mutex m_mutex; // the container
    std::unique_ptr<Index> m_index;
    std::mutex m_fileMutex; // one writer of the file at a time, in order
    ChangeSignal m_savesChanged;
};
