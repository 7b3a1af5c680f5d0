#pragma once

#include <functional>

class QObject;

// Slow work of a request (checking a password with bcrypt, drawing a PDF document) runs
// on a pool of its own so that the server thread keeps answering other requests
// meanwhile.
namespace WorkerPool {

// Runs `work` on the pool; the continuation it answers then runs on `home`'s thread,
// unless `home` is gone by then.
using Continuation = std::function<void()>;
void run(QObject* home, std::function<Continuation()> work);
// Waits until no work runs: what the work reads (the service's keys, its settings)
// may then go.
void waitForDone();

} // namespace WorkerPool
