/*
 * Describes the tables behind test sends and inbox previews, and builds a tester's address from
 * its stored parts. Each schema is a function-local static, built on the first call and then
 * shared by reference for the rest of the run. Column names and kinds here must agree with the
 * accessors in the header.
 */
#include "CampaignTestEntities.h"

#include "CampaignSchema.h"

using namespace campaignschema;

const EntitySchema& CampaignTestEmailEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("TestEmail"), {column("ID", C::Text), column("Email", C::Text)},
                                     idKey());
    return schema;
}

const EntitySchema& CampaignTestRecipientEntity::entitySchema()
{
    // The key is the pair, so one recipient can be a tester of several sends but only once in
    // each.
    static const EntitySchema schema(QStringLiteral("TestRecipient"),
                                     {column("Recipient_ID", C::Text), column("LocalPart", C::Text),
                                      column("Domain", C::Text), column("Send_ID", C::Text)},
                                     {QStringLiteral("Recipient_ID"), QStringLiteral("Send_ID")});
    return schema;
}

QString CampaignTestRecipientEntity::getEmail() const
{
    const QString local = LocalPart();
    const QString domain = Domain();
    // The two-argument arg() fills both places in one pass. With chained calls, a local part such
    // as "a%2b" would have the domain inserted into it.
    if (!local.isEmpty() && !domain.isEmpty())
        return QStringLiteral("%1@%2").arg(local, domain).toLower();
    if (!local.isEmpty())
        return local.toLower();
    if (!domain.isEmpty())
        return domain.toLower();
    // Empty but not null: isEmpty() is true and isNull() is false.
    return QString(QLatin1String(""));
}

const EntitySchema& CampaignSendPreviewEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("SendPreview"),
                                     {column("ID", C::Text), column("Send_ID", C::Text),
                                      column("PreviewEngine_ID", C::Text), column("CreationDate", C::NullableDate),
                                      column("State", C::NullableInteger),
                                      column("HtmlContentLastUpdate", C::NullableDate)},
                                     idKey());
    return schema;
}

const EntitySchema& CampaignPreviewEntity::entitySchema()
{
    // State is nullable because its absence means that the capture is pending.
    static const EntitySchema schema(QStringLiteral("Preview"),
                                     {column("ID", C::Text), column("Type", C::Integer), column("Picture", C::Text),
                                      column("Name", C::Text), column("IsNoImage", C::NullableBool),
                                      column("SendPreview_ID", C::Text), column("State", C::NullableInteger),
                                      column("IsWebmail", C::Bool)},
                                     idKey());
    return schema;
}
