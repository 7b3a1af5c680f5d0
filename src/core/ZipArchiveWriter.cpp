/*
 * Packs a folder into a zip archive by walking it depth first. writeFolder opens an ArchiveWriter
 * on a ".part" file beside the destination, add() recurses through the folder, and entry() streams
 * each file or empty folder into the archive. The writer has to be closed before the rename,
 * because closing is what writes the archive's directory; a failure along the way removes the
 * partial file.
 */
#include "ZipArchive.h"

#include "FilePath.h"

#include <QFile>
#include <QFileInfo>

#include <minizip/zip.h>

#include <cstring>

namespace {

class ArchiveWriter
{
public:
    explicit ArchiveWriter(const QString& path)
        : m_zip(zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE))
    {
    }
    // Covers a writer that was never closed explicitly; the result is lost here, so writeFolder
    // calls close() itself to learn of a failure.
    ~ArchiveWriter()
    {
        if (m_zip)
            zipClose(m_zip, nullptr);
    }
    bool isOpen() const { return m_zip != nullptr; }
    bool close()
    {
        const bool closed = zipClose(m_zip, nullptr) == ZIP_OK;
        // Cleared even when closing failed, so the destructor does not close the handle twice.
        m_zip = nullptr;
        return closed;
    }

    // Adds the folder or file at base/relative; a failure names the path in `why`.
    bool add(const QString& base, const QString& relative, QString* why)
    {
        const QString full = FilePath::join(base, relative);
        const QFileInfo info(full);
        // A link to a folder is not descended into, so a link pointing back up cannot make the
        // recursion endless. It falls through to the file branch, where opening a folder fails and
        // ends the packing. A link to a file is packed as the contents it points to.
        if (info.isDir() && !info.isSymLink()) {
            QStringList children;
            if (!FilePath::listEntries(full, &children, why))
                return false;
            // Folders with children get no entry of their own, as the children's paths imply them;
            // an empty one would otherwise vanish.
            if (children.isEmpty())
                return entry(relative + u'/', nullptr, why);
            for (const QString& child : std::as_const(children)) {
                if (!add(base, relative + u'/' + child, why))
                    return false;
            }
            return true;
        }
        QFile file(full);
        if (!file.open(QIODevice::ReadOnly)) {
            *why = QStringLiteral("%1 cannot be read: %2").arg(full, file.errorString());
            return false;
        }
        return entry(relative, &file, why);
    }

private:
    bool entry(const QString& name, QFile* file, QString* why)
    {
        zip_fileinfo info;
        std::memset(&info, 0, sizeof info);
        // No file date: minizip packs the month as tm_mon + 1, so the month that
        // wraps to 0 gives a DOS date field of 0.
        info.tmz_date.tm_mon = ~0u;
        if (zipOpenNewFileInZip(m_zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION) != ZIP_OK) {
            *why = QStringLiteral("the entry %1 cannot be added").arg(name);
            return false;
        }
        bool ok = true;
        // A null `file` means a folder entry, which has a header and no data; an empty file skips
        // the loop as well. A file of 40000 bytes goes through as 16384, 16384 and 7232.
        while (file && ok && !file->atEnd()) {
            const QByteArray block = file->read(16384);
            if (block.isEmpty() && file->error() != QFileDevice::NoError) {
                *why = QStringLiteral("%1 cannot be read: %2").arg(file->fileName(), file->errorString());
                ok = false;
            } else if (!block.isEmpty() &&
                       zipWriteInFileInZip(m_zip, block.constData(), unsigned(block.size())) != ZIP_OK) {
                *why = QStringLiteral("the entry %1 cannot be written").arg(name);
                ok = false;
            }
        }
        // The entry is closed even after a failed read or write, hence the call before `ok` in the
        // condition.
        return zipCloseFileInZip(m_zip) == ZIP_OK && ok;
    }

    zipFile m_zip;
};

} // namespace

namespace ZipArchive {

bool writeFolder(const QString& folder, const QString& archivePath, Error* error)
{
    const auto fail = [error](ErrorCode code, const QString& why) {
        if (error)
            *error = Error::withDescription(ErrorDomain, code, why);
        return false;
    };
    const QFileInfo source(folder);
    if (!source.isDir())
        return fail(CannotOpen, QStringLiteral("%1 is not a folder").arg(folder));
    const QString partial = archivePath + QStringLiteral(".part");
    QString why;
    {
        ArchiveWriter writer(partial);
        if (!writer.isOpen())
            return fail(CannotOpen, QStringLiteral("%1 cannot be created").arg(partial));
        // Splitting the path puts the folder's own name into the entries: "/tmp/doc" gives the
        // base "/tmp" and names such as "doc/a.png".
        const bool written = writer.add(source.absolutePath(), source.fileName(), &why);
        if (!writer.close() && written)
            why = QStringLiteral("the archive cannot be closed");
        if (!written || !why.isEmpty()) {
            QFile::remove(partial);
            return fail(WriteFailed, why);
        }
    }
    QFile::remove(archivePath);
    if (!QFile::rename(partial, archivePath)) {
        QFile::remove(partial);
        return fail(WriteFailed, QStringLiteral("%1 cannot be put in place").arg(archivePath));
    }
    return true;
}

} // namespace ZipArchive
