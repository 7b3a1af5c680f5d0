/*
 * Maps a recipient field to its table and gives each new object an identifier.
 */
#include "CampaignRecipientFieldEntity.h"

#include "CampaignSchema.h"
#include "core/UUIDShort.h"

using namespace campaignschema;

const EntitySchema& CampaignRecipientFieldEntity::entitySchema()
{
    // Index and ActivityKind are nullable to go with their optional accessors in the header; Type
    // and Kind are plain integers.
    static const EntitySchema schema(QStringLiteral("RecipientField"),
                                     {column("ID", C::Text), column("Index", C::NullableInteger),
                                      column("Caption", C::Text), column("Type", C::Integer),
                                      column("Kind", C::Integer), column("ActivityKind", C::NullableInteger)},
                                     idKey());
    return schema;
}

CampaignRecipientFieldEntity::CampaignRecipientFieldEntity()
{
    setID(UUIDShort::UUIDShortString());
}
