/*
 * Path arithmetic on strings, and the folder operations that act on the results. The text
 * functions share one rule for trailing slashes, so "/a/b/" and "/a/b" name the same entry. The
 * others turn the path into the file system's encoding before a system call, and report failure by
 * their result, some with a text in an optional `error`.
 */
#include "FilePath.h"

#include "UUIDShort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FilePath {

namespace {

QString withoutTrailingSlashes(const QString& path)
{
    // Stopping at one character keeps the root: "///" becomes "/", not an empty path.
    qsizetype end = path.size();
    while (end > 1 && path.at(end - 1) == QLatin1Char('/'))
        --end;
    return path.left(end);
}

std::filesystem::path nativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

QString join(const QString& base, const QString& component)
{
    // A null base gives a null result, while an empty one gives the component without its outer
    // slashes.
    if (base.isNull())
        return {};
    QString head = withoutTrailingSlashes(base);
    qsizetype start = 0;
    while (start < component.size() && component.at(start) == QLatin1Char('/'))
        ++start;
    const QString tail = withoutTrailingSlashes(component.mid(start));
    if (tail.isEmpty())
        return head;
    if (head.isEmpty())
        return tail;
    // The root already ends in the separator; adding another would give "//a".
    if (head == QLatin1String("/"))
        return head + tail;
    return head + QLatin1Char('/') + tail;
}

QString join(const QString& base, const QString& a, const QString& b)
{
    return join(join(base, a), b);
}

QString lastComponent(const QString& path)
{
    const QString trimmed = withoutTrailingSlashes(path);
    if (trimmed == QLatin1String("/"))
        return trimmed;
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
}

QString extension(const QString& path)
{
    const QString name = lastComponent(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0 marks a hidden name, not an extension: ".profile" has none, while
    // "a.tar.gz" gives "gz".
    return dot > 0 ? name.mid(dot + 1) : QString();
}

QString lastComponentWithoutExtension(const QString& path)
{
    const QString name = lastComponent(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

bool isSafeComponent(const QString& identifier)
{
    // One leading dot names the hidden staging folder of an identifier (a copy in the
    // making, which the indexes skip); what follows must still be a whole identifier.
    const QString name = identifier.startsWith(u'.') ? identifier.mid(1) : identifier;
    // The length limit counts the leading dot too, and a lone "." is refused because nothing
    // follows it.
    return !name.isEmpty() && identifier.size() <= 255 && UUIDShort::isInAlphabet(name);
}

bool isStrictlyInside(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString cleanFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString cleanPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The closing slash makes the match end at a component: "/data/ab" is not inside "/data/a".
    // The root has that slash already.
    const QString prefix = cleanFolder.endsWith(u'/') ? cleanFolder : cleanFolder + u'/';
    return cleanPath.startsWith(prefix) && cleanPath.size() > prefix.size();
}

bool makePath(const QString& path, QString* error)
{
    // Parents first; a folder that exists is left as it is.
    const std::filesystem::path target = nativePath(path);
    std::filesystem::path current;
    int failure = 0;
    for (const std::filesystem::path& part : target) {
        current /= part;
        // These parts still extend `current`, but there is nothing to create for them; the empty
        // one comes from a trailing slash.
        if (part.empty() || part == "/" || part == "." || part == "..")
            continue;
        if (::mkdir(current.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            failure = errno;
            break;
        }
    }
    // EEXIST is also what mkdir gives when a plain file has the name, so the final check is what
    // tells a folder from a file.
    if (failure == 0 && isFolder(path))
        return true;
    if (error)
        *error = failure ? QStringLiteral("%1: %2").arg(path, systemError(failure))
                         : QStringLiteral("%1: not a folder").arg(path);
    return false;
}

bool restrictToOwner(const QString& path)
{
    struct stat info
    {};
    const QByteArray native = QFile::encodeName(path);
    // False also when group and others have no rights already, so true means that the mode was
    // changed, for example from 0755 to 0700.
    if (::stat(native.constData(), &info) != 0 || (info.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return false;
    return ::chmod(native.constData(), info.st_mode & S_IRWXU) == 0;
}

bool syncFolder(const QString& path)
{
    // Syncing the folder itself is what puts its entries, such as a new or renamed file's name, on
    // the disk; syncing a file need not do that.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool listEntries(const QString& folder, QStringList* names, QString* error)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(folder, systemError(errno));
        return false;
    }
    int readError = 0;
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart, so
        // it is cleared before each call and saved before closedir can change it.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            readError = errno;
            break;
        }
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        // Names are appended as they are read: what the list held stays, and a failure midway
        // leaves the names read so far.
        names->append(QFile::decodeName(name));
    }
    ::closedir(dir);
    if (readError != 0) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(folder, systemError(readError));
        return false;
    }
    return true;
}

bool isFolder(const QString& path)
{
    struct stat info
    {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isDeletable(const QString& path)
{
    // Removing an entry needs write and search rights on its parent, not on the entry: "/a/b/"
    // checks "/a", "/a" checks "/", and "a" checks the current folder.
    const QString trimmed = withoutTrailingSlashes(path);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    QString parent;
    if (slash < 0)
        parent = QStringLiteral(".");
    else if (slash == 0)
        parent = QStringLiteral("/");
    else
        parent = trimmed.left(slash);
    return ::access(QFile::encodeName(parent).constData(), W_OK | X_OK) == 0;
}

bool removeEntry(const QString& path, QString* error)
{
    std::error_code code;
    // A missing entry sets no error code and so counts as removed; a symbolic link is removed
    // itself, not what it points to.
    std::filesystem::remove_all(nativePath(path), code);
    if (!code)
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(code.message().c_str()));
    return false;
}

bool removeFolderTree(const QString& folder)
{
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return false;
    // Cleaned before the comparison, so that "/tmp/.." is seen as "/" and refused.
    const QString clean = QDir::cleanPath(folder);
    if (clean == QStringLiteral("/") || clean == QDir::cleanPath(QDir::homePath()))
        return false;
    return QDir(clean).removeRecursively();
}

} // namespace FilePath
