/*
 * Fixes the stored layout of a list's metadata and the ways such an object comes to be. One static
 * table pairs the keys with their value types, and both the key order and the type lookup are
 * derived from it, so the two cannot drift apart. A new list is cleared, which gives it its
 * identity, and then saved; a stored one is read back through the shared folder helpers.
 */
#include "ListMetadata.h"

#include "MetadataFolders.h"
#include "core/UUIDShort.h"

namespace {

using T = MetadataFieldType;

// The file layout: new keys go at the end, never in between.
const MetadataRecord::FieldLayout& fields()
{
    // Built on the first call; C++ makes that initialisation safe when several threads arrive at
    // once.
    static const MetadataRecord::FieldLayout list{
        {QStringLiteral("API_ID"), T::Text},
        {QStringLiteral("APIVersion"), T::Integer},
        {QStringLiteral("CloudLatestFullDate"), T::NullableDate},
        {QStringLiteral("CloudVersion"), T::Integer},
        {QStringLiteral("Count"), T::Integer},
        {QStringLiteral("CreationAuthor_ID"), T::Text},
        {QStringLiteral("CreationDate"), T::NullableDate},
        {QStringLiteral("DisplayName"), T::Text},
        {QStringLiteral("ExcludeCount"), T::Integer},
        {QStringLiteral("FormCount"), T::Integer},
        {QStringLiteral("IsInRecycleBin"), T::Bool},
        {QStringLiteral("ListFilters"), T::List},
        {QStringLiteral("ModificationAuthor_ID"), T::Text},
        {QStringLiteral("ModificationDate"), T::NullableDate},
        {QStringLiteral("SynchronizationKind"), T::Enum},
        {QStringLiteral("Users"), T::List},
        {QStringLiteral("ListSyncId"), T::Text},
        {QStringLiteral("ListSyncType"), T::NullableEnum},
        {QStringLiteral("NotToSyncInCloud"), T::NullableBool},
        {QStringLiteral("ListSyncSettingId"), T::Text},
        {QStringLiteral("ListForms"), T::Dictionary},
        {QStringLiteral("MinimumVersionRequired"), T::NullableInteger},
    };
    return list;
}

} // namespace

ListMetadata::ListMetadata(const QString& accountID)
    : BaseMetadataObject(accountID)
{
}

std::shared_ptr<ListMetadata> ListMetadata::createWithAccountID(const QString& accountID, Error* error)
{
    auto metadata = std::make_shared<ListMetadata>(accountID);
    // Must come before the save: it sets the API_ID and the dates that the first file is to hold.
    metadata->clear();
    if (!metadatafolders::saveInFreshFolder(*metadata, error))
        return nullptr;
    return metadata;
}

std::shared_ptr<ListMetadata> ListMetadata::withPath(const QString& path, const QString& andAccountID)
{
    return metadatafolders::loadFromFile<ListMetadata>(path, andAccountID);
}

QHash<QString, int> ListMetadata::getDictionaryTypeFields() const
{
    static const QHash<QString, int> types = typesOfLayout(fields());
    return types;
}

QStringList ListMetadata::getOrderedKeys() const
{
    static const QStringList keys = keysOfLayout(fields());
    return keys;
}

void ListMetadata::clear()
{
    // The base reset comes first so that it cannot wipe the values set below.
    BaseMetadataObject::clear();
    resetAuthorship();
    // Clearing also changes identity: metadata loaded from disk and then cleared no longer carries
    // its former API_ID.
    setAPI_ID(UUIDShort::UUIDShortString());
    setMinimumVersionRequired(1);
}
