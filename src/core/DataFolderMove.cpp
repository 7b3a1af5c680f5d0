#include "DataFolderMove.h"

#include "SettingsManager.h"
#include "SettingsRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace DataFolderMove {
namespace {

QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The path with its links resolved as far as it exists.
QString resolved(const QString& path)
{
    QString existing = cleanAbsolute(path);
    QString rest;
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        rest = rest.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + rest;
        const QString parent = info.path();
        if (parent == existing)
            break;
        existing = parent;
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    const QString base = canonical.isEmpty() ? existing : canonical;
    return rest.isEmpty() ? base : QDir::cleanPath(base + QLatin1Char('/') + rest);
}

bool isInside(const QString& path, const QString& folder)
{
    return path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

fs::path native(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString describe(const char* what, const fs::path& path, const std::error_code& code)
{
    return QStringLiteral("%1 \"%2\": %3")
        .arg(QLatin1String(what), QString::fromStdString(path.string()), QString::fromStdString(code.message()));
}

struct CopiedFile
{
    fs::path target;
    std::uintmax_t size;
};

} // namespace

QString destinationFor(const QString& chosenFolder)
{
    return QDir::cleanPath(chosenFolder + QStringLiteral("/Tarvonel Desktop"));
}

Refusal check(const QString& root, const QString& destination)
{
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return Refusal::NoRoot;
    const QString from = resolved(root);
    const QString to = resolved(destination);
    if (from == to)
        return Refusal::SameFolder;
    if (isInside(to, from))
        return Refusal::InsideRoot;
    const QFileInfo info(to);
    if (info.exists()) {
        if (!info.isDir())
            return Refusal::NotEmpty;
        if (!QDir(to).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            return Refusal::NotEmpty;
    } else if (!QDir().mkpath(to)) {
        return Refusal::NotWritable;
    }
    // A probe file: the folder's permissions alone do not tell (read-only mounts).
    QFile probe(QDir(to).filePath(QStringLiteral(".tarvonel-move-probe")));
    const bool writable = probe.open(QIODevice::WriteOnly) && probe.write("x", 1) == 1;
    probe.close();
    probe.remove();
    return writable ? Refusal::None : Refusal::NotWritable;
}

bool copy(const QString& root, const QString& destination, const Progress& progress, const std::atomic<bool>* cancelled,
          QString* error)
{
    const fs::path from = native(root);
    const fs::path to = native(destination);
    std::error_code code;
    const auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        std::error_code ignored;
        // Only what this copy made goes: the destination was empty.
        for (const fs::directory_entry& entry : fs::directory_iterator(to, ignored))
            fs::remove_all(entry.path(), ignored);
        return false;
    };

    // The tree first, to know the total.
    std::vector<fs::directory_entry> entries;
    qint64 total = 0;
    for (fs::recursive_directory_iterator it(from, fs::directory_options::none, code), end; !code && it != end;
         it.increment(code)) {
        entries.push_back(*it);
        if (it->is_regular_file(code) && !it->is_symlink(code))
            total += qint64(it->file_size(code));
    }
    if (code)
        return fail(describe("Cannot read", from, code));

    fs::create_directories(to, code);
    if (code)
        return fail(describe("Cannot create", to, code));
    fs::permissions(to, fs::status(from, code).permissions(), code);

    std::vector<CopiedFile> copied;
    qint64 done = 0;
    for (const fs::directory_entry& entry : entries) {
        if (cancelled && *cancelled)
            return fail(QStringLiteral("The move was cancelled"));
        // Lexically: a link is placed as a link, never where it points.
        const fs::path target = to / entry.path().lexically_relative(from);
        const fs::file_status status = entry.symlink_status(code);
        if (fs::is_symlink(status)) {
            fs::copy_symlink(entry.path(), target, code);
        } else if (fs::is_directory(status)) {
            fs::create_directory(target, code);
            if (!code)
                fs::permissions(target, status.permissions(), code);
        } else if (fs::is_regular_file(status)) {
            // copy_file keeps the permissions and lets the kernel copy the bytes.
            fs::copy_file(entry.path(), target, fs::copy_options::none, code);
            if (!code) {
                const std::uintmax_t size = fs::file_size(entry.path(), code);
                copied.push_back({target, size});
                done += qint64(size);
                if (progress)
                    progress(done, total);
            }
        }
        // Sockets and pipes hold no data: they are not carried.
        if (code)
            return fail(describe("Cannot copy", entry.path(), code));
    }

    // Every file whole: as long at the destination as what was read.
    for (const CopiedFile& file : copied) {
        const std::uintmax_t size = fs::file_size(file.target, code);
        if (code || size != file.size)
            return fail(
                QStringLiteral("The copy of \"%1\" is incomplete").arg(QString::fromStdString(file.target.string())));
    }
    return true;
}

bool switchTo(const QString& destination, QString* error)
{
    std::optional<PathsSettings> settings = SettingsManager::paths();
    if (!settings) {
        if (error)
            *error = QStringLiteral("The paths settings cannot be read");
        return false;
    }
    settings->rootFolderPath = cleanAbsolute(destination);
    Error saveError;
    if (!SettingsManager::savePathsSettings(*settings, &saveError)) {
        if (error)
            *error = saveError.description();
        return false;
    }
    return true;
}

bool removeOld(const QString& root, QString* error)
{
    std::error_code code;
    fs::remove_all(native(root), code);
    if (code && error)
        *error = describe("Cannot remove", native(root), code);
    return !code;
}

} // namespace DataFolderMove
