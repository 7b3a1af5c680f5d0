#include "CampaignHtmlTags.h"

#include "campaigns/CampaignRepository.h"
#include "storage/QV_db.h"

namespace CampaignHtmlTags {

namespace {

QString contentFilter(const CampaignContentEntity& content)
{
    return QStringLiteral("Content_id=%1").arg(QV_db::db_escape(content.ID().toString()));
}

} // namespace

HTMLutils::MergeField mergeField(const CampaignRecipientFieldEntity& field)
{
    return {field.ID().toString(), field.Caption()};
}

bool isRecipientFieldUsed(const CampaignRecipientFieldEntity& field, const QString& html)
{
    return HTMLutils::isRecipientFieldUsed(mergeField(field), html);
}

QStringList getInexistantTokens(const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& fields, const QString& html)
{
    QList<HTMLutils::MergeField> known;
    for (const auto& field : fields)
        known.append(mergeField(*field));
    return HTMLutils::getInexistantTokens(known, html);
}

QString renameRecipientFieldUsed(const CampaignRecipientFieldEntity& field, const QString& html,
                                 const QString& newCaption)
{
    return HTMLutils::renameRecipientFieldUsed(mergeField(field), html, newCaption);
}

QList<QVariantMap> linkRowsOfContent(CampaignRepository& repository, const CampaignContentEntity& content)
{
    QList<QVariantMap> rows;
    repository.enumerateBaseObjectWithTableName(CampaignLinkEntity::entitySchema().tableName(), contentFilter(content),
                                                [&rows](const QVariantMap& row) { rows.append(row); });
    return rows;
}

std::optional<QString> convertHTMLToTextWithTags(const QString& html, CampaignRepository& repository,
                                                 const CampaignContentEntity& content)
{
    if (html.isEmpty())
        return std::nullopt;
    return HTMLutils::convertHTMLToTextWithTags(html, linkRowsOfContent(repository, content));
}

bool replaceQVTagsInURLsInCampaign(const CampaignContentEntity& content, CampaignRepository& repository, Error* error)
{
    QList<std::shared_ptr<CampaignLinkEntity>> links;
    if (!repository.getAllLink(links, contentFilter(content))) {
        if (error)
            *error = Error::withDescription(QStringLiteral("CampaignHtmlTags"), 1,
                                            QStringLiteral("The links of the content cannot be read"));
        return false;
    }
    QList<BaseRepository::RowWrite> writes;
    for (const auto& link : std::as_const(links)) {
        link->setURL(HTMLutils::linkAddressWithShownFields(link->URL()));
        link->setMissingValuesNull();
        writes.append({BaseRepository::RowWriteKind::Update, link});
    }
    return repository.writeRowsInOneTransaction(writes, error);
}

} // namespace CampaignHtmlTags
