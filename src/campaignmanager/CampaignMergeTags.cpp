// Checks and renames of the recipient-field merge tags of a campaign's messages.
#include "CampaignManager.h"

#include "CampaignHtmlTags.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"

#include <QSet>

namespace {

// Every header field a person can put a tag in, read and written alike.
struct HeaderField
{
    QString (CampaignSendSettingEntity::*read)() const;
    void (CampaignSendSettingEntity::*write)(const QString&);
};

// The checks and the rename both walk this table, so a header field added here is covered by both
// at once. Its order is also the order in which headerTexts gives the texts.
const HeaderField kTaggedHeaderFields[] = {
    {&CampaignSendSettingEntity::Subject, &CampaignSendSettingEntity::setSubject},
    {&CampaignSendSettingEntity::EmailFrom, &CampaignSendSettingEntity::setEmailFrom},
    {&CampaignSendSettingEntity::AliasFrom, &CampaignSendSettingEntity::setAliasFrom},
    {&CampaignSendSettingEntity::AliasReplyTo, &CampaignSendSettingEntity::setAliasReplyTo},
    {&CampaignSendSettingEntity::EmailReplyTo, &CampaignSendSettingEntity::setEmailReplyTo},
    {&CampaignSendSettingEntity::AliasTo, &CampaignSendSettingEntity::setAliasTo},
    {&CampaignSendSettingEntity::AliasCC, &CampaignSendSettingEntity::setAliasCC},
    {&CampaignSendSettingEntity::EmailCC, &CampaignSendSettingEntity::setEmailCC},
    {&CampaignSendSettingEntity::Company, &CampaignSendSettingEntity::setCompany},
};

QStringList headerTexts(const CampaignSendSettingEntity& setting)
{
    QStringList texts;
    for (const HeaderField& field : kTaggedHeaderFields)
        texts << (setting.*field.read)();
    return texts;
}

} // namespace

// Content kind and split decide which texts count, so a tag that stands only in an unsent version
// is not reported by unknownMergeTagsOfSentMessages. A content that gives no value counts as an
// empty text.
QList<CampaignManager::CheckedText> CampaignManager::sentTextsOfSends()
{
    QList<CheckedText> texts;
    const auto addMessage = [&](const std::shared_ptr<CampaignSendEntity>& send,
                                const std::shared_ptr<CampaignSendSettingEntity>& setting,
                                const std::shared_ptr<CampaignContentEntity>& html) {
        if (!send)
            return;
        const QString id = send->ID().toString();
        // Text only (0), HTML only (1) or both: a content the kind leaves out is not sent.
        const qint64 kind = setting ? setting->TextualContentKind() : 2;
        // A message without settings gets kind 2, which passes this test and the next, so both
        // versions are taken. Kind 0 passes only this one and adds the text; kind 1 passes only
        // the next and adds the HTML.
        if (kind != 1)
            texts.append({textContentForSendId(id).value_or(QString()), false});
        if (kind != 0)
            texts.append(
                {correctHTMLFileForSendId(id, html ? html->EditorUsed().value_or(0) : 0).value_or(QString()), true});
        if (setting) {
            for (const QString& header : headerTexts(*setting))
                texts.append({header, false});
        }
    };
    addMessage(m_sendA, m_sendConfigurationA, m_sendAhtmlContent);
    // Without metadata the split is 0 and only A's texts are taken.
    const qint64 split = m_metadata ? m_metadata->SplitMessageKind() : 0;
    if (split == 3) {
        addMessage(m_sendB, m_sendConfigurationB, m_sendBhtmlContent);
    } else if (m_sendConfigurationB && (split == 1 || split == 2)) {
        // A split on the sender or on the subject sends B's message as A's: only the field
        // it changes is B's own.
        const CampaignSendSettingEntity& b = *m_sendConfigurationB;
        // addMessage has already put A's own sender and subject in the list; B's stand beside
        // them, and B's contents are left out.
        if (split == 1)
            texts << CheckedText{b.EmailFrom(), false} << CheckedText{b.AliasFrom(), false};
        else
            texts << CheckedText{b.Subject(), false};
    }
    return texts;
}

QStringList CampaignManager::unknownMergeTagsOfSentMessages()
{
    // The fields in memory win: the database is asked only when that list is empty, and its answer
    // stays in this local copy, not in m_recipientFields.
    QList<std::shared_ptr<CampaignRecipientFieldEntity>> fields = m_recipientFields;
    if (fields.isEmpty() && m_repository)
        fields = m_repository->recipientFields();
    QStringList unknown;
    for (const CheckedText& checked : sentTextsOfSends()) {
        for (const QString& token : CampaignHtmlTags::placeholdersEmptiedBySend(fields, checked.text, checked.isHtml)) {
            // A tag used several times is reported once, at the place where it was first met; a
            // QSet would lose that order.
            if (!unknown.contains(token))
                unknown.append(token);
        }
    }
    return unknown;
}

// Checks one message whole, both versions and the headers, whatever its content kind or the
// campaign's split. The HTML comes first, so its unknown tags lead the list. The editor number is
// the caller's and is not looked up in the content entity.
QStringList CampaignManager::unknownMergeTagsForSend(const CampaignSendEntity& send, qint64 editorUsed)
{
    QList<std::shared_ptr<CampaignRecipientFieldEntity>> fields = m_recipientFields;
    if (fields.isEmpty() && m_repository)
        fields = m_repository->recipientFields();
    // Sends are matched by identifier, so another object for the same send also matches. A send
    // that is not A, or any send while A is missing, is given B's settings.
    const bool isA = m_sendA && send.ID() == m_sendA->ID();
    const std::shared_ptr<CampaignSendSettingEntity>& setting = isA ? m_sendConfigurationA : m_sendConfigurationB;
    QList<CheckedText> texts{{correctHTMLFileForSend(send, editorUsed).value_or(QString()), true},
                             {textContentForSendId(send.ID().toString()).value_or(QString()), false}};
    if (setting) {
        for (const QString& header : headerTexts(*setting))
            texts.append({header, false});
    }
    QStringList unknown;
    for (const CheckedText& checked : std::as_const(texts)) {
        for (const QString& token : CampaignHtmlTags::placeholdersEmptiedBySend(fields, checked.text, checked.isHtml)) {
            if (!unknown.contains(token))
                unknown.append(token);
        }
    }
    return unknown;
}

// Takes both versions of both messages, whatever the content kind or split, so
// isRecipientFieldUsed also finds a field that stands only in a version that would not be sent. A
// missing send is skipped together with its settings.
QList<CampaignManager::CheckedText> CampaignManager::checkedTextsOfSends()
{
    QList<CheckedText> texts;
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
        texts.append({textContentForSendId(id).value_or(QString()), false});
        texts.append(
            {correctHTMLFileForSendId(id, s.html ? s.html->EditorUsed().value_or(0) : 0).value_or(QString()), true});
        if (s.setting) {
            for (const QString& header : headerTexts(*s.setting))
                texts.append({header, false});
        }
    }
    return texts;
}

QStringList CampaignManager::checkedTexts()
{
    QStringList texts;
    for (const CheckedText& checked : checkedTextsOfSends())
        texts << checked.text;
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

// Goes on after a failed write and returns false if a link or content write failed. The headers
// and the metadata's subject are only set on the loaded objects: they are stored by the campaign's
// next save, and the result says nothing of them.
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
        std::shared_ptr<CampaignContentEntity> text;
    } sends[] = {{m_sendA, m_sendConfigurationA, m_sendAhtmlContent, m_sendAtextContent},
                 {m_sendB, m_sendConfigurationB, m_sendBhtmlContent, m_sendBtextContent}};
    for (const auto& s : sends) {
        if (!s.send)
            continue;
        const QString id = s.send->ID().toString();
        // The sent message takes its links' addresses from their rows: they are renamed
        // too, their identifiers kept. A message that went out stays as it was sent.
        if (m_repository && !sendHasGoneOut(id)) {
            for (const auto& content : {s.html, s.text}) {
                QList<std::shared_ptr<CampaignLinkEntity>> links;
                if (!content || !m_repository->linkEntitiesWhereContentID(content->ID().toString(), links))
                    continue;
                for (const auto& link : std::as_const(links)) {
                    const QString address = rename(link->URL());
                    // An address the rename leaves as it was costs no write.
                    if (address == link->URL())
                        continue;
                    link->setURL(address);
                    // The write stands before && so that an earlier failure does not skip it: with
                    // written already false, the reverse order would leave this link and the later
                    // ones under the old tag.
                    written = m_repository->updateLink(*link) && written;
                }
            }
        }
        if (s.setting) {
            for (const HeaderField& field : kTaggedHeaderFields) {
                const QString before = ((*s.setting).*field.read)();
                const QString after = rename(before);
                if (after != before)
                    ((*s.setting).*field.write)(after);
            }
        }
        // The text version is the text content's: the HTML content's links stay as
        // they are.
        if (const std::optional<QString> text = textContentForSendId(id))
            written = saveContent(rename(*text), id, 0, 0) && written;
        const qint64 editor = s.html ? s.html->EditorUsed().value_or(0) : 0;
        // A content that gives no value is passed over here, where the checks take it as an empty
        // text; otherwise an empty content would be saved. The same editor number serves the
        // reading and the saving.
        if (const std::optional<QString> html = correctHTMLFileForSendId(id, editor))
            written = saveContent(rename(*html), id, 1, editor) && written;
    }
    // The metadata holds a subject of its own, apart from those of the two settings, so it is
    // renamed once, after the sends.
    if (m_metadata)
        m_metadata->setSubject(rename(m_metadata->Subject()));
    return written;
}
