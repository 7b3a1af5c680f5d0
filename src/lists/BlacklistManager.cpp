/*
 * Finds an account's blacklists on disk, loads their metadata and brings the stored counts in line
 * with the databases. Both listing methods go through blacklistsOf and differ only in whether the
 * databases are opened. The lock set is shared by the whole process, and a marked list is returned
 * with its stored counts untouched. Reading can therefore write: a count that differs is saved,
 * and an account without blacklists gets its default one.
 */
#include "BlacklistManager.h"

#include "BlacklistRepository.h"
#include "MetadataFolders.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/StorageFailure.h"

#include <QSet>

#include <mutex>

namespace {

// The identifiers now marked, with the mutex that guards them; the three lock methods take it for
// each access to the set.
struct LockedBlacklists
{
    std::mutex mutex;
    QSet<QString> ids;
};

LockedBlacklists& locked()
{
    // Built at the first call, which C++ makes safe between threads, and then shared by every
    // caller in the process.
    static LockedBlacklists instance;
    return instance;
}

QVariantMap synchronisationItem(const BlacklistMetadata& blacklist)
{
    // ItemID and ServerID both carry the API_ID, while ParentID carries the blacklist's own
    // identifier.
    return {{QStringLiteral("ItemID"), blacklist.API_ID()},
            {QStringLiteral("ParentID"), blacklist.getID()},
            {QStringLiteral("ServerID"), blacklist.API_ID()},
            {QStringLiteral("Type"), 5}};
}

// The counts a blacklist's metadata gives follow its database: a run stopped between
// the write of the entries and that of the metadata left them behind. Not while an
// import holds the blacklist: it stores the counts itself at its end.
std::shared_ptr<BlacklistMetadata> withCountsOfDatabase(std::shared_ptr<BlacklistMetadata> blacklist,
                                                        const QString& accountID)
{
    // A null blacklist is passed through, so callers can hand over the result of a load unchecked.
    if (!blacklist || BlacklistManager::islockBlacklistMetadataID(blacklist->getID()))
        return blacklist;
    BlacklistRepository repository(blacklist->getID(), accountID);
    // With a database that did not open there is nothing to compare, and the stored counts are
    // kept.
    if (repository.openError())
        return blacklist;
    const qint64 unsubscribers = repository.countUnsubscribers();
    const qint64 complaints = repository.countComplaints();
    // Equal counts end here, so an ordinary listing writes no file. With 10/2 stored and 12/2 in
    // the database, the metadata is saved as 12/2; with -1 for either count it stays at 10/2.
    if (unsubscribers < 0 || complaints < 0 ||
        (unsubscribers == blacklist->UnsubscribersCount() && complaints == blacklist->ComplaintsCount()))
        return blacklist;
    QV_LOG_INFO("Blacklist %1: counts %2/%3 corrected to %4/%5 from its database", blacklist->getID(),
                blacklist->UnsubscribersCount(), blacklist->ComplaintsCount(), unsubscribers, complaints);
    // Only the counts are set, not the modification author and date that
    // BlacklistImport::storeCounts also fills in.
    blacklist->setUnsubscribersCount(unsubscribers);
    blacklist->setComplaintsCount(complaints);
    blacklist->saveToMetadata();
    return blacklist;
}

// The same for the bounce list (the empty identifier in the set of lists being saved).
void withCountOfDatabase(BounceListMetadata& bounceList, const QString& accountID)
{
    if (BlacklistManager::islockBlacklistMetadataID(QStringLiteral("")))
        return;
    BounceListRepository repository(accountID);
    if (repository.openError())
        return;
    const qint64 bounces = repository.countBounces();
    // The same two cases as for a blacklist: a failed count (negative) and an equal one both leave
    // the file unwritten.
    if (bounces < 0 || bounces == bounceList.Count())
        return;
    QV_LOG_INFO("Bounce list: count %1 corrected to %2 from its database", bounceList.Count(), bounces);
    bounceList.setCount(bounces);
    bounceList.saveToMetadata();
}

} // namespace

// The marks are not counted: locking an identifier twice adds it once, and the first unlock
// removes it.
void BlacklistManager::lockBlacklistMetadataID(const QString& blacklistID)
{
    std::lock_guard lock(locked().mutex);
    locked().ids.insert(blacklistID);
}

void BlacklistManager::unlockBlacklistMetadataID(const QString& blacklistID)
{
    std::lock_guard lock(locked().mutex);
    locked().ids.remove(blacklistID);
}

bool BlacklistManager::islockBlacklistMetadataID(const QString& blacklistID)
{
    std::lock_guard lock(locked().mutex);
    // The mutex is released on return, so the answer describes that moment only; another thread
    // may set or remove the mark right after.
    return locked().ids.contains(blacklistID);
}

namespace {

// Every blacklist in folder walk order, each with the counts of its database when
// `counted`; the default blacklist, made and written, when the account has none.
QList<std::shared_ptr<BlacklistMetadata>> blacklistsOf(const QString& accountID, bool counted)
{
    // No file found can mean two things, an account without blacklists or a folder that could not
    // be walked, and the checks below separate them before a default is made.
    const QString folder = FileSystem::pathForKind(DataKind::Blacklists, accountID);
    const QStringList files = metadatafolders::metadataFilesUnder(folder);
    // A folder that cannot be read or written is not walked: what it holds is unknown,
    // and no default blacklist is made up in its place (with today's dates).
    if (files.isEmpty() && !folder.isEmpty() && StorageFailure::folderCause(folder) != StorageFailure::Cause::Unknown) {
        QV_LOG_ERROR("The blacklists of account %1 cannot be read: %2 cannot be walked", accountID, folder);
        return {};
    }
    // Also reached when the folder's path is empty; the default blacklist is then returned without
    // being written.
    if (files.isEmpty())
        return {BlacklistMetadata::initDefaultBlacklistWithAccountID(accountID)};
    QList<std::shared_ptr<BlacklistMetadata>> blacklists;
    for (const QString& file : files) {
        auto blacklist = BlacklistMetadata::withPath(file, accountID);
        if (counted)
            blacklist = withCountsOfDatabase(blacklist, accountID);
        // A metadata file that gives no object is left out, so the list may be shorter than the
        // number of files found.
        if (blacklist)
            blacklists.append(blacklist);
    }
    return blacklists;
}

} // namespace

QList<std::shared_ptr<BlacklistMetadata>> BlacklistManager::getAllBlacklistMetadataForAccountID(
    const QString& accountID)
{
    return blacklistsOf(accountID, true);
}

QList<std::shared_ptr<BlacklistMetadata>> BlacklistManager::storedBlacklistMetadataForAccountID(
    const QString& accountID)
{
    return blacklistsOf(accountID, false);
}

bool BlacklistManager::isOneBlacklistForAccountID(const QString& accountID)
{
    // Goes through the full listing, with its database reads and its making of the default
    // blacklist. An account that had none thus answers true, and one whose folder cannot be walked
    // answers false, its list being empty.
    return getAllBlacklistMetadataForAccountID(accountID).size() == 1;
}

std::shared_ptr<BlacklistMetadata> BlacklistManager::getBlacklistMetadataWithID(const QString& blacklistID,
                                                                                const QString& forAccountID)
{
    // An empty identifier names no blacklist and is turned away before a folder is worked out from
    // it.
    if (blacklistID.isEmpty())
        return nullptr;
    const QString folder = FileSystem::objectFolder(DataKind::Blacklists, forAccountID, blacklistID);
    if (folder.isEmpty())
        return nullptr;
    return withCountsOfDatabase(
        BlacklistMetadata::withPath(FilePath::join(folder, BaseMetadataObject::metadataFileName()), forAccountID),
        forAccountID);
}

std::shared_ptr<BounceListMetadata> BlacklistManager::getBounceListMetadata(const QString& accountID)
{
    auto bounceList = std::make_shared<BounceListMetadata>(accountID);
    // The constructor has already loaded or made the metadata; this step may save it a second time
    // with the corrected count.
    withCountOfDatabase(*bounceList, accountID);
    return bounceList;
}

bool BlacklistManager::deleteBlacklist(BlacklistMetadata& blacklist, const QString& forAccountID)
{
    Q_UNUSED(forAccountID)
    unlockBlacklistMetadataID(blacklist.getID());
    // The flag is written before recycling, so that the copy kept of the metadata already says the
    // blacklist is deleted.
    blacklist.setIsInRecycleBin(true);
    const QString file = FilePath::join(blacklist.path(), BaseMetadataObject::metadataFileName());
    if (!blacklist.path().isEmpty())
        blacklist.saveToMetadataFile(file);
    if (metadatafolders::recycle(blacklist))
        return true;
    // The blacklist stays, and keeps blocking its addresses: its file must not say it is deleted.
    blacklist.setIsInRecycleBin(false);
    // Puts the file back to the state before the call, apart from the lock mark, which stays
    // removed.
    if (!blacklist.path().isEmpty())
        blacklist.saveToMetadataFile(file);
    return false;
}

QVariantMap BlacklistManager::itemsForPath(const QString& path, const QString& forAccountID)
{
    const auto blacklist =
        BlacklistMetadata::withPath(FilePath::join(path, BaseMetadataObject::metadataFileName()), forAccountID);
    // Covers a folder whose metadata does not load as well as a blacklist without API_ID.
    if (!blacklist || blacklist->API_ID().isEmpty())
        return {};
    return {{blacklist->API_ID(), synchronisationItem(*blacklist)}};
}

QVariantMap BlacklistManager::itemsForAccountID(const QString& accountID)
{
    QVariantMap items;
    for (const auto& blacklist : getAllBlacklistMetadataForAccountID(accountID)) {
        if (blacklist->API_ID().isNull())
            continue;
        QVariantMap item = synchronisationItem(*blacklist);
        item.insert(QStringLiteral("Metadata"), QVariant::fromValue(blacklist));
        // The API_ID is the map's key, so of two blacklists with the same one the later in walk
        // order remains.
        items.insert(blacklist->API_ID(), item);
    }
    return items;
}
