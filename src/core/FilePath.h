#pragma once

#include <QString>
#include <QStringList>

// Path texts and folder operations shared by the data-folder layout, the settings
// files and the file utilities. Paths are plain texts; a null text stands for "no
// path" and passes through the joins unchanged.
namespace FilePath {

// `base` and `component` with exactly one "/" between them. A null base gives null;
// an empty component gives the base without its trailing "/".
QString join(const QString& base, const QString& component);
QString join(const QString& base, const QString& a, const QString& b);

// The last component of a path, trailing "/" ignored.
QString lastComponent(const QString& path);

// The extension of the last component: the text after its last ".", without the dot.
// A leading dot does not start an extension (".metadata" has none).
QString extension(const QString& path);

// The last component without its extension (same leading-dot rule).
QString lastComponentWithoutExtension(const QString& path);

// True for an identifier that may be used as one folder name: 1 to 255 characters of
// the short-identifier alphabet (letters, digits, "-", "_"), optionally after one
// leading "." (a hidden staging folder). So no ".", "..", "/", "\", line end or other
// character can make a path built from it leave its parent.
bool isSafeComponent(const QString& identifier);

// Whether the path lies below the folder (not the folder itself), both made absolute
// and cleaned ("a/b/../c" is "a/c"). Every removal of a folder that is named by an
// identifier checks it first against the folder of its kind.
bool isStrictlyInside(const QString& path, const QString& folder);

// Creates the folder with every missing parent, each readable by its owner only
// (0700): they hold the user's data. True when it exists afterwards; otherwise `error`
// (when given) receives the system's reason.
bool makePath(const QString& path, QString* error = nullptr);

// Removes every permission of the group and of others from the file. True when it
// had some (and they were removed): a key file found so is worth a warning.
bool restrictToOwner(const QString& path);

// Flushes the folder's entries to disk (fsync), so that a file renamed into it stays
// renamed after a power cut. False when the folder cannot be opened or synced.
bool syncFolder(const QString& path);

// The names of a folder's direct entries, "." and ".." excluded, in the order the
// file system gives them. False (and `error`) when the folder cannot be listed.
bool listEntries(const QString& folder, QStringList* names, QString* error = nullptr);

// Whether the path is a folder (symbolic links followed).
bool isFolder(const QString& path);

// Whether the current user may delete the entry: its parent folder is writable and
// searchable.
bool isDeletable(const QString& path);

// Removes a file, a link or a folder with all its content.
bool removeEntry(const QString& path, QString* error = nullptr);

// Removes a folder with all its content. An empty or relative path is refused (false,
// nothing touched): an empty path names the working folder, so a path computation that
// failed must never become a removal there. Also refused: the root and the home folder.
bool removeFolderTree(const QString& folder);

} // namespace FilePath
