#include "WorkerPool.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace WorkerPool {
namespace {

QThreadPool& pool()
{
    static QThreadPool* const instance = [] {
        auto* threads = new QThreadPool;
        threads->setMaxThreadCount(qMax(2, QThread::idealThreadCount()));
        return threads;
    }();
    return *instance;
}

} // namespace

void run(QObject* home, std::function<Continuation()> work)
{
    // The watcher lives on home's thread and goes with it: a result that arrives after
    // home is gone reaches nobody. Only the promise crosses threads.
    auto promise = std::make_shared<QPromise<Continuation>>();
    auto* watcher = new QFutureWatcher<Continuation>(home);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher] {
        const Continuation continuation = watcher->future().resultCount() > 0 ? watcher->result() : Continuation();
        watcher->deleteLater();
        if (continuation)
            continuation();
    });
    watcher->setFuture(promise->future());
    promise->start();
    pool().start([promise, work = std::move(work)] {
        promise->addResult(work());
        promise->finish();
    });
}

void waitForDone()
{
    pool().waitForDone();
}

} // namespace WorkerPool
