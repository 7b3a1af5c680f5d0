// Checks and renames of the recipient-field merge tags of a campaign's messages.
#include "CampaignManager.h"

#include "CampaignHtmlTags.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"

#include <QSet>

QStringList CampaignManager::unknownMergeTagsForSend(const CampaignSendEntity& send, qint64 editorUsed)
{
    QList<std::shared_ptr<CampaignRecipientFieldEntity>> fields = m_recipientFields;
    if (fields.isEmpty() && m_repository)
        fields = m_repository->recipientFields();
    const bool isA = m_sendA && send.ID() == m_sendA->ID();
    const std::shared_ptr<CampaignSendSettingEntity>& setting = isA ? m_sendConfigurationA : m_sendConfigurationB;
    QStringList texts{correctHTMLFileForSend(send, editorUsed).value_or(QString()),
                      textContentForSendId(send.ID().toString()).value_or(QString())};
    if (setting)
        texts << setting->Subject() << setting->AliasFrom() << setting->AliasReplyTo() << setting->AliasTo();
    QStringList unknown;
    for (const QString& text : std::as_const(texts)) {
        for (const QString& token : CampaignHtmlTags::getInexistantTokens(fields, text)) {
            if (!unknown.contains(token))
                unknown.append(token);
        }
    }
    return unknown;
}

QStringList CampaignManager::checkedTexts()
{
    QStringList texts;
    const struct
    {
        std::shared_ptr<CampaignSendEntity> send;
        std::shared_ptr<CampaignSendSettingEntity> setting;
        std::shared_ptr<CampaignContentEntity> html;
    } sends[] = {{m_sendA, m_sendConfigurationA, m_sendAhtmlContent},
                 {m_sendB, m_sendConfigurationB, m_sendBhtmlContent}};
    for (const auto& s : sends) {
        if (!s.send)
            continue;
        const QString id = s.send->ID().toString();
        texts << textContentForSendId(id).value_or(QString())
              << correctHTMLFileForSendId(id, s.html ? s.html->EditorUsed().value_or(0) : 0).value_or(QString());
        if (s.setting)
            texts << s.setting->Subject() << s.setting->AliasFrom() << s.setting->AliasReplyTo()
                  << s.setting->AliasTo();
    }
    return texts;
}

bool CampaignManager::isRecipientFieldUsed(const CampaignRecipientFieldEntity& field)
{
    for (const QString& text : checkedTexts()) {
        if (CampaignHtmlTags::isRecipientFieldUsed(field, text))
            return true;
    }
    return false;
}

bool CampaignManager::renameRecipientField(const CampaignRecipientFieldEntity& field, const QString& newCaption)
{
    const auto rename = [&](const QString& text) {
        return CampaignHtmlTags::renameRecipientFieldUsed(field, text, newCaption);
    };
    bool written = true;
    const struct
    {
        std::shared_ptr<CampaignSendEntity> send;
        std::shared_ptr<CampaignSendSettingEntity> setting;
        std::shared_ptr<CampaignContentEntity> html;
    } sends[] = {{m_sendA, m_sendConfigurationA, m_sendAhtmlContent},
                 {m_sendB, m_sendConfigurationB, m_sendBhtmlContent}};
    for (const auto& s : sends) {
        if (!s.send)
            continue;
        const QString id = s.send->ID().toString();
        if (s.setting) {
            s.setting->setSubject(rename(s.setting->Subject()));
            s.setting->setAliasFrom(rename(s.setting->AliasFrom()));
            s.setting->setAliasReplyTo(rename(s.setting->AliasReplyTo()));
            s.setting->setAliasTo(rename(s.setting->AliasTo()));
        }
        // The text version is the text content's: the HTML content's links stay as
        // they are.
        if (const std::optional<QString> text = textContentForSendId(id))
            written = saveContent(rename(*text), id, 0, 0) && written;
        const qint64 editor = s.html ? s.html->EditorUsed().value_or(0) : 0;
        if (const std::optional<QString> html = correctHTMLFileForSendId(id, editor))
            written = saveContent(rename(*html), id, 1, editor) && written;
    }
    if (m_metadata)
        m_metadata->setSubject(rename(m_metadata->Subject()));
    return written;
}
