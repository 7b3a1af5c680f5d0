/*
 * Writes a template's folder from a working directory, and copies a template's folder out into
 * another directory. Saving runs through metadata, database rows, image files, previews and HTML
 * in that order, because the metadata's path decides the folder the later steps write to. Loading
 * picks a source folder, empties the destination, copies, then rewrites the link identifiers in
 * the content files. After the opening checks both carry on past a failed step and report through
 * the log, the return value or both, so a false result can leave a partly filled folder.
 */
#include "TemplateFileManager.h"

#include "TemplateLinkIds.h"
#include "TemplatePaths.h"
#include "core/AtomicFile.h"
#include "core/FileManagerAdditions.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TemplateFileManager {
namespace {

// These subfolder names are shared by the working directory and the template folder: an image is
// looked up under the same subfolder on both sides.
const QString kOriginalImages = QStringLiteral("OriginalImages");
const QString kModifiedImages = QStringLiteral("ModifiedImages");

// A copy that never replaces: it fails when the source is missing or the destination
// exists.
bool copyFile(const QString& source, const QString& destination, QString* failure)
{
    // An empty path is what arrives when fileInside gave no path for an image name. Refusing it
    // here lets callers nest that lookup in the call without testing it first.
    if (source.isEmpty() || destination.isEmpty()) {
        *failure = QStringLiteral("an image name is not a plain file name");
        return false;
    }
    if (QFile::copy(source, destination))
        return true;
    *failure = QStringLiteral("cannot copy %1 to %2").arg(source, destination);
    return false;
}

// Previews do not affect the result of a save: missing bytes and a failed write are logged and
// nothing is returned. savedLine takes the byte count as its %1; the other two lines take no
// argument.
void writePreview(const QString& path, const QByteArray& png, const char* savedLine, const char* failedLine,
                  const char* missingLine)
{
    if (png.isEmpty()) {
        QV_LOG_ERROR(QString::fromLatin1(missingLine));
        return;
    }
    if (AtomicFile::write(path, png))
        QV_LOG_DEBUG(QString::fromLatin1(savedLine), png.size());
    else
        QV_LOG_ERROR(QString::fromLatin1(failedLine));
}

} // namespace

bool saveTemplate(Template& templateObject, const QString& workingDirectory, const Properties& properties,
                  const QByteArray& bigPreview, const QByteArray& thumbnail, const Author& author)
{
    const QString templates = FileSystem::pathForKind(DataKind::Templates, author.accountID);
    // The identifier becomes a folder name, so it is resolved before anything is written; an empty
    // result ends the save with the disk untouched.
    const QString folderOfId = TemplatePaths::fileInside(templates, templateObject.templateId);
    if (folderOfId.isEmpty()) {
        QV_LOG_ERROR("TemplateFileManager : saveTemplate : Error = %1",
                     QStringLiteral("no saved template folder for \"%1\"").arg(templateObject.templateId));
        return false;
    }

    // 1. Metadata: a new template is created now by this user; every save modifies it.
    if (!templateObject.metadata) {
        auto metadata = TemplateMetadata::withoutFileSavingForAccountID(author.accountID);
        // The path must be set before the metadata is saved and before path() is read below. A
        // template that already has metadata keeps that object's own path, and folderOfId then
        // serves just for the check above.
        metadata->setPath(folderOfId);
        metadata->stampCreation(author.loginID);
        templateObject.metadata = metadata;
    }
    TemplateMetadata& metadata = *templateObject.metadata;
    metadata.stampModification(author.loginID, templateObject.name);
    Error metadataError;
    // A failed metadata write is logged but leaves the return value alone, and the remaining steps
    // still run.
    if (!metadata.saveToMetadataWithError(&metadataError))
        QV_LOG_ERROR("TemplateFileManager : saveTemplate : Error = %1", metadataError);
    const QString folder = metadata.path();
    templateObject.originFolder = folder;

    // 2. The content row.
    if (!templateObject.repo)
        templateObject.repo =
            std::shared_ptr<TemplateRepository>(TemplateRepository::withPath(folder, author.accountID));
    // Null settings leave the content row as it is.
    if (properties.settings)
        templateObject.repo->insertOrReplaceTemplateContents(*properties.settings);

    // 3. and 4. The image folders and the listed images.
    bool result = true;
    QString lastFailure;
    // The folders are made before the copies, since QFile::copy does not create missing
    // directories.
    for (const QString& images : {kOriginalImages, kModifiedImages}) {
        if (!FilePath::makePath(FilePath::join(folder, images), &lastFailure))
            result = false;
    }
    // The row goes in before the files are copied, so a failed copy still leaves the row. For a
    // name such as a.png the files tried are OriginalImages/a.png and ModifiedImages/a.png, if the
    // working directory has the original, and then a.png at the top level.
    for (const auto& image : properties.templateImages) {
        templateObject.repo->insertImage(*image);
        const QString name = image->Filename();
        const QString original = TemplatePaths::fileInside(FilePath::join(workingDirectory, kOriginalImages), name);
        if (!original.isEmpty() && QFileInfo::exists(original)) {
            if (!copyFile(original, TemplatePaths::fileInside(FilePath::join(folder, kOriginalImages), name),
                          &lastFailure))
                result = false;
            // Once an original was found, the modified version is required as well: if it is
            // missing, the copy fails and the save returns false. An image without an original
            // skips both subfolders without an error.
            if (!copyFile(TemplatePaths::fileInside(FilePath::join(workingDirectory, kModifiedImages), name),
                          TemplatePaths::fileInside(FilePath::join(folder, kModifiedImages), name), &lastFailure))
                result = false;
        }
        if (!copyFile(TemplatePaths::fileInside(workingDirectory, name), TemplatePaths::fileInside(folder, name),
                      &lastFailure))
            result = false;
    }
    // Each failing step overwrites lastFailure, so after several failures the log names the last
    // one.
    if (!result)
        QV_LOG_ERROR("TemplateFileManager : saveTemplate : Error = %1", lastFailure);

    // 6. The previews.
    const QString thumbnailPath = FilePath::join(folder, QStringLiteral("Thumbnail.png"));
    QV_LOG_DEBUG("thumbnailLocation = %1", thumbnailPath);
    writePreview(thumbnailPath, thumbnail, "Template thumbnail saved. Size : %1", "TEMPLATE THUMBNAIL SAVING FAILED",
                 "ERROR : Template thumbnail data is nil");
    writePreview(FilePath::join(folder, QStringLiteral("Full.png")), bigPreview, "Template preview saved. Size : %1",
                 "TEMPLATE PREVIEW SAVING FAILED", "ERROR : Template preview data is nil");

    // 7. The document: everything when the images were not listed, else the HTML only.
    if (properties.templateImages.isEmpty()) {
        // The image list alone decides the branch: a single listed image is enough to limit this
        // step to Content.html.
        if (!FileManagerAdditions::copyFolder(workingDirectory, folder, true))
            result = false;
    } else {
        const QString html = QStringLiteral("Content.html");
        if (!copyFile(FilePath::join(workingDirectory, html), FilePath::join(folder, html), &lastFailure)) {
            QV_LOG_ERROR("TemplateFileManager : saveTemplate : Error = %1", lastFailure);
            result = false;
        }
    }
    return result;
}

bool loadTemplate(Template& templateObject, const QString& destinationPath)
{
    // A gallery template is read from its work folder, any other kind from originFolder, which
    // saveTemplate fills in. An empty result is refused in copyTemplateFolder.
    const QString source =
        templateObject.templateKind == Template::Gallery ? templateObject.workFolder() : templateObject.originFolder;
    QV_LOG_DEBUG("loadTemplate -> template name =    %1", templateObject.name);
    return copyTemplateFolder(source, destinationPath);
}

bool copyTemplateFolder(const QString& source, const QString& destinationPath)
{
    QV_LOG_DEBUG("loadTemplate -> template path =    %1", source);
    QV_LOG_DEBUG("loadTemplate -> destination path = %1", destinationPath);
    if (source.isEmpty()) {
        QV_LOG_ERROR("ModelingData withModele err = %1", QStringLiteral("the template has no folder"));
        return false;
    }
    // cleanPath compares text, so /t/a/ and /t/./a count as the same folder. The files then stay
    // in place and their link identifiers are not renewed.
    if (QDir::cleanPath(source) == QDir::cleanPath(destinationPath)) {
        // Emptying the destination would then empty the source.
        QV_LOG_DEBUG("ModelingData withModele err = %1", QStringLiteral("the source is the destination"));
        return true;
    }

    // Emptied before the copy so that files of a previously loaded template do not remain among
    // the new ones.
    FileManagerAdditions::removeFolderContent(destinationPath);
    QString failure;
    bool complete = true;
    // Both image folders are made here even if the source has neither.
    for (const QString& images : {kOriginalImages, kModifiedImages}) {
        if (!FilePath::makePath(FilePath::join(destinationPath, images), &failure)) {
            QV_LOG_DEBUG("ModelingData withModele err = %1", failure);
            complete = false;
        }
    }
    // The call stands to the left of && so that the copy still runs after a folder could not be
    // made. The loop below calls replaceIdsAtPath in the same way, so one failing file does not
    // stop the next.
    complete = FileManagerAdditions::copyFolder(source, destinationPath, true) && complete;

    // One map serves all three files: a link with identifier A in both Content.html and
    // Content.txt gets the same new identifier in each, which keeps the HTML and text versions on
    // the same link.
    QHash<QString, QString> renewed;
    for (const QString& file :
         {QStringLiteral("Content.html"), QStringLiteral("Wizard/Content.html"), QStringLiteral("Content.txt")}) {
        const QString path = FilePath::join(destinationPath, file);
        // A missing content file is skipped and does not count as a failure.
        if (QFileInfo::exists(path))
            complete = replaceIdsAtPath(path, renewed) && complete;
    }
    return complete;
}

bool replaceIdsAtPath(const QString& path, QHash<QString, QString>& renewed)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString original = QString::fromUtf8(file.readAll());
    // Closed before the path is replaced below, since some platforms refuse to replace an open
    // file.
    file.close();
    const QString text = TemplateLinkIds::renew(original, renewed);
    // Text without link tags comes back equal, so the file is left unwritten and this counts as
    // success.
    if (text == original)
        return true;
    QString reason;
    if (AtomicFile::write(path, text.toUtf8(), &reason))
        return true;
    QV_LOG_ERROR("TemplateFileManager : replaceIds : %1", reason);
    return false;
}

} // namespace TemplateFileManager
