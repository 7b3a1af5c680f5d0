#pragma once

#include "Error.h"

#include <QString>

// Unpacking of zip archives that come from outside (downloaded templates, change
// files). Every entry is checked before anything is written: its path must stay inside
// the target folder (no absolute path, drive letter or ".." component; "\" counts as a
// separator), it must be a plain file or folder (no link), and the archive must stay
// within the entry count and the total unpacked size given, counted on the bytes
// actually inflated rather than on what the entry headers claim.
namespace ZipArchive {

inline const QString ErrorDomain = QStringLiteral("ZipArchive");
enum ErrorCode
{
    CannotOpen = 1,
    UnsafeEntry = 2,
    TooLarge = 3,
    Corrupt = 4,
    WriteFailed = 5
};

struct Limits
{
    qsizetype maxEntries = 5'000;
    qint64 maxTotalBytes = 512LL * 1024 * 1024;
    // Whether every file reaches the disk before the folder is put in place. A copy that
    // is unpacked again at each start (the editor's files) does without the wait.
    bool durable = true;
};

// Unpacks the archive into the folder (created when missing). On any failure nothing
// of what this call wrote is left behind, and `error` says which entry and why.
bool extract(const QString& archivePath, const QString& folder, const Limits& limits, Error* error = nullptr);

// Packs the folder into the archive, entries named "<folder name>/<relative path>",
// empty folders kept. Written beside the archive and put in place only once whole, so
// an earlier archive is replaced and an incomplete one is never left; on failure
// `error` names the file or entry and why.
bool writeFolder(const QString& folder, const QString& archivePath, Error* error = nullptr);

// The entry name as a relative path ("a/b.png"), or null when it is unsafe.
QString safeEntryPath(const QString& entryName);

} // namespace ZipArchive
