// The images of a standard-editor message: Object rows and the image files of the
// three image spaces.
#include "CampaignManager.h"

#include "campaigns/BuilderModuleObjects.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/templates/TemplatePaths.h"
#include "core/AtomicFile.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/UUIDShort.h"
#include "html/HTMLManagerLinks.h"
#include "html/HTMLutilsDocument.h"
#include "html/LibxmlTree.h"
#include "html/PictureReferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QUrl>

namespace {

const QString kFileScheme = QStringLiteral("file://");

// Guards pickedFiles. As a function-local static it is built on first use, which C++ makes
// thread-safe, and it is shared by all campaign managers of the process.
QMutex& pickedMutex()
{
    static QMutex mutex;
    return mutex;
}

// Hold pickedMutex while using the returned set. It belongs to the process and not to a campaign,
// so a file picked in one campaign is also accepted in another.
QSet<QString>& pickedFiles()
{
    static QSet<QString> files;
    return files;
}

QString decoded(const QString& text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

// The file name part of a source: after the last "/", or after the last backslash
// when it holds no "/".
QString sourceName(const QString& source)
{
    const qsizetype slash = source.lastIndexOf(u'/');
    if (slash >= 0)
        return source.mid(slash + 1);
    // Without a backslash lastIndexOf gives -1, so mid(0) returns the whole text; "C:\pics\a.png"
    // gives "a.png".
    return source.mid(source.lastIndexOf(u'\\') + 1);
}

QString localPath(const QString& uri)
{
    return decoded(uri.startsWith(kFileScheme) ? QUrl(uri).toLocalFile() : uri);
}

// Canonical paths resolve links and "..", and are empty for what does not exist, so a missing file
// is never inside. The added "/" stops a sibling with a longer name from matching: "/c/101/a.png"
// is not inside "/c/10".
bool isInside(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    return !canonicalFolder.isEmpty() && !canonicalPath.isEmpty() && canonicalPath.startsWith(canonicalFolder + u'/');
}

} // namespace

namespace CampaignImageNames {

// The Object identifier in a name "obj-<22-character identifier>-<name>", or an empty
// text when the name does not have that shape.
QString idFromImageName(const QString& name)
{
    // The prefix takes 4 characters and the identifier 22, which puts the second dash at index 26
    // and makes 27 the shortest accepted length. The size test must precede at(26).
    if (!name.startsWith(QStringLiteral("obj-")) || name.size() < 27 || name.at(26) != u'-')
        return QString();
    const QString id = name.mid(4, 22);
    for (const QChar c : id) {
        // isLetterOrNumber also accepts letters outside ASCII, hence the bound of 128.
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_')
            return QString();
    }
    return id;
}

} // namespace CampaignImageNames

// Stores the canonical path, the form isAllowedLocalImage looks up, so a pick made through a link
// matches the real file.
void CampaignManager::allowPickedImage(const QString& path)
{
    QMutexLocker lock(&pickedMutex());
    pickedFiles().insert(QFileInfo(path).canonicalFilePath());
}

bool CampaignManager::isAllowedLocalImage(const QString& path) const
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // Must stay ahead of the set lookup: allowPickedImage stores an empty text for a file that
    // does not exist, and an empty path here would match it.
    if (canonical.isEmpty())
        return false;
    {
        // The inner block frees the lock before the folder checks below, which read the disk.
        QMutexLocker lock(&pickedMutex());
        if (pickedFiles().contains(canonical))
            return true;
    }
    return isInside(canonical, campaignPath()) ||
           isInside(canonical, FileSystem::pathForKind(DataKind::Templates, m_accountID));
}

// Reads the source once and writes it to the three image spaces as "obj-<objectID>-<name>", the
// name that existsImage and removeImage rebuild. True only if all three writes succeed.
bool CampaignManager::copyImage(const QString& source, const QString& objectID, qint64 editorUsed,
                                const CampaignSendEntity& send)
{
    const QString path = localPath(source);
    const QString fileName = QStringLiteral("obj-%1-%2").arg(objectID, decoded(sourceName(path)));
    // A message (a downloaded template among them) must not pull any local file of
    // the user into the campaign: only files of the campaign and template folders,
    // or files the user picked, are copied.
    if (!isAllowedLocalImage(path)) {
        QV_LOG_WARN("[cid:%1|CAMPAIGNMANAGER] Image data from file %2 is nil", indexKey(), path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QV_LOG_WARN("[cid:%1|CAMPAIGNMANAGER] Image data from file %2 is nil", indexKey(), path);
        return false;
    }
    const QByteArray data = file.readAll();
    bool copied = true;
    // A failed write does not end the loop: the other spaces still get their file, and the result
    // reports the failure.
    for (const qint64 space : {1, 2, 3}) {
        const QString target = FilePath::join(imageFolderWithSendID(send.ID().toString(), editorUsed, space), fileName);
        QString reason;
        if (!AtomicFile::write(target, data, &reason)) {
            QV_LOG_ERROR("[cid:%1|CAMPAIGNMANAGER] Unable to copy image from %2 to %3 due to : %4", indexKey(), path,
                         target, reason);
            copied = false;
        } else if (space == 1) {
            QV_LOG_DEBUG("[cid:%1|CAMPAIGNMANAGER] Image %2 successfully copied at path: %3", indexKey(), fileName,
                         target);
        }
    }
    return copied;
}

// An image counts as present only when all three spaces hold it, so one that was copied in part is
// copied again by saveImagesFromHTML.
bool CampaignManager::existsImage(const QString& source, const QString& objectID, const CampaignSendEntity& send) const
{
    QString name = sourceName(source);
    // A map image's name is cut to its fixed start, so "staticmap?zoom=3" is looked for as
    // "obj-<objectID>-staticmap" whatever its parameters.
    if (name.startsWith(QStringLiteral("staticmap")))
        name = QStringLiteral("staticmap");
    const QString fileName = QStringLiteral("obj-%1-%2").arg(objectID, name);
    for (const qint64 space : {1, 2, 3}) {
        if (!QFileInfo::exists(FilePath::join(imageFolderWithSend(send, space), fileName)))
            return false;
    }
    return true;
}

void CampaignManager::removeImage(const QString& source, const QString& objectID, qint64 editorUsed,
                                  const CampaignSendEntity& send) const
{
    const QString fileName = QStringLiteral("obj-%1-%2").arg(objectID, decoded(sourceName(source)));
    for (const qint64 space : {1, 2, 3}) {
        const QString path = FilePath::join(imageFolderWithSendID(send.ID().toString(), editorUsed, space), fileName);
        QFile file(path);
        // A file that is already missing is logged like any other failure, and the remaining
        // spaces are still handled.
        if (!file.remove())
            QV_LOG_ERROR("[cid:%1|CAMPAIGNMANAGER] Unable to remove image at %2 due to : %3", indexKey(), path,
                         file.errorString());
    }
}

bool CampaignManager::destroyImageinSend(const QString& fileName, const CampaignSendEntity& send, qint64 space) const
{
    // The builder's module and social-button removals take the same road.
    return BuilderModuleObjects::destroyImageFile(imageFolderWithSendID(send.ID().toString(), 0, space), fileName);
}

// Brings the send's Object rows and image files in line with its HTML, and returns the HTML to
// store. It loads the rows, takes in pictures outside img tags, matches each image to a row or
// adds one, then removes the rows no longer used. Without a repository the text comes back
// untouched.
QString CampaignManager::saveImagesFromHTML(const QString& given, const CampaignSendEntity& send, qint64 editorUsed,
                                            Error* error)
{
    if (!m_repository)
        return given;
    const QString sendID = send.ID().toString();
    QList<QVariantMap> current;
    m_repository->enumerateObjectsWhereSendID(sendID, [&](const QVariantMap& row) { current.append(row); });
    QList<QVariantMap> added;
    // Identifiers the message still uses. A loaded row whose ID is not in here at the end loses
    // its files and its row, so each branch that recognises a row has to add it.
    QSet<QString> kept;
    bool anyCopyFailed = false;
    // The pictures of backgrounds, styles and Outlook's markup that name a local file
    // are taken in as images are, and the message names their copies: it then no longer
    // depends on the file staying where it was. A stored copy's name keeps its row.
    const auto takeIn = [&](const PictureReferences::Reference& reference) -> std::optional<QString> {
        const QString address = decoded(reference.address.trimmed());
        // Only a bare stored name matches, since the test starts at the first character of the
        // address; the reference is then left as written.
        const QString storedID = CampaignImageNames::idFromImageName(address);
        if (!storedID.isEmpty()) {
            kept.insert(storedID);
            return std::nullopt;
        }
        // Web addresses and other non-file references stay as they are and get no row.
        if (!address.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
            return std::nullopt;
        QString id;
        for (const QVariantMap& row : std::as_const(current)) {
            if (row.value(QStringLiteral("URI")).toString().compare(address, Qt::CaseInsensitive) == 0) {
                id = row.value(QStringLiteral("ID")).toString();
                break;
            }
        }
        // A file that may not come in (not one the person picked, nor of the campaign)
        // or cannot be read keeps its address: copyImage says why in the log. The
        // storage popin that a failed image copy opens has no row to offer for it.
        if (id.isEmpty()) {
            id = UUIDShort::UUIDShortString();
            // The copy comes before the row, so a refused or unreadable file leaves no row behind.
            if (!copyImage(address, id, editorUsed, send))
                return std::nullopt;
            const QVariantMap row{{QStringLiteral("ID"), id},
                                  {QStringLiteral("SourceType"), 1},
                                  {QStringLiteral("StorageType"), 0},
                                  {QStringLiteral("URI"), address},
                                  {QStringLiteral("Send_ID"), sendID}};
            added.append(row);
            // Also added to the loaded rows, so a second reference to the same file finds this row
            // and shares its copy instead of making another.
            current.append(row);
        }
        kept.insert(id);
        // Restores the files of a known row when a space lacks them. If that fails, the row is
        // still kept but the reference goes on naming the original file.
        if (!existsImage(address, id, send) && !copyImage(address, id, editorUsed, send))
            return std::nullopt;
        return QStringLiteral("obj-%1-%2").arg(id, decoded(sourceName(localPath(address))));
    };
    // Runs before the images are listed, so the list is made from the rewritten text. For editor 0
    // the text is taken as given.
    const QString html = editorUsed == 0 ? given : PictureReferences::rewriteMarkup(given, takeIn);
    const QList<QVariantMap> images = HTMLManager::imagesFromHTML(html).value_or(QList<QVariantMap>());
    for (const QVariantMap& image : images) {
        const QString src = image.value(QStringLiteral("src")).toString();
        QVariantMap row;
        // For editor 0 rows are not matched by address, only by the identifier in the file name
        // below.
        if (editorUsed != 0) {
            for (const QVariantMap& candidate : std::as_const(current)) {
                if (candidate.value(QStringLiteral("URI")).toString().compare(src, Qt::CaseInsensitive) == 0) {
                    row = candidate;
                    break;
                }
            }
        }
        // Second attempt, for a source that already names a stored copy:
        // "images/obj-<id>-logo.png" leads back to the row with that ID.
        const QString id = CampaignImageNames::idFromImageName(sourceName(src));
        if (row.isEmpty() && !id.isEmpty()) {
            for (const QVariantMap& candidate : std::as_const(current)) {
                if (candidate.value(QStringLiteral("ID")).toString() == id) {
                    row = candidate;
                    break;
                }
            }
        }
        if (!row.isEmpty()) {
            const QString uri = row.value(QStringLiteral("URI")).toString();
            const QString rowID = row.value(QStringLiteral("ID")).toString();
            // The copy is called on the left of the "||", so an earlier failure does not keep
            // later images from being copied.
            if (uri.startsWith(kFileScheme) && !existsImage(uri, rowID, send))
                anyCopyFailed = !copyImage(uri, rowID, editorUsed, send) || anyCopyFailed;
            kept.insert(rowID);
            continue;
        }
        const qint64 sourceType = image.value(QStringLiteral("sourceType")).toLongLong();
        QString base = image.value(QStringLiteral("qvsrc")).toString();
        // The qvsrc value takes precedence over src as the origin of a new image.
        if (base.isEmpty())
            base = src;
        if (sourceType == 1 && !base.startsWith(kFileScheme))
            base = kFileScheme + (base.startsWith(u'/') ? base : QStringLiteral("/") + base);
        // An identifier carried by the name but without a row here is reused, so the new row fits
        // the name already in the HTML.
        const QString newID = id.isEmpty() ? UUIDShort::UUIDShortString() : id;
        const QString uri = decoded(base);
        const bool local = uri.startsWith(kFileScheme);
        // StorageType is 0 for editor 0 or a local file, and 2 for a remote image in the other
        // editors.
        added.append({{QStringLiteral("ID"), newID},
                      {QStringLiteral("SourceType"), sourceType},
                      {QStringLiteral("StorageType"), editorUsed == 0 || local ? 0 : 2},
                      {QStringLiteral("URI"), uri},
                      {QStringLiteral("Send_ID"), sendID}});
        kept.insert(newID);
        if (local)
            anyCopyFailed = !copyImage(uri, newID, editorUsed, send) || anyCopyFailed;
    }
    bool rowsWritten = m_repository->insertObjects(added);
    QList<QVariantMap> gone;
    for (const QVariantMap& row : std::as_const(current)) {
        const QString rowID = row.value(QStringLiteral("ID")).toString();
        if (kept.contains(rowID))
            continue;
        // Files go before their rows, because the names are rebuilt from the row's URI and ID.
        removeImage(decoded(row.value(QStringLiteral("URI")).toString()), rowID, editorUsed, send);
        gone.append({{QStringLiteral("ID"), rowID}});
    }
    // The removal stands on the left of the "&&" so that it runs even when the insertion failed.
    rowsWritten = m_repository->removeObjectIDs(gone) && rowsWritten;

    // A failed copy is reported ahead of a failed row write. On success the error is not touched,
    // so the caller must pass one that is still empty.
    if (error && anyCopyFailed)
        *error = Error(QStringLiteral("Local images in html. Need storage popin"), -1100);
    else if (error && !rowsWritten)
        *error = Error::withDescription(QStringLiteral("CampaignImages"), 1,
                                        QStringLiteral("the images of the message could not be stored"));

    // The qvsrc attributes can go now that the images have been listed. If the text cannot be
    // parsed it is returned with them.
    LibxmlTree::DocPtr doc = LibxmlTree::parseHtml(html);
    if (!doc)
        return html;
    // The padding spaces make "background" match as a whole class name: "hero background" is
    // selected, "background-dark" is not.
    for (xmlNode* node : LibxmlTree::select(
             doc.get(), "//img | //*[contains(concat(' ', normalize-space(@class), ' '), ' background ')]")) {
        if (!LibxmlTree::attribute(node, "qvsrc").isEmpty())
            LibxmlTree::removeAttribute(node, "qvsrc");
    }
    return LibxmlTree::htmlDocumentText(doc.get());
}

// Writes image data under a checked name and returns that name, or an empty text when the data,
// the identifiers, the name or the write fails. An empty name gets a fresh "obj-<id>.png".
QString CampaignManager::recordImage(const QByteArray& data, const CampaignSendEntity& send, const QString& name,
                                     const QString& previousFile, qint64 space)
{
    QString fileName =
        name.isEmpty() ? QStringLiteral("obj-%1.png").arg(UUIDShort::UUIDShortString()) : HTMLutils::removeRand(name);
    fileName = decoded(fileName);
    if (data.isEmpty()) {
        QV_LOG_ERROR("copyImage FAILED : no data");
        return QString();
    }
    // Checked after decoding, so a separator written as "%2F" is seen as "/". A name that
    // safeFileName would alter is refused, not corrected, since the caller relies on the returned
    // name.
    if (indexKey().isEmpty() || send.ID().toString().isEmpty() || TemplatePaths::safeFileName(fileName) != fileName) {
        QV_LOG_ERROR("copyImage FAILED : send sucks");
        return QString();
    }
    const QString target = FilePath::join(imageFolderWithSend(send, space), fileName);
    QString reason;
    if (!AtomicFile::write(target, data, &reason)) {
        QV_LOG_ERROR("recordImage IMG Copy failed : %1", reason);
        return QString();
    }
    // The previous image goes only once the new one is written, and only from this
    // campaign's folder.
    if (!previousFile.isEmpty() && previousFile != target && QFileInfo::exists(previousFile) &&
        isInside(previousFile, campaignPath()) && !QFile::remove(previousFile))
        QV_LOG_ERROR("CampaignFileManager DELETE FAIL : %1", previousFile);
    // Each call passes the image one space down: space 3 also fills 2 and then 1, space 2 also
    // fills 1. The empty previous file leaves the deletion to the first call, and a failure
    // further down is logged without changing the returned name.
    if (space == 2 || space == 3)
        recordImage(data, send, fileName, QString(), space - 1);
    return fileName;
}
