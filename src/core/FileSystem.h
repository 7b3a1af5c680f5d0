#pragma once

#include "DataKind.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Where the data of the application lies on disk. Every path hangs off the data root
// (SettingsManager::rootFolderPath), read again at each call; when there is no data
// root every path built from it is null.
//
// Stateless, and callable from any thread. Operations on one account's folders take
// the account: the caller holds the open account, nothing here remembers one.
class FileSystem
{
public:
    FileSystem() = delete;

    // The data root, or null when the paths settings give none.
    static QString homeDirectory();

    // <root>/Data/<account>/<kind folder>; null for a missing root or an account that
    // is not a single folder name.
    static QString pathForKind(DataKind kind, const QString& accountId);
    // The folder of one object: pathForKind, plus the object's identifier for the kinds
    // that have object folders. An empty identifier gives a fresh folder name at each
    // call, so an object must be given its identifier before it is saved.
    static QString objectFolder(DataKind kind, const QString& accountId, const QString& objectId);

    // <root>/Data/<account>/.Cloud: copies of the metadata of deleted lists and
    // blacklists. Null for an account that is not a single folder name.
    static QString getDotCloudPath(const QString& accountId);

    // Appends, depth first in listing order, every file under `path` named ".metadata"
    // (possibly with a further extension). Entries the user may not delete are skipped
    // with all their content.
    static void getAllMetadataFromPath(const QString& path, QStringList& files);
    // The same walk, appending every file.
    static void getAllFilesFromPath(const QString& path, QStringList& files);
    // For each folder directly under `path`, the files of <folder>/<subDirectory>
    // whose extension is exactly `extension`, keyed by the folder's name. Folders
    // without such files have no key.
    static QMap<QString, QStringList> filesByDirectoryFromPath(const QString& path, const QString& extension,
                                                               const QString& subDirectory);

    // <root>/Temp, created when missing.
    static QString tempDirectory();
    // <root>/Temp/Templates: the accounts' template work areas, only named (not created).
    static QString tempTemplatesRoot();
    // <root>/Temp/Templates/<account>, created when missing.
    static QString tempTemplatesDirectory(const QString& accountId);
    // <root>/Temp/Events/<account>/<fresh id>: a new folder at each call.
    static QString tempEventsDirectory(const QString& accountId);
    // <root>/Temp/Routing/<account>/<campaign id>/<fresh id>: a new folder at each
    // call. Null for an account or campaign identifier that is not a single folder name.
    static QString routingDirectoryWithCampaignID(const QString& accountId, const QString& campaignId);
    // <root>/Temp/Pvw, created.
    static QString get_temp_PVW_path();
    // <root>/Temp/<id>, created. Null for an identifier that would leave Temp.
    static QString get_temp_path_of_id(const QString& identifier);
    // <root>/Cache, created when missing.
    static QString cacheDirectory();
    // <folder>/Cache, created when missing.
    static QString cacheDirectoryWithHomeDirectory(const QString& folder);
    // <user data folder>/VI4/ (with the final "/"): the rich-text editor files.
    static QString supportDirectory();
};
