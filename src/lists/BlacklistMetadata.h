#pragma once

#include "storage/BaseMetadataObject.h"

#include <memory>

// A blacklist's ".metadata" file, in <root>/Data/<account>/Blacklists/<id>: its name,
// its identifier on the service and the counts of its live entries; 17 values in file
// order. The default blacklist's folder is "0000000000000000000000".
class BlacklistMetadata : public BaseMetadataObject
{
public:
    explicit BlacklistMetadata(const QString& accountID);

    // A new blacklist saved in a fresh folder; null when the save failed.
    static std::shared_ptr<BlacklistMetadata> createWithAccountID(const QString& accountID,
                                                                  const QString& andDisplayName,
                                                                  Error* error = nullptr);
    static std::shared_ptr<BlacklistMetadata> withPath(const QString& path, const QString& andAccountID);
    // The default blacklist, written to its fixed folder (the object is answered even
    // when the write failed, which is logged).
    static std::shared_ptr<BlacklistMetadata> initDefaultBlacklistWithAccountID(const QString& accountID);

    QString className() const override { return QStringLiteral("BlacklistMetadata"); }
    std::optional<DataKind> dataKind() const override { return DataKind::Blacklists; }
    QHash<QString, int> getDictionaryTypeFields() const override;
    QStringList getOrderedKeys() const override;
    void clear() override;

    // Entries in all: complaints and unsubscribers.
    qint64 Count() const { return ComplaintsCount() + UnsubscribersCount(); }

    QV_METADATA_TEXT(API_ID)
    QV_METADATA_INTEGER(APIVersion)
    QV_METADATA_DATE(CloudLatestFullDate)
    QV_METADATA_INTEGER(CloudVersion)
    QV_METADATA_INTEGER(ComplaintsCount)
    QV_METADATA_TEXT(CreationAuthor_ID)
    QV_METADATA_DATE(CreationDate)
    QV_METADATA_TEXT(DisplayName)
    QV_METADATA_OPTIONAL_BOOL(IsDefault)
    QV_METADATA_BOOL(IsInRecycleBin)
    QV_METADATA_TEXT(ModificationAuthor_ID)
    QV_METADATA_DATE(ModificationDate)
    QV_METADATA_ENUM(SynchronizationKind)
    QV_METADATA_INTEGER(UnsubscribersCount)
    QV_METADATA_LIST(Users)
    QV_METADATA_OPTIONAL_BOOL(NotToSyncInCloud)
    QV_METADATA_OPTIONAL_INTEGER(MinimumVersionRequired)
};

// The account's bounce list ".metadata", directly in <root>/Data/<account>/BounceList;
// 13 values in file order. Its identifier is the empty text.
class BounceListMetadata : public BaseMetadataObject
{
public:
    // Loads the file; when there is none or it cannot be read, a cleared one is saved.
    explicit BounceListMetadata(const QString& accountID);
    // The count the bounce list's file gives, read without saving anything; 0 when the
    // file is missing or cannot be read.
    static qint64 storedCount(const QString& accountID);

    QString className() const override { return QStringLiteral("BounceListMetadata"); }
    std::optional<DataKind> dataKind() const override { return DataKind::BounceList; }
    QString getID() const override { return QStringLiteral(""); }
    QHash<QString, int> getDictionaryTypeFields() const override;
    QStringList getOrderedKeys() const override;
    void clear() override;

    QV_METADATA_DATE(CloudLatestFullDate)
    QV_METADATA_INTEGER(CloudVersion)
    QV_METADATA_INTEGER(Count)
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

private:
    struct Unloaded
    {};
    BounceListMetadata(const QString& accountID, Unloaded);
};
