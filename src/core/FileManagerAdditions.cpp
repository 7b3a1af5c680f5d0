#include "FileManagerAdditions.h"

#include "FilePath.h"
#include "Log.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies a file, a link (as a link) or a folder with all its content. Refuses when
// the destination already has an entry of that name.
bool copyEntry(const QString& source, const QString& destination)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(destination);
    struct stat info
    {};
    struct stat existing
    {};
    if (::lstat(from.constData(), &info) != 0 || ::lstat(to.constData(), &existing) == 0)
        return false;
    if (S_ISLNK(info.st_mode)) {
        QByteArray target(qsizetype(info.st_size) + 1, Qt::Uninitialized);
        const ssize_t length = ::readlink(from.constData(), target.data(), size_t(target.size()));
        if (length < 0)
            return false;
        target.truncate(length);
        return ::symlink(target.constData(), to.constData()) == 0;
    }
    if (S_ISDIR(info.st_mode)) {
        if (::mkdir(to.constData(), info.st_mode & 07777) != 0)
            return false;
        QStringList entries;
        bool complete = FilePath::listEntries(source, &entries);
        for (const QString& entry : std::as_const(entries))
            complete = copyEntry(FilePath::join(source, entry), FilePath::join(destination, entry)) && complete;
        return complete;
    }
    return QFile::copy(source, destination);
}

} // namespace

namespace FileManagerAdditions {

bool copyFolder(const QString& source, const QString& destination, bool recursively)
{
    QStringList entries;
    QString error;
    if (!FilePath::listEntries(source, &entries, &error)) {
        QV_LOG_ERROR("Folder copy failed. Error : %1", error);
        return false;
    }
    bool complete = true;
    for (const QString& entry : std::as_const(entries)) {
        const QString from = FilePath::join(source, entry);
        const QString to = FilePath::join(destination, entry);
        if (copyEntry(from, to))
            continue;
        // A folder copied just now is complete; one that was already there is merged.
        if (recursively && FilePath::isFolder(from) && FilePath::isFolder(to)) {
            complete = copyFolder(from, to, true) && complete;
            continue;
        }
        // An entry the destination already had stays; one it still lacks was not copied.
        struct stat existing
        {};
        if (::lstat(QFile::encodeName(to).constData(), &existing) != 0) {
            QV_LOG_ERROR("Folder copy failed. Error : %1", QStringLiteral("cannot copy %1 to %2").arg(from, to));
            complete = false;
        }
    }
    return complete;
}

void removeFolderContent(const QString& folder)
{
    QStringList entries;
    QString error;
    if (!FilePath::listEntries(folder, &entries, &error)) {
        QV_LOG_ERROR("Folder remove content failed. Error : %1", error);
        return;
    }
    for (const QString& entry : std::as_const(entries))
        FilePath::removeEntry(FilePath::join(folder, entry));
}

} // namespace FileManagerAdditions
