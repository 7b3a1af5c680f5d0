/*
 * Describes the columns of the Send and SendSetting tables to the entity layer and gives sends
 * their own way of being copied. Each description is a table name, a list of typed columns and the
 * ID key, built on first use and then shared by later callers. The two tables meet in a send's
 * SendSetting_ID, which holds the ID of a settings row. Copying starts from the base entity's copy
 * and then replaces the two values that must not carry over, the date and the identifier.
 */
#include "CampaignSendEntities.h"

#include "CampaignSchema.h"
#include "core/DateManager.h"
#include "core/UUIDShort.h"

using namespace campaignschema;

// The routing code has its own insert statement and its own list of these 19 columns, matched by
// name. A column added or renamed here has to be changed there too, or the rows inserted for
// routing will lack it.
const EntitySchema& CampaignSendEntity::entitySchema()
{
    // A function-local static is initialised once, even when threads race to the first call, and
    // lives until the program ends, so the returned reference stays valid.
    static const EntitySchema schema(
        QStringLiteral("Send"),
        {column("ID", C::Text), column("Type", C::Integer), column("CampaignID", C::Text), column("RoutingID", C::Text),
         column("AuthID", C::Text), column("Kind", C::Integer), column("TotalEmailCount", C::Integer),
         column("SentDate", C::Date), column("ProgressSentEmailCount", C::Integer),
         column("ProgressBounceCount", C::Integer), column("RejectedReason", C::Integer),
         column("OpenCount", C::Integer), column("UnsubscribeCount", C::Integer), column("BounceCount", C::Integer),
         column("AbuseCount", C::Integer), column("State", C::Integer), column("Credits", C::Integer),
         column("SendSetting_ID", C::Text), column("SplitVersion", C::Text)},
        idKey());
    return schema;
}

std::shared_ptr<BaseEntity> CampaignSendEntity::copyWithZone() const
{
    std::shared_ptr<BaseEntity> copy = BaseEntity::copyWithZone();
    // The minimum date marks a send not routed yet, so the copy of a routed send counts as
    // unrouted.
    copy->setValue(QStringLiteral("SentDate"), DateManager::minDateValue());
    // A fresh key lets the copy be inserted beside its source; with the old one both would claim
    // the same row.
    copy->setID(UUIDShort::UUIDShortString());
    return copy;
}

// The cast is unchecked: it relies on the base copy creating an object of this class.
std::shared_ptr<CampaignSendEntity> CampaignSendEntity::copy() const
{
    return std::static_pointer_cast<CampaignSendEntity>(copyWithZone());
}

// Split routing inserts a settings row that fills just the ID and the plain Integer and Bool
// columns, leaving out the Text and nullable ones. A new plain column here needs a value in that
// insert as well.
const EntitySchema& CampaignSendSettingEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("SendSetting"),
                                     {column("ID", C::Text),
                                      column("TextualContentKind", C::Integer),
                                      column("UnsubscriptionKind", C::NullableInteger),
                                      column("UnsubscriptionEmailAdmin", C::Text),
                                      column("UnsubscriptionLanguage", C::Text),
                                      column("UnsubscriptionTemplate", C::NullableInteger),
                                      column("EmailFrom", C::Text),
                                      column("AliasFrom", C::Text),
                                      column("EmailTo", C::Text),
                                      column("AliasTo", C::Text),
                                      column("EmailReplyTo", C::Text),
                                      column("AliasReplyTo", C::Text),
                                      column("CopyFromToReplyTo", C::Bool),
                                      column("EmailCC", C::Text),
                                      column("AliasCC", C::Text),
                                      column("Subject", C::Text),
                                      column("Priority", C::Integer),
                                      column("MonitorEvents", C::Integer),
                                      column("Authenticated", C::Bool),
                                      column("GoogleAnalyticsActivated", C::Bool),
                                      column("GoogleAnalyticsSource", C::Text),
                                      column("GoogleAnalyticsMedium", C::Text),
                                      column("GoogleAnalyticsName", C::Text),
                                      column("SplitMessageKind", C::NullableInteger),
                                      column("SplitPercent", C::NullableInteger),
                                      column("SplitDelay", C::NullableInteger),
                                      column("SplitDelayKind", C::NullableInteger),
                                      column("SplitTriggerKind", C::NullableInteger),
                                      column("RequestedSendDate", C::NullableDate),
                                      column("ForwardTemplate", C::NullableInteger),
                                      column("WebCopyKind", C::NullableInteger),
                                      column("UnsubscribeLinkNeeded", C::Bool),
                                      column("AdvancedFieldsUsed", C::Integer),
                                      column("Company", C::Text),
                                      column("TrackingDomain", C::Text),
                                      column("SendingDomain", C::Text),
                                      column("ObjectDomain", C::Text),
                                      column("UseCustomDomain", C::Bool)},
                                     idKey());
    return schema;
}
