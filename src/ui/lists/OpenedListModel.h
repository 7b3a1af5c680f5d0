#pragma once

#include "lists/ListSaveQueue.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class ListsListTableModel;

// The contacts of an opened list, read on a background thread when the list opens, and
// their edits until the list is left and saved: what the save thread reads. The list
// is busy (isLock) until its contacts are read, so that a save waits for them.
class OpenedListModel : public QObject, public ListSaveSource
{
    Q_OBJECT

public:
    OpenedListModel(std::shared_ptr<ListMetadata> list, std::shared_ptr<ListRepository> repository);

    // Starts reading the contacts; `loaded` is emitted on the main thread once they are
    // in, `loadFailed` when the file could not be read: the list is then not shown as
    // empty, and stays locked so that no save of this visit ever writes over it.
    void load();
    bool isLoaded() const { return m_loaded; }
    bool hasLoadFailed() const { return m_loadFailed; }
    // Why the reading failed, in a sentence that says what to do (main thread).
    QString loadFailureCause() const { return m_loadFailureCause; }
    // Told once the list is queued: a busy list's save starts when the reading ends.
    void setSaveQueue(const std::shared_ptr<ListSaveQueue>& queue) { m_queue = queue; }

    // Once the list shows in its grids, the edits below are made in the include grid,
    // whose contacts are those of the list (rows in the list's order).
    void attachGrid(ListsListTableModel* grid);
    // Edits, on the main thread.
    void addContact(const QVariantMap& values);
    void updateContact(qsizetype row, const QString& key, const QVariant& value);
    void removeContact(qsizetype row);

    qsizetype contactCount() const;
    // Every contact read (with the edits once the list is left), and the fields, for the grids.
    QList<std::shared_ptr<ListContactEntity>> contacts();
    // What the grids hold when the list is left: all the contacts kept, the stored ones
    // removed, and the contacts set aside that the person keeps in the list (main
    // thread, before the save is queued). Taken as they are, without a pass over them:
    // the save merges them off the main thread, the set-aside ones as copies back in the
    // list (State 0) and no longer removed.
    //
    // `pending`, when given, works out the three lists where they are merged, off the
    // main thread (moves between the grids still on their way when the list was left);
    // until then the ones given stand for them.
    using Contacts = QList<std::shared_ptr<ListContactEntity>>;
    using PendingEdits = std::function<void(Contacts& contacts, Contacts& removed, Contacts& keptSetAside)>;
    void setEdits(const Contacts& contacts, const Contacts& removed, const Contacts& keptSetAside = {},
                  PendingEdits pending = {});

    // An import that ended after the list was left (main thread, before its lock goes):
    // the contacts it stored join the edits, already saved; a replacement emptied the
    // list, so the edits from before are dropped rather than written back.
    void importEndedAfterLeaving(bool replaced, const QList<std::shared_ptr<ListContactEntity>>& stored,
                                 const QList<std::shared_ptr<ListContactFieldEntity>>& fields);

    // ListSaveSource.
    std::shared_ptr<ListMetadata> listMetadata() const override { return m_list; }
    bool isLock() const override { return !m_loaded || m_importing; }
    bool isUnread() const override { return m_loadFailed; }
    // An import is changing the grids: a save waits for its end.
    void setImporting(bool importing);
    ListSaveData contactsDataToSave() override;
    std::shared_ptr<ListRepository> reqList() const override { return m_repository; }
    QList<std::shared_ptr<ListContactFieldEntity>> contactFields() const override;
    qint64 countContacts() const override;
    void didSave(bool success) override;

signals:
    void loaded();
    void loadFailed();

private:
    // The grids as they were left, until merged into m_contacts and m_removed.
    struct LeftGrids
    {
        QList<std::shared_ptr<ListContactEntity>> contacts;
        QList<std::shared_ptr<ListContactEntity>> removed;
        QList<std::shared_ptr<ListContactEntity>> keptSetAside;
        // Stored by an import that ended after the list was left.
        QList<std::shared_ptr<ListContactEntity>> stored;
        PendingEdits pending;
    };
    // Under m_mutex.
    void mergeLeftGrids();

    const std::shared_ptr<ListMetadata> m_list;
    const std::shared_ptr<ListRepository> m_repository;
    std::weak_ptr<ListSaveQueue> m_queue;
    QPointer<ListsListTableModel> m_grid;
    mutable std::mutex m_mutex;
    QList<std::shared_ptr<ListContactEntity>> m_contacts;
    QList<std::shared_ptr<ListContactEntity>> m_removed;
    std::optional<LeftGrids> m_left;
    QList<std::shared_ptr<ListContactFieldEntity>> m_fields;
    std::atomic<bool> m_loaded = false;
    std::atomic<bool> m_loadFailed = false;
    QString m_loadFailureCause;
    std::atomic<bool> m_importing = false;
};
