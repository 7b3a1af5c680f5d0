/*
 * Finds saved templates by walking an account's Templates folder, and renames or removes one
 * through its metadata object. Nothing is cached here, so a listing or count walks the folder
 * again each time.
 */
#include "TemplateManager.h"

#include "TemplatePaths.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/Log.h"

#include <QFileInfo>

namespace TemplateManager {
namespace {

QStringList metadataFiles(const QString& accountID)
{
    QStringList files;
    const QString folder = FileSystem::pathForKind(DataKind::Templates, accountID);
    // An unresolved Templates folder yields an empty list instead of a walk from an empty path.
    if (!folder.isEmpty())
        FileSystem::getAllMetadataFromPath(folder, files);
    return files;
}

} // namespace

QList<std::shared_ptr<TemplateMetadata>> getAllTemplateMetadataForAccountID(const QString& accountID)
{
    QList<std::shared_ptr<TemplateMetadata>> templates;
    for (const QString& file : metadataFiles(accountID)) {
        if (auto metadata = TemplateMetadata::withPath(file, accountID))
            templates.append(std::move(metadata));
    }
    return templates;
}

qsizetype templatesCountForAccountID(const QString& accountID)
{
    // Files are counted without being loaded: with three files, one of them damaged, this gives 3
    // while the list above has 2 entries.
    return metadataFiles(accountID).size();
}

bool renameTemplate(TemplateMetadata& metadata, const QString& displayName, Error* error)
{
    // The object changes before the save, so it keeps the new name even when the save fails.
    metadata.setDisplayName(displayName);
    return metadata.saveToMetadataWithError(error);
}

void deleteTemplate(const TemplateMetadata& metadata)
{
    const QString path = metadata.path();
    const QString templates = FileSystem::pathForKind(DataKind::Templates, metadata.accountID());
    QString reason;
    // Strictly inside also rules out the Templates folder itself, whose removal would take all the
    // account's templates with it.
    if (!FilePath::isStrictlyInside(path, templates))
        reason = QStringLiteral("the folder is not one of the account's templates");
    else if (!QFileInfo::exists(path))
        reason = QStringLiteral("no such folder");
    else
        FilePath::removeEntry(path, &reason);
    if (!reason.isEmpty()) {
        QV_LOG_ERROR("[tid:%1|TEMPLATEMANAGER] Unable to remove template at path '%2' due to : %3", metadata.getID(),
                     path, reason);
    }
    QV_LOG_INFO("[tid:%1|TEMPLATEMANAGER] Campaign removed at path '%2'", metadata.getID(), path);
}

} // namespace TemplateManager
