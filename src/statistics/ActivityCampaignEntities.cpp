/*
 * Describes the tables behind the row classes: a table name, its typed columns and the columns
 * that identify a row. Each schema is a static local, built on the first call and returned by
 * reference afterwards, so callers share one instance and its initialisation is thread-safe. The
 * column names are plain strings that must agree with the properties in the header and with the
 * SQL of the repository; the compiler does not check that they do.
 */
#include "ActivityCampaignEntities.h"

using C = ColumnType;

const EntitySchema& ActivityCampaignEmailsEntity::entitySchema()
{
    // Test is part of the key, so one address can hold a real row and a test row side by side. The
    // dates are nullable for addresses without an open or a click, while the counters are plain
    // integers.
    static const EntitySchema schema(QStringLiteral("Emails"),
                                     {{"EmailID", C::Integer},
                                      {"ShortSendID", C::Integer},
                                      {"OpenCount", C::Integer},
                                      {"LastOpenDate", C::NullableDate},
                                      {"ClickCount", C::Integer},
                                      {"LastClickDate", C::NullableDate},
                                      {"Unsubscribe", C::Bool},
                                      {"Bounce", C::Bool},
                                      {"Abuse", C::Bool},
                                      {"OpenDesktop", C::Bool},
                                      {"OpenMobile", C::Bool},
                                      {"ShortGeolocationID", C::NullableInteger},
                                      {"ShortListID", C::NullableInteger},
                                      {"OpenDurationCount", C::Integer},
                                      {"OperatingSystem", C::NullableInteger},
                                      {"SoftwareOrBrowser", C::NullableInteger},
                                      {"Test", C::Bool}},
                                     {"EmailID", "Test"});
    return schema;
}

const EntitySchema& ActivityCampaignTimeframeEntity::entitySchema()
{
    // The hour is spread over four integer columns, which together with Test identify a row.
    // Events at 14:05 and 14:50 of one day belong to the same row, one at 15:00 to the next.
    // Bounces have a single counter, without a distinct one beside it.
    static const EntitySchema schema(QStringLiteral("Timeframes"),
                                     {{"Year", C::Integer},
                                      {"Month", C::Integer},
                                      {"Day", C::Integer},
                                      {"Hour", C::Integer},
                                      {"OpenCount", C::Integer},
                                      {"OpenDistinctCount", C::Integer},
                                      {"ClickCount", C::Integer},
                                      {"ClickDistinctCount", C::Integer},
                                      {"AbuseCount", C::Integer},
                                      {"AbuseDistinctCount", C::Integer},
                                      {"UnsubscribeCount", C::Integer},
                                      {"UnsubscribeDistinctCount", C::Integer},
                                      {"BounceCount", C::Integer},
                                      {"Test", C::Bool}},
                                     {"Year", "Month", "Day", "Hour", "Test"});
    return schema;
}

const EntitySchema& ActivityCampaignOpenDurationsEntity::entitySchema()
{
    // Keyed by class and test flag, so a class has at most two rows, which a reader must add up to
    // get its full count.
    static const EntitySchema schema(QStringLiteral("OpenDurations"),
                                     {{"Kind", C::Integer},
                                      {"OpenDurationCount", C::Integer},
                                      {"OpenDurationDistinctCount", C::Integer},
                                      {"Test", C::Bool}},
                                     {"Kind", "Test"});
    return schema;
}

const EntitySchema& ActivityCampaignUrlsEntity::entitySchema()
{
    // Both columns form the key: a URL met in real and test sends has two rows.
    static const EntitySchema schema(QStringLiteral("Urls"), {{"UrlID", C::Integer}, {"Test", C::Bool}},
                                     {"UrlID", "Test"});
    return schema;
}

const EntitySchema& ActivityCampaignLinksEntity::entitySchema()
{
    // LinkID alone is the key, so a link leads to one URL, while several links may share the same
    // UrlID.
    static const EntitySchema schema(QStringLiteral("Links"), {{"LinkID", C::Text}, {"UrlID", C::Integer}}, {"LinkID"});
    return schema;
}

const EntitySchema& ActivityCampaignRecipientsEntity::entitySchema()
{
    // As with links, several recipients may point to one EmailID. There is no test flag here; that
    // distinction is kept in Emails.
    static const EntitySchema schema(QStringLiteral("Recipients"), {{"RecipientID", C::Text}, {"EmailID", C::Integer}},
                                     {"RecipientID"});
    return schema;
}
