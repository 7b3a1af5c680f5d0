/*
 * Copies the check lists from a source folder into a destination folder, leaves alone a file
 * already there, and answers the names it copied. names() holds the fixed list that
 * installMissing() walks; a list that is missing or cannot be copied is logged and skipped, and
 * the loop goes on to the next.
 */
#include "CheckList.h"

#include "core/Log.h"

#include <QDir>
#include <QFile>

namespace CheckList {

QStringList names()
{
    return {QStringLiteral("tlds"), QStringLiteral("genders"), QStringLiteral("domains"), QStringLiteral("firstnames")};
}

QStringList installMissing(const QString& sourceFolder, const QString& destinationFolder)
{
    QStringList copied;
    if (destinationFolder.isEmpty())
        return copied;
    if (!QDir(sourceFolder).exists()) {
        QV_LOG_DEBUG("No check lists to install from %1", sourceFolder);
        return copied;
    }
    for (const QString& name : names()) {
        const QString fileName = name + QStringLiteral(".qv");
        const QString destination = QDir(destinationFolder).filePath(fileName);
        // Checked before the source: a list already in place needs no source file and gives no
        // warning.
        if (QFile::exists(destination))
            continue;
        const QString source = QDir(sourceFolder).filePath(fileName);
        if (!QFile::exists(source)) {
            QV_LOG_WARN("No check list %1 in %2", fileName, sourceFolder);
            continue;
        }
        QFile input(source);
        // mkpath() also succeeds when the folder exists already.
        if (!QDir().mkpath(destinationFolder) || !input.copy(destination)) {
            QV_LOG_ERROR("ERREUR LORS DE LA CREATION DE LA CHECKLIST : %1",
                         input.errorString().isEmpty() ? destination : input.errorString());
            continue;
        }
        // Copies of read-only resources are read-only: the user's copy must not be.
        QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        copied.append(name);
    }
    return copied;
}

} // namespace CheckList
