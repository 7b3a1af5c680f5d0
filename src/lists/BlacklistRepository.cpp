/*
 * Builds the two kinds of list database from an account and, for a blacklist, an identifier.
 * Before the base repository opens the file, the constructors read the list's metadata and tell
 * the base whether a database with entries should already be there. They then set up the entry
 * tables, whose factories fix the class of the rows, and the lookups cast the rows back to that
 * class.
 */
#include "BlacklistRepository.h"

#include "BlacklistMetadata.h"
#include "core/FilePath.h"

namespace {

// A blacklist whose metadata counts entries had a file that held them.
BaseRepository::StoredContent blacklistContent(const QString& folder, const QString& accountID)
{
    // Without a folder there is no metadata to consult, so nothing is expected of the disk.
    if (folder.isEmpty())
        return BaseRepository::StoredContent::MayBeMade;
    const auto metadata =
        BlacklistMetadata::withPath(FilePath::join(folder, BaseMetadataObject::metadataFileName()), accountID);
    // Metadata that cannot be had counts as zero entries. With 2 unsubscribers and 0 complaints
    // Count() is 2 and the database is expected; with 0 and 0 it may be made.
    return metadata && metadata->Count() > 0 ? BaseRepository::StoredContent::Expected
                                             : BaseRepository::StoredContent::MayBeMade;
}

QString blacklistFolder(const QString& blacklistID, const QString& accountID)
{
    // An empty identifier is stopped here and gives an empty folder, which blacklistContent tests
    // for.
    return blacklistID.isEmpty() ? QString()
                                 : BaseRepository::folderForIdentifier(DataKind::Blacklists, accountID, blacklistID);
}

template <typename T> EntryTable::Factory factoryOf()
{
    // The rows are made as T, which is what makes the static casts of the lookups below correct.
    return [](const QVariantMap& row) -> EntryTable::EntryPtr { return std::make_shared<T>(row); };
}

} // namespace

BlacklistRepository::BlacklistRepository(const QString& blacklistID, const QString& accountID,
                                         const QString& migrationsBundle)
    : BaseRepository(blacklistFolder(blacklistID, accountID), accountID, databaseName(), migrationsBundle,
                     blacklistContent(blacklistFolder(blacklistID, accountID), accountID))
    , m_unsubscribers(*this, QStringLiteral("Unsubscriber"), BlacklistUnsubscriberEntity::columns(),
                      QStringLiteral("unsubscriber"), factoryOf<BlacklistUnsubscriberEntity>())
    , m_complaints(*this, QStringLiteral("Complaint"), BlacklistComplaintEntity::columns(), QStringLiteral("complaint"),
                   factoryOf<BlacklistComplaintEntity>())
{
}

std::shared_ptr<BlacklistUnsubscriberEntity> BlacklistRepository::unsubscriberWithEmailAddress(
    const EmailAddress& address)
{
    return std::static_pointer_cast<BlacklistUnsubscriberEntity>(m_unsubscribers.withEmailAddress(address));
}

std::shared_ptr<BlacklistComplaintEntity> BlacklistRepository::complaintWithEmailAddress(const EmailAddress& address)
{
    return std::static_pointer_cast<BlacklistComplaintEntity>(m_complaints.withEmailAddress(address));
}

// The count is read through storedCount because building a BounceListMetadata would write a
// cleared file when there is none, a side effect that opening the database must not have.
BounceListRepository::BounceListRepository(const QString& accountID, const QString& migrationsBundle)
    : BaseRepository(BaseRepository::folderForIdentifier(DataKind::BounceList, accountID, QString()), accountID,
                     databaseName(), migrationsBundle,
                     BounceListMetadata::storedCount(accountID) > 0 ? StoredContent::Expected
                                                                    : StoredContent::MayBeMade)
    , m_bounces(*this, QStringLiteral("Bounce"), BounceListBounceEntity::columns(), QStringLiteral("bounce"),
                factoryOf<BounceListBounceEntity>())
{
}

std::shared_ptr<BounceListBounceEntity> BounceListRepository::bounceWithEmailAddress(const EmailAddress& address)
{
    return std::static_pointer_cast<BounceListBounceEntity>(m_bounces.withEmailAddress(address));
}

std::shared_ptr<BounceListBounceEntity> BounceListRepository::bounceDeletedForLocalPart(const QString& localPart,
                                                                                        const QString& andDomain)
{
    // The parts go to the table as given, without passing through an EmailAddress.
    return std::static_pointer_cast<BounceListBounceEntity>(m_bounces.withParts(localPart, andDomain));
}
