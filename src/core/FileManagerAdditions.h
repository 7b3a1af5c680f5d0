#pragma once

#include <QString>

// Folder copies and clean-ups.
namespace FileManagerAdditions {

// Copies each direct entry of `source` (a folder with all its content) into
// `destination`, which must exist. An entry that the destination already has is left
// as it is; with `recursively`, such a folder is merged instead: its missing entries
// are copied in, at every depth. Existing files are never replaced. False (logged) when
// the source could not be listed or an entry the destination lacked could not be
// copied (a full disk): the copy is then partial.
bool copyFolder(const QString& source, const QString& destination, bool recursively);

// Removes every direct entry of the folder (folders with their content); the folder
// itself stays.
void removeFolderContent(const QString& folder);

} // namespace FileManagerAdditions
