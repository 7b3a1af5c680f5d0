#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file through a temporary file that then replaces the old one, so a
// reader sees either the old content or the new, never a truncated file. The file is
// synced before the rename and its folder after it, so that a power cut also leaves
// one or the other.
namespace AtomicFile {

// Creates missing parent folders (owner only, see FilePath::makePath); the file is the
// owner's only (0600), as everything under the data folders. Every write, the sync and
// the close are checked: on any failure (a full disk among them) the old file is
// untouched, no temporary file is left, `error` (when given) receives the reason and the
// answer is false.
//
// A cache, which can always be made again, may skip the syncs (Sync::None): the rename
// still shows a reader the old content or the new, but a power cut may leave a damaged
// file, which its reader must then drop.
enum class Sync
{
    ToDisk,
    None
};
bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr, Sync sync = Sync::ToDisk);

} // namespace AtomicFile
