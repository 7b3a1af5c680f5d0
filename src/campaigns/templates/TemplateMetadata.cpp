/*
 * Defines the layout, defaults and stamps of a template's metadata. One table of keys and types
 * feeds both the type lookup and the key order, so the two cannot disagree. Objects come either
 * from a file, with their path set to its folder, or fresh with defaults and no path.
 */
#include "TemplateMetadata.h"

#include "core/Clock.h"

#include <QDateTime>
#include <QFileInfo>

#include <utility>

namespace {

using T = MetadataFieldType;

// The file layout: new keys go at the end, never in between.
const QList<std::pair<QString, MetadataFieldType>>& fields()
{
    static const QList<std::pair<QString, MetadataFieldType>> list{
        {QStringLiteral("CloudLatestFullDate"), T::NullableDate},
        {QStringLiteral("CloudVersion"), T::Integer},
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

TemplateMetadata::TemplateMetadata(const QString& accountID)
    : BaseMetadataObject(accountID)
{
}

std::shared_ptr<TemplateMetadata> TemplateMetadata::withPath(const QString& path, const QString& andAccountID)
{
    auto metadata = std::make_shared<TemplateMetadata>(andAccountID);
    if (path.isEmpty() || !metadata->loadFromMetadataFile(path))
        return nullptr;
    // The path is the template's folder, not the file: loading /d/T1/.metadata sets /d/T1.
    metadata->setPath(QFileInfo(path).absolutePath());
    return metadata;
}

std::shared_ptr<TemplateMetadata> TemplateMetadata::withoutFileSavingForAccountID(const QString& accountID)
{
    auto metadata = std::make_shared<TemplateMetadata>(accountID);
    // The constructor applies no template defaults; clear does. The caller has to set a path
    // before saving, as saveTemplate does.
    metadata->clear();
    return metadata;
}

QHash<QString, int> TemplateMetadata::getDictionaryTypeFields() const
{
    static const QHash<QString, int> types = typesOfLayout(fields());
    return types;
}

QStringList TemplateMetadata::getOrderedKeys() const
{
    static const QStringList keys = keysOfLayout(fields());
    return keys;
}

void TemplateMetadata::clear()
{
    // The base reset comes first so that it cannot overwrite the template's own defaults set after
    // it.
    BaseMetadataObject::clear();
    resetAuthorship();
    setMinimumVersionRequired(1);
}

void TemplateMetadata::stampModification(const QString& userID, const QString& displayName)
{
    setModificationAuthor_ID(userID);
    // The list is replaced, not extended: after a save by u2 it holds u2 alone, even if u1 was
    // there before.
    setUsers(QVariantList{userID});
    setDisplayName(displayName);
    setModificationDate(Clock::now());
    setIsInRecycleBin(false);
}

void TemplateMetadata::stampCreation(const QString& userID)
{
    // The clock is read separately from stampModification, so on a first save the two dates can
    // differ slightly.
    setCreationDate(Clock::now());
    setCreationAuthor_ID(userID);
}
