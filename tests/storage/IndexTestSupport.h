/*
 * Gives index tests a kind of object that lives as one folder under a root, with the folder name
 * as its uid and a "name" file as its content. The class side makes, copies and removes such
 * folders, builds index entries from them, and loads items that point back to their entry. An item
 * saves by rewriting the same "name" file, so a later load or build sees the change. Gates hold
 * threads inside a load or a save, and atomic counters tell how often those paths ran.
 */
#pragma once

#include "storage/CampaignIndex.h"
#include "storage/IndexObject.h"
#include "storage/Indexable.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace indextest {

// A gate that threads may be held at until the test opens it.
class Gate
{
public:
    // Holds only later calls of pass(). The arrival count is not reset, so after a second close a
    // test must wait for the running total: 2, not 1, if one thread has passed before.
    void close()
    {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // Waits for the gate; tells `arrived` first.
    void pass()
    {
        std::unique_lock lock(m_mutex);
        // An arrival counts even when the gate is open, and it counts before the wait, so a test
        // can learn that a thread is being held.
        ++m_arrived;
        m_changed.notify_all();
        // Arrivals and opening share one condition variable, so a waiter also wakes when another
        // thread arrives; the predicate sends it back to sleep.
        m_changed.wait(lock, [this] { return m_open; });
    }
    // Returns false after 30 seconds, so a thread that never arrives fails the test instead of
    // hanging it.
    bool waitForArrivals(int count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_arrived >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Open from the start, so tests that don't care about timing are never held.
    bool m_open = true;
    int m_arrived = 0;
};

inline QString nameFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("name"));
}

inline bool writeText(const QString& path, const QByteArray& text)
{
    // QFile does not create missing parent folders, so they are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

class FolderItemClass;

// An object kept as a folder holding a "name" file.
class FolderItem : public Indexable
{
public:
    FolderItem(const std::shared_ptr<CampaignIndexObject>& entry, QString folder)
        : m_entry(entry)
        , m_folder(std::move(folder))
    {
    }

    QString indexKey() const override { return QFileInfo(m_folder).fileName(); }
    std::shared_ptr<IndexObject> indexObject() const override { return m_entry.lock(); }
    void makeIndexObjectForAccountID(const QString& accountID) override
    {
        // The back reference is weak, so an entry made here would die at once unless the item also
        // owned it.
        m_ownEntry = std::make_shared<CampaignIndexObject>();
        m_ownEntry->setAccountID(accountID);
        m_entry = m_ownEntry;
        reloadIndexObject();
    }
    void reloadIndexObject() override
    {
        // Does nothing once the entry is gone.
        if (const std::shared_ptr<CampaignIndexObject> entry = m_entry.lock()) {
            entry->setUid(indexKey());
            entry->setDisplayName(name);
        }
    }
    bool saveWithProgressBlock(const Progress& progress, Error* /*error*/) override
    {
        // Passed before the file is touched: while a save is held, the old name is still on disk
        // and `saves` has not moved. A name set during the hold is the one written.
        saveGate.pass();
        if (progress) {
            progress(0.5f);
            progress(1.0f);
        }
        ++saves;
        return writeText(nameFile(m_folder), name.toUtf8());
    }
    void remove() override { QDir(m_folder).removeRecursively(); }
    bool isOutdated() const override { return outdated; }

    QString name;
    std::atomic<bool> outdated = false;
    std::atomic<int> saves = 0;
    Gate saveGate;

private:
    // Like a campaign, the item refers back to the entry that holds it weakly.
    std::weak_ptr<CampaignIndexObject> m_entry;
    std::shared_ptr<CampaignIndexObject> m_ownEntry;
    QString m_folder;
};

// The class side: folders are read from their "name" file; a folder without one is no
// object. Loads may be held at `loadGate`.
class FolderItemClass : public IndexableClass, public std::enable_shared_from_this<FolderItemClass>
{
public:
    explicit FolderItemClass(QString root)
        : m_root(std::move(root))
    {
    }

    QString className() const override { return QStringLiteral("FolderItem"); }

    std::shared_ptr<IndexObject> createForAccountID(const QString& accountID) const override
    {
        // The counter goes up first, so the first folder is "new-1". Being atomic, it gives
        // parallel calls different folders.
        const QString folder = QDir(m_root).filePath(QStringLiteral("new-%1").arg(++created));
        writeText(nameFile(folder), "New");
        return indexObjectFromPath(folder, accountID);
    }
    std::shared_ptr<IndexObject> copyItemForIndexObject(const std::shared_ptr<IndexObject>& entry,
                                                        const QString& accountID, std::uint64_t options) const override
    {
        lastCopyOptions = options;
        QFile source(nameFile(QDir(m_root).filePath(entry->uid())));
        if (!source.open(QIODevice::ReadOnly))
            return nullptr;
        const QString folder = QDir(m_root).filePath(entry->uid() + QStringLiteral("-copy"));
        // An entry "new-1" holding "New" becomes "new-1-copy" holding "New (copy)". Copying the
        // same entry twice writes to the same folder.
        writeText(nameFile(folder), source.readAll() + " (copy)");
        return indexObjectFromPath(folder, accountID);
    }
    void removeItemForIndexObject(const std::shared_ptr<IndexObject>& entry, const QString&) const override
    {
        QDir(QDir(m_root).filePath(entry->uid())).removeRecursively();
    }
    std::shared_ptr<IndexObject> indexObjectFromPath(const QString& path, const QString& accountID) const override
    {
        // Counts attempts, including those that find no "name" file and those made through create
        // and copy.
        ++built;
        QFile file(nameFile(path));
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        // shared_from_this() throws unless a shared_ptr already owns this object, so tests must
        // create the class with make_shared.
        auto entry = std::make_shared<CampaignIndexObject>(shared_from_this());
        entry->setUid(QFileInfo(path).fileName());
        entry->setAccountID(accountID);
        entry->setDisplayName(QString::fromUtf8(file.readAll()));
        return entry;
    }
    std::shared_ptr<Indexable> loadFromIndexObject(const std::shared_ptr<IndexObject>& entry,
                                                   const QString&) const override
    {
        loadGate.pass();
        ++loads;
        // An entry of another type casts to null, which leaves the item without an entry.
        auto item = std::make_shared<FolderItem>(std::dynamic_pointer_cast<CampaignIndexObject>(entry),
                                                 QDir(m_root).filePath(entry->uid()));
        QFile file(nameFile(QDir(m_root).filePath(entry->uid())));
        // A missing file still gives an item, with an empty name, whereas building an entry from
        // such a folder gives null.
        if (file.open(QIODevice::ReadOnly))
            item->name = QString::fromUtf8(file.readAll());
        return item;
    }

    // Mutable because the overridden methods that count are const.
    mutable std::atomic<int> built = 0;
    mutable std::atomic<int> loads = 0;
    mutable std::atomic<int> created = 0;
    mutable std::atomic<std::uint64_t> lastCopyOptions = 0;
    mutable Gate loadGate;

private:
    QString m_root;
};

} // namespace indextest
