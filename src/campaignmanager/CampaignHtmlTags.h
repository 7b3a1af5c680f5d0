#pragma once

#include "core/Error.h"
#include "html/HTMLutilsTags.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class CampaignContentEntity;
class CampaignRecipientFieldEntity;
class CampaignRepository;

// The merge-tag operations of a content's HTML that need the campaign: its recipient
// fields and the Link rows of the content.
namespace CampaignHtmlTags {

HTMLutils::MergeField mergeField(const CampaignRecipientFieldEntity& field);

bool isRecipientFieldUsed(const CampaignRecipientFieldEntity& field, const QString& html);
QStringList getInexistantTokens(const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& fields,
                                const QString& html);
// What the send empties in the text, as the check before the send names it: the
// unknown fields of getInexistantTokens, then each "{name}" the send does not fill and
// each placeholder of another tool, as written.
QStringList placeholdersEmptiedBySend(const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& fields,
                                      const QString& text, bool isHtml);
QString renameRecipientFieldUsed(const CampaignRecipientFieldEntity& field, const QString& html,
                                 const QString& newCaption);

// The Link rows of the content as column maps.
QList<QVariantMap> linkRowsOfContent(CampaignRepository& repository, const CampaignContentEntity& content);
// The text version of the content's HTML with its tags, its links matched against
// the content's Link rows. Nothing for an empty HTML text.
std::optional<QString> convertHTMLToTextWithTags(const QString& html, CampaignRepository& repository,
                                                 const CampaignContentEntity& content);
// The content's link addresses with their field tags written "((caption))" and other
// tags removed, all rows saved in one transaction.
bool replaceQVTagsInURLsInCampaign(const CampaignContentEntity& content, CampaignRepository& repository,
                                   Error* error = nullptr);

} // namespace CampaignHtmlTags
