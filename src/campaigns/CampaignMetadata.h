#pragma once

#include "storage/BaseMetadataObject.h"

#include <memory>

// A campaign's ".metadata" file, in the campaign's folder
// <root>/Data/<account>/Campaigns/<campaign id>: its name, authors and dates, state
// and counters, the identifiers of its sends A and B and of the split winner, its
// header, tracking, link, domain and split-test settings, 83 values in file order.
// The campaign's identifier is the name of its folder (getID).
//
// Enumerations are held as numbers and written as their names (Enums). One whose
// value has no name, or an optional one that holds nothing, is written as nil and
// reads back absent (or 0 for a non-optional one). ShownPages is a set of page flags,
// written as the names of its set flags joined by ", ".
//
// ListSentDateTest holds the dates of the successful test sends as epoch
// milliseconds (numbers), as the file stores dates.
class CampaignMetadata : public BaseMetadataObject
{
public:
    explicit CampaignMetadata(const QString& accountID);

    // A new campaign: the cleared object with the defaults of a new campaign, saved in
    // a fresh folder named by a new short identifier. Null when the save fails (the
    // reason in `error`); nothing of the new folder is then left behind.
    static std::shared_ptr<CampaignMetadata> createWithAccountID(const QString& accountID, Error* error = nullptr);
    // The campaign's metadata read from its folder; null when the file is missing or
    // cannot be read. Creates nothing.
    static std::shared_ptr<CampaignMetadata> withCampaignID(const QString& campaignID, const QString& andAccountID);
    // The metadata read from a ".metadata" file, its folder becoming `path`; null on
    // failure. A save journal left beside it by a save that stopped is settled first
    // (CampaignSaveJournal), so that the metadata read is the one of the stored rows.
    static std::shared_ptr<CampaignMetadata> withPath(const QString& path, const QString& andAccountID);

    QString className() const override { return QStringLiteral("CampaignMetadata"); }
    std::optional<DataKind> dataKind() const override { return DataKind::Campaigns; }
    QHash<QString, int> getDictionaryTypeFields() const override;
    QStringList getOrderedKeys() const override;
    // The base reset, then: the authors are the account, the creation and modification
    // dates now, SynchronizationKind 0, DisplayName "", IsOstrelCampaign true and
    // MinimumVersionRequired 1.
    void clear() override;
    // The settings a new campaign starts with.
    void setDefaultValuesToMetaData();

    // The campaigns' metadata files are written one at a time on one queue, in the order
    // the saves were asked, whatever their thread: a save asked later never lands under
    // one asked before it, and a read finds the text of a save still on its way.
    static OrderedFileWrites& fileWrites();

    QV_METADATA_ENUM(AdvancedFieldsUsed)
    QV_METADATA_TEXT(AliasCC)
    QV_METADATA_TEXT(AliasFrom)
    QV_METADATA_TEXT(AliasReplyTo)
    QV_METADATA_TEXT(AliasTo)
    QV_METADATA_BOOL(Authenticated)
    QV_METADATA_LIST(Blacklists)
    QV_METADATA_DATE(CloudLatestFullDate)
    QV_METADATA_INTEGER(CloudVersion)
    QV_METADATA_TEXT(Comments)
    QV_METADATA_TEXT(Company)
    QV_METADATA_BOOL(CopyFromToReplyTo)
    QV_METADATA_INTEGER(Count)
    QV_METADATA_TEXT(CreationAuthor_ID)
    QV_METADATA_DATE(CreationDate)
    QV_METADATA_TEXT(DisplayName)
    QV_METADATA_TEXT(EmailCC)
    QV_METADATA_TEXT(EmailFrom)
    QV_METADATA_TEXT(EmailReplyTo)
    QV_METADATA_TEXT(EmailTo)
    QV_METADATA_INTEGER(ExcludeCount)
    QV_METADATA_OPTIONAL_ENUM(ForwardTemplate)
    QV_METADATA_BOOL(GoogleAnalyticsActivated)
    QV_METADATA_TEXT(GoogleAnalyticsMedium)
    QV_METADATA_TEXT(GoogleAnalyticsName)
    QV_METADATA_TEXT(GoogleAnalyticsSource)
    QV_METADATA_BOOL(IsInRecycleBin)
    QV_METADATA_LIST(Lists)
    QV_METADATA_LIST(ListSentDateTest)
    QV_METADATA_TEXT(ModificationAuthor_ID)
    QV_METADATA_DATE(ModificationDate)
    QV_METADATA_ENUM(MonitorEvents)
    QV_METADATA_BOOL(NeedAttachments)
    QV_METADATA_BOOL(NeedForward)
    QV_METADATA_BOOL(NeedWebCopy)
    QV_METADATA_INTEGER(NormalCount)
    QV_METADATA_TEXT(ObjectDomain)
    QV_METADATA_DATE(PreselectedDateRangeStatEnd)
    QV_METADATA_DATE(PreselectedDateRangeStatStart)
    QV_METADATA_OPTIONAL_ENUM(PreselectedPredefinedDateRange)
    QV_METADATA_INTEGER(PreviewCount)
    QV_METADATA_ENUM(Priority)
    QV_METADATA_BOOL(RemoveDuplicate)
    QV_METADATA_DATE(RequestedSendDate)
    QV_METADATA_DICTIONARY(RoutingEventsVersions)
    QV_METADATA_TEXT(SendA)
    QV_METADATA_TEXT(SendB)
    QV_METADATA_TEXT(SendingDomain)
    QV_METADATA_TEXT(SendAuthor_ID)
    QV_METADATA_DATE(SentDate)
    QV_METADATA_ENUM(ShownPages)
    QV_METADATA_ENUM(ShowPages)
    QV_METADATA_OPTIONAL_INTEGER(SplitDelay)
    QV_METADATA_ENUM(SplitDelayKind)
    QV_METADATA_ENUM(SplitMessageKind)
    QV_METADATA_OPTIONAL_INTEGER(SplitPercent)
    QV_METADATA_ENUM(SplitTriggerKind)
    QV_METADATA_TEXT(SplitWinnerSend)
    QV_METADATA_ENUM(State)
    QV_METADATA_TEXT(Subject)
    QV_METADATA_ENUM(SynchronizationKind)
    QV_METADATA_TEXT(TemplateId)
    QV_METADATA_INTEGER(TestCount)
    QV_METADATA_ENUM(TextualContentKind)
    QV_METADATA_TEXT(TrackingDomain)
    QV_METADATA_BOOL(UnsubscribeLinkNeeded)
    QV_METADATA_TEXT(UnsubscriptionEmailAdmin)
    QV_METADATA_OPTIONAL_ENUM(UnsubscriptionKind)
    QV_METADATA_TEXT(UnsubscriptionLanguage)
    QV_METADATA_OPTIONAL_ENUM(UnsubscriptionTemplate)
    QV_METADATA_BOOL(UseCustomDomain)
    QV_METADATA_LIST(Users)
    QV_METADATA_OPTIONAL_ENUM(WebCopyKind)
    QV_METADATA_OPTIONAL_BOOL(NotToSyncInCloud)
    QV_METADATA_OPTIONAL_BOOL(DisableMonitorEventsHttpsTechno)
    QV_METADATA_DATE(FirstRequestedSendDate)
    QV_METADATA_OPTIONAL_BOOL(UseRavensight)
    QV_METADATA_OPTIONAL_BOOL(IsTrellaneCampaign)
    QV_METADATA_TEXT(TrellanePurchaseId)
    QV_METADATA_OPTIONAL_BOOL(IsOstrelCampaign)
    QV_METADATA_TEXT(WebCopyLinkURL)
    QV_METADATA_TEXT(UnsubscriptionLinkURL)
    QV_METADATA_OPTIONAL_INTEGER(MinimumVersionRequired)
protected:
    // Saves the object as a new campaign, in a fresh folder; on failure removes what
    // the save made of that folder (and of its missing parents, when empty) and leaves
    // the object without a folder.
    bool saveAsNewCampaign(Error* error);

    QVariant entryForField(const QString& field, int type, FileFlavour flavour) const override;

    OrderedFileWrites* orderedFileWrites() const override;
};
