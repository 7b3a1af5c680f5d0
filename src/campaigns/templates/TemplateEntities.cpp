/*
 * Describes the columns and key of two template tables for the generic entity storage. Each schema
 * is a function-local static, built on the first call and handed out by reference afterwards.
 */
#include "TemplateEntities.h"

#include "campaigns/CampaignSchema.h"

using namespace campaignschema;

const EntitySchema& TemplateImageEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("Image"),
                                     {column("ID", C::Text), column("Updated", C::Bool),
                                      column("UpdatedOriginal", C::Bool), column("UpdatedModified", C::Bool),
                                      column("Filename", C::Text), column("TemplateContent_ID", C::Text)},
                                     idKey());
    return schema;
}

const EntitySchema& TemplateVersionInfoEntity::entitySchema()
{
    // There is no ID column here: Version itself is the key, and AppliedOn may be null.
    static const EntitySchema schema(
        QStringLiteral("VersionInfo"),
        {column("Version", C::Integer), column("AppliedOn", C::NullableDate), column("Description", C::Text)},
        {QStringLiteral("Version")});
    return schema;
}
