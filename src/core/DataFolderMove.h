#pragma once

#include <QString>

#include <atomic>
#include <functional>

// The move of the data root to another folder: the checks of the destination, the
// copy (with its verification), the switch of "paths.config" to the destination and the
// removal of the old root. The copy and the removal read and write whole trees: they
// run on a worker thread; the switch runs where the application reads its settings.
namespace DataFolderMove {

// The data root made in a chosen folder: "<folder>/Tarvonel Desktop".
QString destinationFor(const QString& chosenFolder);

enum class Refusal
{
    None,
    SameFolder, // the destination is the data root itself
    InsideRoot, // the destination lies inside the data root
    NotEmpty, // a folder that holds files already stands there
    NotWritable, // the destination cannot be made or written
    NoRoot // there is no data root to move
};

// Whether the data root may move to the destination. Checked before anything is
// copied; the check may leave an empty destination folder behind.
Refusal check(const QString& root, const QString& destination);

// Bytes copied so far and in all; called on the copying thread.
using Progress = std::function<void(qint64 copied, qint64 total)>;

// Copies the tree of `root` into `destination` (which check accepted), keeping the
// files' permissions and the links as links, then verifies that every file arrived
// whole. A copy that fails or is cancelled is removed again. False with `error` set.
bool copy(const QString& root, const QString& destination, const Progress& progress, const std::atomic<bool>* cancelled,
          QString* error);

// Points "paths.config" at the destination, keeping its other fields. False with
// `error` set.
bool switchTo(const QString& destination, QString* error);

// Removes the old root with everything in it. False with `error` set.
bool removeOld(const QString& root, QString* error);

} // namespace DataFolderMove
