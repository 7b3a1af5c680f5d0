// What the send summary tells of a campaign's messages: merge tags and unsubscribe links.
#include "CampaignManager.h"

#include "CampaignHtmlTags.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"

#include <algorithm>

namespace {

// Link kinds of the two unsubscribe forms.
constexpr qint64 kUnsubscribeShow = 18;
constexpr qint64 kUnsubscribeReal = 19;

} // namespace

bool CampaignManager::hasMergeTags()
{
    QList<std::shared_ptr<CampaignRecipientFieldEntity>> fields = m_recipientFields;
    if (fields.isEmpty() && m_repository)
        fields = m_repository->recipientFields();
    for (const QString& text : checkedTexts()) {
        if (text.isEmpty())
            continue;
        if (!CampaignHtmlTags::getInexistantTokens({}, text).isEmpty())
            return true;
        const bool known = std::any_of(fields.cbegin(), fields.cend(), [&text](const auto& field) {
            return field && CampaignHtmlTags::isRecipientFieldUsed(*field, text);
        });
        if (known)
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
