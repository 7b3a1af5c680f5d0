#pragma once

#include "CampaignColumns.h"

#include <memory>

// Table "Send": one send of the campaign. A new campaign has the sends of message A
// and message B; every test, preview and split routing adds more.
//
// Kind: 0 test, 1 normal, 2 preview, 3 send A or B of a split test. State: -101 never
// routed, -103 rest of a split test, -104 handed to the service, -105 upload failed,
// -100 not known, -1 received, 0 in moderation, 1 sending, 2 refused or aborted, -106
// finished. SentDate holds the minimum date until the send is routed.
class CampaignSendEntity : public Entity<CampaignSendEntity>
{
public:
    static const EntitySchema& entitySchema();

    // The same send as a new row: every column copied, then a fresh identifier and the
    // minimum sent date. SendSetting_ID still names the copied send's settings.
    std::shared_ptr<BaseEntity> copyWithZone() const override;
    std::shared_ptr<CampaignSendEntity> copy() const;

    QV_CAMPAIGN_INTEGER(Type)
    QV_CAMPAIGN_TEXT(CampaignID)
    QV_CAMPAIGN_TEXT(RoutingID)
    QV_CAMPAIGN_TEXT(AuthID)
    QV_CAMPAIGN_INTEGER(Kind)
    QV_CAMPAIGN_INTEGER(TotalEmailCount)
    QV_CAMPAIGN_DATE(SentDate)
    QV_CAMPAIGN_INTEGER(ProgressSentEmailCount)
    QV_CAMPAIGN_INTEGER(ProgressBounceCount)
    QV_CAMPAIGN_INTEGER(RejectedReason)
    QV_CAMPAIGN_INTEGER(OpenCount)
    QV_CAMPAIGN_INTEGER(UnsubscribeCount)
    QV_CAMPAIGN_INTEGER(BounceCount)
    QV_CAMPAIGN_INTEGER(AbuseCount)
    QV_CAMPAIGN_INTEGER(State)
    QV_CAMPAIGN_INTEGER(Credits)
    QV_CAMPAIGN_TEXT(SendSetting_ID)
};

// Table "SendSetting": the header and options of one send. Columns named like a
// campaign metadata key take that key's values.
class CampaignSendSettingEntity : public Entity<CampaignSendSettingEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_CAMPAIGN_INTEGER(TextualContentKind)
    QV_CAMPAIGN_OPTIONAL_INTEGER(UnsubscriptionKind)
    QV_CAMPAIGN_TEXT(UnsubscriptionEmailAdmin)
    QV_CAMPAIGN_TEXT(UnsubscriptionLanguage)
    QV_CAMPAIGN_OPTIONAL_INTEGER(UnsubscriptionTemplate)
    QV_CAMPAIGN_TEXT(EmailFrom)
    QV_CAMPAIGN_TEXT(AliasFrom)
    QV_CAMPAIGN_TEXT(EmailTo)
    QV_CAMPAIGN_TEXT(AliasTo)
    QV_CAMPAIGN_TEXT(EmailReplyTo)
    QV_CAMPAIGN_TEXT(AliasReplyTo)
    QV_CAMPAIGN_BOOL(CopyFromToReplyTo)
    QV_CAMPAIGN_TEXT(EmailCC)
    QV_CAMPAIGN_TEXT(AliasCC)
    QV_CAMPAIGN_TEXT(Subject)
    QV_CAMPAIGN_INTEGER(Priority)
    QV_CAMPAIGN_INTEGER(MonitorEvents)
    QV_CAMPAIGN_BOOL(Authenticated)
    QV_CAMPAIGN_BOOL(GoogleAnalyticsActivated)
    QV_CAMPAIGN_TEXT(GoogleAnalyticsSource)
    QV_CAMPAIGN_TEXT(GoogleAnalyticsMedium)
    QV_CAMPAIGN_TEXT(GoogleAnalyticsName)
    QV_CAMPAIGN_OPTIONAL_INTEGER(SplitMessageKind)
    QV_CAMPAIGN_OPTIONAL_INTEGER(SplitPercent)
    QV_CAMPAIGN_OPTIONAL_INTEGER(SplitDelay)
    QV_CAMPAIGN_OPTIONAL_INTEGER(SplitDelayKind)
    QV_CAMPAIGN_OPTIONAL_INTEGER(SplitTriggerKind)
    QV_CAMPAIGN_DATE(RequestedSendDate)
    QV_CAMPAIGN_OPTIONAL_INTEGER(ForwardTemplate)
    QV_CAMPAIGN_OPTIONAL_INTEGER(WebCopyKind)
    QV_CAMPAIGN_BOOL(UnsubscribeLinkNeeded)
    QV_CAMPAIGN_INTEGER(AdvancedFieldsUsed)
    QV_CAMPAIGN_TEXT(Company)
    QV_CAMPAIGN_TEXT(TrackingDomain)
    QV_CAMPAIGN_TEXT(SendingDomain)
    QV_CAMPAIGN_TEXT(ObjectDomain)
    QV_CAMPAIGN_BOOL(UseCustomDomain)
};
