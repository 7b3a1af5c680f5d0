#pragma once

#include "CampaignColumns.h"

// Tables of the schema that nothing writes yet: they stay empty in the databases the
// application creates, and have their rows and generic operations all the same. The
// campaign's activity lives in the activity databases.

// Table "RecipientsSource".
class CampaignRecipientsSourceEntity : public Entity<CampaignRecipientsSourceEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_CAMPAIGN_INTEGER(Kind)
    QV_CAMPAIGN_TEXT(List)
    QV_CAMPAIGN_TEXT(Filter)
    QV_CAMPAIGN_DATE(ImportDate)
};

// Table "FilterAddress".
class CampaignFilterAddressEntity : public Entity<CampaignFilterAddressEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_CAMPAIGN_TEXT(Domain)
    QV_CAMPAIGN_TEXT(LocalPart)
    QV_CAMPAIGN_DATE(InsertionDate)
    QV_CAMPAIGN_INTEGER(Kind)
    QV_CAMPAIGN_TEXT(KindInfo)
    QV_CAMPAIGN_TEXT(Recipient)
    QV_CAMPAIGN_TEXT(Send_ID)
};

// Table "LinkActivity".
class CampaignLinkActivityEntity : public Entity<CampaignLinkActivityEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_CAMPAIGN_DATE(Day)
    QV_CAMPAIGN_INTEGER(Count)
    QV_CAMPAIGN_INTEGER(CountDistinct)
    QV_CAMPAIGN_TEXT(Link_ID)
};

// Table "SendActivity".
class CampaignSendActivityEntity : public Entity<CampaignSendActivityEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_CAMPAIGN_DATE(Day)
    QV_CAMPAIGN_TEXT(Send_ID)
};

// Table "SendItemActivity".
class CampaignSendItemActivityEntity : public Entity<CampaignSendItemActivityEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_CAMPAIGN_INTEGER(Kind)
    QV_CAMPAIGN_INTEGER(Count)
    QV_CAMPAIGN_INTEGER(CountDistinct)
    QV_CAMPAIGN_TEXT(SendActivity_ID)
};

// Table "VersionInfo", keyed by Version: the schema scripts applied to the file,
// written by the migrations.
class CampaignVersionInfoEntity : public Entity<CampaignVersionInfoEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_CAMPAIGN_INTEGER(Version)
    QV_CAMPAIGN_DATE(AppliedOn)
    QV_CAMPAIGN_TEXT(Description)
};
