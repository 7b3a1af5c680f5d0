#include "ActivityCampaignEntities.h"

namespace {

using C = ColumnType;

EntityColumn column(const char* name, ColumnType type)
{
    return {QString::fromLatin1(name), type};
}

QList<EntityColumn> columns(std::initializer_list<std::pair<const char*, ColumnType>> list)
{
    QList<EntityColumn> result;
    for (const auto& [name, type] : list)
        result.append(column(name, type));
    return result;
}

QStringList key(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list.append(QString::fromLatin1(name));
    return list;
}

} // namespace

const EntitySchema& ActivityCampaignEmailsEntity::entitySchema()
{
    static const EntitySchema schema(
        QStringLiteral("Emails"),
        columns({{"EmailID", C::Integer}, {"ShortSendID", C::Integer}, {"OpenCount", C::Integer},
                 {"LastOpenDate", C::NullableDate}, {"ClickCount", C::Integer}, {"LastClickDate", C::NullableDate},
                 {"Unsubscribe", C::Bool}, {"Bounce", C::Bool}, {"Abuse", C::Bool}, {"OpenDesktop", C::Bool},
                 {"OpenMobile", C::Bool}, {"ShortGeolocationID", C::NullableInteger},
                 {"ShortListID", C::NullableInteger}, {"OpenDurationCount", C::Integer},
                 {"OperatingSystem", C::NullableInteger}, {"SoftwareOrBrowser", C::NullableInteger},
                 {"Test", C::Bool}}),
        key({"EmailID", "Test"}));
    return schema;
}

const EntitySchema& ActivityCampaignTimeframeEntity::entitySchema()
{
    static const EntitySchema schema(
        QStringLiteral("Timeframes"),
        columns({{"Year", C::Integer}, {"Month", C::Integer}, {"Day", C::Integer}, {"Hour", C::Integer},
                 {"OpenCount", C::Integer}, {"OpenDistinctCount", C::Integer}, {"ClickCount", C::Integer},
                 {"ClickDistinctCount", C::Integer}, {"AbuseCount", C::Integer}, {"AbuseDistinctCount", C::Integer},
                 {"UnsubscribeCount", C::Integer}, {"UnsubscribeDistinctCount", C::Integer},
                 {"BounceCount", C::Integer}, {"Test", C::Bool}}),
        key({"Year", "Month", "Day", "Hour", "Test"}));
    return schema;
}

const EntitySchema& ActivityCampaignOpenDurationsEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("OpenDurations"),
                                     columns({{"Kind", C::Integer}, {"OpenDurationCount", C::Integer},
                                              {"OpenDurationDistinctCount", C::Integer}, {"Test", C::Bool}}),
                                     key({"Kind", "Test"}));
    return schema;
}

const EntitySchema& ActivityCampaignUrlsEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("Urls"), columns({{"UrlID", C::Integer}, {"Test", C::Bool}}),
                                     key({"UrlID", "Test"}));
    return schema;
}

const EntitySchema& ActivityCampaignLinksEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("Links"),
                                     columns({{"LinkID", C::Text}, {"UrlID", C::Integer}}), key({"LinkID"}));
    return schema;
}

const EntitySchema& ActivityCampaignRecipientsEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("Recipients"),
                                     columns({{"RecipientID", C::Text}, {"EmailID", C::Integer}}),
                                     key({"RecipientID"}));
    return schema;
}
