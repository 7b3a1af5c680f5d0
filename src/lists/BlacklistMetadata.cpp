/*
 * Defines the metadata of blacklists and of the bounce list: which fields each one has, how a new
 * one is filled and when it is written. A field layout per class supplies both the types and the
 * key order, so the two cannot drift apart. New objects go through clear first and get their
 * particular values afterwards. A blacklist is loaded or made by static functions, whereas the
 * bounce list loads itself in its constructor and saves itself when there was nothing to load.
 */
#include "BlacklistMetadata.h"

#include "MetadataFolders.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"

#include <QDir>

namespace {

using T = MetadataFieldType;

// One row per field, and the order of the rows is the order getOrderedKeys gives. A new field is
// added here once and appears in both the types and the keys.
const MetadataRecord::FieldLayout& blacklistFields()
{
    static const MetadataRecord::FieldLayout list{
        {QStringLiteral("API_ID"), T::Text},
        {QStringLiteral("APIVersion"), T::Integer},
        {QStringLiteral("CloudLatestFullDate"), T::NullableDate},
        {QStringLiteral("CloudVersion"), T::Integer},
        {QStringLiteral("ComplaintsCount"), T::Integer},
        {QStringLiteral("CreationAuthor_ID"), T::Text},
        {QStringLiteral("CreationDate"), T::NullableDate},
        {QStringLiteral("DisplayName"), T::Text},
        {QStringLiteral("IsDefault"), T::NullableBool},
        {QStringLiteral("IsInRecycleBin"), T::Bool},
        {QStringLiteral("ModificationAuthor_ID"), T::Text},
        {QStringLiteral("ModificationDate"), T::NullableDate},
        {QStringLiteral("SynchronizationKind"), T::Enum},
        {QStringLiteral("UnsubscribersCount"), T::Integer},
        {QStringLiteral("Users"), T::List},
        {QStringLiteral("NotToSyncInCloud"), T::NullableBool},
        {QStringLiteral("MinimumVersionRequired"), T::NullableInteger},
    };
    return list;
}

// Unlike a blacklist, the bounce list has a single Count and no API_ID, APIVersion or IsDefault.
const MetadataRecord::FieldLayout& bounceListFields()
{
    static const MetadataRecord::FieldLayout list{
        {QStringLiteral("CloudLatestFullDate"), T::NullableDate},
        {QStringLiteral("CloudVersion"), T::Integer},
        {QStringLiteral("Count"), T::Integer},
        {QStringLiteral("CreationAuthor_ID"), T::Text},
        {QStringLiteral("CreationDate"), T::NullableDate},
        {QStringLiteral("DisplayName"), T::Text},
        {QStringLiteral("IsInRecycleBin"), T::Bool},
        {QStringLiteral("ModificationAuthor_ID"), T::Text},
        {QStringLiteral("ModificationDate"), T::NullableDate},
        {QStringLiteral("SynchronizationKind"), T::Enum},
        {QStringLiteral("Users"), T::List},
        {QStringLiteral("NotToSyncInCloud"), T::NullableBool},
        {QStringLiteral("MinimumVersionRequired"), T::NullableInteger},
    };
    return list;
}

} // namespace

BlacklistMetadata::BlacklistMetadata(const QString& accountID)
    : BaseMetadataObject(accountID)
{
}

std::shared_ptr<BlacklistMetadata> BlacklistMetadata::createWithAccountID(const QString& accountID,
                                                                          const QString& andDisplayName, Error* error)
{
    auto metadata = std::make_shared<BlacklistMetadata>(accountID);
    // Gives the object its own API_ID and resets its authorship; the name is set after it so that
    // clearing cannot touch it.
    metadata->clear();
    metadata->setDisplayName(andDisplayName);
    // On failure the caller gets null and the half-made object is dropped; the reason is left to
    // the save, which receives the error pointer.
    if (!metadatafolders::saveInFreshFolder(*metadata, error))
        return nullptr;
    return metadata;
}

std::shared_ptr<BlacklistMetadata> BlacklistMetadata::withPath(const QString& path, const QString& andAccountID)
{
    return metadatafolders::loadFromFile<BlacklistMetadata>(path, andAccountID);
}

std::shared_ptr<BlacklistMetadata> BlacklistMetadata::initDefaultBlacklistWithAccountID(const QString& accountID)
{
    auto metadata = std::make_shared<BlacklistMetadata>(accountID);
    metadata->clear();
    metadata->setDisplayName(Strings::text(QStringLiteral("Blacklist_Default_Name")));
    // Made by a look at the blacklists, not by a change: it has none to date until its
    // first save, import or fed entry.
    metadata->setModificationDate(QDateTime());
    metadata->setModificationAuthor_ID(QString());
    // The identifier is the fixed default one, not a fresh one, so making the default blacklist
    // again leads to the same folder instead of adding a second blacklist.
    const QString folder =
        FileSystem::objectFolder(DataKind::Blacklists, accountID, UUIDShort::defaultUUIDShortString());
    metadata->setPath(folder);
    // A failure here is logged and does not stop the function: the caller still receives a usable
    // object, even if nothing reached the disk.
    if (!folder.isEmpty() && !FilePath::makePath(folder))
        QV_LOG_ERROR("CREATION SAVE METADATA DIRECTORY : %1", folder);
    // Made on the first look at the blacklists, from the screen's thread: not waited onto
    // the disk, since a read after a crash that lost it makes it again, the same.
    if (!folder.isEmpty())
        metadata->saveToMetadataFileUnflushed(FilePath::join(folder, metadataFileName()));
    return metadata;
}

QHash<QString, int> BlacklistMetadata::getDictionaryTypeFields() const
{
    // Computed once and shared by all objects of the class, which is possible because the layout
    // does not depend on the object.
    static const QHash<QString, int> types = typesOfLayout(blacklistFields());
    return types;
}

QStringList BlacklistMetadata::getOrderedKeys() const
{
    static const QStringList keys = keysOfLayout(blacklistFields());
    return keys;
}

// Every call draws a new API_ID, so clearing a blacklist that was already loaded gives it another
// identity for synchronisation.
void BlacklistMetadata::clear()
{
    BaseMetadataObject::clear();
    resetAuthorship();
    setAPI_ID(UUIDShort::UUIDShortString());
    setMinimumVersionRequired(1);
}

BounceListMetadata::BounceListMetadata(const QString& accountID)
    : BaseMetadataObject(accountID)
{
    // While a constructor runs, virtual calls reach this class's versions, so loading, clearing
    // and saving here use the bounce list's fields and never those of a derived class.
    if (!loadFromMetadata()) {
        clear();
        // Made by a look, not by a change: no change to date until its first save,
        // import or fed bounce.
        setModificationDate(QDateTime());
        setModificationAuthor_ID(QString());
        // Saved after the date and author are emptied, so the file holds them empty as well and
        // the next construction loads it that way.
        saveToMetadata();
    }
}

// The tag selects a constructor that touches no file; the object stays unfilled until something
// loads it.
BounceListMetadata::BounceListMetadata(const QString& accountID, Unloaded)
    : BaseMetadataObject(accountID)
{
}

qint64 BounceListMetadata::storedCount(const QString& accountID)
{
    // Uses the unloaded form because the ordinary constructor would write a file for an account
    // that has none. Such an account gets 0, as does one whose metadata does not load. The number
    // is the stored one, not compared with the database.
    BounceListMetadata metadata(accountID, Unloaded{});
    return metadata.loadFromMetadata() ? metadata.Count() : 0;
}

QHash<QString, int> BounceListMetadata::getDictionaryTypeFields() const
{
    static const QHash<QString, int> types = typesOfLayout(bounceListFields());
    return types;
}

QStringList BounceListMetadata::getOrderedKeys() const
{
    static const QStringList keys = keysOfLayout(bounceListFields());
    return keys;
}

void BounceListMetadata::clear()
{
    BaseMetadataObject::clear();
    resetAuthorship();
    // Set after the base class has cleared its fields, so the name given here is the one that
    // remains.
    setDisplayName(Strings::text(QStringLiteral("BounceList_Default_Name")));
    setMinimumVersionRequired(1);
}
