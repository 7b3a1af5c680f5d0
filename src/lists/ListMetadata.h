#pragma once

#include "storage/BaseMetadataObject.h"

#include <memory>

// A list's ".metadata" file, in <root>/Data/<account>/Lists/<list id>: its name, the
// number of contacts, the summaries of its saved filters, its identifier on the service
// (API_ID, distinct from the list id, the folder's name) and its recycle flag; 22 values
// in file order.
//
// ListFilters holds one entry per saved filter: [count, display name, filter id, list id].
class ListMetadata : public BaseMetadataObject
{
public:
    explicit ListMetadata(const QString& accountID);

    // A new list: the cleared values, saved in a fresh folder named by a new short
    // identifier. Null when the save fails (`error` tells why).
    static std::shared_ptr<ListMetadata> createWithAccountID(const QString& accountID, Error* error = nullptr);
    // The metadata read from a ".metadata" file, its folder becoming `path`; null when the
    // file is missing or cannot be decoded.
    static std::shared_ptr<ListMetadata> withPath(const QString& path, const QString& andAccountID);

    QString className() const override { return QStringLiteral("ListMetadata"); }
    std::optional<DataKind> dataKind() const override { return DataKind::Lists; }
    QHash<QString, int> getDictionaryTypeFields() const override;
    QStringList getOrderedKeys() const override;
    // The base reset, then a fresh API_ID, both authors the account, both dates now,
    // SynchronizationKind 0 and MinimumVersionRequired 1.
    void clear() override;

    QV_METADATA_TEXT(API_ID)
    QV_METADATA_INTEGER(APIVersion)
    QV_METADATA_DATE(CloudLatestFullDate)
    QV_METADATA_INTEGER(CloudVersion)
    QV_METADATA_INTEGER(Count)
    QV_METADATA_TEXT(CreationAuthor_ID)
    QV_METADATA_DATE(CreationDate)
    QV_METADATA_TEXT(DisplayName)
    QV_METADATA_INTEGER(ExcludeCount)
    QV_METADATA_INTEGER(FormCount)
    QV_METADATA_BOOL(IsInRecycleBin)
    QV_METADATA_LIST(ListFilters)
    QV_METADATA_TEXT(ModificationAuthor_ID)
    QV_METADATA_DATE(ModificationDate)
    QV_METADATA_ENUM(SynchronizationKind)
    QV_METADATA_LIST(Users)
    QV_METADATA_TEXT(ListSyncId)
    QV_METADATA_OPTIONAL_ENUM(ListSyncType)
    QV_METADATA_OPTIONAL_BOOL(NotToSyncInCloud)
    QV_METADATA_TEXT(ListSyncSettingId)
    QV_METADATA_DICTIONARY(ListForms)
    QV_METADATA_OPTIONAL_INTEGER(MinimumVersionRequired)
};
