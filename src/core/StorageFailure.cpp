#include "StorageFailure.h"

#include "Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

#include <unistd.h>

namespace {

// Below this, a write that failed for a reason SQLite does not name ran out of room.
constexpr qint64 kNearlyFullBytes = 1024 * 1024;

// The database connection's errors carry SQLite's primary result codes, which SQLite
// keeps the same from version to version.
const QLatin1String kDatabaseDomain("QVDatabase");
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteNotADatabase = 26;

// The nearest folder of the path that exists: a missing file is judged by its folder.
QString existingFolderOf(const QString& path)
{
    QFileInfo info(path);
    QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    return folder;
}

bool isNearlyFull(const QString& folder)
{
    const QStorageInfo disk(folder);
    return disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < kNearlyFullBytes;
}

} // namespace

namespace StorageFailure {

Cause folderCause(const QString& folder)
{
    const QString existing = existingFolderOf(folder);
    if (existing.isEmpty())
        return Cause::Unknown;
    const QByteArray name = QFile::encodeName(existing);
    // access() answers for the mount too, where root's rights would pass a mode check.
    if (::access(name.constData(), R_OK | X_OK) != 0 && errno != ENOENT)
        return Cause::FolderUnreadable;
    if (::access(name.constData(), W_OK) != 0 && (errno == EROFS || errno == EACCES || errno == EPERM))
        return Cause::FolderReadOnly;
    return Cause::Unknown;
}

Cause causeOf(const Error& error, const QString& path)
{
    const QString folder = existingFolderOf(path);
    if (error.domain == storedContentDomain())
        return Cause::FileDamaged;
    const bool sqlite = error.domain == kDatabaseDomain;
    if (sqlite && error.code == kSqliteFull)
        return Cause::DiskFull;
    if (sqlite && (error.code == kSqliteCorrupt || error.code == kSqliteNotADatabase))
        return Cause::FileDamaged;
    const Cause ofFolder = folderCause(folder);
    if (ofFolder != Cause::Unknown)
        return ofFolder;
    if (isNearlyFull(folder))
        return Cause::DiskFull;
    return Cause::Unknown;
}

QString text(Cause cause, const QString& path)
{
    const QString folder = QDir::toNativeSeparators(existingFolderOf(path));
    switch (cause) {
    case Cause::DiskFull:
        return Strings::text(QStringLiteral("StorageFailure_DiskFull"));
    case Cause::FolderReadOnly:
        return Strings::text(QStringLiteral("StorageFailure_FolderReadOnly")).arg(folder);
    case Cause::FolderUnreadable:
        return Strings::text(QStringLiteral("StorageFailure_FolderUnreadable")).arg(folder);
    case Cause::FileDamaged:
        return Strings::text(QStringLiteral("StorageFailure_FileDamaged"));
    case Cause::Unknown:
        break;
    }
    return Strings::text(QStringLiteral("StorageFailure_Unknown"));
}

QString text(const Error& error, const QString& path)
{
    return text(causeOf(error, path), path);
}

} // namespace StorageFailure
