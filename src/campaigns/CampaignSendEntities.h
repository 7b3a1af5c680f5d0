#pragma once

#include "storage/EntityColumns.h"

#include <memory>

// Table "Send": one send of the campaign. A new campaign has the sends of message A
// and message B; every test, preview and split routing adds more.
//
// Kind: 0 test, 1 normal, 2 preview, 3 send A or B of a split test. State: -101 never
// routed, -103 rest of a split test, -104 handed to the service, -105 upload failed,
// -100 not known, -1 received, 0 in moderation, 1 sending, 2 refused or aborted, -106
// finished. SentDate holds the minimum date until the send is routed. SplitVersion is
// "A" or "B" for a test or a preview of a split campaign's message A or B, and empty
// for every other send.
class CampaignSendEntity : public Entity<CampaignSendEntity>
{
public:
    static const EntitySchema& entitySchema();

    // The same send as a new row: every column copied, then a fresh identifier and the
    // minimum sent date. SendSetting_ID still names the copied send's settings.
    std::shared_ptr<BaseEntity> copyWithZone() const override;
    std::shared_ptr<CampaignSendEntity> copy() const;

    QV_COLUMN_INTEGER(Type)
    QV_COLUMN_TEXT(CampaignID)
    QV_COLUMN_TEXT(RoutingID)
    QV_COLUMN_TEXT(AuthID)
    QV_COLUMN_INTEGER(Kind)
    QV_COLUMN_INTEGER(TotalEmailCount)
    QV_COLUMN_DATE(SentDate)
    QV_COLUMN_INTEGER(ProgressSentEmailCount)
    QV_COLUMN_INTEGER(ProgressBounceCount)
    QV_COLUMN_INTEGER(RejectedReason)
    QV_COLUMN_INTEGER(OpenCount)
    QV_COLUMN_INTEGER(UnsubscribeCount)
    QV_COLUMN_INTEGER(BounceCount)
    QV_COLUMN_INTEGER(AbuseCount)
    QV_COLUMN_INTEGER(State)
    QV_COLUMN_INTEGER(Credits)
    QV_COLUMN_TEXT(SendSetting_ID)
    QV_COLUMN_TEXT(SplitVersion)
};

// Table "SendSetting": the header and options of one send. Columns named like a
// campaign metadata key take that key's values.
class CampaignSendSettingEntity : public Entity<CampaignSendSettingEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_COLUMN_INTEGER(TextualContentKind)
    QV_COLUMN_OPTIONAL_INTEGER(UnsubscriptionKind)
    QV_COLUMN_TEXT(UnsubscriptionEmailAdmin)
    QV_COLUMN_TEXT(UnsubscriptionLanguage)
    QV_COLUMN_OPTIONAL_INTEGER(UnsubscriptionTemplate)
    QV_COLUMN_TEXT(EmailFrom)
    QV_COLUMN_TEXT(AliasFrom)
    QV_COLUMN_TEXT(EmailTo)
    QV_COLUMN_TEXT(AliasTo)
    QV_COLUMN_TEXT(EmailReplyTo)
    QV_COLUMN_TEXT(AliasReplyTo)
    QV_COLUMN_BOOL(CopyFromToReplyTo)
    QV_COLUMN_TEXT(EmailCC)
    QV_COLUMN_TEXT(AliasCC)
    QV_COLUMN_TEXT(Subject)
    QV_COLUMN_INTEGER(Priority)
    QV_COLUMN_INTEGER(MonitorEvents)
    QV_COLUMN_BOOL(Authenticated)
    QV_COLUMN_BOOL(GoogleAnalyticsActivated)
    QV_COLUMN_TEXT(GoogleAnalyticsSource)
    QV_COLUMN_TEXT(GoogleAnalyticsMedium)
    QV_COLUMN_TEXT(GoogleAnalyticsName)
    QV_COLUMN_OPTIONAL_INTEGER(SplitMessageKind)
    QV_COLUMN_OPTIONAL_INTEGER(SplitPercent)
    QV_COLUMN_OPTIONAL_INTEGER(SplitDelay)
    QV_COLUMN_OPTIONAL_INTEGER(SplitDelayKind)
    QV_COLUMN_OPTIONAL_INTEGER(SplitTriggerKind)
    QV_COLUMN_DATE(RequestedSendDate)
    QV_COLUMN_OPTIONAL_INTEGER(ForwardTemplate)
    QV_COLUMN_OPTIONAL_INTEGER(WebCopyKind)
    QV_COLUMN_BOOL(UnsubscribeLinkNeeded)
    QV_COLUMN_INTEGER(AdvancedFieldsUsed)
    QV_COLUMN_TEXT(Company)
    QV_COLUMN_TEXT(TrackingDomain)
    QV_COLUMN_TEXT(SendingDomain)
    QV_COLUMN_TEXT(ObjectDomain)
    QV_COLUMN_BOOL(UseCustomDomain)
};
