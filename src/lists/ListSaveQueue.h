#pragma once

#include "ListContactEntity.h"
#include "core/TaskNotification.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariantList>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

class ListContactFieldEntity;
class ListMetadata;
class ListRepository;

// The contacts of an opened list as its save needs them: every row of its grid (shown
// or not) and the contacts deleted from it.
struct ListSaveData
{
    QList<std::shared_ptr<ListContactEntity>> contacts;
    QList<std::shared_ptr<ListContactEntity>> contactsToRemove;
};

// What the save thread reads of an opened list, after the user left it. Called on the
// save thread.
class ListSaveSource
{
public:
    virtual ~ListSaveSource() = default;
    virtual std::shared_ptr<ListMetadata> listMetadata() const = 0;
    // True while the list is busy (an import): its save waits until the source calls
    // ListSaveQueue::wake after it ends.
    virtual bool isLock() const = 0;
    // The list's contacts could not be read when it opened: its pass writes nothing and
    // the stored list stays as it is.
    virtual bool isUnread() const { return false; }
    virtual ListSaveData contactsDataToSave() = 0;
    virtual std::shared_ptr<ListRepository> reqList() const = 0;
    virtual QList<std::shared_ptr<ListContactFieldEntity>> contactFields() const = 0;
    // The number of contacts of the list after its edits.
    virtual qint64 countContacts() const = 0;
    // The pass ended: after a success the edits are stored; after a failure they stay
    // pending, for the next save.
    virtual void didSave(bool /*success*/) {}
};

// The save thread of an account's lists ("Thread Save List"): one list at a time, in
// queue order. A pass counts the list's saved filters on the contacts in memory, writes
// the new and changed contacts and removes the deleted ones in one transaction, then
// rewrites the list's metadata (Count, ListFilters, and the modification date and
// author when contacts changed). A failed write leaves the stored rows and metadata as
// they were. A list stays locked (ListManager) from its queueing to the end of its pass.
//
// The thread sleeps on a condition variable while the queue is empty or its first list
// is busy; it stops with the object, once the lists it can save are saved.
class ListSaveQueue : public QThread
{
    Q_OBJECT

public:
    ListSaveQueue(QString accountID, TaskNotificationFactory notices = {}, QObject* parent = nullptr);
    ~ListSaveQueue() override;

    // Queues the list (main thread); a list already queued is saved once.
    void saveList(const std::shared_ptr<ListSaveSource>& source);
    // True from a list's queueing to the end of its pass. Any thread.
    bool isSavingList() const;
    // The names of the lists queued or being saved, in queue order. Any thread.
    QStringList savingListNames() const;
    // A busy list may be saved now.
    void wake();
    // Waits until no list is queued; false after `limit`.
    bool waitUntilSaved(std::chrono::milliseconds limit) const;

    // The counts of a list's saved filters on these contacts: one entry per filter,
    // [count, display name, filter ID, list ID], counted as the contacts grid filters (a
    // criterion on a column the list does not have selects nobody); a filter without
    // criteria counts 0.
    static QVariantList filterCounts(ListRepository& repository, const QString& listID,
                                     const QList<std::shared_ptr<ListContactEntity>>& contacts,
                                     const QList<std::shared_ptr<ListContactFieldEntity>>& fields);

signals:
    // Emitted on the save thread when a pass ends.
    void listSaved(const QString& listID, bool success);
    // Emitted whenever isSavingList may have changed (on any thread).
    void savingChanged();

protected:
    void run() override;

private:
    bool savePass(ListSaveSource& source);

    const QString m_accountID;
    const TaskNotificationFactory m_notices;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    QList<std::shared_ptr<ListSaveSource>> m_queue;
    // Each queued list's name, read as it is queued: the save thread rewrites the
    // metadata that holds it meanwhile.
    QHash<const ListSaveSource*, QString> m_names;
    bool m_stopping = false;
};
