/*
 * Mounts a size-limited tmpfs on a folder, so that a full or read-only disk gives its real errors.
 * Both constructors settle the folder, then mountOn tries a direct mount and, when that is not
 * permitted, retries in namespaces of the process's own. A failure leaves a reason and m_mounted
 * false, which remount and the destructor check; fill has no such check, so mounted() must hold
 * before it is called.
 */
#include "SmallFileSystem.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

bool writeText(const char* path, const QByteArray& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return written;
}

// Enters a user namespace where this user is mapped to itself, with a mount namespace
// of its own, so that it may mount a tmpfs there.
bool enterOwnNamespaces()
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    // Without privileges, the kernel accepts a gid_map only once setgroups is denied.
    writeText("/proc/self/setgroups", "deny");
    return writeText("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1") &&
           writeText("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1");
}

} // namespace

SmallFileSystem::SmallFileSystem(qint64 bytes)
    : m_folder(m_dir.path())
{
    if (!m_dir.isValid()) {
        m_reason = QStringLiteral("no temporary folder");
        return;
    }
    mountOn(bytes);
}

SmallFileSystem::SmallFileSystem(qint64 bytes, const QString& folder)
    : m_folder(folder)
{
    if (!QDir().mkpath(folder)) {
        m_reason = QStringLiteral("cannot create %1").arg(folder);
        return;
    }
    mountOn(bytes);
}

void SmallFileSystem::mountOn(qint64 bytes)
{
    const QByteArray target = QFile::encodeName(m_folder);
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    auto mountIt = [&] {
        return ::mount("tarvonel-test", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
    };
    m_mounted = mountIt();
    // unshare refuses a new user namespace to a multi-threaded process, so this path needs the
    // object built before other threads start.
    if (!m_mounted && errno == EPERM && enterOwnNamespaces())
        m_mounted = mountIt();
    if (!m_mounted)
        m_reason = QStringLiteral("cannot mount a tmpfs: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
}

bool SmallFileSystem::remount(bool readOnly) const
{
    if (!m_mounted)
        return false;
    // A remount replaces the mount's flags, so nosuid and nodev are given again.
    const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    return ::mount("tarvonel-test", QFile::encodeName(m_folder).constData(), "tmpfs", flags, nullptr) == 0;
}

SmallFileSystem::~SmallFileSystem()
{
    // Detaching works even with files still open, and comes before m_dir removes its folder.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool SmallFileSystem::fill(const QString& name) const
{
    const int fd =
        ::open(QFile::encodeName(m_folder + u'/' + name).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {}
    // Single bytes use up what a whole block could not; errno then comes from the last refused
    // write, read before close can change it.
    while (::write(fd, "f", 1) > 0) {}
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}
