/*
 * Reads, previews and records the HTML source of one of a campaign's two sends, A or B. Reading
 * turns the stored HTML into the text to edit, with the images under their original sources;
 * recording turns those sources back into the copies' before the HTML is written. Both exist in a
 * direct form and in a queued form that works on copied rows through BuilderRowWrites. The queued
 * reads also refresh the image list that withOriginalSources relies on, so one of them must have
 * ended first. The campaign is held weakly and locked again in each method that needs it.
 */
#include "BasicEditorModel.h"

#include "html/InertDocument.h"

#include "campaignmanager/BuilderRowWrites.h"
#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CodeEditorImageSources.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/FilePath.h"
#include "core/Log.h"
#include "html/HTMLManagerEditor.h"
#include "html/HTMLManagerSending.h"
#include "html/Html5Document.h"
#include "html/InertDocument.h"
#include "ui/campaign/editmode/MessEditModeModel.h"
#include "ui/web/WebSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {

// Decoding comes before the cut, so an encoded slash separates too: "a%2Fb%20c.png" gives "b
// c.png". With no slash, lastIndexOf gives -1, the cut starts at 0 and the whole text is kept.
QString lastComponent(const QString& uri)
{
    const QString decoded = QUrl::fromPercentEncoding(uri.toUtf8());
    return decoded.mid(decoded.lastIndexOf(u'/') + 1);
}

// The queue works on its own copy of a row: the pages edit theirs.
template <typename Row> std::shared_ptr<Row> codeEditorRowCopy(const std::shared_ptr<Row>& row)
{
    // Null when there is no row or when the copy is not of the type asked for; the callers test
    // for it.
    auto copy = row ? std::dynamic_pointer_cast<Row>(row->copyWithZone()) : nullptr;
    // The ID is carried over explicitly because the queued work finds the send's images and folder
    // through it.
    if (copy)
        copy->setID(row->ID());
    return copy;
}

// The inverse of codeEditorRecord for images: each cleaning pass takes the result of the one
// before, and the original sources are put back last.
QString codeEditorSourceOf(CampaignManager& campaign, const CampaignSendEntity& row,
                           const CampaignContentEntity& content)
{
    const QString stored = campaign.htmlContentWithLoadedLinksForSend(row, content);
    if (stored.isEmpty())
        return stored;
    QString html = HTMLManager::htmlWithCleanedFieldTagsInHtml(stored);
    html = HTMLManager::htmlWithCleanedLinkTagsInHtml(html);
    html = HTMLManager::htmlWithCleanedImagesInHtml(html);
    return CodeEditorImageSources::withOriginalSources(html, CodeEditorImageSources::storedImages(campaign, row));
}

// Counts the send's image rows that have no usable file on disk. Without a repository the answer
// is 0, the same as when nothing is missing.
int codeEditorMissingImagesOf(CampaignManager& campaign, const CampaignSendEntity& row,
                              const CampaignContentEntity& content)
{
    if (!campaign.repository())
        return 0;
    const QString sendID = row.ID().toString();
    // The folder depends on the editor that made the content; a content that names none counts as
    // editor 0.
    const QString folder = campaign.imageFolderWithSendID(sendID, content.EditorUsed().value_or(0));
    int missing = 0;
    campaign.repository()->enumerateObjectsWhereSendID(sendID, [&](const QVariantMap& object) {
        // Must match the name the image was stored under: ID 12 with URI "img/a%20b.png" gives
        // "obj-12-a b.png".
        const QString name = QStringLiteral("obj-%1-%2")
                                 .arg(object.value(QStringLiteral("ID")).toString(),
                                      lastComponent(object.value(QStringLiteral("URI")).toString()));
        const QFileInfo file(QDir(folder).filePath(name));
        // An empty file counts as missing, and so does a folder bearing that name.
        if (!file.isFile() || file.size() <= 0)
            ++missing;
    });
    return missing;
}

// The message recorded from the editor's text; the HTML recorded, or nothing when it was not.
std::optional<QString> codeEditorRecord(CampaignManager& campaign, const CampaignSendEntity& row,
                                        const CampaignContentEntity& content, const QString& source)
{
    // The sources the person wrote go back to their copies: a written path would
    // otherwise be taken for a new image, and the copy it names dropped with its row.
    const QString html = HTMLManager::removeImageRandInHtml(
        CodeEditorImageSources::withCopiedSources(source, CodeEditorImageSources::storedImages(campaign, row)));
    Error error;
    // A failure with code -1100 is let through as if recorded; any other is logged and gives
    // nothing.
    if (!campaign.recordHTMLClassicFileForSend(row, html, content, &error) && error.code != -1100) {
        QV_LOG_ERROR("[cid:%1|CODE_EDITOR] the message could not be recorded: %2", campaign.indexKey(),
                     error.description());
        return std::nullopt;
    }
    // This is the HTML as recorded, with the copies' sources, not the editor's text; the snapshot
    // is made from it.
    return html;
}

} // namespace

BasicEditorModel::BasicEditorModel(std::shared_ptr<CampaignManager> campaign, bool isSendA, QObject* parent)
    : QObject(parent)
    , m_campaign(campaign)
    , m_isSendA(isSendA)
{
}

bool BasicEditorModel::isEditable() const
{
    const auto campaign = m_campaign.lock();
    if (!campaign || !campaign->metadata())
        return false;
    // A null state must be ruled out first, since it would convert to 0 and pass for editable.
    const QVariant state = campaign->metadata()->value(QStringLiteral("State"));
    return !state.isNull() && state.toLongLong() == 0;
}

std::shared_ptr<CampaignSendEntity> BasicEditorModel::send() const
{
    const auto campaign = m_campaign.lock();
    return campaign ? (m_isSendA ? campaign->sendA() : campaign->sendB()) : nullptr;
}

std::shared_ptr<CampaignContentEntity> BasicEditorModel::htmlContent() const
{
    const auto campaign = m_campaign.lock();
    return campaign ? (m_isSendA ? campaign->sendAhtmlContent() : campaign->sendBhtmlContent()) : nullptr;
}

// The direct counterpart of readStored: it reads at once from the campaign's own rows and leaves
// m_images as it was.
QString BasicEditorModel::sourceForEditing() const
{
    const auto campaign = m_campaign.lock();
    const auto row = send();
    const auto content = htmlContent();
    if (!campaign || !row || !content)
        return QString();
    return codeEditorSourceOf(*campaign, *row, *content);
}

// Calls done at once with an empty result when the campaign or a row is gone, otherwise when the
// queued read ends. If the model is destroyed meanwhile, done is not called.
void BasicEditorModel::readStored(std::function<void(Stored)> done)
{
    const auto campaign = m_campaign.lock();
    const auto row = codeEditorRowCopy(send());
    const auto content = codeEditorRowCopy(htmlContent());
    if (!campaign || !row || !content) {
        // Otherwise withOriginalSources would go on using the images of an earlier read.
        m_images.clear();
        return done({});
    }
    // Shared by the two callbacks: the first fills it, the second hands it over.
    auto stored = std::make_shared<Stored>();
    const QPointer<BasicEditorModel> self(this);
    BuilderRowWrites::write(
        campaign, row->ID().toString(),
        [stored, row, content](CampaignManager& owner) {
            stored->source = codeEditorSourceOf(owner, *row, *content);
            stored->images = CodeEditorImageSources::storedImages(owner, *row);
            stored->missingImages = codeEditorMissingImagesOf(owner, *row, *content);
            stored->fields = RecipientFieldChoices::of(owner);
            return true;
        },
        [self, stored, done = std::move(done)](bool) {
            if (!self)
                return;
            // Set before done, so that done can already call withOriginalSources.
            self->m_images = stored->images;
            done(*stored);
        });
}

// Refreshes the image list alone, so it needs no content row; done follows the same rules as in
// readStored.
void BasicEditorModel::readImages(std::function<void()> done)
{
    const auto campaign = m_campaign.lock();
    const auto row = codeEditorRowCopy(send());
    if (!campaign || !row) {
        m_images.clear();
        return done();
    }
    auto images = std::make_shared<QList<CodeEditorImageSources::StoredImage>>();
    const QPointer<BasicEditorModel> self(this);
    BuilderRowWrites::write(
        campaign, row->ID().toString(),
        [images, row](CampaignManager& owner) {
            *images = CodeEditorImageSources::storedImages(owner, *row);
            return true;
        },
        [self, images, done = std::move(done)](bool) {
            if (!self)
                return;
            self->m_images = *images;
            done();
        });
}

// The whole text is compared, ignoring case only: one added space makes the page count as not
// empty.
bool BasicEditorModel::isEmptyPage(const QString& html)
{
    return html.compare(MessEditModeModel::emptyPage(), Qt::CaseInsensitive) == 0;
}

QString BasicEditorModel::previewFolder() const
{
    const auto campaign = m_campaign.lock();
    const auto row = send();
    if (!campaign || !row)
        return QString();
    // The closing slash matters: previewFile appends a bare name to it, and as a base address
    // without it the last folder would be dropped when relative links are resolved.
    return campaign->sendPath(*row) + QStringLiteral("/StandardEditor/");
}

QUrl BasicEditorModel::previewBaseUrl() const
{
    const QString folder = previewFolder();
    return folder.isEmpty() ? QUrl() : QUrl::fromLocalFile(folder);
}

// Reads the images afresh at each call, unlike withOriginalSources, which uses the list kept from
// the last queued read.
QList<CodeEditorImageSources::StoredImage> BasicEditorModel::storedImages() const
{
    const auto campaign = m_campaign.lock();
    const auto row = send();
    return campaign && row ? CodeEditorImageSources::storedImages(*campaign, *row)
                           : QList<CodeEditorImageSources::StoredImage>();
}

QString BasicEditorModel::withOriginalSources(const QString& html) const
{
    return CodeEditorImageSources::withOriginalSources(html, m_images);
}

QString BasicEditorModel::previewHtml(const QString& source, const QList<CodeEditorImageSources::StoredImage>& images)
{
    // What the person writes is shown as a reader sees it, under the views' policy:
    // nothing of it runs, whatever the editor holds.
    return InertDocument::shown(
        HTMLManager::addImageRandInHtml(CodeEditorImageSources::withCopiedSources(source, images)));
}

// Gives a path only, without writing: number 3 gives ".preview-3.html" in the preview folder. It
// is empty when the campaign is not editable or the folder does not exist, as the folder is not
// created here.
QString BasicEditorModel::previewFile(int number) const
{
    const QString folder = previewFolder();
    if (folder.isEmpty() || !isEditable() || !QFileInfo(folder).isDir())
        return QString();
    return folder + QStringLiteral(".preview-%1.html").arg(number);
}

bool BasicEditorModel::writePreviewFile(const QString& path, const QByteArray& html)
{
    // The byte order mark makes the engine read the file as UTF-8 whatever the document
    // declares, as the text it was given before said.
    static const QByteArray utf8Mark("\xEF\xBB\xBF");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(utf8Mark) == utf8Mark.size() &&
        file.write(html) == html.size())
        return true;
    // A partly written page is removed, so a failed write leaves no truncated preview behind.
    file.remove();
    return false;
}

void BasicEditorModel::removeLeftPreviewFiles() const
{
    const QString folder = previewFolder();
    if (folder.isEmpty() || !isEditable())
        return;
    const QDir dir(folder);
    // The pattern must follow the names previewFile gives. Hidden is needed because a leading dot
    // hides a file on Unix systems, and the listing would skip it.
    for (const QString& name :
         dir.entryList({QStringLiteral(".preview-*.html")}, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        QFile::remove(dir.filePath(name));
}

int BasicEditorModel::missingImageCount() const
{
    const auto campaign = m_campaign.lock();
    const auto row = send();
    const auto content = htmlContent();
    if (!campaign || !row || !content)
        return 0;
    return codeEditorMissingImagesOf(*campaign, *row, *content);
}

// Valid means only that the source is not empty. The answer tells whether the flag changed:
// emptying a valid source gives true, and a second call with an empty source gives false.
bool BasicEditorModel::updateValidity(const QString& source)
{
    const auto campaign = m_campaign.lock();
    if (!campaign)
        return false;
    const bool valid = !source.isEmpty();
    const bool current = m_isSendA ? campaign->sendAHtmlContentValid() : campaign->sendBHtmlContentValid();
    if (valid == current)
        return false;
    if (m_isSendA)
        campaign->setSendAHtmlContentValid(valid);
    else
        campaign->setSendBHtmlContentValid(valid);
    return true;
}

// Records at once on the campaign's own rows, where record queues the same work on copies.
bool BasicEditorModel::save(const QString& source)
{
    const auto campaign = m_campaign.lock();
    const auto row = send();
    const auto content = htmlContent();
    if (!isEditable() || !campaign || !row || !content)
        return false;
    const std::optional<QString> html = codeEditorRecord(*campaign, *row, *content, source);
    if (!html)
        return false;
    recorded(*html);
    return true;
}

// Whether the campaign is editable is checked here, when asked, and not again when the queued work
// runs. Here done may be empty, unlike in readStored.
void BasicEditorModel::record(const QString& source, std::function<void(bool)> done)
{
    const auto campaign = m_campaign.lock();
    const auto row = codeEditorRowCopy(send());
    const auto content = codeEditorRowCopy(htmlContent());
    if (!isEditable() || !campaign || !row || !content) {
        if (done)
            done(false);
        return;
    }
    // Carries the recorded HTML from the queued work to the closing callback.
    auto html = std::make_shared<std::optional<QString>>();
    const QPointer<BasicEditorModel> self(this);
    BuilderRowWrites::write(
        campaign, row->ID().toString(),
        [html, row, content, source](CampaignManager& owner) {
            *html = codeEditorRecord(owner, *row, *content, source);
            return html->has_value();
        },
        [self, html, done = std::move(done)](bool written) {
            // The double dereference relies on written being true only when the work returned
            // true, that is when html holds a value. If the model is gone, the snapshot and the
            // signal are skipped but done is still told the result.
            if (self && written)
                self->recorded(**html);
            if (done)
                done(written);
        });
}

// Runs only after a successful recording, from save or record. It asks for the capture and the
// thumbnail of this send, resolving relative links from the preview folder, then emits saved.
void BasicEditorModel::recorded(const QString& html)
{
    const auto campaign = m_campaign.lock();
    if (!campaign)
        return;
    const QString id = campaign->indexKey();
    WebSnapshot::snapshotFromHtml(html, previewBaseUrl(),
                                  CampaignManager::capturePathForCampaign(id, campaign->accountID(), m_isSendA),
                                  CampaignManager::thumbnailPathForCampaign(id, campaign->accountID(), m_isSendA));
    emit saved();
}
