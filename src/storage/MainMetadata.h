#pragma once

#include "BaseMetadataObject.h"

#include <memory>

// The account's main ".metadata" file, in its Main folder: account-wide preferences,
// above all the defaults that new campaigns take (domains, unsubscribe and web-copy
// links), remembered dialog answers and the date ranges last chosen on the campaigns
// and report screens. Many fields are kept only so that the file layout stays whole.
//
// Every write of the file, at once or later, goes through one queue in the order asked
// (fileWrites), so a save's values are never overwritten by an earlier one's.
class MainMetadata : public BaseMetadataObject
{
public:
    explicit MainMetadata(const QString& accountID);

    // The account's main metadata, read from its file. A missing file is written with
    // the reset values; an unreadable one is first moved aside (logged) so that its
    // content is not lost. Null without an account identifier.
    static std::shared_ptr<MainMetadata> initCurrentMainWithAccountID(const QString& accountID);

    QString className() const override { return QStringLiteral("MainMetadata"); }
    std::optional<DataKind> dataKind() const override { return DataKind::Main; }
    QHash<QString, int> getDictionaryTypeFields() const override;
    QStringList getOrderedKeys() const override;
    // The base reset; the authors are the account, the creation date now and the
    // minimum version 1.
    void clear() override;

    // The queue of the main metadata files' writes.
    static OrderedFileWrites& fileWrites();

    QV_METADATA_OPTIONAL_BOOL(AddEmailCorrectionOnChanged)
    QV_METADATA_DATE(AnnualCreditsExpirationDate)
    QV_METADATA_DATE(CloudLatestFullDate)
    QV_METADATA_INTEGER(CloudVersion)
    QV_METADATA_INTEGER(ConnectionDelay)
    QV_METADATA_TEXT(CreationAuthor_ID)
    QV_METADATA_DATE(CreationDate)
    QV_METADATA_INTEGER(CreditsPerMonth)
    QV_METADATA_TEXT(DisplayName)
    QV_METADATA_OPTIONAL_BOOL(DoNotAskedAnalyseRecipients)
    QV_METADATA_OPTIONAL_BOOL(DoNotAskedCorrectRecipients)
    QV_METADATA_DATE(ExpirationDate)
    QV_METADATA_OPTIONAL_ENUM(ForwardLinkTemplate)
    QV_METADATA_OPTIONAL_BOOL(IncludeEmailOnChanged)
    QV_METADATA_TEXT(Informations)
    QV_METADATA_BOOL(IsInRecycleBin)
    QV_METADATA_INTEGER(MaxUsers)
    QV_METADATA_TEXT(ModificationAuthor_ID)
    QV_METADATA_DATE(ModificationDate)
    QV_METADATA_DATE(MonthlyCreditsExpirationDate)
    QV_METADATA_TEXT(ObjectDomain_ID)
    QV_METADATA_BOOL(OnlineUpdated)
    QV_METADATA_DATE(PreselectedDateRangeEndCampaigns)
    QV_METADATA_DATE(PreselectedDateRangeEndSessions)
    QV_METADATA_DATE(PreselectedDateRangeStartCampaigns)
    QV_METADATA_DATE(PreselectedDateRangeStartSessions)
    QV_METADATA_DATE(PreselectedDateRangeStatEnd)
    QV_METADATA_DATE(PreselectedDateRangeStatStart)
    QV_METADATA_OPTIONAL_ENUM(PreselectedPredefinedDateRange)
    QV_METADATA_OPTIONAL_ENUM(PreselectedPredefinedDateRangeCampaigns)
    QV_METADATA_OPTIONAL_ENUM(PreselectedPredefinedDateRangeSessions)
    QV_METADATA_INTEGER(RemainingAnnualCredits)
    QV_METADATA_INTEGER(RemainingMonthlyCredits)
    QV_METADATA_TEXT(SendingDomain_ID)
    QV_METADATA_ENUM(State)
    QV_METADATA_ENUM(SynchronizationKind)
    QV_METADATA_TEXT(TrackingDomain_ID)
    QV_METADATA_TEXT(UnsubscribeLinkEmailAdmin)
    QV_METADATA_OPTIONAL_ENUM(UnsubscribeLinkKind)
    QV_METADATA_OPTIONAL_ENUM(UnsubscribeLinkTemplate)
    QV_METADATA_TEXT(UnsubscriptionLinkURL)
    QV_METADATA_LIST(Users)
    QV_METADATA_OPTIONAL_ENUM(WebCopyLinkKind)
    QV_METADATA_TEXT(WebCopyLinkURL)
    QV_METADATA_TEXT(PrestaShopURL)
    QV_METADATA_TEXT(PrestaShopKey)
    QV_METADATA_TEXT(PrestaShopZKID)
    QV_METADATA_OPTIONAL_BOOL(NotToSyncInCloud)
    QV_METADATA_OPTIONAL_INTEGER(MinimumVersionRequired)

protected:
    OrderedFileWrites* orderedFileWrites() const override;
};
