/*
 * Keeps the picture files of one builder document in three folder spaces and records imported
 * pictures as database rows. File paths are built in filePath from a checked name and the folder
 * of a space, so an unusable name and a missing document folder both show up as an empty path,
 * which the readers and writers test. A picture is first stored with store or copyIntoDocument,
 * and its row is asked for afterwards through recordImportRow or recordCopyRow. Both of these hand
 * writeRow one closure for a campaign and one for a template, and the presence of m_campaign
 * decides which one runs.
 */
#include "ImageSpaceStore.h"

#include "campaignmanager/BuilderRowWrites.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/templates/ModelingData.h"
#include "campaigns/templates/ModelingRowWrites.h"
#include "campaigns/templates/Template.h"
#include "campaigns/templates/TemplateEntities.h"
#include "campaigns/templates/TemplateRepository.h"
#include "core/AtomicFile.h"
#include "core/Log.h"
#include "core/UUIDShort.h"
#include "graphics/ImageData.h"
#include "html/HTMLutilsDocument.h"
#include "ui/campaign/builder/BuilderPanelRegistry.h"
#include "ui/web/BuilderWebView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace {

// Space 1 has no subfolder, and neither does a number outside 1 to 3: both give an empty string,
// which folder() reads as the document folder itself. A caller that must reject other numbers has
// to check the range itself, as store() does.
QString subFolder(int space)
{
    switch (space) {
    case 3:
        return QStringLiteral("OriginalImages");
    case 2:
        return QStringLiteral("ModifiedImages");
    default:
        return {};
    }
}

} // namespace

// A null send is accepted here, but the store then has no folder: folder() answers empty, file
// operations are refused and writeRow answers false.
ImageSpaceStore ImageSpaceStore::forCampaign(std::shared_ptr<CampaignManager> campaign,
                                             std::shared_ptr<CampaignSendEntity> send, qint64 editorUsed)
{
    ImageSpaceStore store;
    store.m_editorUsed = editorUsed;
    store.m_campaign = std::move(campaign);
    store.m_send = std::move(send);
    return store;
}

ImageSpaceStore ImageSpaceStore::forFolder(const QString& folder, ModelingData* modeling)
{
    ImageSpaceStore store;
    store.m_folder = folder;
    store.m_modeling = modeling;
    return store;
}

ImageSpaceStore ImageSpaceStore::forPanel(const BuilderPanelContext& context)
{
    // The campaign wins even when its send is null, so such a panel does not fall back to the web
    // view's folder.
    if (context.campaign)
        return forCampaign(context.campaign, context.send);
    return forFolder(context.webView ? context.webView->getFolder().toLocalFile() : QString(), context.modeling);
}

QString ImageSpaceStore::plainImageName(const QString& name)
{
    // Decoding comes before the checks, so that "%2e%2e%2fa.png" is seen as "../a.png" and
    // refused, while "my%20photo.png" becomes "my photo.png" and passes.
    const QString decoded = QUrl::fromPercentEncoding(name.toUtf8());
    if (decoded.isEmpty() || decoded == u"." || decoded == u".." || decoded.contains(u'/') || decoded.contains(u'\\') ||
        decoded.contains(QStringLiteral("..")) || decoded.contains(QChar(0)))
        return {};
    // Control characters such as tab, newline or DEL are refused as well, since they would end up
    // in file names and in the page's source attribute.
    for (const QChar c : decoded) {
        if (c.category() == QChar::Other_Control)
            return {};
    }
    return decoded;
}

QString ImageSpaceStore::nameFromSource(const QString& src)
{
    QString address = HTMLutils::removeRand(src);
    // The last component of the address as written: its escapes are decoded only once
    // it stands alone, so that an escaped separator cannot reach a folder.
    const int cut = static_cast<int>(std::max(address.lastIndexOf(u'/'), address.lastIndexOf(u'\\')));
    // lastIndexOf gives -1 for a missing separator, so cut stays negative only when neither slash
    // occurs and the address is then already a bare name.
    if (cut >= 0)
        address = address.mid(cut + 1);
    // Only a literal "?" starts a query: "a.png?v=2" becomes "a.png", while an escaped "%3F" is
    // decoded later and stays part of the name.
    const int query = static_cast<int>(address.indexOf(u'?'));
    if (query >= 0)
        address.truncate(query);
    return plainImageName(address);
}

QString ImageSpaceStore::folder(int space) const
{
    // base stays empty for a campaign without a send; m_folder counts only when there is no
    // campaign at all.
    QString base;
    if (m_campaign && m_send)
        base = m_campaign->imageFolderWithSendID(m_send->ID().toString(), m_editorUsed, 1);
    else if (!m_campaign)
        base = m_folder;
    // Without this return an empty base would turn space 3 into "/OriginalImages", a folder at the
    // root of the disk.
    if (base.isEmpty())
        return {};
    const QString sub = subFolder(space);
    return sub.isEmpty() ? base : base + u'/' + sub;
}

QString ImageSpaceStore::filePath(const QString& name, int space) const
{
    const QString plain = plainImageName(name);
    const QString where = folder(space);
    if (plain.isEmpty() || where.isEmpty())
        return {};
    return where + u'/' + plain;
}

// A refused name, a missing file and a file that does not decode all give a null image, so callers
// test isNull() and need no separate existence check.
QImage ImageSpaceStore::read(const QString& name, int space) const
{
    const QString path = filePath(name, space);
    return path.isEmpty() ? QImage() : QImage(path);
}

QString ImageSpaceStore::store(const QImage& image, const QString& name, int space, const QString& previous) const
{
    const QString plain = plainImageName(name);
    // The range is checked here because the code below would not notice it: space 0 would skip the
    // loop and answer the name as if stored, and space 4 would be written into the document folder
    // through subFolder's default.
    if (image.isNull() || plain.isEmpty() || space < 1 || space > 3) {
        QV_LOG_ERROR("ImageSpaceStore : refused to store '%1' in space %2", name, space);
        return {};
    }
    // One encoding serves every space, so the copies written by one call are identical byte for
    // byte.
    const QByteArray bytes = ImageData::correctImageDataFromName(image, plain);
    if (bytes.isEmpty()) {
        QV_LOG_ERROR("ImageSpaceStore : '%1' could not be encoded", plain);
        return {};
    }
    const QString former = previous.isEmpty() ? QString() : plainImageName(previous);
    // Space 3 writes 3, 2 and 1, space 2 writes 2 and 1, space 1 only itself. A failure at space 1
    // leaves the files already written to 3 and 2 in place, though the answer is empty.
    for (int current = space; current >= 1; --current) {
        const QString target = filePath(plain, current);
        QString reason;
        // The conditions run in order: an empty target stops before any folder is made, and the
        // folder must exist before the file is written. The reason stays empty unless the write
        // itself reports one.
        if (target.isEmpty() || !QDir().mkpath(folder(current)) || !AtomicFile::write(target, bytes, &reason)) {
            QV_LOG_DEBUG("recordImage IMG Copy failed : %1", reason);
            return {};
        }
        // The former file goes only after its replacement is on disk in the same space. Equal
        // names are skipped, because the removal would delete the file just written.
        if (!former.isEmpty() && former != plain) {
            const QString old = filePath(former, current);
            // A removal that fails is logged and does not fail the store; the old file is simply
            // left behind.
            if (QFileInfo::exists(old) && !QFile::remove(old))
                QV_LOG_ERROR("ModuleImageEditionView suppression image fail : %1", old);
        }
    }
    return plain;
}

ImageSpaceStore::Import ImageSpaceStore::newImport(const QString& sourceFileName)
{
    QString file = sourceFileName;
    const int cut = static_cast<int>(std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\')));
    if (cut >= 0)
        file = file.mid(cut + 1);
    // Decoded after the folder part is cut off: "C:\pics\my%20logo.png" gives "my%20logo.png",
    // then "my logo.png". The fallback name keeps an extension because store() picks the encoding
    // from it.
    file = plainImageName(file);
    if (file.isEmpty())
        file = QStringLiteral("image.png");
    Import made;
    made.id = UUIDShort::UUIDShortString();
    // The row's ID and the file name share one identifier. The two-argument arg() replaces both
    // markers in a single pass, so a "%1" inside the file name is left as it is.
    made.name = QStringLiteral("obj-%1-%2").arg(made.id, file);
    return made;
}

namespace {

// The callback is optional, and calling an empty std::function throws, hence the test. The answer
// comes within the caller's own call, before the record method returns.
void answerRowAtOnce(const ImageSpaceStore::Written& done, bool written)
{
    if (done)
        done(written);
}

} // namespace

void ImageSpaceStore::writeRow(std::function<bool(CampaignRepository&)> campaignRow,
                               std::function<bool(TemplateRepository&, const QVariant&)> templateRow,
                               const QString& name, Written done) const
{
    // A campaign's Object row belongs to a send, so without one nothing is queued and the answer
    // is false.
    if (m_campaign) {
        if (!m_send)
            return answerRowAtOnce(done, false);
        BuilderRowWrites::write(
            m_campaign, m_send->ID().toString(),
            [campaignRow = std::move(campaignRow)](CampaignManager& campaign) {
                // The repository is looked up when the queued job runs, not when it is asked for;
                // a campaign without one makes the job answer false.
                return campaign.repository() && campaignRow(*campaign.repository());
            },
            std::move(done));
        return;
    }
    if (!m_modeling || !m_modeling->templateObject || !m_modeling->templateObject->repo) {
        QV_LOG_WARN("ImageSpaceStore : no working copy to record the image %1 in", name);
        return answerRowAtOnce(done, false);
    }
    ModelingRowWrites::write(
        m_modeling,
        [templateRow = std::move(templateRow)](ModelingData& data) {
            // Repository and settings are read again inside the job, because the working copy can
            // have changed since the check above. Without settings the row gets a null identifier.
            const auto& repo = data.templateObject->repo;
            const auto& settings = data.wizardProperties.settings;
            return repo && templateRow(*repo, settings ? QVariant(settings->ID()) : QVariant());
        },
        std::move(done));
}

void ImageSpaceStore::recordImportRow(const Import& entry, SourceType type, const QString& uri, Written done) const
{
    // The identifier is taken out now, so the queued closure carries a value and does not touch
    // the send later.
    const QVariant sendID = m_send ? m_send->ID() : QVariant();
    writeRow(
        [entry, type, uri, sendID](CampaignRepository& rows) {
            return rows.insertObjects({QVariantMap{{QStringLiteral("ID"), entry.id},
                                                   {QStringLiteral("SourceType"), int(type)},
                                                   {QStringLiteral("StorageType"), 0},
                                                   {QStringLiteral("URI"), uri},
                                                   {QStringLiteral("Send_ID"), sendID}}});
        },
        [entry](TemplateRepository& rows, const QVariant& settingsID) {
            return rows.insertImages({QVariantMap{{QStringLiteral("ID"), entry.id},
                                                  {QStringLiteral("Filename"), entry.name},
                                                  {QStringLiteral("TemplateContent_ID"), settingsID}}});
        },
        entry.name, std::move(done));
}

void ImageSpaceStore::recordCopyRow(const Import& entry, const QString& uri, Written done) const
{
    const QString sendID = m_send ? m_send->ID().toString() : QString();
    writeRow(
        [entry, uri, sendID](CampaignRepository& rows) {
            CampaignObjectEntity row;
            row.setID(entry.id);
            row.setSourceType(int(File));
            row.setStorageType(0);
            row.setSend_ID(sendID);
            row.setURI(uri);
            row.setUpdated(true);
            row.setUpdatedModified(false);
            row.setUpdatedOriginal(false);
            return rows.insertObject(row);
        },
        [entry](TemplateRepository& rows, const QVariant& settingsID) {
            TemplateImageEntity row;
            row.setID(entry.id);
            row.setFilename(entry.name);
            // Unlike recordImportRow, which passes a null identifier along, this leaves the column
            // unset on the entity when the working copy has no settings.
            if (!settingsID.isNull())
                row.setTemplateContent_ID(settingsID.toString());
            row.setUpdated(true);
            row.setUpdatedModified(false);
            row.setUpdatedOriginal(false);
            return rows.insertImage(row);
        },
        entry.name, std::move(done));
}

bool ImageSpaceStore::copyIntoDocument(const QByteArray& bytes, const QString& name) const
{
    const QString target = filePath(name, 1);
    // Decoding serves only as a check and its result is dropped. The given bytes are what gets
    // written, so the picture is not encoded a second time and loses no quality.
    if (target.isEmpty() || QImage::fromData(bytes).isNull()) {
        QV_LOG_ERROR("ImageSpaceStore : refused to copy '%1'", name);
        return false;
    }
    QString reason;
    if (!QDir().mkpath(folder(1)) || !AtomicFile::write(target, bytes, &reason)) {
        QV_LOG_ERROR("ImageSpaceStore : '%1' could not be written: %2", name, reason);
        return false;
    }
    return true;
}
