#pragma once

// Copies a file chunk by chunk, so that a large copy can be followed and stopped. The
// bytes go from file to file inside the kernel where the system allows it (no pass
// through this process, a shared-block clone on file systems that have them), and
// through a buffer elsewhere.
#include <QString>

#include <atomic>
#include <functional>

namespace ChunkedFileCopy {

constexpr qint64 DefaultChunkBytes = 16 * 1024 * 1024;

// Empty on success, else why; the partial copy is removed on any failure and on a stop
// (`cancel` is looked at between chunks). `progress` hears the share done, from 0 to 1,
// at most once per whole percent.
QString copy(const QString& source, const QString& destination, const std::atomic<bool>& cancel,
             const std::function<void(double)>& progress, qint64 chunkBytes = DefaultChunkBytes);

} // namespace ChunkedFileCopy
