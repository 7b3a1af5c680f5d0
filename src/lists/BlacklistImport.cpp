/*
 * Runs an import as one sequence: get the metadata, mark the list as locked, merge the file's
 * addresses, store the live counts, take the mark away. The file is not read up front: fileTexts
 * returns a producer that the repository's merge is given, and the reading happens when that
 * producer is called. Read errors and refused lines come back through pointers to locals of the
 * import function, which then combines them with the merge's own error and counts.
 */
#include "BlacklistImport.h"

#include "BlacklistCSVImport.h"
#include "BlacklistManager.h"
#include "BlacklistRepository.h"

#include <QDateTime>

namespace {

Error importError(const QString& description)
{
    return Error::withDescription(QStringLiteral("BlacklistImport"), 1, description);
}

// The address column of the file, read inside the merge's transaction. The lines the
// reader refuses are added to `refusedLines`.
EntryTable::TextProducer fileTexts(const QString& path, const TaskNotificationFactory& notices, Error* readFailure,
                                   qint64* refusedLines)
{
    // The path and the notices are copied, but readFailure and refusedLines are plain pointers to
    // the caller's variables, so the producer must not be called after the import function has
    // returned.
    return [path, notices, readFailure, refusedLines](const EntryTable::TextConsumer& consume) {
        BlacklistCSVImport reader;
        reader.setSourceFile(path);
        reader.setTaskNotifications(notices);
        reader.configSeparator();
        reader.findEmailColumn();
        QString why;
        // The reader's answer tells whether the file could be read, not whether the consumer
        // stopped it, so the consumer's last answer is kept apart. The producer succeeds when both
        // are true.
        bool consumed = true;
        const bool read = reader.importEmails(
            [&](const QString& text) {
                consumed = consume(text);
                return consumed;
            },
            &why);
        if (!read && readFailure)
            *readFailure = importError(why);
        *refusedLines = reader.refusedLines();
        return read && consumed;
    };
}

} // namespace

namespace BlacklistImport {

bool importFileIntoBlacklist(const QString& path, const QString& blacklistID, const QString& accountID, Target target,
                             const TaskNotificationFactory& notices, EntryTable::MergeCounts* counts, Error* error)
{
    // Fetched before the lock is set, because the lookup corrects the counts from the database
    // only for a list that is not locked. An unknown blacklist also returns here with no mark to
    // remove.
    auto metadata = BlacklistManager::getBlacklistMetadataWithID(blacklistID, accountID);
    if (!metadata) {
        if (error)
            *error = importError(QStringLiteral("no blacklist %1").arg(blacklistID));
        return false;
    }
    BlacklistManager::lockBlacklistMetadataID(blacklistID);
    BlacklistRepository repository(blacklistID, accountID);
    Error readFailure;
    qint64 refusedLines = 0;
    const auto texts = fileTexts(path, notices, &readFailure, &refusedLines);
    const bool ok = target == Target::Complaints ? repository.mergeComplaintAddresses(texts, counts, error)
                                                 : repository.mergeUnsubscriberAddresses(texts, counts, error);
    // The reason the file could not be read replaces the error left by the merge. When the reading
    // went well and the merge failed, readFailure is unset and the merge's error stays.
    if (!ok && error && readFailure)
        *error = readFailure;
    if (counts)
        counts->refused += refusedLines;
    // Done after a failed merge too, and before the unlock, so that a concurrent listing does not
    // correct the same metadata meanwhile. Its result is not part of the answer, which speaks of
    // the entries alone.
    storeCounts(*metadata, repository, accountID);
    BlacklistManager::unlockBlacklistMetadataID(blacklistID);
    return ok;
}

bool importFileIntoBounceList(const QString& path, const QString& accountID, const TaskNotificationFactory& notices,
                              EntryTable::MergeCounts* counts, Error* error)
{
    // Constructing it loads the stored metadata or writes a first one, so the import has metadata
    // to store the count in.
    BounceListMetadata metadata(accountID);
    BlacklistManager::lockBlacklistMetadataID(QStringLiteral(""));
    BounceListRepository repository(accountID);
    Error readFailure;
    qint64 refusedLines = 0;
    const bool ok =
        repository.mergeBounceAddresses(fileTexts(path, notices, &readFailure, &refusedLines), counts, error);
    if (!ok && error && readFailure)
        *error = readFailure;
    if (counts)
        counts->refused += refusedLines;
    storeCounts(metadata, repository, accountID);
    BlacklistManager::unlockBlacklistMetadataID(QStringLiteral(""));
    return ok;
}

bool storeCounts(BlacklistMetadata& metadata, BlacklistRepository& repository, const QString& accountID)
{
    const qint64 unsubscribers = repository.countUnsubscribers();
    const qint64 complaints = repository.countComplaints();
    // Counts that could not be made leave the stored ones as they are.
    if (unsubscribers < 0 || complaints < 0)
        return false;
    // Reached with two usable counts only: 12 unsubscribers and a complaints count of -1 change
    // neither field and save nothing.
    metadata.setUnsubscribersCount(unsubscribers);
    metadata.setComplaintsCount(complaints);
    metadata.setModificationAuthor_ID(accountID);
    metadata.setModificationDate(QDateTime::currentDateTimeUtc());
    return metadata.saveToMetadata();
}

bool storeCounts(BounceListMetadata& metadata, BounceListRepository& repository, const QString& accountID)
{
    const qint64 bounces = repository.countBounces();
    if (bounces < 0)
        return false;
    // Zero is a valid count and is stored; only a negative one means that counting failed.
    metadata.setCount(bounces);
    metadata.setModificationAuthor_ID(accountID);
    metadata.setModificationDate(QDateTime::currentDateTimeUtc());
    return metadata.saveToMetadata();
}

} // namespace BlacklistImport
