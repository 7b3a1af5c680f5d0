#include "RichTextEditorArchive.h"

#include "core/FilePath.h"
#include "core/Log.h"
#include "core/ZipArchive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace RichTextEditorArchive {

QString bundledArchive()
{
    return QStringLiteral(":/ckeditor/ckeditor.zip");
}

bool install(const QString& archive, const QString& supportFolder, Error* error)
{
    if (supportFolder.isEmpty() || !QDir().mkpath(supportFolder)) {
        if (error)
            *error = Error::withDescription(ZipArchive::ErrorDomain, ZipArchive::WriteFailed,
                                            QStringLiteral("No support folder to unpack the editor into"));
        return false;
    }
    // A missing folder is nothing to remove.
    FilePath::removeFolderTree(QDir(supportFolder).filePath(QStringLiteral("ckeditor")));

    // The unpacker reads files: a resource is copied out first.
    QString path = archive;
    QTemporaryFile copy(QDir(QDir::tempPath()).filePath(QStringLiteral("ckeditor-XXXXXX.zip")));
    if (archive.startsWith(QLatin1Char(':'))) {
        QFile source(archive);
        if (!source.open(QIODevice::ReadOnly) || !copy.open() || copy.write(source.readAll()) != source.size() ||
            !copy.flush()) {
            if (error)
                *error = Error::withDescription(ZipArchive::ErrorDomain, ZipArchive::CannotOpen,
                                                QStringLiteral("Cannot read the editor archive %1").arg(archive));
            return false;
        }
        path = copy.fileName();
    }
    // The editor is a few megabytes: anything far bigger is not ours. It is unpacked
    // again at each start, so its files need not wait for the disk.
    const ZipArchive::Limits limits{20'000, 256LL * 1024 * 1024, false};
    return ZipArchive::extract(path, supportFolder, limits, error);
}

namespace {

const QString StampName = QStringLiteral("ckeditor/.archive-stamp");

QByteArray stampOf(const QString& archive)
{
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex();
}

} // namespace

bool installIfChanged(const QString& archive, const QString& supportFolder, bool* unpacked, Error* error)
{
    if (unpacked)
        *unpacked = false;
    const QByteArray stamp = stampOf(archive);
    const QString stampPath = QDir(supportFolder).filePath(StampName);
    {
        QFile written(stampPath);
        // Written last, once every file is out: a stamp that matches means a whole copy.
        if (!stamp.isEmpty() && written.open(QIODevice::ReadOnly) && written.readAll() == stamp &&
            QFileInfo::exists(QDir(supportFolder).filePath(QStringLiteral("ckeditor/ckeditor.js"))))
            return true;
    }
    if (!install(archive, supportFolder, error))
        return false;
    if (unpacked)
        *unpacked = true;
    QFile written(stampPath);
    if (stamp.isEmpty() || !written.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        written.write(stamp) != stamp.size())
        QV_LOG_WARN("The editor's stamp could not be written: it is unpacked again at the next start");
    return true;
}

} // namespace RichTextEditorArchive
