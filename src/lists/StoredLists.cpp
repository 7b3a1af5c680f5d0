/*
 * Tests the lists' folder first, then walks its metadata files and puts each result among the
 * lists or the unreadable folders.
 */
#include "StoredLists.h"

#include "MetadataFolders.h"
#include "core/DataKind.h"
#include "core/FileSystem.h"
#include "core/StorageFailure.h"

#include <QFileInfo>

StoredLists StoredLists::read(const QString& accountID)
{
    StoredLists stored;
    const QString folder = FileSystem::pathForKind(DataKind::Lists, accountID);
    // Reading asks no more than the right to read: a read-only folder lists its lists.
    if (StorageFailure::folderCause(folder) == StorageFailure::Cause::FolderUnreadable) {
        // Returning here leaves both collections empty, so a caller must look at `failure` before
        // taking the account to have no lists.
        stored.failure = StorageFailure::text(StorageFailure::Cause::FolderUnreadable, folder);
        return stored;
    }
    for (const QString& file : metadatafolders::metadataFilesUnder(folder)) {
        // A null list does not tell a damaged file from a deleted one, so existence is asked only
        // after the read has failed.
        if (auto list = ListMetadata::withPath(file, accountID))
            stored.lists.append(std::move(list));
        else if (QFileInfo::exists(file))
            stored.unreadableFolders.append(QFileInfo(file).absolutePath());
    }
    return stored;
}
