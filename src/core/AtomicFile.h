#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file through a temporary file that then replaces the old one, so a
// reader sees either the old content or the new, never a truncated file. The file is
// synced before the rename and its folder after it, so that a power cut also leaves
// one or the other.
namespace AtomicFile {

enum class Access { Default, OwnerOnly };

// Creates missing parent folders (owner only, see FilePath::makePath). On failure the old file is untouched, `error`
// (when given) receives the reason and the answer is false.
bool write(const QString& path, const QByteArray& bytes, Access access = Access::Default, QString* error = nullptr);

} // namespace AtomicFile
