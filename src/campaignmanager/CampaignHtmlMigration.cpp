// The HTML update a campaign gets each time it is opened for edition.
#include "CampaignManager.h"

#include "CampaignHtmlTags.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Log.h"
#include "html/HTMLutilsTags.h"

// Handles versions A and B in turn: clean the HTML, save it if it changed, rewrite the link rows,
// then move the editor number on. Without metadata or repository nothing happens.
void CampaignManager::migrateHtmlContents()
{
    if (!m_metadata || !m_repository)
        return;
    const std::pair<std::shared_ptr<CampaignContentEntity>, std::shared_ptr<CampaignSendEntity>> contents[] = {
        {m_sendAhtmlContent, m_sendA},
        {m_sendBhtmlContent, m_sendB},
    };
    for (const auto& [content, send] : contents) {
        // A message that went out is the one its readers have: it is not updated.
        if (!content || !send || !content->EditorUsed() || sendHasGoneOut(send->ID().toString()))
            continue;
        const qint64 editorUsed = *content->EditorUsed();
        const QString html = correctHTMLFileForSend(*send, editorUsed).value_or(QString());
        if (html.isEmpty())
            continue;
        const QString cleaned = HTMLutils::cleanTagsInHTML(html).value_or(html);
        Error error;
        // Unchanged HTML is not written again. A failed save ends the whole method, so this
        // content's links and editor number stay as they were and a B still to come is not
        // touched.
        if (cleaned != html && !saveContent(cleaned, send->ID().toString(), content->Kind(), editorUsed, &error)) {
            QV_LOG_ERROR("Failed to migrate HTML content file");
            return;
        }
        CampaignHtmlTags::replaceQVTagsInURLsInCampaign(*content, *m_repository);
        // Comes last, so a content whose save failed keeps 1. The save above used the number read
        // before this change.
        if (editorUsed == 1) {
            content->setEditorUsed(2);
            m_repository->updateContent(*content);
        }
    }
}
