// What the send summary tells of a campaign's messages: merge tags and unsubscribe links.
#include "CampaignManager.h"

#include "CampaignHtmlTags.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "html/LinkMergeTag.h"
#include "html/TagTemplate.h"

#include <algorithm>

namespace {

// Link kinds of the two unsubscribe forms.
constexpr qint64 kUnsubscribeShow = 18;
constexpr qint64 kUnsubscribeReal = 19;

// Whether a recipient's copy of the text has anything replaced: a stored field or
// system tag, a link whose address holds tags, a system tag in chevrons, a field in double parentheses ("((Email))" as
// much as any other), known or not. Braces count outside HTML only, whose style sheets are written in them.
bool holdsMergeTag(const QString& text, bool isHtml)
{
    quint64 count = 0;
    const TagTemplate::BodyBlock counted = [&count](const QString&) {
        ++count;
        return QString();
    };
    const TagTemplate::BodyBlock ignored = [](const QString&) { return QString(); };
    TagTemplate::templateUsingTagBlock(
        text,
        [&count](const TaggablePtr& tag) {
            // A link is personal only when its address holds tags.
            const auto link = std::dynamic_pointer_cast<LinkMergeTag>(tag);
            if (!link || TagTemplate::countTagsInString(link->URLString()) > 0)
                ++count;
            return QString();
        },
        isHtml ? ignored : counted, ignored);
    TagTemplate::templateChevronsWithContent(text, counted);
    return count > 0;
}

} // namespace

bool CampaignManager::hasMergeTags()
{
    for (const CheckedText& checked : sentTextsOfSends()) {
        if (!checked.text.isEmpty() && holdsMergeTag(checked.text, checked.isHtml))
            return true;
    }
    return false;
}

bool CampaignManager::hasUnsubscribeLinks() const
{
    if (!m_repository)
        return false;
    QList<std::shared_ptr<CampaignContentEntity>> contents;
    const auto addContentsOf = [&](const std::shared_ptr<CampaignContentEntity>& html,
                                   const std::shared_ptr<CampaignContentEntity>& text,
                                   const std::shared_ptr<CampaignSendSettingEntity>& setting) {
        if (html)
            contents.append(html);
        // A text version is sent unless the message is HTML only.
        if (text && (!setting || setting->TextualContentKind() != 1))
            contents.append(text);
    };
    addContentsOf(m_sendAhtmlContent, m_sendAtextContent, m_sendConfigurationA);
    if (m_metadata && m_metadata->SplitMessageKind() == 3)
        addContentsOf(m_sendBhtmlContent, m_sendBtextContent, m_sendConfigurationB);
    if (contents.isEmpty())
        return false;
    for (const auto& content : std::as_const(contents)) {
        QList<std::shared_ptr<CampaignLinkEntity>> links;
        if (!m_repository->linkEntitiesWhereContentID(content->ID().toString(), links))
            return false;
        const bool found = std::any_of(links.cbegin(), links.cend(), [](const auto& link) {
            return link->Kind() == kUnsubscribeShow || link->Kind() == kUnsubscribeReal;
        });
        if (!found)
            return false;
    }
    return true;
}
