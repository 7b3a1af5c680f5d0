/*
 * Saves edited blacklists and bounce lists one after another on a thread of its own. saveBlacklist
 * locks the list with BlacklistManager, queues the source and starts the thread on first use; run
 * waits until the first source is free, saves it, reports the outcome and then takes it off the
 * queue. The queue, the remembered names and the start and stop flags are shared between threads
 * under m_mutex, and m_changed tells of changes to them. The source being saved stays in the queue
 * until its outcome has been told, so the questions about what is being saved include it.
 */
#include "BlacklistSaveQueue.h"

#include "BlacklistManager.h"
#include "BlacklistMetadata.h"
#include "BlacklistRepository.h"
#include "core/Log.h"
#include "core/Strings.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSet>

namespace {

// The longest sleep while the first source is locked; a call of wake ends it sooner.
constexpr auto kBusyPoll = std::chrono::seconds(1);

// This text is the key for locking the list with BlacklistManager. Queueing, saving and stopping
// all take it from here, so the lock that was set is the one released.
QString listIDOf(const BlacklistSaveSource& source)
{
    if (const auto blacklist = source.blacklistMetadata())
        return blacklist->getID();
    return QString(""); // the bounce list
}

QString displayNameOf(const BlacklistSaveSource& source)
{
    if (const auto blacklist = source.blacklistMetadata())
        return blacklist->DisplayName();
    if (const auto bounces = source.bounceListMetadata())
        return bounces->DisplayName();
    return QString();
}

// Puts the name in the place of the text's lowest-numbered marker, such as %1.
QString text(const char* key, const QString& name)
{
    return Strings::text(QString::fromLatin1(key)).arg(name);
}

// The rows of a pass and the shared progress over every pass of a save.
struct Progress
{
    // A reference, so the notice must outlive the progress; save holds it by shared pointer for
    // its whole run.
    TaskNotification& notice;
    double total = 0;
    double processed = 0;
    // Starts below 0 so that the first row is reported even at 0 percent.
    int lastPercentage = -1;

    // Reports when the whole percentage changes, not for every row. With a total of 400, row 1
    // gives 0 and is told, rows 2 and 3 are silent, and row 4 gives 1 and is told. A total of 0
    // counts as finished, which avoids a division by zero.
    void step()
    {
        processed += 1;
        const double ratio = total > 0 ? processed / total : 1;
        const int percentage = int(100 * ratio);
        if (percentage != lastPercentage) {
            lastPercentage = percentage;
            notice.didProgress(float(ratio));
        }
    }
};

// One grid's pass: what to write, and the untouched stored rows that repeat an earlier
// address. Main part of the row rule; the store calls it row by row inside its
// transaction.
struct Pass
{
    using Write = std::function<bool(const QList<EntryTable::EntryPtr>&, const EntryTable::Validate&, Error*)>;
    using Remove = std::function<bool(const QList<EntryTable::EntryPtr>&, Error*)>;
    // Both functions hold a plain pointer to the store, so a pass can be used just as long as the
    // store that save owns.
    Write write;
    Remove remove;
};

} // namespace

BlacklistSaveQueue::BlacklistSaveQueue(QString accountID, QString author, TaskNotificationFactory notices,
                                       QObject* parent)
    : QThread(parent)
    , m_accountID(std::move(accountID))
    , m_author(std::move(author))
    , m_notices(std::move(notices))
{
    // blacklistSaved is emitted on the worker thread, and its outcome must be a registered type to
    // be queued to receivers on other threads.
    qRegisterMetaType<BlacklistSaveOutcome>();
    setObjectName(QStringLiteral("Thread Save Blacklist"));
}

// Stops the thread before the members it uses go away. Sources that are free are still saved
// first, since run looks at the stop flag when the queue is empty or its first source is locked.
// The destructor can therefore take as long as those saves.
BlacklistSaveQueue::~BlacklistSaveQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // Wakes a thread asleep on an empty queue or a locked source, so that it sees the flag.
    m_changed.notify_all();
    wait();
    // Lists still busy when the session ends stay unsaved, their edits with them.
    std::lock_guard lock(m_mutex);
    // What is left is a locked source and those queued behind it. Their locks were taken in
    // saveBlacklist and run will not release them any more.
    for (const auto& source : std::as_const(m_queue))
        BlacklistManager::unlockBlacklistMetadataID(listIDOf(*source));
}

void BlacklistSaveQueue::saveBlacklist(const std::shared_ptr<BlacklistSaveSource>& source)
{
    // A source needs at least one kind of metadata; the name taken below relies on it when there
    // is no blacklist.
    if (!source || (!source->blacklistMetadata() && !source->bounceListMetadata()))
        return;
    // Locked before it is queued, so the thread cannot finish the save and unlock the list before
    // the lock is set.
    BlacklistManager::lockBlacklistMetadataID(listIDOf(*source));
    {
        // The thread sleeps while the queue is empty and ends with the object, so a
        // source queued while it finds the queue empty is always seen.
        std::lock_guard lock(m_mutex);
        // A source already waiting keeps its place and its name and is not queued twice.
        if (!m_queue.contains(source)) {
            m_queue.append(source);
            const std::shared_ptr<BlacklistMetadata> blacklist = source->blacklistMetadata();
            const std::shared_ptr<BounceListMetadata> bounces = source->bounceListMetadata();
            // The name is kept as it was at queueing, so savingBlacklistNames can answer from
            // under the mutex without asking a source that the worker may be using.
            m_names.insert(source.get(), blacklist ? blacklist->DisplayName() : bounces->DisplayName());
        }
        // The thread is started once, by the first source, and then sleeps between saves. After
        // stopping has begun it is not started.
        if (!m_started && !m_stopping) {
            m_started = true;
            start();
        }
    }
    m_changed.notify_all();
    emit savingChanged();
}

bool BlacklistSaveQueue::isSavingBlacklist() const
{
    std::lock_guard lock(m_mutex);
    return !m_queue.isEmpty();
}

QStringList BlacklistSaveQueue::savingBlacklistNames() const
{
    std::lock_guard lock(m_mutex);
    QStringList names;
    for (const std::shared_ptr<BlacklistSaveSource>& source : m_queue)
        names.append(m_names.value(source.get()));
    return names;
}

// Compares addresses and does not follow the given pointer. The source being saved counts as
// queued.
bool BlacklistSaveQueue::isQueued(const BlacklistSaveSource* source) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_queue.cbegin(), m_queue.cend(),
                       [source](const auto& queued) { return queued.get() == source; });
}

// For a source that has just been unlocked. Taking the mutex, though nothing is changed, closes a
// gap: the thread tests isLock and goes to sleep under the same mutex, so the notice cannot fall
// between the two and be lost.
void BlacklistSaveQueue::wake()
{
    {
        std::lock_guard lock(m_mutex);
    }
    m_changed.notify_all();
}

// True once the queue is empty, at once if it already is; false when the limit passes first, for
// instance because the first source stays locked. Calling it on the worker thread would hold up
// the very save it waits for.
bool BlacklistSaveQueue::waitUntilSaved(std::chrono::milliseconds limit) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [this] { return m_queue.isEmpty(); });
}

void BlacklistSaveQueue::run()
{
    for (;;) {
        std::shared_ptr<BlacklistSaveSource> source;
        {
            std::unique_lock lock(m_mutex);
            bool toldWaiting = false;
            for (;;) {
                // An empty queue is the normal end: stopping is looked at here after the remaining
                // free sources have been saved.
                if (m_queue.isEmpty()) {
                    if (m_stopping)
                        return;
                    m_changed.wait(lock);
                    continue;
                }
                // Only the first source is tested, so a locked one holds back those behind it and
                // the lists are saved in the order they were queued.
                if (!m_queue.first()->isLock())
                    break;
                if (m_stopping)
                    return;
                // Logged once per wait, not at each look.
                if (!toldWaiting)
                    QV_LOG_DEBUG(m_queue.first()->bounceListMetadata() ? "Saving BounceList... waiting unlock"
                                                                       : "Saving Blacklist... waiting unlock");
                toldWaiting = true;
                // A source that forgets to wake the queue is looked at again each second.
                m_changed.wait_for(lock, kBusyPoll);
            }
            // Copied, not removed, and the mutex is released before the save, so other threads can
            // queue sources and ask questions while it runs.
            source = m_queue.first();
        }
        const BlacklistSaveOutcome outcome = save(*source);
        // The source hears the result before its list is unlocked.
        source->didSave(outcome.success);
        BlacklistManager::unlockBlacklistMetadataID(outcome.listID);
        // Told while the source still counts as saving: whoever waits for the queue to
        // empty finds the outcome there.
        emit blacklistSaved(outcome);
        {
            std::lock_guard lock(m_mutex);
            // Waiters are notified after the removal, since waitUntilSaved tests for an empty
            // queue.
            m_queue.removeAll(source);
            m_names.remove(source.get());
        }
        m_changed.notify_all();
        emit savingChanged();
    }
}

// Writes the source's grids to the store, deletes repeated rows, then brings the metadata counts
// into line. A grid that fails does not stop the next one, so a failed outcome can still have
// written rows.
BlacklistSaveOutcome BlacklistSaveQueue::save(BlacklistSaveSource& source)
{
    const auto blacklist = source.blacklistMetadata();
    const auto bounceList = source.bounceListMetadata();
    BlacklistSaveOutcome outcome;
    outcome.listID = listIDOf(source);
    QElapsedTimer clock;
    clock.start();
    if (bounceList)
        QV_LOG_DEBUG("Saving BounceList...");
    else
        QV_LOG_DEBUG("Saving Blacklist %1...", outcome.listID);

    const QString name = displayNameOf(source);
    const std::shared_ptr<TaskNotification> notice = newTaskNotification(m_notices);
    notice->setName(text("UcBlacklistEntries_SavingNotification", name));
    notice->setKind(1);
    notice->didBegin();

    std::unique_ptr<BlacklistRepository> blacklistStore;
    std::unique_ptr<BounceListRepository> bounceStore;
    QList<Pass> passes;
    if (blacklist) {
        blacklistStore = std::make_unique<BlacklistRepository>(blacklist->getID(), m_accountID);
        BlacklistRepository* store = blacklistStore.get();
        // The order of the passes, unsubscribers and then complaints, must match the order of
        // gridsToSave, since the two are paired by index below.
        passes.append({[store](const auto& rows, const auto& rule, Error* error) {
                           return store->insertOrReplaceUnsubscribers(entriesAs<BlacklistUnsubscriberEntity>(rows),
                                                                      rule, error);
                       },
                       [store](const auto& rows, Error* error) {
                           return store->deleteUnsubscribers(entriesAs<BlacklistUnsubscriberEntity>(rows), error);
                       }});
        passes.append({[store](const auto& rows, const auto& rule, Error* error) {
                           return store->insertOrReplaceComplaints(entriesAs<BlacklistComplaintEntity>(rows), rule,
                                                                   error);
                       },
                       [store](const auto& rows, Error* error) {
                           return store->deleteComplaints(entriesAs<BlacklistComplaintEntity>(rows), error);
                       }});
    } else {
        bounceStore = std::make_unique<BounceListRepository>(m_accountID);
        BounceListRepository* store = bounceStore.get();
        passes.append({[store](const auto& rows, const auto& rule, Error* error) {
                           return store->insertOrReplaceBounces(entriesAs<BounceListBounceEntity>(rows), rule, error);
                       },
                       [store](const auto& rows, Error* error) {
                           return store->deleteBounces(entriesAs<BounceListBounceEntity>(rows), error);
                       }});
    }

    const QList<BlacklistSaveGrid> grids = source.gridsToSave();
    Progress progress{*notice};
    // Removed rows are counted too, because the rule is called for them as well.
    for (const auto& grid : grids)
        progress.total += double(grid.shown.size() + grid.removed.size());

    bool failed = false;
    // Taken once, so that rows and metadata changed by this save carry the same time.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Stops at the shorter of the two lists, so a grid without a pass is not written.
    for (qsizetype i = 0; i < passes.size() && i < grids.size(); ++i) {
        const BlacklistSaveGrid& grid = grids.at(i);
        QList<EntryTable::EntryPtr> rows = grid.shown;
        // Shown rows come first and so claim their address first. A removed row with an address
        // already claimed cannot then overwrite the row on the screen.
        rows.append(grid.removed);
        QSet<QString> seen;
        QList<EntryTable::EntryPtr> duplicates;
        qint64 written = 0;
        qsizetype at = 0;
        // Answers true for a row to write. It takes the row from its own counter, so the store
        // must call it once per row and in the order of rows; otherwise the wrong pointer lands
        // among the duplicates. For a new row with address A followed by an untouched stored row
        // with A, the first is written and the second is noted for deletion.
        const EntryTable::Validate rule = [&](BlacklistEntry& entry) {
            const EntryTable::EntryPtr& row = rows.at(at++);
            progress.step();
            const QString address = entry.email();
            // New and edited rows are checked for validity before their address is claimed, so an
            // invalid row does not block a later one.
            if (entry.newObj || entry.updateObj) {
                const bool valid = EmailAddress(entry.objectForKeyedSubscript(QStringLiteral("LocalPart")).toString(),
                                                entry.objectForKeyedSubscript(QStringLiteral("Domain")).toString())
                                       .isValidEmailAddress();
                if (!valid) {
                    // A row the user removed is no loss; one kept on the screen is reported.
                    if (!entry.isDeleted())
                        ++outcome.skipped;
                    return false;
                }
                if (seen.contains(address))
                    return false;
                seen.insert(address);
                // An edit that keeps the address keeps its date too; a new row or a changed
                // address gets the time of this save.
                if (entry.newObj || entry.addressChanged)
                    entry.setObject(now, QStringLiteral("FeedbackDate"));
                ++written;
                return true;
            }
            // Rows without edits are not written again. The first with an address claims it, and
            // later ones are repeats.
            if (seen.contains(address))
                duplicates.append(row);
            else
                seen.insert(address);
            return false;
        };
        Error error;
        if (!passes.at(i).write(rows, rule, &error)) {
            // The store rolled the pass back: the rows stay as stored, the edits with the
            // screen, and no duplicate is deleted on the strength of a write that failed.
            QV_LOG_ERROR("Couldn't save the entries of list %1 : %2", outcome.listID, error);
            failed = true;
            continue;
        }
        // Added after the write succeeded, so rows of a pass that was rolled back are not counted
        // as written.
        outcome.written += written;
        if (!duplicates.isEmpty()) {
            Error deleteError;
            // Failing to delete repeats is logged but does not fail the save: the entries
            // themselves are already written.
            if (passes.at(i).remove(duplicates, &deleteError))
                outcome.duplicatesDeleted += duplicates.size();
            else
                QV_LOG_ERROR("Couldn't delete the repeated entries of list %1 : %2", outcome.listID, deleteError);
        }
    }

    // The counts tell of the store; the author and date of a change only when there was one.
    const bool modified = outcome.written > 0 || outcome.duplicatesDeleted > 0;
    Error metadataError;
    bool metadataSaved = true;
    if (blacklist) {
        const qint64 unsubscribers = blacklistStore->countUnsubscribers();
        const qint64 complaints = blacklistStore->countComplaints();
        // A file that cannot be counted leaves the stored counts as they are.
        const bool counted = unsubscribers >= 0 && complaints >= 0;
        // Written when rows changed or when a stored count is out of step. With 5 stored and 4
        // counted and no edits, the count is corrected while author and date stay as they were.
        if (counted && (modified || blacklist->UnsubscribersCount() != unsubscribers ||
                        blacklist->ComplaintsCount() != complaints)) {
            blacklist->setUnsubscribersCount(unsubscribers);
            blacklist->setComplaintsCount(complaints);
            if (modified) {
                blacklist->setModificationAuthor_ID(m_author);
                blacklist->setModificationDate(now);
            }
            metadataSaved = blacklist->saveToMetadataWithError(&metadataError);
        }
    } else if (bounceList) {
        const qint64 count = bounceStore->countBounces();
        // The same rule as for a blacklist, with one count: below zero it leaves the metadata
        // alone.
        if (count >= 0 && (modified || bounceList->Count() != count)) {
            bounceList->setCount(count);
            if (modified) {
                bounceList->setModificationAuthor_ID(m_author);
                bounceList->setModificationDate(now);
            }
            metadataSaved = bounceList->saveToMetadataWithError(&metadataError);
        }
    }
    // Logged only; success below depends on the passes, since the entries are stored even when the
    // counts are not.
    if (!metadataSaved)
        QV_LOG_ERROR("Couldn't save the metadata of list %1 : %2", outcome.listID, metadataError);

    outcome.success = !failed;
    if (failed) {
        notice->setKind(3);
        notice->setName(
            text(blacklist ? "UcBlacklistEntries_FailSavedNotification" : "UcBlacklistEntries_SavedNotificationError",
                 name));
    } else if (outcome.skipped > 0) {
        // Reached when no pass failed but invalid rows still on the screen were left out; the text
        // gives their number after the name.
        notice->setName(Strings::text(QStringLiteral("UcBlacklistEntries_SavedNotificationSkipped"))
                            .arg(name)
                            .arg(outcome.skipped));
    } else {
        notice->setName(text("UcBlacklistEntries_SavedNotification", name));
    }
    notice->didEndSuccessfully(true);
    QV_LOG_DEBUG(bounceList ? "Saved BounceList in %1s" : "Saved Blacklist in %1s",
                 QString::number(double(clock.nsecsElapsed()) / 1e9, 'f', 6));
    return outcome;
}
