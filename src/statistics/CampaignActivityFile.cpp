/*
 * Derives the database path from the two identifiers, then judges the file there by its size and
 * first bytes, without going through SQLite.
 */
#include "CampaignActivityFile.h"

#include "core/FilePath.h"
#include "core/FileSystem.h"

#include <QFile>
#include <QFileInfo>

namespace CampaignActivityFile {

QString path(const QString& accountID, const QString& campaignID)
{
    const QString root = FileSystem::homeDirectory();
    // Both identifiers become folder names, so one that is not a plain path component gives an
    // empty path, which state reports as Missing.
    if (root.isEmpty() || accountID.isEmpty() || campaignID.isEmpty() || !FilePath::isSafeComponent(accountID) ||
        !FilePath::isSafeComponent(campaignID))
        return {};
    const QString activity = FilePath::join(root, QStringLiteral("Events"), accountID);
    return FilePath::join(FilePath::join(activity, QStringLiteral("Activity"), campaignID),
                          QStringLiteral("ActivityCampaign.db"));
}

State state(const QString& accountID, const QString& campaignID)
{
    const QString file = path(accountID, campaignID);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return State::Missing;
    const QFileInfo info(file);
    // An empty file holds no table: nothing was ever written to it.
    if (info.isFile() && info.size() == 0)
        return State::Missing;
    // Read-only mode never creates the file.
    QFile database(file);
    if (!info.isFile() || !database.open(QIODevice::ReadOnly))
        return State::Unreadable;
    // Every SQLite database starts with this header.
    static const QByteArray header("SQLite format 3\0", 16);
    // A file of 1 to 15 bytes yields fewer than 16 here, compares unequal and is Unreadable.
    return database.read(16) == header ? State::Readable : State::Unreadable;
}

} // namespace CampaignActivityFile
