#pragma once

#include "storage/BaseMetadataObject.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <memory>

// The object folders of lists and blacklists: each holds a ".metadata" file and the
// object's database. Listing reads the metadata files only, never a database.
namespace metadatafolders {

// Saves a new object in a fresh folder named by a new short identifier; on failure the
// folder it made is removed again and `error` tells why.
bool saveInFreshFolder(BaseMetadataObject& metadata, Error* error);

// Paths of every ".metadata" file below `folder`, depth first (FileSystem).
QStringList metadataFilesUnder(const QString& folder);

// The object read from a ".metadata" file, its folder becoming `path`; null when the
// file is missing or cannot be decoded.
template <typename T> std::shared_ptr<T> loadFromFile(const QString& path, const QString& accountID)
{
    auto metadata = std::make_shared<T>(accountID);
    if (path.isEmpty() || !metadata->loadFromMetadataFile(path))
        return nullptr;
    metadata->setPath(QFileInfo(path).absolutePath());
    return metadata;
}

// Every object under `folder` in walk order; files that do not load are passed over.
template <typename T> QList<std::shared_ptr<T>> loadAllUnder(const QString& folder, const QString& accountID)
{
    QList<std::shared_ptr<T>> objects;
    for (const QString& file : metadataFilesUnder(folder)) {
        if (auto metadata = loadFromFile<T>(file, accountID))
            objects.append(metadata);
    }
    return objects;
}

// Keeps a copy of the object's ".metadata" in the account's ".Cloud" folder under a new
// short identifier, then, only when the copy succeeded, removes the object's folder
// (which must lie inside the folder of its kind). Answers whether both were done.
bool recycle(const BaseMetadataObject& metadata);

} // namespace metadatafolders
