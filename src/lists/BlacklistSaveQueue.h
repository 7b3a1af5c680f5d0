#pragma once

#include "BlacklistEntries.h"
#include "core/TaskNotification.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

class BlacklistMetadata;
class BounceListMetadata;

// The rows of one grid of an entries screen as its save reads them: the rows shown, in
// display order, then the rows removed from it.
struct BlacklistSaveGrid
{
    QList<std::shared_ptr<BlacklistEntry>> shown;
    QList<std::shared_ptr<BlacklistEntry>> removed;
};

// What the save thread reads of an entries screen the user left: a blacklist (its
// unsubscribers, then its complaints) or the bounce list (its bounces). Called on the
// save thread once the source is free.
class BlacklistSaveSource
{
public:
    virtual ~BlacklistSaveSource() = default;
    // One of the two is set.
    virtual std::shared_ptr<BlacklistMetadata> blacklistMetadata() const { return nullptr; }
    virtual std::shared_ptr<BounceListMetadata> bounceListMetadata() const { return nullptr; }
    // True while entries are being imported into the screen: its save waits.
    virtual bool isLock() const = 0;
    // A blacklist: its unsubscribers then its complaints; the bounce list: its bounces.
    virtual QList<BlacklistSaveGrid> gridsToSave() const = 0;
    // The pass ended: after a success the edits are stored; after a failure they stay
    // as they were, for the next save.
    virtual void didSave(bool /*success*/) {}
};

// What one save did.
struct BlacklistSaveOutcome
{
    QString listID;
    bool success = false;
    // New or changed rows whose address is not valid: not written.
    qint64 skipped = 0;
    // Rows written, and stored rows deleted for good as duplicates.
    qint64 written = 0;
    qint64 duplicatesDeleted = 0;
};

// The save thread of an account's blacklists and bounce list ("Thread Save
// Blacklist"): the entries screens the user left, one at a time in hand-over order. A
// screen busy with an import holds the queue until it is free. The thread starts with
// the first hand-over, sleeps while the queue is empty and ends with the object, once
// the sources it can save are saved.
//
// Each grid is one pass: its new and changed rows with a valid address are written in
// one transaction, the first row of an address winning; an untouched stored row whose
// address an earlier row holds is then deleted, in a second transaction, unless the
// write failed (the edits then stay with the screen, untouched, for a retry). The
// feedback date is stamped on new rows and on rows whose address changed. The counts
// are read back from the store into the metadata; the modification author and date
// change only when something was written or deleted. A progress notice shows in the
// task area. A list stays locked (BlacklistManager) from its hand-over to the end of
// its save.
class BlacklistSaveQueue : public QThread
{
    Q_OBJECT

public:
    // `author`: the identifier written as the lists' modification author.
    BlacklistSaveQueue(QString accountID, QString author, TaskNotificationFactory notices = {},
                       QObject* parent = nullptr);
    ~BlacklistSaveQueue() override;

    // The hand-over (main thread): locks the list and queues the source; a source
    // already queued is saved once.
    void saveBlacklist(const std::shared_ptr<BlacklistSaveSource>& source);
    // True from a hand-over to the end of its save. Any thread.
    bool isSavingBlacklist() const;
    // The names of the blacklists queued or being saved, in queue order. Any thread.
    QStringList savingBlacklistNames() const;
    // Whether this source waits or is being saved.
    bool isQueued(const BlacklistSaveSource* source) const;
    // A busy source may be free now.
    void wake();
    // Waits until nothing is queued; false after `limit`.
    bool waitUntilSaved(std::chrono::milliseconds limit) const;

    // One save, on the calling thread (the thread's pass; open for benchmarks).
    BlacklistSaveOutcome save(BlacklistSaveSource& source);

signals:
    // Emitted on the save thread when a save ends.
    void blacklistSaved(const BlacklistSaveOutcome& outcome);
    // Emitted whenever isSavingBlacklist may have changed (any thread).
    void savingChanged();

protected:
    void run() override;

private:
    const QString m_accountID;
    const QString m_author;
    const TaskNotificationFactory m_notices;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    QList<std::shared_ptr<BlacklistSaveSource>> m_queue;
    // Each queued blacklist's name, read as it is queued: the save thread rewrites the
    // metadata that holds it meanwhile.
    QHash<const BlacklistSaveSource*, QString> m_names;
    bool m_started = false;
    bool m_stopping = false;
};

Q_DECLARE_METATYPE(BlacklistSaveOutcome)
