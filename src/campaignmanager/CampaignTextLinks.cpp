// The text version of a send and the Link rows of its link tags.
#include "CampaignManager.h"

#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/Log.h"
#include "html/Link.h"
#include "html/LinkMergeTag.h"
#include "html/TagTemplate.h"

#include <QSet>

namespace {

QString shownForm(const QString& body)
{
    return QStringLiteral("((") + body + QStringLiteral("))");
}

} // namespace

bool CampaignManager::recordTextFileForSend(const CampaignSendEntity& send, const QString& text,
                                            const CampaignContentEntity& content, Error* error)
{
    if (!m_repository || indexKey().isEmpty() || send.ID().toString().isEmpty()) {
        QV_LOG_DEBUG("ERROR => recordTextFileForSend : wrong send directory with non-existant id");
        return false;
    }
    if (const std::optional<bool> kept =
            keepSentMessage(send.ID().toString(), textFileForSendId(send.ID().toString()), text, error))
        return *kept;
    const QString contentID = content.ID().toString();
    const QList<QVariantMap> current = m_repository->linksWhereContentID(contentID);
    QHash<QString, QVariantMap> byID;
    for (const QVariantMap& row : current)
        byID.insert(row.value(QStringLiteral("ID")).toString(), row);

    QHash<QString, QVariantMap> stored;
    QStringList order;
    TagTemplate::templateUsingTagBlock(text, [&](const TaggablePtr& tag) {
        const auto link = std::dynamic_pointer_cast<LinkMergeTag>(tag);
        if (!link || !link->ID() || link->ID()->isEmpty())
            return tag ? tag->tagString() : QString();
        const QString id = *link->ID();
        QVariantMap row = stored.value(id, byID.value(id));
        if (row.isEmpty()) {
            row = {{QStringLiteral("ID"), id},
                   {QStringLiteral("TrackingID"),
                    link->isFollowed().isUndefined() ? QVariant() : QVariant(QString(QLatin1String("")))},
                   {QStringLiteral("Content_ID"), contentID},
                   {QStringLiteral("XPath"), QVariant()},
                   {QStringLiteral("DisplayName"), QVariant()},
                   {QStringLiteral("GoogleAnalyticsContent"), QVariant()}};
        }
        row.insert(QStringLiteral("URL"), link->URLString());
        row.insert(QStringLiteral("Kind"), link->kind() ? QVariant(*link->kind()) : QVariant());
        if (!stored.contains(id))
            order.append(id);
        stored.insert(id, row);
        return tag->tagString();
    });
    QList<QVariantMap> rows;
    for (const QString& id : std::as_const(order))
        rows.append(stored.value(id));
    QList<QVariantMap> gone;
    for (const QVariantMap& row : current) {
        if (!stored.contains(row.value(QStringLiteral("ID")).toString()))
            gone.append({{QStringLiteral("ID"), row.value(QStringLiteral("ID"))}});
    }
    if (!m_repository->insertOrReplaceLinks(rows) || !m_repository->removeLinkIDs(gone)) {
        if (error)
            *error = Error::withDescription(QStringLiteral("CampaignTextLinks"), 1,
                                            QStringLiteral("the links of the text cannot be stored"));
        return false;
    }
    return saveContent(text, send.ID().toString(), 0, 0, error);
}

QString CampaignManager::textContentWithLoadedLinksForSend(const CampaignSendEntity& send,
                                                           const CampaignContentEntity& content)
{
    const QString text = textContentForSendId(send.ID().toString()).value_or(QString());
    if (text.isEmpty() || !m_repository)
        return text;
    QHash<QString, QVariantMap> rows;
    for (const QVariantMap& row : m_repository->linksWhereContentID(content.ID().toString()))
        rows.insert(row.value(QStringLiteral("ID")).toString(), row);
    return TagTemplate::templateUsingTagBlock(
        text,
        [&](const TaggablePtr& tag) {
            const auto link = std::dynamic_pointer_cast<LinkMergeTag>(tag);
            const QVariantMap row = link && link->ID() ? rows.value(*link->ID()) : QVariantMap();
            if (row.isEmpty())
                return tag ? tag->tagString() : QString();
            LinkMergeTag loaded = *link;
            loaded.setUrlString(row.value(QStringLiteral("URL")).toString());
            loaded.setIsFollowed(!row.value(QStringLiteral("TrackingID")).isNull());
            const QVariant caption = row.value(QStringLiteral("DisplayName"));
            loaded.setCaption(caption.isNull() ? std::nullopt : std::optional<QString>(caption.toString()));
            const QVariant kind = row.value(QStringLiteral("Kind"));
            loaded.setKind(kind.isNull() ? std::nullopt : std::optional<int>(kind.toInt()));
            if (!kind.isNull())
                loaded.setType(Link::verboseEnumOfKind(kind.toInt()));
            return loaded.tagString();
        },
        shownForm);
}
