#include "RichTextEditorArchive.h"

#include "core/FilePath.h"
#include "core/Log.h"
#include "core/ZipArchive.h"

#include <QDir>
#include <QFile>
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

} // namespace RichTextEditorArchive
