#pragma once

#include "storage/EntityColumns.h"

// Table "RecipientField": one recipient field of the campaign. Its ID also names the
// field's text column in Recipient and ExcludeRecipient. Type: 0 text, 1 integer, 2
// date, 3 boolean. Fields are read in Index order.
class CampaignRecipientFieldEntity : public Entity<CampaignRecipientFieldEntity>
{
public:
    static const EntitySchema& entitySchema();

    // A new field already has its fresh identifier: it names a column before the row
    // is stored.
    CampaignRecipientFieldEntity();

    QV_COLUMN_OPTIONAL_INTEGER(Index)
    QV_COLUMN_TEXT(Caption)
    QV_COLUMN_INTEGER(Type)
    QV_COLUMN_INTEGER(Kind)
    QV_COLUMN_OPTIONAL_INTEGER(ActivityKind)
};
