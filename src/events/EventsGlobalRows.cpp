/*
 * Converts the in-memory rows to maps from column name to value, and turns such maps back into
 * totals and split figures. An absent number or an invalid date leaves as a null value, and on the
 * way back a null leaves the field unset. The column names are the contract between the two
 * directions: a name changed in toRow() alone makes fromRow() read a default. The two key()
 * functions build the text that tells rows of one kind apart.
 */
#include "EventsGlobalRows.h"

#include "core/ObjectNull.h"
#include "storage/QVDatabase.h"

namespace {

// Only a missing number becomes null; a stored 0 stays 0.
QVariant nullable(const std::optional<qint64>& value)
{
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

QVariant nullable(const QDateTime& date)
{
    return date.isValid() ? QVariant(date) : QVariant::fromValue(nullptr);
}

// A stored date: its column text, read with the connection's format.
QDateTime storedDate(const QVariant& value)
{
    // Tested first, so that a null never reaches the text parsing below.
    if (!ObjectNull::isNotNull(value))
        return {};
    // A value that is already a date, as toRow() puts in its map, is taken as it is, without a
    // detour through text.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    // The view points into a temporary string that lives until the end of this statement, long
    // enough for the call.
    return QVDatabase::dateFromString(QStringView(value.toString()));
}

} // namespace

QVariantMap CampaignIDRow::toRow() const
{
    // The map sorts its entries by column name, so their order here has no effect.
    return {{QStringLiteral("CampaignID"), campaignID},
            {QStringLiteral("ShortCampaignID"), shortCampaignID},
            {QStringLiteral("DisplayName"), displayName}};
}

QVariantMap SendIDRow::toRow() const
{
    return {{QStringLiteral("SendID"), sendID},
            {QStringLiteral("ShortSendID"), shortSendID},
            {QStringLiteral("Kind"), nullable(kind)},
            {QStringLiteral("ShortCampaignID"), shortCampaignID}};
}

QString StatCampaignsTotal::key(qint64 shortCampaignID, bool test)
{
    // Campaign 12 gives "12|0" for its real sends and "12|1" for its test sends, so the two rows
    // never share a key.
    return QStringLiteral("%1|%2").arg(shortCampaignID).arg(test ? 1 : 0);
}

QVariantMap StatCampaignsTotal::toRow() const
{
    return {{QStringLiteral("ShortCampaignID"), shortCampaignID},
            {QStringLiteral("RecipientCount"), recipientCount},
            {QStringLiteral("SentDate"), nullable(sentDate)},
            {QStringLiteral("OpenCount"), openCount},
            {QStringLiteral("OpenDistinctCount"), openDistinctCount},
            {QStringLiteral("ClickCount"), clickCount},
            {QStringLiteral("ClickDistinctCount"), clickDistinctCount},
            {QStringLiteral("BounceCount"), bounceCount},
            {QStringLiteral("UnsubscribeCount"), unsubscribeCount},
            {QStringLiteral("AbuseCount"), abuseCount},
            {QStringLiteral("Test"), test ? 1 : 0}};
}

StatCampaignsTotal StatCampaignsTotal::fromRow(const QVariantMap& row)
{
    // A count that is missing or not numeric reads as 0, since the conversions return 0 on
    // failure.
    StatCampaignsTotal total;
    total.shortCampaignID = row.value(QStringLiteral("ShortCampaignID")).toLongLong();
    total.recipientCount = row.value(QStringLiteral("RecipientCount")).toULongLong();
    total.sentDate = storedDate(row.value(QStringLiteral("SentDate")));
    total.openCount = row.value(QStringLiteral("OpenCount")).toLongLong();
    total.openDistinctCount = row.value(QStringLiteral("OpenDistinctCount")).toLongLong();
    total.clickCount = row.value(QStringLiteral("ClickCount")).toLongLong();
    total.clickDistinctCount = row.value(QStringLiteral("ClickDistinctCount")).toLongLong();
    total.bounceCount = row.value(QStringLiteral("BounceCount")).toLongLong();
    total.unsubscribeCount = row.value(QStringLiteral("UnsubscribeCount")).toLongLong();
    total.abuseCount = row.value(QStringLiteral("AbuseCount")).toLongLong();
    // Any number but 0 marks a test row; toRow() writes 1.
    total.test = row.value(QStringLiteral("Test")).toLongLong() != 0;
    return total;
}

QString SplitStat::key(const QString& campaignID, const QString& sendID)
{
    // Joined directly rather than with arg(), which would also replace a marker such as %2 inside
    // an identifier.
    return campaignID + u'|' + sendID;
}

QVariantMap SplitStat::toRow() const
{
    return {{QStringLiteral("CampaignID"), campaignID},
            {QStringLiteral("SendID"), sendID},
            {QStringLiteral("RecipientCount"), nullable(recipientCount)},
            {QStringLiteral("OpenCount"), openCount},
            {QStringLiteral("OpenDistinctCount"), openDistinctCount},
            {QStringLiteral("ClickCount"), clickCount},
            {QStringLiteral("ClickDistinctCount"), clickDistinctCount},
            {QStringLiteral("LimitDate"), nullable(limitDate)}};
}

SplitStat SplitStat::fromRow(const QVariantMap& row)
{
    SplitStat split;
    split.campaignID = row.value(QStringLiteral("CampaignID")).toString();
    split.sendID = row.value(QStringLiteral("SendID")).toString();
    const QVariant count = row.value(QStringLiteral("RecipientCount"));
    // Without this test a null would convert to 0, and an unknown recipient count would look like
    // a send to nobody.
    if (ObjectNull::isNotNull(count))
        split.recipientCount = count.toLongLong();
    split.openCount = row.value(QStringLiteral("OpenCount")).toLongLong();
    split.openDistinctCount = row.value(QStringLiteral("OpenDistinctCount")).toLongLong();
    split.clickCount = row.value(QStringLiteral("ClickCount")).toLongLong();
    split.clickDistinctCount = row.value(QStringLiteral("ClickDistinctCount")).toLongLong();
    split.limitDate = storedDate(row.value(QStringLiteral("LimitDate")));
    return split;
}
