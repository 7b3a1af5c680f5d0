#pragma once

#include <functional>
#include <memory>
#include <vector>

// Hops between the main thread (the thread of the QCoreApplication) and the
// background. An empty callback is ignored by all three.
//
// Without a QCoreApplication there is no main event loop to hop to: both main-thread
// helpers then run the callback at once, on the caller's thread.
//
// Callbacks must not throw: they run inside the event loop or the thread pool.

// Runs the callback on the main thread and returns once it has run. On the main
// thread it runs in line, so it never waits on itself. Never call it from a thread
// the main thread is waiting for.
void runOnMainThreadSync(std::function<void()> callback);

// Runs the callback on the main thread without waiting. On the main thread it runs
// in line and has finished when this returns; from another thread it is queued, and
// the callbacks one thread queues run in the order they were queued.
void runOnMainThreadAsync(std::function<void()> callback);

// Queues the callback on the global thread pool, from any thread; it never runs in
// line. Callbacks may run concurrently with each other.
void runInBackground(std::function<void()> callback);

// Lets go of the objects on the main thread, in their order (objects of the main thread
// held by something that may end on another one). Should the application end first, it
// drops its pending calls while holding their lock, which destroying widgets takes again:
// the objects are then kept, reachable, until the process ends.
void releaseOnMainThread(std::vector<std::shared_ptr<void>> objects);
