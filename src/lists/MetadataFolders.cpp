/*
 * Creates and retires the one-folder-per-object storage of metadata objects, and lists the
 * metadata files below a folder. Saving cleans up after itself when it fails. Recycling goes in a
 * strict order of check, copy, then remove, and each step that fails ends it before the next.
 */
#include "MetadataFolders.h"

#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/UUIDShort.h"

#include <QDir>
#include <QFile>

namespace metadatafolders {

bool saveInFreshFolder(BaseMetadataObject& metadata, Error* error)
{
    // The path is emptied so that the save picks a new folder; the path read after a failure is
    // then that folder, never one that existed before.
    metadata.setPath(QString());
    if (metadata.saveToMetadataWithError(error))
        return true;
    // The folder is new and named by a fresh identifier: only this save wrote into it.
    const QString folder = metadata.path();
    // The save may have failed before any folder was made, in which case there is nothing to
    // remove.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        FilePath::removeFolderTree(folder);
    metadata.setPath(QString());
    return false;
}

QStringList metadataFilesUnder(const QString& folder)
{
    QStringList files;
    if (!folder.isEmpty())
        FileSystem::getAllMetadataFromPath(folder, files);
    return files;
}

bool recycle(const BaseMetadataObject& metadata)
{
    const std::optional<DataKind> kind = metadata.dataKind();
    const QString folder = metadata.path();
    // Without a kind this stays empty and the check below refuses the object. For a kind folder
    // /d/Lists, /d/Lists/X passes, while /d/Lists itself and /d/Lists/X/Y are refused because
    // their parent differs.
    const QString kindFolder = kind ? FileSystem::pathForKind(*kind, metadata.accountID()) : QString();
    // Never remove anything but one object's own folder inside its kind's folder.
    if (folder.isEmpty() || kindFolder.isEmpty() ||
        QDir::cleanPath(QFileInfo(folder).absolutePath()) != QDir::cleanPath(kindFolder)) {
        QV_LOG_ERROR("DELETE DIRECTORY %1 : %2", folder, QStringLiteral("not an object folder of its kind"));
        return false;
    }
    QString cloud = FileSystem::getDotCloudPath(metadata.accountID());
    // The fallback is a ".Cloud" folder beside the kind's folder.
    if (cloud.isEmpty())
        cloud = FilePath::join(QFileInfo(kindFolder).absolutePath(), QStringLiteral(".Cloud"));
    if (!FilePath::makePath(cloud)) {
        QV_LOG_ERROR("CREATE .CLOUD DIRECTORY : %1", cloud);
        return false;
    }
    const QString source = FilePath::join(folder, BaseMetadataObject::metadataFileName());
    const QString copy = FilePath::join(cloud, QStringLiteral("%1.metadata").arg(UUIDShort::UUIDShortString()));
    QFile file(source);
    // QFile::copy does not overwrite an existing file; it fails instead, and the object's folder
    // is then left untouched.
    if (!file.copy(copy)) {
        QV_LOG_ERROR("COPY FROM %1 TO %2 DIRECTORY : %3", source, copy, file.errorString());
        return false;
    }
    if (!FilePath::removeFolderTree(folder)) {
        QV_LOG_ERROR("DELETE DIRECTORY %1 : %2", folder, QStringLiteral("not every entry could be removed"));
        return false;
    }
    return true;
}

} // namespace metadatafolders
