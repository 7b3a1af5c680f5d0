#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

class QFileSystemWatcher;

// What changed among the account's campaign, list and blacklist folders since the
// previous run of the events task.
struct EventsMetadataChanges
{
    // Look at every folder: the first run, or the watcher could not follow them all.
    bool everything = false;
    // Object folders whose ".metadata" was written, or that appeared.
    QSet<QString> folders;

    bool isEmpty() const { return !everything && folders.isEmpty(); }
};

// Watches the account's "Campaigns", "Lists" and "Blacklists" folders, each object
// folder in them and its ".metadata" file, so that the registration of new sends,
// lists and blacklists looks only at what changed instead of walking every folder each
// second. The watching runs on the main thread's event loop; takeChanges may be called
// from any thread.
class EventsMetadataWatcher
{
public:
    // Made on the main thread (waited for when called elsewhere); destroyed there too.
    static std::shared_ptr<EventsMetadataWatcher> make(const QString& accountID);
    ~EventsMetadataWatcher();
    EventsMetadataWatcher(const EventsMetadataWatcher&) = delete;
    EventsMetadataWatcher& operator=(const EventsMetadataWatcher&) = delete;

    // The changes since the previous call; the first call answers everything.
    EventsMetadataChanges takeChanges();

private:
    explicit EventsMetadataWatcher(QString accountID);
    void watchKindFolders();
    void watchObjectFolder(const QString& folder);
    void folderChanged(const QString& path);
    void fileChanged(const QString& path);
    void markChanged(const QString& folder);
    void addPath(const QString& path);

    QString m_accountID;
    QStringList m_kindFolders;
    QString m_accountFolder;
    // Main thread only.
    QFileSystemWatcher* m_watcher = nullptr;

    std::mutex m_mutex;
    EventsMetadataChanges m_changes;
};
