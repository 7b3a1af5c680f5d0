#pragma once

#include <functional>
#include <memory>
#include <vector>

class QThreadPool;

// Hops between the main thread (the thread of the QCoreApplication) and the
// background. An empty callback is ignored by all three.
//
// Without a QCoreApplication there is no main event loop to hop to: both main-thread
// helpers then run the callback at once, on the caller's thread.
//
// Callbacks must not throw: they run inside the event loop or the thread pool.

// Whether the caller runs on the main thread (true without a QCoreApplication).
bool isOnMainThread();

// Runs the callback on the main thread and returns once it has run. On the main
// thread it runs in line, so it never waits on itself. Only for what must be done
// before the main event loop runs: once it runs, a thread that waits for the main
// thread is a deadlock waiting to happen (the main thread may be waiting for a queue,
// a lock or a pool slot that thread holds). Hand the result over with
// runOnMainThreadAsync instead.
void runOnMainThreadSync(std::function<void()> callback);

// Whether a wait for the main thread from another thread is a fault that ends the
// process at once (with the waiting thread's name), rather than a wait. On in debug
// builds and wherever TARVONEL_FAIL_ON_MAIN_THREAD_WAIT=1 is set (every test run).
bool failsOnMainThreadWaits();
void setFailsOnMainThreadWaits(bool fails);

// Runs the callback on the main thread without waiting. On the main thread it runs
// in line and has finished when this returns; from another thread it is queued, and
// the callbacks one thread queues run in the order they were queued.
void runOnMainThreadAsync(std::function<void()> callback);

// Queues the callback on the application's own thread pool, from any thread; it never
// runs in line. Callbacks may run concurrently with each other. Qt's global pool is
// left to Qt: its raster painting waits for it, so long or blocking work there would
// freeze the window.
void runInBackground(std::function<void()> callback);

// The pool runInBackground uses, for code that needs its handle (to wait for it in a
// test, say). Made on first use and kept for the process's lifetime.
QThreadPool* backgroundPool();

// The pools the application owns end before the process's static objects go: a task
// still running then would read what is being destroyed. Each pool registered here is
// stopped as the application object goes (or at exit without one): from then on it
// starts nothing new, and its work is waited for, at most `boundMs` in all; what has not
// started by then is dropped. A long task asks isStoppingBackgroundWork() between its
// steps and ends early.
void registerOwnedPool(QThreadPool* pool);
void stopBackgroundWork(int boundMs = 3000);
bool isStoppingBackgroundWork();

// Lets go of the objects on the main thread, in their order (objects of the main thread
// held by something that may end on another one). Should the application end first, it
// drops its pending calls while holding their lock, which destroying widgets takes again:
// the objects are then kept, reachable, until the process ends.
void releaseOnMainThread(std::vector<std::shared_ptr<void>> objects);
