/*
 * Describes six tables to the generic entity code, one entitySchema() per class, each giving the
 * table's name, its typed columns and its key. The accessors declared in the header go by column
 * name, so a column renamed here has to be renamed there too. Five tables are keyed by idKey(),
 * VersionInfo by its version number.
 */
#include "CampaignActivityEntities.h"

#include "CampaignSchema.h"

using namespace campaignschema;

const EntitySchema& CampaignRecipientsSourceEntity::entitySchema()
{
    // A function-local static is built on the first call, once even with several threads, and the
    // returned reference stays valid until the program ends. The other schemas follow the same
    // pattern.
    static const EntitySchema schema(QStringLiteral("RecipientsSource"),
                                     {column("ID", C::Text), column("Kind", C::Integer), column("List", C::Text),
                                      column("Filter", C::Text), column("ImportDate", C::Date)},
                                     idKey());
    return schema;
}

const EntitySchema& CampaignFilterAddressEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("FilterAddress"),
                                     {column("ID", C::Text), column("Domain", C::Text), column("LocalPart", C::Text),
                                      column("InsertionDate", C::Date), column("Kind", C::Integer),
                                      column("KindInfo", C::Text), column("Recipient", C::Text),
                                      column("Send_ID", C::Text)},
                                     idKey());
    return schema;
}

const EntitySchema& CampaignLinkActivityEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("LinkActivity"),
                                     {column("ID", C::Text), column("Day", C::Date), column("Count", C::Integer),
                                      column("CountDistinct", C::Integer), column("Link_ID", C::Text)},
                                     idKey());
    return schema;
}

const EntitySchema& CampaignSendActivityEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("SendActivity"),
                                     {column("ID", C::Text), column("Day", C::Date), column("Send_ID", C::Text)},
                                     idKey());
    return schema;
}

const EntitySchema& CampaignSendItemActivityEntity::entitySchema()
{
    // There is no day or send column here: a row reaches both through SendActivity_ID, since
    // SendActivity holds Day and Send_ID.
    static const EntitySchema schema(QStringLiteral("SendItemActivity"),
                                     {column("ID", C::Text), column("Kind", C::Integer), column("Count", C::Integer),
                                      column("CountDistinct", C::Integer), column("SendActivity_ID", C::Text)},
                                     idKey());
    return schema;
}

const EntitySchema& CampaignVersionInfoEntity::entitySchema()
{
    // This table has no "ID" column, so the key is named explicitly and code that relies on an
    // entity's ID() does not fit it. AppliedOn is typed as a nullable date, unlike the dates of
    // the other tables here.
    static const EntitySchema schema(
        QStringLiteral("VersionInfo"),
        {column("Version", C::Integer), column("AppliedOn", C::NullableDate), column("Description", C::Text)},
        {QStringLiteral("Version")});
    return schema;
}
