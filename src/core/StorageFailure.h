#pragma once

#include "core/Error.h"

#include <QString>

// What a read or write of a stored file that failed is known to come from, so that the
// person is told the cause and what to do rather than one advice for all: a disk with no
// room left, a folder that cannot be written to or read, a file damaged or lost. The
// error alone does not always say (SQLite answers "disk I/O error" on a full disk): the
// disk and the folder of the file are looked at too.
namespace StorageFailure {

// The domain of the errors of a stored file that lost what it held (missing, emptied, no
// table left: QVDatabaseQueue's StoredContentError codes).
inline QString storedContentDomain()
{
    return QStringLiteral("StoredContent");
}

enum class Cause
{
    DiskFull,
    FolderReadOnly,
    FolderUnreadable,
    FileDamaged,
    Unknown
};

// `path` is the file (or folder) the failure was about.
Cause causeOf(const Error& error, const QString& path);
// The folder's own state, whatever the error: read-only, unreadable or none of them
// (Unknown).
Cause folderCause(const QString& folder);

// The sentence of the cause and what to do, in the person's language; `path` names the
// folder in the texts that need it.
QString text(Cause cause, const QString& path);
QString text(const Error& error, const QString& path);

} // namespace StorageFailure
