#include "ZipWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <minizip/zip.h>

#include <sys/stat.h>

namespace ZipWriter {

QByteArray archive(const QList<Entry>& entries, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    QTemporaryDir folder;
    if (!folder.isValid())
        return fail(QStringLiteral("no temporary folder"));
    const QString path = folder.filePath(QStringLiteral("archive.zip"));
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return fail(QStringLiteral("cannot create %1").arg(path));
    bool written = true;
    for (const Entry& entry : entries) {
        zip_fileinfo info{};
        const bool isFolder = entry.name.endsWith(u'/');
        const unsigned mode = entry.symbolicLink ? (S_IFLNK | 0777) : isFolder ? (S_IFDIR | 0755) : (S_IFREG | 0644);
        info.external_fa = uLong(mode) << 16;
        // Made by Unix (3), version 2.0: readers then take the mode from the attributes.
        const uLong madeBy = (3u << 8) | 20u;
        const QByteArray name = entry.name.toUtf8();
        if (zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                    madeBy, 1 << 11, 0) != ZIP_OK) {
            written = false;
            break;
        }
        if (!entry.data.isEmpty() &&
            zipWriteInFileInZip(zip, entry.data.constData(), unsigned(entry.data.size())) != ZIP_OK)
            written = false;
        zipCloseFileInZip(zip);
        if (!written)
            break;
    }
    if (zipClose(zip, nullptr) != ZIP_OK || !written)
        return fail(QStringLiteral("cannot write %1").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    return file.readAll();
}

} // namespace ZipWriter
