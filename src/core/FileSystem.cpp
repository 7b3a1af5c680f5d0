/*
 * Computes where data lies under the root's Data, Temp and Cache folders, and walks folders for
 * the files in them. Account, campaign and object identifiers go through checkedComponent before
 * they become a folder name; a refusal is a null path, which FilePath::join passes on and
 * createdFolder leaves alone, so callers see null for a refused name and for a missing root alike.
 * Paths under Data are only computed here, while most of those under Temp and Cache are created
 * before they are returned. The two recursive listings share collectFiles and differ in their
 * filter and in how they build child paths.
 */
#include "FileSystem.h"

#include "AtomicFile.h"
#include "FilePath.h"
#include "GuiThreadFileReads.h"
#include "Log.h"
#include "SettingsManager.h"
#include "UUIDShort.h"

#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

namespace {

const QString kTemp = QStringLiteral("Temp");
const QString kData = QStringLiteral("Data");

// The identifier when it can be used as one folder name, otherwise null (logged).
QString checkedComponent(const QString& identifier, const char* what)
{
    if (FilePath::isSafeComponent(identifier))
        return identifier;
    QV_LOG_ERROR("Refused %1 for a folder name: '%2'", what, identifier);
    // Null and not merely empty: the callers test isNull() to stop before they join anything.
    return {};
}

// The account of an operation on its folders; null (logged) when there is none.
QString accountFolderName(const QString& accountId, const char* operation)
{
    // The component check would refuse an empty account as well, but its message could not name
    // the operation that lacked one.
    if (accountId.isEmpty()) {
        QV_LOG_ERROR("%1: no account", operation);
        return {};
    }
    return checkedComponent(accountId, "account");
}

// Creates the folder; a failure is logged with `pattern` and the path still returned,
// so the caller's later file operations fail on their own.
QString createdFolder(const QString& path, const char* pattern)
{
    // Null comes from a refused identifier or a missing root: nothing is created for it, and the
    // caller gets the null back.
    if (path.isNull())
        return path;
    QString error;
    // makePath stands first in the condition, so the folder is created even without a pattern; a
    // null pattern only keeps a failure out of the log.
    if (!FilePath::makePath(path, &error) && pattern)
        QV_LOG_ERROR(pattern, error);
    return path;
}

QString createdTempFolder(const QString& path)
{
    // The %1 receives the system's reason for the failure, not the path.
    return createdFolder(path, "CREATION TEMP DIRECTORY : %1");
}

// The leading dot starts no extension, so ".metadata" and ".metadata.abc" both reduce to
// ".metadata" and match, while ".metadata.a.b" reduces to ".metadata.a" and does not.
bool isMetadataFile(const QString& path)
{
    // ".metadata.tvtmp-…" is a write of a ".metadata" on its way: a walk meanwhile would
    // take it for a second object of the same identifier.
    return FilePath::lastComponentWithoutExtension(path) == QLatin1String(".metadata") &&
           !AtomicFile::isTemporary(path);
}

// How the walk builds a child's path, and so how the paths it reports are spelled.
enum class ChildPath
{
    // Exactly one "/" in between: "a/" and "b" give "a/b".
    Joined,
    // The folder's text is kept letter for letter: "a/" and "b" give "a//b".
    Concatenated
};

// The walk behind getAllMetadataFromPath and getAllFilesFromPath. `visited` holds the
// folders already entered, so that a link back to a parent does not loop.
void collectFiles(const QString& path, QStringList& files, bool (*accept)(const QString&), ChildPath childPath,
                  QSet<QString>& visited)
{
    // Links are followed, so a link to a folder is walked like a folder. A start path that is
    // itself a file goes straight to the filter.
    if (!FilePath::isFolder(path)) {
        if (accept(path))
            files.append(path);
        return;
    }
    // The canonical path has its links resolved, so two routes to one folder give one key. Only
    // the first route is walked, and its files are reported under the path they were reached by,
    // not the canonical one.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (visited.contains(canonical))
        return;
    visited.insert(canonical);
    QStringList entries;
    FilePath::listEntries(path, &entries);
    for (const QString& entry : std::as_const(entries)) {
        const QString child =
            childPath == ChildPath::Joined ? FilePath::join(path, entry) : path + QLatin1Char('/') + entry;
        // Deletability depends on the folder that holds the child, so a read-only folder is
        // entered but yields nothing. The start path itself is not tested.
        if (FilePath::isDeletable(child))
            collectFiles(child, files, accept, childPath, visited);
    }
}

} // namespace

QString FileSystem::homeDirectory()
{
    return SettingsManager::rootFolderPath();
}

QString FileSystem::pathForKind(DataKind kind, const QString& accountId)
{
    const QString account = checkedComponent(accountId, "account");
    if (account.isNull())
        return {};
    // A missing root needs no test of its own: the inner join gives null and the outer one passes
    // it on.
    return FilePath::join(FilePath::join(homeDirectory(), kData, account), dataKindFolderName(kind));
}

QString FileSystem::objectFolder(DataKind kind, const QString& accountId, const QString& objectId)
{
    const QString folder = pathForKind(kind, accountId);
    // For kinds without object folders the identifier is neither used nor checked, and the kind's
    // own folder is the answer.
    if (folder.isNull() || !dataKindHasObjectFolders(kind))
        return folder;
    // Must come before the check below, which would refuse an empty identifier.
    if (objectId.isEmpty())
        return FilePath::join(folder, UUIDShort::UUIDShortString());
    const QString object = checkedComponent(objectId, "object identifier");
    // A refused identifier has to become null explicitly: joining an empty component gives the
    // base, so the caller would otherwise receive the folder of the whole kind as if it were one
    // object's.
    return object.isNull() ? QString() : FilePath::join(folder, object);
}

QString FileSystem::getDotCloudPath(const QString& accountId)
{
    const QString account = accountFolderName(accountId, "getDotCloudPath");
    if (account.isNull())
        return {};
    return FilePath::join(FilePath::join(homeDirectory(), kData, account), QStringLiteral(".Cloud"));
}

void FileSystem::getAllMetadataFromPath(const QString& path, QStringList& files)
{
    // Runs before the walk touches the disk; getAllFilesFromPath makes no such check.
    GuiThreadFileReads::check(path);
    QSet<QString> visited;
    collectFiles(path, files, isMetadataFile, ChildPath::Joined, visited);
}

void FileSystem::getAllFilesFromPath(const QString& path, QStringList& files)
{
    QSet<QString> visited;
    collectFiles(
        path, files, [](const QString&) { return true; }, ChildPath::Concatenated, visited);
}

// Looks at one fixed depth, <path>/<entry>/<subDirectory>/<name>, without recursion and without
// the deletability test of the walks above.
QMap<QString, QStringList> FileSystem::filesByDirectoryFromPath(const QString& path, const QString& extension,
                                                                const QString& subDirectory)
{
    QMap<QString, QStringList> result;
    QStringList entries;
    FilePath::listEntries(path, &entries);
    for (const QString& entry : std::as_const(entries)) {
        const QString folder = FilePath::join(path, entry);
        if (!FilePath::isFolder(folder))
            continue;
        // An empty subDirectory gives the folder itself, so its direct files are taken.
        const QString inner = FilePath::join(folder, subDirectory);
        QStringList names;
        FilePath::listEntries(inner, &names);
        for (const QString& name : std::as_const(names)) {
            const QString file = FilePath::join(inner, name);
            // The comparison is case-sensitive ("PNG" is not "png") and comes first, so the disk
            // is asked only about names that match. The key is created by the first match, which
            // keeps folders without one out of the map.
            if (FilePath::extension(name) == extension && !FilePath::isFolder(file))
                result[entry].append(file);
        }
    }
    return result;
}

QString FileSystem::tempDirectory()
{
    return createdTempFolder(FilePath::join(homeDirectory(), kTemp));
}

QString FileSystem::tempTemplatesRoot()
{
    return FilePath::join(homeDirectory(), kTemp, QStringLiteral("Templates"));
}

QString FileSystem::tempTemplatesDirectory(const QString& accountId)
{
    const QString account = accountFolderName(accountId, "tempTemplatesDirectory");
    if (account.isNull())
        return {};
    return createdTempFolder(FilePath::join(tempTemplatesRoot(), account));
}

QString FileSystem::tempEventsDirectory(const QString& accountId)
{
    const QString account = accountFolderName(accountId, "tempEventsDirectory");
    if (account.isNull())
        return {};
    const QString events = FilePath::join(homeDirectory(), kTemp, QStringLiteral("Events"));
    return createdTempFolder(FilePath::join(events, account, UUIDShort::UUIDShortString()));
}

QString FileSystem::routingDirectoryWithCampaignID(const QString& accountId, const QString& campaignId)
{
    // Checked before the account, so when both are bad only the campaign is logged.
    const QString campaign = checkedComponent(campaignId, "campaign identifier");
    if (campaign.isNull())
        return {};
    const QString account = accountFolderName(accountId, "routingDirectoryWithCampaignID");
    if (account.isNull())
        return {};
    const QString routing = FilePath::join(homeDirectory(), kTemp, QStringLiteral("Routing"));
    return createdTempFolder(FilePath::join(FilePath::join(routing, account, campaign), UUIDShort::UUIDShortString()));
}

QString FileSystem::get_temp_PVW_path()
{
    // Without a pattern a failed creation is not logged, and the path is returned all the same.
    return createdFolder(FilePath::join(homeDirectory(), kTemp, QStringLiteral("Pvw")), nullptr);
}

QString FileSystem::get_temp_path_of_id(const QString& identifier)
{
    const QString folderName = checkedComponent(identifier, "temporary folder identifier");
    if (folderName.isNull())
        return {};
    return createdFolder(FilePath::join(homeDirectory(), kTemp, folderName), nullptr);
}

QString FileSystem::cacheDirectory()
{
    return cacheDirectoryWithHomeDirectory(homeDirectory());
}

QString FileSystem::cacheDirectoryWithHomeDirectory(const QString& folder)
{
    return createdFolder(FilePath::join(folder, QStringLiteral("Cache")), "CREATION CACHE DIRECTORY : %1");
}

QString FileSystem::supportDirectory()
{
    // Independent of the data root, and only named here, not created.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/VI4/");
}
