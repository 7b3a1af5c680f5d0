#pragma once

#include <QString>

#include <functional>

// Puts files already written and renamed into place onto the disk (fsync of the file,
// then of its folder) on a thread of its own. A flush waits on the disk, and on a busy
// disk for seconds: the window's thread hands its files here and goes on. Until the
// flush a power cut may lose the newest text (a killed program does not: the text is in
// the system's cache); a failed flush is logged, the file itself stays as written.
namespace laterdiskflush {

// Whether a flush asked on this thread goes to the flushing thread: on the application's
// main (window) thread, once the application object exists.
bool defersOnThisThread();

// Flushes the file at the path and its folder soon. Several requests for one path
// before its flush make one flush.
void request(const QString& filePath);

// Returns once every flush requested before the call is done (at the end of a test, or
// before a step that must find the files on the disk).
void waitForAll();

// Called on the flushing thread with each path it flushed and whether the flush held;
// empty to stop. For the tests, which check which thread does the work.
void setFlushObserver(std::function<void(const QString& filePath, bool flushed)> observer);

} // namespace laterdiskflush
