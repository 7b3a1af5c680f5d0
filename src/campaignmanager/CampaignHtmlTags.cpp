/*
 * Connects campaign entities to the HTML functions that know nothing of campaigns. Recipient
 * fields are reduced to an identifier and a caption by mergeField before they reach HTMLutils, and
 * link rows are fetched from the repository by the content's ID. Most functions here only compute
 * a result from the text they are given; replaceQVTagsInURLsInCampaign instead saves changed link
 * rows.
 */
#include "CampaignHtmlTags.h"

#include "campaigns/CampaignRepository.h"
#include "core/StringAdditions.h"
#include "html/PlaceholderForms.h"

#include <QSet>

namespace CampaignHtmlTags {

HTMLutils::MergeField mergeField(const CampaignRecipientFieldEntity& field)
{
    return {field.ID().toString(), field.Caption()};
}

bool isRecipientFieldUsed(const CampaignRecipientFieldEntity& field, const QString& html)
{
    return HTMLutils::isRecipientFieldUsed(mergeField(field), html);
}

// Each pointer is dereferenced unchecked, so the list must hold no null field;
// placeholdersEmptiedBySend passes its list on under the same condition.
QStringList getInexistantTokens(const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& fields, const QString& html)
{
    QList<HTMLutils::MergeField> known;
    for (const auto& field : fields)
        known.append(mergeField(*field));
    return HTMLutils::getInexistantTokens(known, html);
}

// Runs two searches over the same text and joins them without repeats, unknown field tokens first,
// then the placeholders in the order they are reported.
QStringList placeholdersEmptiedBySend(const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& fields,
                                      const QString& text, bool isHtml)
{
    QStringList emptied = getInexistantTokens(fields, text);
    // A "{name}" is filled as the send fills it: by caption, case and accents aside.
    QSet<QString> captions;
    // Captions are folded once here and each name is folded the same way before the lookup, so
    // "PRENOM" finds a field captioned "Prénom".
    for (const auto& field : fields)
        captions.insert(StringAdditions::foldedCaseAndDiacritics(field->Caption()));
    const auto isField = [&captions](const QString& name) {
        return captions.contains(StringAdditions::foldedCaseAndDiacritics(name));
    };
    for (const QString& written : PlaceholderForms::emptiedBySend(text, isHtml, isField)) {
        // The same text can be found by both searches, or several times by the second; it is
        // listed once.
        if (!emptied.contains(written))
            emptied.append(written);
    }
    return emptied;
}

QString renameRecipientFieldUsed(const CampaignRecipientFieldEntity& field, const QString& html,
                                 const QString& newCaption)
{
    return HTMLutils::renameRecipientFieldUsed(mergeField(field), html, newCaption);
}

QList<QVariantMap> linkRowsOfContent(CampaignRepository& repository, const CampaignContentEntity& content)
{
    return repository.linksWhereContentID(content.ID().toString());
}

std::optional<QString> convertHTMLToTextWithTags(const QString& html, CampaignRepository& repository,
                                                 const CampaignContentEntity& content)
{
    // Returns before the link rows are queried.
    if (html.isEmpty())
        return std::nullopt;
    return HTMLutils::convertHTMLToTextWithTags(html, linkRowsOfContent(repository, content));
}

// Returns true when there is nothing to change. The error is optional, and is filled here only
// when the links cannot be read; a failed write leaves it to the repository.
bool replaceQVTagsInURLsInCampaign(const CampaignContentEntity& content, CampaignRepository& repository, Error* error)
{
    QList<std::shared_ptr<CampaignLinkEntity>> links;
    if (!repository.linkEntitiesWhereContentID(content.ID().toString(), links)) {
        if (error)
            *error = Error::withDescription(QStringLiteral("CampaignHtmlTags"), 1,
                                            QStringLiteral("The links of the content cannot be read"));
        return false;
    }
    QList<BaseRepository::RowWrite> writes;
    for (const auto& link : std::as_const(links)) {
        const auto address = HTMLutils::linkAddressWithShownFields(link->URL());
        // A row whose address is already in its shown form needs no write.
        if (address == link->URL())
            continue;
        // The entity itself is changed, and the write list shares it, so the transaction stores
        // the new address.
        link->setURL(address);
        link->setMissingValuesNull();
        writes.append({BaseRepository::RowWriteKind::Update, link});
    }
    // With five links of which two change, two rows are written; with none changed, no transaction
    // is started.
    return writes.isEmpty() || repository.writeRowsInOneTransaction(writes, error);
}

} // namespace CampaignHtmlTags
