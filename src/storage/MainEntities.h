#pragma once

#include "EntityColumns.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The rows of an account's main database (Main.db): one class per table, each column
// a property named exactly like it. A new row is cleared by the base: booleans false,
// integers 0, reals 0.0, everything else absent (stored as the base says: the empty
// text for texts, NULL for nullable columns). The key column "ID", where there is one,
// is read and set through the base's ID() and setID().

// Table "EmailCorrection": addresses corrected by hand that the user asked to remember.
class MainEmailCorrectionEntity : public Entity<MainEmailCorrectionEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_TEXT(Email)
    QV_COLUMN_TEXT(Correction)
};

// Table "InputHistory".
class MainInputHistoryEntity : public Entity<MainInputHistoryEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_TEXT(User_ID)
    QV_COLUMN_TEXT(Name)
    QV_COLUMN_TEXT(Category)
    QV_COLUMN_DATE(HistoryDate)
};

// Table "TestContact": the testers a user added on the send screen.
class MainTestContactEntity : public Entity<MainTestContactEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_TEXT(Email)
    QV_COLUMN_TEXT(User_ID)
};

// Table "User": one row per account.
class MainUserEntity : public Entity<MainUserEntity>
{
public:
    static const EntitySchema& entitySchema();
    MainUserEntity() = default;
    // A cleared row whose ID and UserSetting_ID are the identifier.
    explicit MainUserEntity(const QString& identifier);

    QV_COLUMN_INTEGER(Rights)
    QV_COLUMN_DATE(ModificationDate)
    QV_COLUMN_TEXT(ModificationUser)
    QV_COLUMN_TEXT(UserSetting_ID)
};

// Table "UserSetting": the user's interface and feature settings, keyed by the account.
class MainUserSettingEntity : public Entity<MainUserSettingEntity>
{
public:
    static const EntitySchema& entitySchema();
    MainUserSettingEntity() = default;
    // A cleared row whose ID is the identifier.
    explicit MainUserSettingEntity(const QString& identifier);

    QV_COLUMN_OPTIONAL_BOOL(DoNotAskAgainForwardLink)
    QV_COLUMN_OPTIONAL_BOOL(DoNotAskAgainSplitInsufficientSamples)
    QV_COLUMN_OPTIONAL_BOOL(DoNotAskAgainSplitInsufficientRecipients)
    QV_COLUMN_OPTIONAL_BOOL(DoNotAskAgainPrintLink)
    QV_COLUMN_OPTIONAL_BOOL(DoNotAskAgainWebCopyLink)
    QV_COLUMN_OPTIONAL_BOOL(DoNotAskAgainSendConfirmation)
    QV_COLUMN_OPTIONAL_BOOL(DoNotAskAgainNoTestInRecipients)
    QV_COLUMN_OPTIONAL_BOOL(DoNotAskAgainUnsubscribeLink)
    // The offset from GMT in units of 100 ns.
    QV_COLUMN_OPTIONAL_INTEGER(SendTimeZoneOffset)
    QV_COLUMN_OPTIONAL_BOOL(SplitActivated)
    QV_COLUMN_OPTIONAL_BOOL(GoogleAnalyticsActivated)
    QV_COLUMN_TEXT(UITimeZone)
    QV_COLUMN_OPTIONAL_BOOL(StatIsTestIncluded)
    QV_COLUMN_OPTIONAL_BOOL(ApiActivated)
    QV_COLUMN_OPTIONAL_BOOL(MagentoActivated)
    QV_COLUMN_OPTIONAL_BOOL(PreviewActivated)
    QV_COLUMN_OPTIONAL_BOOL(PrestaShopActivated)
    QV_COLUMN_OPTIONAL_BOOL(WordPressActivated)
    QV_COLUMN_OPTIONAL_BOOL(FormBuilderActivated)
    QV_COLUMN_OPTIONAL_BOOL(TrellaneActivated)
};

// Table "VersionInfo": the applied migrations, written by the migration manager.
class MainVersionInfoEntity : public Entity<MainVersionInfoEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_INTEGER(Version)
    QV_COLUMN_DATE(AppliedOn)
    QV_COLUMN_TEXT(Description)
};

// Table "ListSyncSetting".
class MainListSyncSettingEntity : public Entity<MainListSyncSettingEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_TEXT(DisplayName)
    QV_COLUMN_INTEGER(Kind)
    QV_COLUMN_TEXT(UrlPath)
    QV_COLUMN_TEXT(Key)
    QV_COLUMN_TEXT(ShopSettings_ID)
};

// Table "ShopSettings".
class MainShopSettingsEntity : public Entity<MainShopSettingsEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_BOOL(OptinSync)
    QV_COLUMN_BOOL(UsersSync)
    QV_COLUMN_BOOL(ThemeSync)
    QV_COLUMN_BOOL(BlogContent)
    QV_COLUMN_BOOL(MediaContent)
    QV_COLUMN_BOOL(RssData)
    QV_COLUMN_TEXT(RssUrl)
    QV_COLUMN_INTEGER(RssMax)
    QV_COLUMN_TEXT(ThemeColor1)
    QV_COLUMN_TEXT(ThemeColor2)
    QV_COLUMN_TEXT(ThemeColor3)
    QV_COLUMN_TEXT(ThemeColor4)
};

// Table "CampSettings": the defaults of new campaigns; one row.
class MainCampSettingsEntity : public Entity<MainCampSettingsEntity>
{
public:
    static const EntitySchema& entitySchema();
    QV_COLUMN_OPTIONAL_BOOL(RemoveDuplicate)
    QV_COLUMN_OPTIONAL_BOOL(Authenticated)
    QV_COLUMN_OPTIONAL_BOOL(AlwaysAskDomain)
    // 0 no tracking, 1 behaviour only, 3 behaviour and links.
    QV_COLUMN_OPTIONAL_INTEGER(MonitorEvents)
    QV_COLUMN_OPTIONAL_BOOL(UseCustomDomain)
    QV_COLUMN_TEXT(EmailFrom)
    QV_COLUMN_TEXT(EmailReplyTo)
    QV_COLUMN_TEXT(AliasReplyTo)
    QV_COLUMN_OPTIONAL_BOOL(GoogleAnalyticsActivated)
    QV_COLUMN_TEXT(GoogleAnalyticsMedium)
    QV_COLUMN_TEXT(GoogleAnalyticsName)
    QV_COLUMN_TEXT(GoogleAnalyticsSource)
    QV_COLUMN_OPTIONAL_INTEGER(SplitMessageKind)
    QV_COLUMN_OPTIONAL_BOOL(UseRavensight)
};
