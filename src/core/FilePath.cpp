#include "FilePath.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FilePath {

namespace {

QString withoutTrailingSlashes(const QString& path)
{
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
    return !identifier.isEmpty() && !identifier.contains(QLatin1Char('/'))
        && !identifier.contains(QLatin1String(".."));
}

bool makePath(const QString& path, QString* error)
{
    std::error_code code;
    std::filesystem::create_directories(nativePath(path), code);
    if (!code && isFolder(path))
        return true;
    if (error)
        *error = code ? QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(code.message().c_str()))
                      : QStringLiteral("%1: not a folder").arg(path);
    return false;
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
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            readError = errno;
            break;
        }
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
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
    struct stat info {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isDeletable(const QString& path)
{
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
    std::filesystem::remove_all(nativePath(path), code);
    if (!code)
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(code.message().c_str()));
    return false;
}

} // namespace FilePath
