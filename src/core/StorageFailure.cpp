#include "StorageFailure.h"

#include "Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

#include <sys/stat.h>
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

// Why a write to `path` is refused, where it is: the account's own folder or file without
// the right to write, or any on a disk mounted read-only, is read-only; another account's
// is a refusal of its rights. Unknown where the rights let the write through.
StorageFailure::Cause refusalOf(const QString& path, StorageFailure::Cause readOnly, StorageFailure::Cause refused)
{
    const QByteArray name = QFile::encodeName(path);
    if (::access(name.constData(), W_OK) == 0)
        return StorageFailure::Cause::Unknown;
    const int failure = errno;
    if (failure == EROFS)
        return readOnly;
    if (failure != EACCES && failure != EPERM)
        return StorageFailure::Cause::Unknown;
    struct stat info = {};
    if (::stat(name.constData(), &info) == 0 && info.st_uid != ::getuid())
        return refused;
    return readOnly;
}

// Fills the placeholders "%1", "%2"… of `text` in one pass, so that an argument holding
// a "%" sign of its own (a name typed by the person) is never read as a placeholder.
QString filled(const QString& text, const QStringList& arguments)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype end = i + 1;
        int number = 0;
        while (text.at(i) == u'%' && end < text.size() && end - i <= 2 && text.at(end).isDigit())
            number = number * 10 + text.at(end++).digitValue();
        if (number >= 1 && number <= arguments.size()) {
            result += arguments.at(number - 1);
            i = end - 1;
        } else {
            result += text.at(i);
        }
    }
    return result;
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
    return refusalOf(existing, Cause::FolderReadOnly, Cause::FolderRefused);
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
    if (QFileInfo(path).isFile())
        return refusalOf(path, Cause::FileReadOnly, Cause::FileRefused);
    return Cause::Unknown;
}

QString text(Cause cause, const QString& path)
{
    const QString folder = QDir::toNativeSeparators(existingFolderOf(path));
    const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    switch (cause) {
    case Cause::DiskFull:
        return Strings::text(QStringLiteral("StorageFailure_DiskFull"));
    case Cause::FolderReadOnly:
        return Strings::text(QStringLiteral("StorageFailure_FolderReadOnly")).arg(folder);
    case Cause::FolderRefused:
        return Strings::text(QStringLiteral("StorageFailure_FolderRefused")).arg(folder);
    case Cause::FolderUnreadable:
        return Strings::text(QStringLiteral("StorageFailure_FolderUnreadable")).arg(folder);
    case Cause::FileReadOnly:
        return Strings::text(QStringLiteral("StorageFailure_FileReadOnly")).arg(file);
    case Cause::FileRefused:
        return Strings::text(QStringLiteral("StorageFailure_FileRefused")).arg(file);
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

QString failureText(const QString& key, const QStringList& arguments, const QString& path, const Error& error)
{
    return filled(Strings::text(key), QStringList(arguments) << text(error, path));
}

} // namespace StorageFailure
