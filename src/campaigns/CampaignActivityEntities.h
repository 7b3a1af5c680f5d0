#pragma once

#include "storage/EntityColumns.h"

// Tables of the schema that nothing writes yet: they stay empty in the databases the
// application creates, and have their rows and generic operations all the same. The
// campaign's activity lives in the activity databases.

// Table "RecipientsSource".
class CampaignRecipientsSourceEntity : public Entity<CampaignRecipientsSourceEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_COLUMN_INTEGER(Kind)
    QV_COLUMN_TEXT(List)
    QV_COLUMN_TEXT(Filter)
    QV_COLUMN_DATE(ImportDate)
};

// Table "FilterAddress".
class CampaignFilterAddressEntity : public Entity<CampaignFilterAddressEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_COLUMN_TEXT(Domain)
    QV_COLUMN_TEXT(LocalPart)
    QV_COLUMN_DATE(InsertionDate)
    QV_COLUMN_INTEGER(Kind)
    QV_COLUMN_TEXT(KindInfo)
    QV_COLUMN_TEXT(Recipient)
    QV_COLUMN_TEXT(Send_ID)
};

// Table "LinkActivity".
class CampaignLinkActivityEntity : public Entity<CampaignLinkActivityEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_COLUMN_DATE(Day)
    QV_COLUMN_INTEGER(Count)
    QV_COLUMN_INTEGER(CountDistinct)
    QV_COLUMN_TEXT(Link_ID)
};

// Table "SendActivity".
class CampaignSendActivityEntity : public Entity<CampaignSendActivityEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_COLUMN_DATE(Day)
    QV_COLUMN_TEXT(Send_ID)
};

// Table "SendItemActivity".
class CampaignSendItemActivityEntity : public Entity<CampaignSendItemActivityEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_COLUMN_INTEGER(Kind)
    QV_COLUMN_INTEGER(Count)
    QV_COLUMN_INTEGER(CountDistinct)
    QV_COLUMN_TEXT(SendActivity_ID)
};

// Table "VersionInfo", keyed by Version: the schema scripts applied to the file,
// written by the migrations.
class CampaignVersionInfoEntity : public Entity<CampaignVersionInfoEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_COLUMN_INTEGER(Version)
    QV_COLUMN_DATE(AppliedOn)
    QV_COLUMN_TEXT(Description)
};
