/*
 * Copies a folder recursively, creating each target folder before filling it and leaving what was
 * already copied in place when an entry fails.
 */
#include "CampaignFolders.h"

#include "core/FilePath.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace CampaignFolders {

bool copyTree(const QString& from, const QString& to, QString* why, const std::function<bool(const QString&)>& skip)
{
    if (!FilePath::makePath(to, why))
        return false;
    QStringList names;
    // A source that is not a folder leaves the list empty: the call succeeds with just the target
    // folder made.
    if (QFileInfo(from).isDir() && !FilePath::listEntries(from, &names, why))
        return false;
    for (const QString& name : std::as_const(names)) {
        if (skip && skip(name))
            continue;
        const QString source = FilePath::join(from, name);
        const QString target = FilePath::join(to, name);
        const QFileInfo info(source);
        // Tested before isDir, which follows links and would send the recursion outside the tree
        // or round a loop.
        if (info.isSymLink())
            continue;
        if (info.isDir()) {
            if (!copyTree(source, target, why, skip))
                return false;
        } else if (!QFile::copy(source, target)) {
            *why = QStringLiteral("%1 cannot be copied to %2").arg(source, target);
            return false;
        }
    }
    return true;
}

} // namespace CampaignFolders
