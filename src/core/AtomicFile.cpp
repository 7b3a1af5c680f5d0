#include "AtomicFile.h"

#include "FilePath.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <limits>

#include <csignal>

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

// "<name>.tvtmp-<pid>-XXXXXX": the pid tells a stale file from one being written.
constexpr char kTemporaryMark[] = ".tvtmp-";

} // namespace

QByteArray temporaryTemplate(const QString& path)
{
    return QFile::encodeName(path) + kTemporaryMark + QByteArray::number(qint64(::getpid())) + "-XXXXXX";
}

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
    QByteArray temporary = temporaryTemplate(path);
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

Writer::Writer(const QString& path, Sync sync)
    : m_path(path)
    , m_sync(sync)
{
}

Writer::~Writer()
{
    cancel();
}

void Writer::fail(int code)
{
    if (m_failure == 0) {
        m_failure = code;
        setErrorString(QStringLiteral("%1: %2").arg(m_path, systemError(code)));
    }
}

bool Writer::open(OpenMode mode)
{
    if (isOpen() || OpenMode(mode & ~OpenMode(Truncate | Unbuffered)) != OpenMode(WriteOnly)) {
        setErrorString(QStringLiteral("%1: only a new write is possible").arg(m_path));
        return false;
    }
    m_failure = 0;
    m_temporary = temporaryTemplate(m_path);
    m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
    if (m_fd < 0) {
        fail(errno);
        return false;
    }
    if (::fchmod(m_fd, S_IRUSR | S_IWUSR) != 0) {
        fail(errno);
        cancel();
        return false;
    }
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 Writer::readData(char*, qint64)
{
    return -1;
}

qint64 Writer::writeData(const char* data, qint64 size)
{
    if (m_fd < 0 || m_failure != 0)
        return -1;
    if (const int code = writeAll(m_fd, data, size); code != 0) {
        fail(code);
        return -1;
    }
    return size;
}

bool Writer::commit(QString* error)
{
    auto answer = [&](bool ok) {
        if (!ok && error)
            *error = errorString();
        return ok;
    };
    if (m_fd < 0) {
        if (m_failure == 0)
            setErrorString(QStringLiteral("%1: not open").arg(m_path));
        return answer(false);
    }
    if (m_failure == 0 && m_sync == Sync::ToDisk && ::fsync(m_fd) != 0)
        fail(errno);
    if (::close(m_fd) != 0)
        fail(errno);
    m_fd = -1;
    if (m_failure == 0 && ::rename(m_temporary.constData(), QFile::encodeName(m_path).constData()) != 0)
        fail(errno);
    QIODevice::close();
    if (m_failure != 0) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
        return answer(false);
    }
    m_temporary.clear();
    const QString folder = QFileInfo(m_path).absolutePath();
    if (m_sync == Sync::ToDisk && !FilePath::syncFolder(folder)) {
        setErrorString(QStringLiteral("cannot sync folder %1").arg(folder));
        return answer(false);
    }
    return answer(true);
}

void Writer::cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
    if (isOpen())
        QIODevice::close();
}

int removeStaleTemporaries(const QString& folder, bool recursive)
{
    static const QRegularExpression name(QStringLiteral("\\.tvtmp-(\\d+)-[A-Za-z0-9]{6}$"));
    int removed = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        const QRegularExpressionMatch match = name.match(it.fileName());
        if (!match.hasMatch())
            continue;
        bool number = false;
        const qint64 pid = match.captured(1).toLongLong(&number);
        // A process that still runs may be writing it (ours among them).
        if (!number || pid <= 0 || pid > std::numeric_limits<pid_t>::max() ||
            (::kill(pid_t(pid), 0) == 0 || errno == EPERM))
            continue;
        if (QFile::remove(path))
            ++removed;
    }
    return removed;
}

} // namespace AtomicFile
