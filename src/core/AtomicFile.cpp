#include "AtomicFile.h"

#include "FilePath.h"

#include <QFileInfo>
#include <QSaveFile>

namespace AtomicFile {

bool write(const QString& path, const QByteArray& bytes, Access access, QString* error)
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QString folder = QFileInfo(path).absolutePath();
    QString folderError;
    if (!FilePath::makePath(folder, &folderError))
        return fail(QStringLiteral("cannot create folder %1").arg(folderError));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (access == Access::OwnerOnly
        && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    // The rename is an entry of the folder: without this it may not survive a power cut.
    if (!FilePath::syncFolder(folder))
        return fail(QStringLiteral("cannot sync folder %1").arg(folder));
    return true;
}

} // namespace AtomicFile
