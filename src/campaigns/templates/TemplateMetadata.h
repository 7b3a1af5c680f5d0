#pragma once

#include "storage/BaseMetadataObject.h"

#include <memory>

// A saved template's ".metadata" file, in the template's folder
// <root>/Data/<account>/Templates/<template id>: its display name, who made and last
// changed it and when, and its recycle-bin and synchronisation state, 12 values in
// file order. The template's identifier is the name of its folder (getID).
class TemplateMetadata : public BaseMetadataObject
{
public:
    explicit TemplateMetadata(const QString& accountID);

    // The metadata read from a ".metadata" file, its folder becoming `path`; null when
    // the file cannot be read.
    static std::shared_ptr<TemplateMetadata> withPath(const QString& path, const QString& andAccountID);
    // A new object with the defaults, tied to no folder and not written.
    static std::shared_ptr<TemplateMetadata> withoutFileSavingForAccountID(const QString& accountID);

    QString className() const override { return QStringLiteral("TemplateMetadata"); }
    std::optional<DataKind> dataKind() const override { return DataKind::Templates; }
    QHash<QString, int> getDictionaryTypeFields() const override;
    QStringList getOrderedKeys() const override;
    // The base reset, then: both authors the account, both dates now,
    // SynchronizationKind 0 and MinimumVersionRequired 1.
    void clear() override;

    // What a save records: the user as last author and only user, now as modification
    // date, the display name, out of the recycle bin. The creation date and author are
    // left alone: they are set once, when the template is new (stampCreation).
    void stampModification(const QString& userID, const QString& displayName);
    void stampCreation(const QString& userID);

    QV_METADATA_DATE(CloudLatestFullDate)
    QV_METADATA_INTEGER(CloudVersion)
    QV_METADATA_TEXT(CreationAuthor_ID)
    QV_METADATA_DATE(CreationDate)
    QV_METADATA_TEXT(DisplayName)
    QV_METADATA_BOOL(IsInRecycleBin)
    QV_METADATA_TEXT(ModificationAuthor_ID)
    QV_METADATA_DATE(ModificationDate)
    QV_METADATA_ENUM(SynchronizationKind)
    QV_METADATA_LIST(Users)
    QV_METADATA_OPTIONAL_BOOL(NotToSyncInCloud)
    QV_METADATA_OPTIONAL_INTEGER(MinimumVersionRequired)
};
