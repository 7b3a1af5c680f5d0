/*
 * Gives the generic entity code the layout of the Content, Link, Object and Attachment tables:
 * name, typed columns and key. Content, Object and Attachment rows point to their send through
 * Send_ID, while a Link row points to its content through Content_ID and so reaches the send in
 * two steps. Each schema is built once, on first use, and shared by reference.
 */
#include "CampaignContentEntities.h"

#include "CampaignSchema.h"

using namespace campaignschema;

const EntitySchema& CampaignContentEntity::entitySchema()
{
    // The two HTML dates and EditorUsed have nullable types, so that a missing value can be told
    // from a real date or number.
    static const EntitySchema schema(QStringLiteral("Content"),
                                     {column("ID", C::Text), column("Kind", C::Integer), column("Updated", C::Bool),
                                      column("URI", C::Text), column("UpdatedThumbnail", C::Bool),
                                      column("UpdatedFull", C::Bool), column("HtmlContentLastUpdate", C::NullableDate),
                                      column("TextContentHtmlBaseDate", C::NullableDate),
                                      column("EditorUsed", C::NullableInteger), column("Send_ID", C::Text)},
                                     idKey());
    return schema;
}

const EntitySchema& CampaignLinkEntity::entitySchema()
{
    // BuilderModuleObjects::copyLink copies six of these columns by their literal names; renaming
    // one means changing it there too.
    static const EntitySchema schema(QStringLiteral("Link"),
                                     {column("ID", C::Text), column("DisplayName", C::Text),
                                      column("TrackingID", C::Text), column("Kind", C::Integer), column("URL", C::Text),
                                      column("GoogleAnalyticsContent", C::Text), column("XPath", C::Text),
                                      column("Content_ID", C::Text)},
                                     idKey());
    return schema;
}

const EntitySchema& CampaignObjectEntity::entitySchema()
{
    // The three update flags are separate columns, so setting Updated leaves the other two as they
    // are; recordImageCopy sets all three on a copied image.
    static const EntitySchema schema(QStringLiteral("Object"),
                                     {column("ID", C::Text), column("SourceType", C::Integer),
                                      column("StorageType", C::Integer), column("Updated", C::Bool),
                                      column("UpdatedOriginal", C::Bool), column("UpdatedModified", C::Bool),
                                      column("URI", C::Text), column("XPath", C::Text), column("Send_ID", C::Text)},
                                     idKey());
    return schema;
}

const EntitySchema& CampaignAttachmentEntity::entitySchema()
{
    static const EntitySchema schema(
        QStringLiteral("Attachment"),
        {column("ID", C::Text), column("Updated", C::Bool), column("URI", C::Text), column("Send_ID", C::Text)},
        idKey());
    return schema;
}
