#include "WorkerPool.h"

#include "core/HandOver.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>

#include <memory>

namespace WorkerPool {
namespace {

// How much lower than the server thread the pool's threads run (a nice value).
constexpr int LowerPriority = 10;

QThreadPool& pool()
{
    // One core is left to the server thread: a burst of work that took every core would
    // keep it waiting for one before it could answer anything.
    static QThreadPool* const instance = [] {
        auto* threads = new QThreadPool;
        threads->setMaxThreadCount(qMax(1, QThread::idealThreadCount() - 1));
        return threads;
    }();
    return *instance;
}

// The pool's threads yield to the server thread whenever it has something to do, on a
// loaded machine too. On Linux a thread has a nice value of its own.
void lowerThisThread()
{
    thread_local const bool lowered = [] {
        errno = 0;
        const int current = getpriority(PRIO_PROCESS, 0);
        return errno == 0 && setpriority(PRIO_PROCESS, pid_t(gettid()), current + LowerPriority) == 0;
    }();
    Q_UNUSED(lowered);
}

} // namespace

void run(QObject* home, std::function<Continuation()> work)
{
    // The watcher lives on home's thread and goes with it: a result that arrives after
    // home is gone reaches nobody. Only the promise crosses threads.
    auto promise = std::make_shared<QPromise<Continuation>>();
    // The result comes back through Qt's future, as unseen by the thread checks as the pool.
    const void* const resultMark = promise.get();
    auto* watcher = new QFutureWatcher<Continuation>(home);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, resultMark] {
        HandOver::acquire(resultMark);
        const Continuation continuation = watcher->future().resultCount() > 0 ? watcher->result() : Continuation();
        watcher->deleteLater();
        if (continuation)
            continuation();
    });
    watcher->setFuture(promise->future());
    promise->start();
    pool().start(HandOver::toPool([promise, work = std::move(work)] {
        lowerThisThread();
        promise->addResult(work());
        HandOver::release(promise.get());
        promise->finish();
    }));
}

void waitForDone()
{
    pool().waitForDone();
}

} // namespace WorkerPool
