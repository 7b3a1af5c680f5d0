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

// The address column of the file, read inside the merge's transaction.
EntryTable::TextProducer fileTexts(const QString& path, Error* readFailure)
{
    return [path, readFailure](const EntryTable::TextConsumer& consume) {
        BlacklistCSVImport reader;
        reader.setSourceFile(path);
        reader.configSeparator();
        reader.findEmailColumn();
        QString why;
        bool consumed = true;
        const bool read = reader.importEmails(
            [&](const QString& text) {
                consumed = consume(text);
                return consumed;
            },
            &why);
        if (!read && readFailure)
            *readFailure = importError(why);
        return read && consumed;
    };
}

} // namespace

namespace BlacklistImport {

bool importFileIntoBlacklist(const QString& path, const QString& blacklistID, const QString& accountID, Target target,
                             EntryTable::MergeCounts* counts, Error* error)
{
    auto metadata = BlacklistManager::getBlacklistMetadataWithID(blacklistID, accountID);
    if (!metadata) {
        if (error)
            *error = importError(QStringLiteral("no blacklist %1").arg(blacklistID));
        return false;
    }
    BlacklistManager::lockBlacklistMetadataID(blacklistID);
    BlacklistRepository repository(blacklistID, accountID);
    Error readFailure;
    const auto texts = fileTexts(path, &readFailure);
    const bool ok = target == Target::Complaints ? repository.mergeComplaintAddresses(texts, counts, error)
                                                 : repository.mergeUnsubscriberAddresses(texts, counts, error);
    if (!ok && error && readFailure)
        *error = readFailure;
    storeCounts(*metadata, repository, accountID);
    BlacklistManager::unlockBlacklistMetadataID(blacklistID);
    return ok;
}

bool importFileIntoBounceList(const QString& path, const QString& accountID, EntryTable::MergeCounts* counts,
                              Error* error)
{
    BounceListMetadata metadata(accountID);
    BlacklistManager::lockBlacklistMetadataID(QStringLiteral(""));
    BounceListRepository repository(accountID);
    Error readFailure;
    const bool ok = repository.mergeBounceAddresses(fileTexts(path, &readFailure), counts, error);
    if (!ok && error && readFailure)
        *error = readFailure;
    storeCounts(metadata, repository, accountID);
    BlacklistManager::unlockBlacklistMetadataID(QStringLiteral(""));
    return ok;
}

bool storeCounts(BlacklistMetadata& metadata, BlacklistRepository& repository, const QString& accountID)
{
    metadata.setUnsubscribersCount(repository.countUnsubscribers());
    metadata.setComplaintsCount(repository.countComplaints());
    metadata.setModificationAuthor_ID(accountID);
    metadata.setModificationDate(QDateTime::currentDateTimeUtc());
    return metadata.saveToMetadata();
}

bool storeCounts(BounceListMetadata& metadata, BounceListRepository& repository, const QString& accountID)
{
    metadata.setCount(repository.countBounces());
    metadata.setModificationAuthor_ID(accountID);
    metadata.setModificationDate(QDateTime::currentDateTimeUtc());
    return metadata.saveToMetadata();
}

} // namespace BlacklistImport
