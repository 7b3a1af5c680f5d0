#include "AtomicFile.h"

#include "FilePath.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Writes every byte, retrying short writes and interruptions. 0 or the errno of the failure.
int writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC;
        data += written;
        size -= written;
    }
    return 0;
}

} // namespace

bool write(const QString& path, const QByteArray& bytes, QString* error, Sync sync)
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QString folder = QFileInfo(path).absolutePath();
    QString folderError;
    if (!FilePath::makePath(folder, &folderError))
        return fail(QStringLiteral("cannot create folder %1").arg(folderError));

    // The temporary file is written with plain system calls: each write, the sync and
    // the close answer for themselves, so a full disk is never taken for a saved file.
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(QStringLiteral("%1: %2").arg(path, systemError(errno)));
    int failure = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 ? 0 : errno;
    if (failure == 0)
        failure = writeAll(fd, bytes.constData(), bytes.size());
    if (failure == 0 && sync == Sync::ToDisk && ::fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(temporary.constData());
        return fail(QStringLiteral("%1: %2").arg(path, systemError(failure)));
    }
    // The rename is an entry of the folder: without this it may not survive a power cut.
    if (sync == Sync::ToDisk && !FilePath::syncFolder(folder))
        return fail(QStringLiteral("cannot sync folder %1").arg(folder));
    return true;
}

} // namespace AtomicFile
