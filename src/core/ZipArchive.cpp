/*
 * Unpacks a zip archive in two passes over its directory, so that names are checked before
 * anything is written. The first pass turns entry names into relative paths with safeEntryPath,
 * refuses links and compares the entry count; the second creates folders and inflates files into
 * temporary ones beside their targets. Staging then renames those into place, and Cleanup is told
 * to keep the folders. The early returns carry no undo code because the destructors of these two
 * objects do that work, so commit() and keep() have to come last, in that order.
 */
#include "ZipArchive.h"

#include "AtomicFile.h"
#include "FilePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <minizip/unzip.h>

#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZipArchive {
namespace {

constexpr int UnixHost = 3;
constexpr qint64 ChunkSize = 64 * 1024;

// Lets a unique_ptr own the minizip handle, so the early returns of extract close it; a null
// handle never reaches this call.
struct ArchiveCloser
{
    void operator()(void* archive) const { unzClose(archive); }
};

// Always returns false, so a caller can report and leave in one statement; with a null `error` the
// description is dropped.
bool fail(Error* error, int code, const QString& description)
{
    if (error)
        *error = Error::withDescription(ErrorDomain, code, description);
    return false;
}

// Unix archivers record the entry's mode in the high half of the external attributes.
bool isLink(const unz_file_info64& info)
{
    // The high byte of `version` names the host system, and the mode is read for Unix entries
    // alone. For example, external_fa 0xA1FF0000 gives the mode 0xA1FF, octal 0120777, whose type
    // bits 0120000 equal S_IFLNK.
    if ((info.version >> 8) != UnixHost)
        return false;
    const unsigned mode = unsigned(info.external_fa >> 16);
    return (mode & S_IFMT) == S_IFLNK;
}

// The folders and files this call created, removed again when it fails.
class Cleanup
{
public:
    // Build this before the folder is created: whether it existed is sampled here and decides if
    // the destructor may remove the whole tree.
    explicit Cleanup(QString folder)
        : m_folder(std::move(folder))
        , m_folderExisted(QFileInfo::exists(m_folder))
    {
    }
    ~Cleanup()
    {
        if (m_done)
            return;
        // Newest first, so "a/b" goes before the "a" that contains it.
        for (auto it = m_created.crbegin(); it != m_created.crend(); ++it)
            FilePath::removeEntry(*it);
        if (!m_folderExisted)
            FilePath::removeFolderTree(m_folder);
    }
    void remember(const QString& path) { m_created.append(path); }
    void keep() { m_done = true; }

private:
    // Must stay declared before m_folderExisted, whose initialiser reads it; the constructor's
    // parameter has been moved from by then.
    QString m_folder;
    bool m_folderExisted;
    QStringList m_created;
    bool m_done = false;
};

// Entries are written to temporary files beside their targets and put in place only
// once the whole archive is read, so a failure leaves the files already in the folder
// as they were.
class Staging
{
public:
    ~Staging()
    {
        // After a successful commit the list is empty. After a failed one, files that had been
        // renamed no longer have their staged name, so unlinking it does nothing.
        for (const Entry& entry : m_entries)
            ::unlink(QFile::encodeName(entry.staged).constData());
    }
    // A fresh file (owner only) beside the target; -1 when it cannot be made.
    int create(const QString& target)
    {
        QByteArray staged = AtomicFile::temporaryTemplate(target);
        // mkostemp writes the name it chose into the template's own bytes, so `staged` is the real
        // path only after this call.
        const int fd = ::mkostemp(staged.data(), O_CLOEXEC);
        if (fd >= 0)
            m_entries.push_back({staged, QFile::encodeName(target)});
        return fd;
    }
    // Puts every staged file in place. When one cannot be, those already placed are
    // undone and the old files come back.
    bool commit()
    {
        // One finished step of the commit, with what is needed to reverse it.
        struct Placed
        {
            QByteArray target;
            QByteArray backup; // empty when no file was there
        };
        std::vector<Placed> placed;
        bool ok = true;
        for (const Entry& entry : m_entries) {
            Placed step{entry.target, {}};
            struct stat info
            {};
            // lstat does not follow links, so whatever stands at the target is moved aside as
            // itself.
            if (::lstat(entry.target.constData(), &info) == 0) {
                step.backup = entry.target + ".old-XXXXXX";
                // Creates an empty file to reserve a unique name in the same directory, which the
                // rename below then replaces. If the target is a folder, that rename fails, since
                // a folder cannot replace a file, and the commit is undone.
                const int fd = ::mkostemp(step.backup.data(), O_CLOEXEC);
                if (fd < 0 || ::close(fd) != 0 || ::rename(entry.target.constData(), step.backup.constData()) != 0) {
                    // The target has not moved yet, so only the reserved name needs removing.
                    if (fd >= 0)
                        ::unlink(step.backup.constData());
                    ok = false;
                    break;
                }
            }
            if (::rename(entry.staged.constData(), entry.target.constData()) != 0) {
                // This step is not in `placed` yet, so the loop below would miss it; its old file
                // has to come back here.
                if (!step.backup.isEmpty())
                    ::rename(step.backup.constData(), entry.target.constData());
                ok = false;
                break;
            }
            placed.push_back(step);
        }
        // On success this drops the backups, on failure it restores them. Reverse order matters
        // when an archive lists one path twice: the second step's backup is the first step's file,
        // so it is put back first, and then the first step removes it or restores the original.
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            if (ok) {
                if (!it->backup.isEmpty())
                    ::unlink(it->backup.constData());
            } else if (it->backup.isEmpty()) {
                ::unlink(it->target.constData());
            } else {
                ::rename(it->backup.constData(), it->target.constData());
            }
        }
        // The staged names are gone after the renames, so the destructor has nothing left to
        // unlink.
        if (ok)
            m_entries.clear();
        return ok;
    }

private:
    struct Entry
    {
        QByteArray staged;
        QByteArray target;
    };
    std::vector<Entry> m_entries;
};

// Creates the missing folders of a relative path below the root, remembering them.
bool makeFolders(const QString& root, const QString& relative, Cleanup& cleanup)
{
    QString current = root;
    for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
        current = FilePath::join(current, part);
        const QFileInfo info(current);
        // The link test comes first because exists() follows links and reports a dangling one as
        // missing. A link to a folder is refused too, as files below it would land elsewhere.
        if (info.isSymLink() || (info.exists() && !info.isDir()))
            return false;
        if (!info.exists()) {
            if (::mkdir(QFile::encodeName(current).constData(), S_IRWXU) != 0)
                return false;
            // Folders that were already there are not remembered, so a failure leaves them alone.
            cleanup.remember(current);
        }
    }
    return true;
}

} // namespace

// Normalises as well as checks: "a\b.png" gives "a/b.png" and "./a//b" gives "a/b". A trailing
// slash survives, since extract tells folders from files by it. "a/../b" is refused even though it
// would stay inside, and so is a name such as "./" that has no part left.
QString safeEntryPath(const QString& entryName)
{
    QString name = entryName;
    name.replace(u'\\', u'/');
    if (name.isEmpty() || name.startsWith(u'/') || (name.size() >= 2 && name.at(1) == u':'))
        return QString();
    QStringList parts;
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..")
            return QString();
        if (part == u".")
            continue;
        for (const QChar c : part) {
            if (c.unicode() < 0x20)
                return QString();
        }
        parts.append(part);
    }
    if (parts.isEmpty())
        return QString();
    QString path = parts.join(u'/');
    if (name.endsWith(u'/'))
        path += u'/';
    return path;
}

// An archive of no entry is its end record alone; minizip refuses to open it.
static bool isEmptyArchive(const QString& archivePath)
{
    // The size limits are the fixed 22 bytes of the record plus a comment whose length is a 16-bit
    // field. They also ensure that a file with a large body is not read.
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 22 || file.size() > 22 + 0xFFFF)
        return false;
    const QByteArray record = file.read(22);
    // Reads a little-endian 16-bit field. Offsets 8 and 10 hold the entry counts and 20 the
    // comment length: bytes 05 00 there mean 5, so the file must be exactly 27 bytes long.
    const auto word = [&](int at) { return quint16(quint8(record[at]) | quint8(record[at + 1]) << 8); };
    return record.startsWith(QByteArrayLiteral("PK\x05\x06")) && word(8) == 0 && word(10) == 0 &&
           22 + qint64(word(20)) == file.size();
}

bool extract(const QString& archivePath, const QString& folder, const Limits& limits, Error* error)
{
    std::unique_ptr<void, ArchiveCloser> archive(unzOpen64(QFile::encodeName(archivePath).constData()));
    // An empty archive counts as a success and still creates the folder, like any other archive.
    if (!archive && isEmptyArchive(archivePath)) {
        if (!FilePath::makePath(folder))
            return fail(error, WriteFailed, QStringLiteral("cannot create %1").arg(folder));
        return true;
    }
    if (!archive)
        return fail(error, CannotOpen, QStringLiteral("%1 is not a zip archive").arg(archivePath));

    unz_global_info64 global{};
    if (unzGetGlobalInfo64(archive.get(), &global) != UNZ_OK)
        return fail(error, Corrupt, QStringLiteral("%1: unreadable directory").arg(archivePath));
    // Checked on the declared count before the walk, so an oversized directory is refused without
    // being listed.
    if (global.number_entry > quint64(limits.maxEntries))
        return fail(error, TooLarge,
                    QStringLiteral("%1 holds %2 entries, more than %3")
                        .arg(archivePath)
                        .arg(global.number_entry)
                        .arg(limits.maxEntries));

    // Every name is checked before the first byte is written.
    QStringList paths;
    int listed = unzGoToFirstFile(archive.get());
    for (; listed == UNZ_OK; listed = unzGoToNextFile(archive.get())) {
        unz_file_info64 info{};
        char name[4096];
        // A name of 4096 bytes or more would be cut short in the buffer, and the path checked
        // would not be the entry's real one; 4095 is the longest accepted.
        if (unzGetCurrentFileInfo64(archive.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename >= sizeof name)
            return fail(error, Corrupt, QStringLiteral("%1: unreadable entry").arg(archivePath));
        const QString entry = QString::fromUtf8(name, qsizetype(info.size_filename));
        const QString path = safeEntryPath(entry);
        if (path.isNull())
            return fail(error, UnsafeEntry,
                        QStringLiteral("%1: the entry \"%2\" leaves the target folder").arg(archivePath, entry));
        if (isLink(info))
            return fail(error, UnsafeEntry, QStringLiteral("%1: the entry \"%2\" is a link").arg(archivePath, entry));
        // Kept in directory order, duplicates included, because the second pass matches entries to
        // paths by position.
        paths.append(path);
    }
    // The directory must list every entry it counts, up to its end: one that stops
    // early would unpack part of the archive, or nothing, as if that were all of it.
    if (paths.isEmpty() && global.number_entry == 0) {
        // An empty archive is its end record alone, with its comment.
        if (QFileInfo(archivePath).size() != 22 + qint64(global.size_comment))
            return fail(error, Corrupt,
                        QStringLiteral("%1: its directory is damaged (it lists no entry but the archive holds data)")
                            .arg(archivePath));
    } else if (listed != UNZ_END_OF_LIST_OF_FILE || quint64(paths.size()) != global.number_entry) {
        return fail(error, Corrupt,
                    QStringLiteral("%1: its directory is damaged (%2 of the %3 entries it counts can be read)")
                        .arg(archivePath)
                        .arg(paths.size())
                        .arg(global.number_entry));
    }

    Cleanup cleanup(folder);
    Staging staging; // after cleanup: its files go before the folders they are in
    if (!FilePath::makePath(folder))
        return fail(error, WriteFailed, QStringLiteral("cannot create %1").arg(folder));
    qint64 total = 0;
    qsizetype index = 0;
    int rc = unzGoToFirstFile(archive.get());
    // Both passes walk the same directory, so `index` and the current entry advance together; the
    // `continue` for folders still runs both steps. If the walk stops early, `index` stays below
    // the number of paths and the check after the loop fails.
    for (; rc == UNZ_OK && index < paths.size(); rc = unzGoToNextFile(archive.get()), ++index) {
        const QString& path = paths.at(index);
        if (path.endsWith(u'/')) {
            if (!makeFolders(folder, path, cleanup))
                return fail(error, WriteFailed, QStringLiteral("cannot create the folder %1").arg(path));
            continue;
        }
        // "a/b.png" has its slash at 1, so "a" is created; a file at the top gives -1 and needs no
        // folder.
        const qsizetype slash = path.lastIndexOf(u'/');
        if (slash > 0 && !makeFolders(folder, path.left(slash), cleanup))
            return fail(error, WriteFailed, QStringLiteral("cannot create the folder of %1").arg(path));
        const QString target = FilePath::join(folder, path);
        if (QFileInfo(target).isSymLink())
            return fail(error, UnsafeEntry, QStringLiteral("%1 would write through a link").arg(path));
        if (unzOpenCurrentFile(archive.get()) != UNZ_OK)
            return fail(error, Corrupt, QStringLiteral("cannot read the entry %1").arg(path));
        const int fd = staging.create(target);
        QFile file;
        // Once open() succeeds the QFile owns the descriptor and closes it; until then it has to
        // be closed by hand.
        if (fd < 0 || !file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            if (fd >= 0)
                ::close(fd);
            unzCloseCurrentFile(archive.get());
            return fail(error, WriteFailed, QStringLiteral("cannot write %1").arg(target));
        }
        QByteArray chunk(ChunkSize, Qt::Uninitialized);
        int read = 0;
        while ((read = unzReadCurrentFile(archive.get(), chunk.data(), unsigned(chunk.size()))) > 0) {
            // Runs over all entries, not per file, and is tested before the block is written.
            // Reaching the limit exactly is allowed.
            total += read;
            if (total > limits.maxTotalBytes) {
                unzCloseCurrentFile(archive.get());
                return fail(
                    error, TooLarge,
                    QStringLiteral("%1 unpacks to more than %2 bytes").arg(archivePath).arg(limits.maxTotalBytes));
            }
            if (file.write(chunk.constData(), read) != read) {
                unzCloseCurrentFile(archive.get());
                return fail(error, WriteFailed, QStringLiteral("cannot write %1: %2").arg(target, file.errorString()));
            }
        }
        // A bad checksum shows up when the entry is closed.
        if (unzCloseCurrentFile(archive.get()) != UNZ_OK || read < 0)
            return fail(error, Corrupt, QStringLiteral("the entry %1 is damaged").arg(path));
        // flush() hands Qt's buffer to the system first; without it fsync could miss the last
        // bytes.
        if (!file.flush() || (limits.durable && ::fsync(file.handle()) != 0))
            return fail(error, WriteFailed, QStringLiteral("cannot write %1: %2").arg(target, file.errorString()));
        file.close();
    }
    if (index != paths.size())
        return fail(error, Corrupt, QStringLiteral("%1: its directory is damaged").arg(archivePath));
    if (!staging.commit())
        return fail(error, WriteFailed, QStringLiteral("cannot put the files of %1 in place").arg(archivePath));
    // Reached only once the files are in place; before this, the destructor would remove the new
    // folders.
    cleanup.keep();
    return true;
}

} // namespace ZipArchive
