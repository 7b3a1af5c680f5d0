// The content files of a send (text and HTML by editor) and the Link rows of its
// standard-editor HTML.
#include "CampaignManager.h"

#include "CampaignHtmlTags.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/AtomicFile.h"
#include "core/LaterDiskFlush.h"
#include "core/Log.h"
#include "core/UUIDShort.h"
#include "html/HTMLManagerLinks.h"
#include "html/InertDocument.h"
#include "html/LibxmlTree.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

namespace {

const QString kDomain = QStringLiteral("CampaignContentFiles");

std::optional<QString> readUtf8(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(file.readAll());
    if (utf8.hasError() || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return text;
}

bool writeUtf8(const QString& path, const QString& text, Error* error)
{
    // A save that changes nothing leaves the file as it is.
    if (!path.isEmpty() && readUtf8(path) == text)
        return true;
    QString reason;
    // Written on the window's thread (a document modelled without a campaign), the file is
    // renamed into place at once and flushed on the flushing thread: the window never
    // waits on the disk.
    const bool flushLater = laterdiskflush::defersOnThisThread();
    if (!path.isEmpty() && AtomicFile::write(path, text.toUtf8(), &reason,
                                             flushLater ? AtomicFile::Sync::None : AtomicFile::Sync::ToDisk)) {
        if (flushLater)
            laterdiskflush::request(path);
        return true;
    }
    if (error)
        *error = Error::withDescription(kDomain, 1,
                                        QStringLiteral("%1 could not be written: %2")
                                            .arg(path, reason.isEmpty() ? QStringLiteral("no file") : reason));
    return false;
}

} // namespace

bool CampaignManager::sendHasGoneOut(const QString& sendID) const
{
    if (!m_repository || sendID.isEmpty())
        return false;
    const QVariantMap row = m_repository->sendFromId(sendID);
    if (row.isEmpty())
        return false;
    // Made and not sent yet, or refused by the upload: still the person's draft.
    const qint64 state = row.value(QStringLiteral("State")).toLongLong();
    return state != -101 && state != -105;
}

std::optional<bool> CampaignManager::keepSentMessage(const QString& sendID, const QString& path, const QString& text,
                                                     Error* error) const
{
    if (!sendHasGoneOut(sendID))
        return std::nullopt;
    // The readers have this message: their clicks name its links. What went out stays.
    if (readUtf8(path).value_or(QString()) == text)
        return true;
    QV_LOG_WARN("[cid:%1-sid:%2] The message went out: %3 is kept as it was sent", indexKey(), sendID, path);
    if (error)
        *error = Error::withDescription(kDomain, SentMessageKeptCode,
                                        QStringLiteral("the message went out and is kept as it was sent"));
    return false;
}

bool CampaignManager::saveContent(const QString& text, const QString& sendID, qint64 kind, qint64 editorUsed,
                                  Error* error) const
{
    QString path;
    if (kind == 0)
        path = textFileForSendId(sendID);
    else if (kind == 1 && editorUsed == 0)
        path = htmlWizardFilePathForSendId(sendID);
    else if (kind == 1 && (editorUsed == 1 || editorUsed == 2))
        path = htmlStandardFilePathForSendId(sendID);
    if (const std::optional<bool> kept = keepSentMessage(sendID, path, text, error))
        return *kept;
    return writeUtf8(path, text, error);
}

std::optional<QString> CampaignManager::textContentForSendId(const QString& sendID) const
{
    return readUtf8(textFileForSendId(sendID));
}

std::optional<QString> CampaignManager::correctHTMLFileForSendId(const QString& sendID, qint64 editorUsed) const
{
    if (editorUsed == 0)
        return readUtf8(htmlWizardFilePathForSendId(sendID));
    if (editorUsed == 1 || editorUsed == 2)
        return readUtf8(htmlStandardFilePathForSendId(sendID));
    return std::nullopt;
}

std::optional<QString> CampaignManager::correctHTMLFileForSend(const CampaignSendEntity& send, qint64 editorUsed) const
{
    return correctHTMLFileForSendId(send.ID().toString(), editorUsed);
}

bool CampaignManager::saveLinksFromHTML(const QString& html, const QString& contentID, Error* error)
{
    const QList<QVariantMap> links = HTMLManager::linksFromHTML(html).value_or(QList<QVariantMap>());
    const QList<QVariantMap> current = m_repository->linksWhereContentID(contentID);
    QList<QVariantMap> stored;
    QSet<QString> kept;
    bool changed = false;
    for (const QVariantMap& link : links) {
        const QString xpath = link.value(QStringLiteral("xpath")).toString();
        QVariantMap row;
        for (const QVariantMap& candidate : current) {
            if (candidate.value(QStringLiteral("XPath")).toString() == xpath) {
                row = candidate;
                break;
            }
        }
        if (row.isEmpty()) {
            const QString id = UUIDShort::UUIDShortString();
            changed = true;
            row = {{QStringLiteral("ID"), id},
                   {QStringLiteral("TrackingID"), id},
                   {QStringLiteral("Content_ID"), contentID},
                   {QStringLiteral("XPath"), xpath},
                   {QStringLiteral("DisplayName"), QVariant()},
                   {QStringLiteral("GoogleAnalyticsContent"), QVariant()},
                   {QStringLiteral("Kind"), link.value(QStringLiteral("kind"))}};
        }
        const qint64 kind = row.value(QStringLiteral("Kind")).toLongLong();
        QVariant url = link.value(QStringLiteral("href"));
        if (kind == 4 || kind == 5)
            url = QVariant();
        else if (kind == 19)
            url = m_metadata->UnsubscriptionKind() == 3 ? QVariant(m_metadata->UnsubscriptionLinkURL()) : QVariant();
        else if (kind == 20)
            url = m_metadata->WebCopyKind() == 1 ? QVariant(m_metadata->WebCopyLinkURL()) : QVariant();
        // A new row has no URL yet: it is always written, even when it stays empty.
        if (!row.contains(QStringLiteral("URL")) || row.value(QStringLiteral("URL")) != url) {
            row.insert(QStringLiteral("URL"), url);
            changed = true;
        }
        kept.insert(row.value(QStringLiteral("ID")).toString());
        stored.append(row);
    }
    QList<QVariantMap> gone;
    for (const QVariantMap& row : current) {
        if (!kept.contains(row.value(QStringLiteral("ID")).toString()))
            gone.append({{QStringLiteral("ID"), row.value(QStringLiteral("ID"))}});
    }
    // Rows that the message still has as they are need no write.
    if (!changed && gone.isEmpty())
        return true;
    if (m_repository->insertOrReplaceLinks(stored) && m_repository->removeLinkIDs(gone))
        return true;
    if (error)
        *error = Error::withDescription(kDomain, 2, QStringLiteral("the links of the message could not be stored"));
    return false;
}

bool CampaignManager::recordHTMLWizardFile(const QString& html, const CampaignSendEntity& send, Error* error) const
{
    if (send.ID().toString().isEmpty()) {
        if (error)
            *error = Error::withDescription(kDomain, 4, QStringLiteral("the send has no folder"));
        return false;
    }
    if (const std::optional<bool> kept = keepSentMessage(send.ID().toString(), htmlWizardFilePath(send), html, error))
        return *kept;
    return writeUtf8(htmlWizardFilePath(send), html, error);
}

bool CampaignManager::recordHTMLWizardFile(const QString& html, const QString& fileName, Error* error)
{
    return writeUtf8(fileName, html, error);
}

bool CampaignManager::recordHTMLClassicFileForSend(const CampaignSendEntity& send, const QString& written,
                                                   const CampaignContentEntity& content, Error* error)
{
    if (!m_repository || !m_metadata)
        return false;
    // What the editors' views leave out is never stored either.
    const InertDocument::Result inert = InertDocument::withoutScripts(written);
    const QString& html = inert.html;
    if (const std::optional<bool> kept = keepSentMessage(send.ID().toString(), htmlStandardFilePath(send), html, error))
        return *kept;
    Error imageError;
    const QString withImages = saveImagesFromHTML(html, send, content.EditorUsed().value_or(1), &imageError);
    if (withImages.isEmpty() && !html.isEmpty()) {
        if (error)
            *error = Error::withDescription(kDomain, 3, QStringLiteral("the message gave no HTML to store"));
        return false;
    }
    // The images' step writes the text again, as its own parser read it: markup that
    // parser reads otherwise becomes real elements there. The clean-up is therefore the
    // last step, on the text that is written.
    const InertDocument::Result stored = InertDocument::forStorage(withImages);
    const QStringList dropped = inert.dropped + stored.dropped;
    if (!dropped.isEmpty())
        QV_LOG_WARN("[cid:%1-sid:%2] Left out of the message: %3", indexKey(), send.ID().toString(),
                    dropped.join(QStringLiteral(", ")));
    // When that step left the text as its parser wrote it, the links are read on the
    // text before it: the same elements, and the addresses as the person wrote them
    // (the parser writes "{" and "|" of addresses as escapes).
    if (!saveLinksFromHTML(stored.html == withImages ? html : stored.html, content.ID().toString(), error))
        return false;
    if (!writeUtf8(htmlStandardFilePath(send), stored.html, error))
        return false;
    // The message is stored; an image that could not be copied is still reported.
    if (imageError) {
        if (error)
            *error = imageError;
        return false;
    }
    return true;
}

QString CampaignManager::htmlContentWithLoadedLinksForSend(const CampaignSendEntity& send,
                                                           const CampaignContentEntity& content)
{
    const qint64 editor = content.EditorUsed().value_or(0);
    if (editor == 0)
        return readUtf8(htmlWizardFilePath(send)).value_or(QString());
    const QString html = readUtf8(htmlStandardFilePath(send)).value_or(QString());
    if (html.isEmpty() || !m_repository)
        return html;
    LibxmlTree::DocPtr doc = LibxmlTree::parseHtml(html);
    if (!doc) {
        QV_LOG_ERROR("[cid:%1|CAMPAIGNMANAGER] Unable to parse HTML due to :%2", indexKey(),
                     QStringLiteral("parse error"));
        return html;
    }
    for (const QVariantMap& row : m_repository->linksWhereContentID(content.ID().toString())) {
        xmlNode* node =
            LibxmlTree::selectFirst(doc.get(), row.value(QStringLiteral("XPath")).toString().toUtf8().constData());
        const QVariant kind = row.value(QStringLiteral("Kind"));
        if (!node || !kind.isValid() || kind.isNull())
            continue;
        QString target = kind.toLongLong() == 20   ? QStringLiteral("{$WEBCOPY}")
                         : kind.toLongLong() == 19 ? QStringLiteral("{$UNSUBSCRIBEREAL}")
                                                   : row.value(QStringLiteral("URL")).toString();
        if (target.startsWith(u'{') && target.endsWith(u'}'))
            target = QStringLiteral("((") + target.mid(1, target.size() - 2) + QStringLiteral("))");
        target.replace(QStringLiteral("%7B"), QStringLiteral("{"), Qt::CaseInsensitive)
            .replace(QStringLiteral("%7D"), QStringLiteral("}"), Qt::CaseInsensitive)
            .replace(QStringLiteral("%24"), QStringLiteral("$"));
        LibxmlTree::setAttribute(node, "href", target);
    }
    return LibxmlTree::htmlDocumentText(doc.get());
}
