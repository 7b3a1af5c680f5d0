/*
 * Describes database tables as schemas: a table name, the typed columns and the names of the
 * columns that identify a row. Each entitySchema() builds its schema in a local static on the
 * first call and hands out that same object afterwards; when threads meet in the first call, C++
 * lets one build it while the others wait. Two of the entities also have constructors here, which
 * set matching identifiers.
 */
#include "MainEntities.h"

namespace {

using C = ColumnType;

// Lets the schemas be written with plain literals, read as Latin-1. The names are mere text to the
// compiler, so a misspelt column does not show when building.
EntityColumn column(const char* name, ColumnType type)
{
    return {QString::fromLatin1(name), type};
}

} // namespace

// The schema lives until the program ends, so callers may keep the reference. ID alone identifies
// a row, so the key does not stop two rows with the same Email.
const EntitySchema& MainEmailCorrectionEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("EmailCorrection"),
                                     {column("ID", C::Text), column("Email", C::Text), column("Correction", C::Text)},
                                     {QStringLiteral("ID")});
    return schema;
}

// Three columns together identify a row: the same Name under two values of Category makes two
// rows. HistoryDate stays outside the key, so the same three values with a later date still mean
// the same row.
const EntitySchema& MainInputHistoryEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("InputHistory"),
                                     {column("User_ID", C::Text), column("Name", C::Text), column("Category", C::Text),
                                      column("HistoryDate", C::Date)},
                                     {QStringLiteral("User_ID"), QStringLiteral("Name"), QStringLiteral("Category")});
    return schema;
}

// User_ID is not part of the key, unlike in InputHistory: rows are told apart by ID, whichever
// user they carry.
const EntitySchema& MainTestContactEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("TestContact"),
                                     {column("ID", C::Text), column("Email", C::Text), column("User_ID", C::Text)},
                                     {QStringLiteral("ID")});
    return schema;
}

// ModificationDate is nullable, so a row can go without one, whereas HistoryDate in InputHistory
// is a plain Date.
const EntitySchema& MainUserEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("User"),
                                     {column("ID", C::Text), column("Rights", C::Integer),
                                      column("ModificationDate", C::NullableDate), column("ModificationUser", C::Text),
                                      column("UserSetting_ID", C::Text)},
                                     {QStringLiteral("ID")});
    return schema;
}

// Uses one identifier for both columns: "u1" gives ID "u1" and UserSetting_ID "u1", which is the
// ID that MainUserSettingEntity("u1") gets. Only the reference is set here; the settings entity
// has to be made separately.
MainUserEntity::MainUserEntity(const QString& identifier)
{
    setID(identifier);
    setUserSetting_ID(identifier);
}

// Apart from ID and UITimeZone, the columns are nullable. A flag therefore has three states, and
// code that reads one has to decide what null means before treating it as false.
const EntitySchema& MainUserSettingEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("UserSetting"),
                                     {column("ID", C::Text),
                                      column("DoNotAskAgainForwardLink", C::NullableBool),
                                      column("DoNotAskAgainSplitInsufficientSamples", C::NullableBool),
                                      column("DoNotAskAgainSplitInsufficientRecipients", C::NullableBool),
                                      column("DoNotAskAgainPrintLink", C::NullableBool),
                                      column("DoNotAskAgainWebCopyLink", C::NullableBool),
                                      column("DoNotAskAgainSendConfirmation", C::NullableBool),
                                      column("DoNotAskAgainNoTestInRecipients", C::NullableBool),
                                      column("DoNotAskAgainUnsubscribeLink", C::NullableBool),
                                      column("SendTimeZoneOffset", C::NullableInteger),
                                      column("SplitActivated", C::NullableBool),
                                      column("GoogleAnalyticsActivated", C::NullableBool),
                                      column("UITimeZone", C::Text),
                                      column("StatIsTestIncluded", C::NullableBool),
                                      column("ApiActivated", C::NullableBool),
                                      column("MagentoActivated", C::NullableBool),
                                      column("PreviewActivated", C::NullableBool),
                                      column("PrestaShopActivated", C::NullableBool),
                                      column("WordPressActivated", C::NullableBool),
                                      column("FormBuilderActivated", C::NullableBool),
                                      column("TrellaneActivated", C::NullableBool)},
                                     {QStringLiteral("ID")});
    return schema;
}

// The identifier has to equal the UserSetting_ID of the user the settings belong to, as the
// MainUserEntity constructor sets it.
MainUserSettingEntity::MainUserSettingEntity(const QString& identifier)
{
    setID(identifier);
}

// The key is an integer here, not a text as in the other schemas of these entities: there is one
// row for each Version, with its own date and description.
const EntitySchema& MainVersionInfoEntity::entitySchema()
{
    static const EntitySchema schema(
        QStringLiteral("VersionInfo"),
        {column("Version", C::Integer), column("AppliedOn", C::Date), column("Description", C::Text)},
        {QStringLiteral("Version")});
    return schema;
}

// ShopSettings_ID is a Text, the type of the ID column in the ShopSettings schema, and the two
// must stay alike for the values to match. It is outside the key, which therefore lets several
// rows carry the same value.
const EntitySchema& MainListSyncSettingEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("ListSyncSetting"),
                                     {column("ID", C::Text), column("DisplayName", C::Text), column("Kind", C::Integer),
                                      column("UrlPath", C::Text), column("Key", C::Text),
                                      column("ShopSettings_ID", C::Text)},
                                     {QStringLiteral("ID")});
    return schema;
}

// The flags and RssMax are plain Bool and Integer, without the null state that the flags of
// UserSetting and CampSettings have, so a new row needs a definite value for each.
const EntitySchema& MainShopSettingsEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("ShopSettings"),
                                     {column("ID", C::Text), column("OptinSync", C::Bool), column("UsersSync", C::Bool),
                                      column("ThemeSync", C::Bool), column("BlogContent", C::Bool),
                                      column("MediaContent", C::Bool), column("RssData", C::Bool),
                                      column("RssUrl", C::Text), column("RssMax", C::Integer),
                                      column("ThemeColor1", C::Text), column("ThemeColor2", C::Text),
                                      column("ThemeColor3", C::Text), column("ThemeColor4", C::Text)},
                                     {QStringLiteral("ID")});
    return schema;
}

// The flags and the two integers are nullable, so a setting that was not chosen can be told from
// one set to false or 0. The texts have no nullable type, so this schema marks no such difference
// for them.
const EntitySchema& MainCampSettingsEntity::entitySchema()
{
    static const EntitySchema schema(
        QStringLiteral("CampSettings"),
        {column("ID", C::Text), column("RemoveDuplicate", C::NullableBool), column("Authenticated", C::NullableBool),
         column("AlwaysAskDomain", C::NullableBool), column("MonitorEvents", C::NullableInteger),
         column("UseCustomDomain", C::NullableBool), column("EmailFrom", C::Text), column("EmailReplyTo", C::Text),
         column("AliasReplyTo", C::Text), column("GoogleAnalyticsActivated", C::NullableBool),
         column("GoogleAnalyticsMedium", C::Text), column("GoogleAnalyticsName", C::Text),
         column("GoogleAnalyticsSource", C::Text), column("SplitMessageKind", C::NullableInteger),
         column("UseRavensight", C::NullableBool)},
        {QStringLiteral("ID")});
    return schema;
}
