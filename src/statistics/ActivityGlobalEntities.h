#pragma once

#include "storage/BaseEntity.h"
#include "storage/EntityColumns.h"

#include <functional>

// The rows of an account's global activity database (ActivityGlobal.db): one class per
// table, each column a property named exactly like it. Short numbers are integers,
// identifiers of campaigns, sends, lists and filters 22-character texts.

// Table "CampaignIDs": one row per name a campaign was mapped under.
class ActivityGlobalCampaignIDsEntity : public Entity<ActivityGlobalCampaignIDsEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_INTEGER(ShortCampaignID)
    QV_COLUMN_TEXT(CampaignID)
    QV_COLUMN_TEXT(DisplayName)
};

// Table "SendIDs".
class ActivityGlobalSendIDsEntity : public Entity<ActivityGlobalSendIDsEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_INTEGER(ShortSendID)
    QV_COLUMN_TEXT(SendID)
    QV_COLUMN_OPTIONAL_INTEGER(Kind)
    QV_COLUMN_INTEGER(ShortCampaignID)
};

// Table "ListIDs".
class ActivityGlobalListIDsEntity : public Entity<ActivityGlobalListIDsEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_INTEGER(ShortListID)
    QV_COLUMN_TEXT(ListID)
    QV_COLUMN_TEXT(DisplayName)
};

// Table "EmailIDs": addresses in lower case.
class ActivityGlobalEmailIDsEntity : public Entity<ActivityGlobalEmailIDsEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_INTEGER(EmailID)
    QV_COLUMN_TEXT(Email)
};

// Table "LinkIDs": declared for completeness; nothing reads or writes it.
class ActivityGlobalLinkIDsEntity : public Entity<ActivityGlobalLinkIDsEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_INTEGER(ShortLinkID)
    QV_COLUMN_TEXT(LinkID)
    QV_COLUMN_TEXT(URL)
    QV_COLUMN_INTEGER(Kind)
    QV_COLUMN_TEXT(DisplayName)
};

// Table "GeolocationIDs".
class ActivityGlobalGeolocationIDsEntity : public Entity<ActivityGlobalGeolocationIDsEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_INTEGER(ShortGeolocationID)
    QV_COLUMN_REAL(Longitude)
    QV_COLUMN_REAL(Latitude)
    QV_COLUMN_TEXT(City)
};

// Table "StatCampaignsTotal": a campaign's totals, one row for real sends (Test false)
// and one for test sends.
class ActivityGlobalStatCampaignsTotalEntity : public Entity<ActivityGlobalStatCampaignsTotalEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_INTEGER(ShortCampaignID)
    QV_COLUMN_INTEGER(RecipientCount)
    QV_COLUMN_DATE(SentDate)
    QV_COLUMN_INTEGER(OpenCount)
    QV_COLUMN_INTEGER(OpenDistinctCount)
    QV_COLUMN_INTEGER(ClickCount)
    QV_COLUMN_INTEGER(ClickDistinctCount)
    QV_COLUMN_INTEGER(BounceCount)
    QV_COLUMN_INTEGER(UnsubscribeCount)
    QV_COLUMN_INTEGER(AbuseCount)
    QV_COLUMN_BOOL(Test)
};

// Table "SplitStat": one send of an A/B split test.
class ActivityGlobalSplitStatEntity : public Entity<ActivityGlobalSplitStatEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_TEXT(CampaignID)
    QV_COLUMN_TEXT(SendID)
    QV_COLUMN_INTEGER(RecipientCount)
    QV_COLUMN_INTEGER(OpenCount)
    QV_COLUMN_INTEGER(OpenDistinctCount)
    QV_COLUMN_INTEGER(ClickCount)
    QV_COLUMN_INTEGER(ClickDistinctCount)
    QV_COLUMN_DATE(LimitDate)
};

// Table "Items": the objects whose change history the events synchronisation follows.
class ActivityGlobalItemsEntity : public Entity<ActivityGlobalItemsEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_TEXT(ItemID)
    QV_COLUMN_TEXT(ParentID)
    QV_COLUMN_TEXT(ServerID)
    QV_COLUMN_INTEGER(Type)
    QV_COLUMN_INTEGER(Version)
};

// Table "ItemsInfo": a new row gets a fresh short identifier (the repository only
// ever addresses the row "1").
class ActivityGlobalItemsInfoEntity : public Entity<ActivityGlobalItemsInfoEntity>
{
public:
    static const EntitySchema& entitySchema();
    ActivityGlobalItemsInfoEntity();
    QV_COLUMN_DATE(LastUpdate)
};

// Table "FilterStat": a recipient filter saved from the report screens. A new row gets
// a fresh short identifier, the account's display name as both authors and the
// present time as both dates.
class ActivityGlobalFilterStatEntity : public Entity<ActivityGlobalFilterStatEntity>
{
public:
    static const EntitySchema& entitySchema();
    ActivityGlobalFilterStatEntity();
    QV_COLUMN_TEXT(DisplayName)
    QV_COLUMN_TEXT(CreationAuthor)
    QV_COLUMN_DATE(CreationDate)
    QV_COLUMN_TEXT(ModificationAuthor)
    QV_COLUMN_DATE(ModificationDate)

    // The open account's display name; the session registers it (statistics sits
    // below the session). Without one the authors are empty.
    static void setAccountDisplayNameProvider(std::function<QString()> provider);
};

// Table "FilterStatCriterion": one criterion of a saved filter. A new row gets a
// fresh short identifier and Operator 0 (and).
class ActivityGlobalFilterStatCriterionEntity : public Entity<ActivityGlobalFilterStatCriterionEntity>
{
public:
    static const EntitySchema& entitySchema();
    ActivityGlobalFilterStatCriterionEntity();
    QV_COLUMN_INTEGER(NumOrder)
    QV_COLUMN_INTEGER(Operator)
    QV_COLUMN_INTEGER(Kind)
    QV_COLUMN_INTEGER(PrimaryOperation)
    QV_COLUMN_TEXT(PrimaryOperand)
    QV_COLUMN_TEXT(SecondaryOperand)
    QV_COLUMN_TEXT(FilterStat_ID)
};
