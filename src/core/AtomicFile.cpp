#include "AtomicFile.h"

#include "FilePath.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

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

// "<name>.tvtmp-<pid>-XXXXXX": the pid tells a stale file from one being written.
constexpr char kTemporaryMark[] = ".tvtmp-";

// Beyond this many links in a row the kernel too gives up (ELOOP).
constexpr int kMostLinks = 40;

// Creates the temporary file of a write of `target` with the mode `access` asks for:
// the descriptor, or -1 with errno set. mkstemp is not used: it makes every file 0600,
// where the kernel must apply the umask to a person's new file.
int openTemporary(const QString& target, Access access, QByteArray& name)
{
    struct stat replaced = {};
    const bool replacing = ::stat(QFile::encodeName(target).constData(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    const QByteArray pattern = temporaryTemplate(target);
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        name = pattern;
        for (qsizetype i = name.size() - 6; i < name.size(); ++i)
            name[i] = letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))];
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    access == Access::Usual ? 0666 : S_IRUSR | S_IWUSR);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        name.clear();
        return -1;
    }
    int failure = 0;
    if (access == Access::OwnerOnly) {
        if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
            failure = errno;
    } else if (replacing) {
        // Owner and group before the mode: a change of either clears the set-id bits.
        // Only a privileged writer may give the file away; any other keeps it.
        if ((replaced.st_uid != ::geteuid() || replaced.st_gid != ::getegid()) &&
            ::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {}
        if (::fchmod(fd, replaced.st_mode & 07777) != 0)
            failure = errno;
    }
    if (failure != 0) {
        ::close(fd);
        ::unlink(name.constData());
        name.clear();
        errno = failure;
        return -1;
    }
    return fd;
}

} // namespace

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

QByteArray temporaryTemplate(const QString& path)
{
    return QFile::encodeName(path) + kTemporaryMark + QByteArray::number(qint64(::getpid())) + "-XXXXXX";
}

QString resolvedTarget(const QString& path)
{
    QString current = path;
    for (int links = 0; links <= kMostLinks; ++links) {
        const QByteArray encoded = QFile::encodeName(current);
        struct stat info = {};
        if (::lstat(encoded.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::vector<char> buffer(std::max<size_t>(size_t(info.st_size), 256) + 1);
        const ssize_t length = ::readlink(encoded.constData(), buffer.data(), buffer.size());
        if (length < 0 || size_t(length) >= buffer.size())
            return current;
        const QString text = QFile::decodeName(QByteArray(buffer.data(), length));
        // Joined without cleaning: "x/../y" through a linked folder is the kernel's to read.
        current = QDir::isAbsolutePath(text) ? text : QFileInfo(current).path() + u'/' + text;
    }
    return {};
}

bool write(const QString& path, const QByteArray& bytes, QString* error, Sync sync, Access access)
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QString target = resolvedTarget(path);
    if (target.isEmpty())
        return fail(QStringLiteral("%1: %2").arg(path, systemError(ELOOP)));
    const QString folder = QFileInfo(target).absolutePath();
    QString folderError;
    if (!FilePath::makePath(folder, &folderError))
        return fail(QStringLiteral("cannot create folder %1").arg(folderError));
    if (access == Access::Usual)
        removeStaleTemporaries(folder, false);

    // The temporary file is written with plain system calls: each write, the sync and
    // the close answer for themselves, so a full disk is never taken for a saved file.
    QByteArray temporary;
    const int fd = openTemporary(target, access, temporary);
    if (fd < 0)
        return fail(QStringLiteral("%1: %2").arg(path, systemError(errno)));
    int failure = writeAll(fd, bytes.constData(), bytes.size());
    if (failure == 0 && sync == Sync::ToDisk && ::fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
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

Writer::Writer(const QString& path, Sync sync, Access access)
    : m_path(path)
    , m_sync(sync)
    , m_access(access)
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
    m_target = resolvedTarget(m_path);
    if (m_target.isEmpty()) {
        fail(ELOOP);
        return false;
    }
    // A person's folder is cleaned by no one else: an export killed there (by a crash,
    // a kill or a power cut) would leave its temporary file for good.
    removeStaleTemporaries(QFileInfo(m_target).absolutePath(), false);
    m_fd = openTemporary(m_target, m_access, m_temporary);
    if (m_fd < 0) {
        fail(errno);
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
    if (m_failure == 0 && ::rename(m_temporary.constData(), QFile::encodeName(m_target).constData()) != 0)
        fail(errno);
    QIODevice::close();
    if (m_failure != 0) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
        return answer(false);
    }
    m_temporary.clear();
    const QString folder = QFileInfo(m_target).absolutePath();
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

namespace {

// The end of a temporary's name, its writer's process captured.
const QRegularExpression& temporaryName()
{
    static const QRegularExpression name(QStringLiteral("\\.tvtmp-(\\d+)-[A-Za-z0-9]{6}$"));
    return name;
}

} // namespace

bool isTemporary(const QString& path)
{
    return temporaryName().match(QFileInfo(path).fileName()).hasMatch();
}

int removeStaleTemporaries(const QString& folder, bool recursive)
{
    const QRegularExpression& name = temporaryName();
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
