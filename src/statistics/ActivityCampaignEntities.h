#pragma once

#include "storage/BaseEntity.h"
#include "storage/EntityColumns.h"

// The rows of a campaign's activity database (ActivityCampaign.db): one class per
// table, each column a property named exactly like it. Address, send, URL, list and
// place numbers are the short numbers of the global activity database.

// Table "Emails": one row per recipient address and test flag.
class ActivityCampaignEmailsEntity : public Entity<ActivityCampaignEmailsEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_INTEGER(EmailID)
    QV_COLUMN_INTEGER(ShortSendID)
    QV_COLUMN_INTEGER(OpenCount)
    QV_COLUMN_DATE(LastOpenDate)
    QV_COLUMN_INTEGER(ClickCount)
    QV_COLUMN_DATE(LastClickDate)
    QV_COLUMN_BOOL(Unsubscribe)
    QV_COLUMN_BOOL(Bounce)
    QV_COLUMN_BOOL(Abuse)
    QV_COLUMN_BOOL(OpenDesktop)
    QV_COLUMN_BOOL(OpenMobile)
    QV_COLUMN_OPTIONAL_INTEGER(ShortGeolocationID)
    QV_COLUMN_OPTIONAL_INTEGER(ShortListID)
    QV_COLUMN_INTEGER(OpenDurationCount)
    QV_COLUMN_OPTIONAL_INTEGER(OperatingSystem)
    QV_COLUMN_OPTIONAL_INTEGER(SoftwareOrBrowser)
    QV_COLUMN_BOOL(Test)
};

// Table "Timeframes": the counters of one UTC hour and test flag.
class ActivityCampaignTimeframeEntity : public Entity<ActivityCampaignTimeframeEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_INTEGER(Year)
    QV_COLUMN_INTEGER(Month)
    QV_COLUMN_INTEGER(Day)
    QV_COLUMN_INTEGER(Hour)
    QV_COLUMN_INTEGER(OpenCount)
    QV_COLUMN_INTEGER(OpenDistinctCount)
    QV_COLUMN_INTEGER(ClickCount)
    QV_COLUMN_INTEGER(ClickDistinctCount)
    QV_COLUMN_INTEGER(AbuseCount)
    QV_COLUMN_INTEGER(AbuseDistinctCount)
    QV_COLUMN_INTEGER(UnsubscribeCount)
    QV_COLUMN_INTEGER(UnsubscribeDistinctCount)
    QV_COLUMN_INTEGER(BounceCount)
    QV_COLUMN_BOOL(Test)
};

// Table "OpenDurations": open-duration events by class (0: 1–2, 1: 3–10, 2: 11 and more).
class ActivityCampaignOpenDurationsEntity : public Entity<ActivityCampaignOpenDurationsEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_INTEGER(Kind)
    QV_COLUMN_INTEGER(OpenDurationCount)
    QV_COLUMN_INTEGER(OpenDurationDistinctCount)
    QV_COLUMN_BOOL(Test)
};

// Table "Urls".
class ActivityCampaignUrlsEntity : public Entity<ActivityCampaignUrlsEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_INTEGER(UrlID)
    QV_COLUMN_BOOL(Test)
};

// Table "Links": a link's tracking identifier to its URL number.
class ActivityCampaignLinksEntity : public Entity<ActivityCampaignLinksEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_TEXT(LinkID)
    QV_COLUMN_INTEGER(UrlID)
};

// Table "Recipients": a recipient of the campaign database to its address number.
class ActivityCampaignRecipientsEntity : public Entity<ActivityCampaignRecipientsEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_TEXT(RecipientID)
    QV_COLUMN_INTEGER(EmailID)
};
