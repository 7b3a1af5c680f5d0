/*
 * Converts a campaign name or sending date tag between its stored JSON form and its members, and
 * builds the shown form from the caption. Reading keeps absent entries as empty optionals, and
 * writing leaves those out again, so a missing key is not turned into an empty one.
 */
#include "SystemMergeTag.h"

#include "MergeTagJson.h"
#include "TagEscaping.h"

#include "core/Strings.h"

namespace {
// A value that is missing or of another type gives nothing, which stays distinct from an empty
// object.
std::optional<QJsonObject> objectValue(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}
} // namespace

SystemMergeTag::SystemMergeTag(const QJsonObject& dictionary)
    : m_caption(MergeTagJson::text(dictionary.value(QStringLiteral("Caption"))))
    , m_length(MergeTagJson::integer(dictionary.value(QStringLiteral("Length"))))
    , m_campaign(objectValue(dictionary.value(QStringLiteral("Campaign"))))
    , m_date(objectValue(dictionary.value(QStringLiteral("Date"))))
{
}

QString SystemMergeTag::campaignNameCaption()
{
    return Strings::text(QStringLiteral("SystemMergeTag_CampaignName"));
}

QString SystemMergeTag::mailingDateCaption()
{
    return Strings::text(QStringLiteral("SystemMergeTag_Date"));
}

QString SystemMergeTag::campaignNameTag()
{
    // The caption is looked up at each call, so the result follows the interface texts in force at
    // that moment.
    return QStringLiteral("<<") + campaignNameCaption() + QStringLiteral(">>");
}

QString SystemMergeTag::mailingDateTag()
{
    return QStringLiteral("<<") + mailingDateCaption() + QStringLiteral(">>");
}

QString SystemMergeTag::tagString() const
{
    // The order of the inserts has no effect on the output, as a QJsonObject keeps its keys
    // sorted.
    QJsonObject inner;
    if (m_caption)
        inner.insert(QStringLiteral("Caption"), *m_caption);
    if (m_campaign)
        inner.insert(QStringLiteral("Campaign"), *m_campaign);
    if (m_date)
        inner.insert(QStringLiteral("Date"), *m_date);
    if (m_length)
        inner.insert(QStringLiteral("Length"), *m_length);
    return MergeTagJson::tagText(QStringLiteral("System"), inner);
}

QString SystemMergeTag::htmlTagString() const
{
    return TagEscaping::quotesOnlyForm(tagString());
}

QString SystemMergeTag::pTagString() const
{
    // A tag without a caption is shown as "<<>>".
    return QStringLiteral("<<") + m_caption.value_or(QString()) + QStringLiteral(">>");
}
