#pragma once

#include "core/Error.h"

#include <QString>
#include <QStringList>

// What a read or write of a stored file that failed is known to come from, so that the
// person is told the cause and what to do rather than one advice for all: a disk with no
// room left, a folder or file that is read-only or that this account may not write to, a
// folder that cannot be read, a file damaged or lost. The error alone does not always say
// (SQLite answers "disk I/O error" on a full disk): the disk, the folder and the file are
// looked at too.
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
    // The folder's disk is mounted read-only, or the folder is the account's own but
    // without the right to write.
    FolderReadOnly,
    // The folder belongs to another account that gives this one no right to write.
    FolderRefused,
    FolderUnreadable,
    // The same two for the file itself, in a folder that takes writes.
    FileReadOnly,
    FileRefused,
    FileDamaged,
    Unknown
};

// `path` is the file (or folder) the failure was about.
Cause causeOf(const Error& error, const QString& path);
// The folder's own state, whatever the error: read-only, refused, unreadable or none of
// them (Unknown).
Cause folderCause(const QString& folder);

// The sentence of the cause and what to do, in the person's language; `path` names the
// folder in the texts that need it.
QString text(Cause cause, const QString& path);
QString text(const Error& error, const QString& path);

// The failure text of `key`: its placeholders filled with `arguments` and, in the last
// one, the cause of the failure of `path` and what to do. Every write that fails tells
// the person through here, so that no text gives one advice for every cause.
QString failureText(const QString& key, const QStringList& arguments, const QString& path,
                    const Error& error = Error());

} // namespace StorageFailure
