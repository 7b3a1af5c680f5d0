#include "Dispatch.h"

#include "ExitInsideEventLoop.h"
#include "HandOver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iterator>
#include <mutex>

namespace {

// The application object when the caller is on another thread; null when the call
// should run in line (on the main thread, or when there is no application).
QCoreApplication* applicationToHopTo()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return nullptr;
    return app;
}

bool mainThreadWaitCheckFromEnvironment()
{
#ifndef NDEBUG
    return true;
#else
    const char* value = std::getenv("TARVONEL_FAIL_ON_MAIN_THREAD_WAIT");
    return value && value[0] == '1';
#endif
}

std::atomic<bool>& mainThreadWaitCheck()
{
    static std::atomic<bool> check{mainThreadWaitCheckFromEnvironment()};
    return check;
}

} // namespace

bool isOnMainThread()
{
    return !applicationToHopTo();
}

bool failsOnMainThreadWaits()
{
    return mainThreadWaitCheck().load();
}

void setFailsOnMainThreadWaits(bool fails)
{
    mainThreadWaitCheck() = fails;
}

void runOnMainThreadSync(std::function<void()> callback)
{
    if (!callback)
        return;
    if (QCoreApplication* app = applicationToHopTo()) {
        if (failsOnMainThreadWaits())
            qFatal("The thread \"%s\" waited for the main thread: hand the work over asynchronously",
                   qPrintable(QThread::currentThread()->objectName()));
        QMetaObject::invokeMethod(app, std::move(callback), Qt::BlockingQueuedConnection);
    } else {
        callback();
    }
}

void runOnMainThreadAsync(std::function<void()> callback)
{
    if (!callback)
        return;
    if (QCoreApplication* app = applicationToHopTo())
        QMetaObject::invokeMethod(app, std::move(callback), Qt::QueuedConnection);
    else
        callback();
}

namespace {

// Never destroyed: read by the stop that runs as the process ends.
struct OwnedPools
{
    std::mutex mutex;
    std::vector<QThreadPool*> pools;
    std::atomic<bool> stopping{false};
    bool routineAdded = false;
};

OwnedPools& ownedPools()
{
    static auto* const pools = new OwnedPools;
    return *pools;
}

void stopAtExit()
{
    stopBackgroundWork();
}

} // namespace

void registerOwnedPool(QThreadPool* pool)
{
    // And before the end of a process ended from inside its event loop, once the saves
    // were waited for (registered outside the pools' lock, which that stop takes).
    static const std::shared_ptr<void> atExitInsideTheLoop = ExitInsideEventLoop::addWait(
        QStringLiteral("the background pools"),
        [](QDeadlineTimer deadline) {
            // The saves are over: what still runs in them (a sign-out waiting for tasks that
            // the stopped window would end) gets the last moment a quit gives it.
            stopBackgroundWork(int(std::clamp<qint64>(deadline.remainingTime(), 100, 3000)));
        },
        ExitInsideEventLoop::Stage::Threads);
    OwnedPools& owned = ownedPools();
    std::lock_guard lock(owned.mutex);
    owned.pools.push_back(pool);
    if (owned.routineAdded)
        return;
    owned.routineAdded = true;
    // Before the application object's members and the static objects go; at exit for a
    // program without one (an exit handler runs before the statics made before it).
    if (QCoreApplication::instance())
        qAddPostRoutine(stopAtExit);
    std::atexit(stopAtExit);
}

bool isStoppingBackgroundWork()
{
    return ownedPools().stopping.load();
}

void stopBackgroundWork(int boundMs)
{
    OwnedPools& owned = ownedPools();
    if (owned.stopping.exchange(true))
        return;
    std::vector<QThreadPool*> pools;
    {
        std::lock_guard lock(owned.mutex);
        pools = owned.pools;
    }
    QDeadlineTimer deadline(boundMs);
    for (QThreadPool* pool : pools) {
        if (!pool->waitForDone(int(std::max<qint64>(deadline.remainingTime(), 0)))) {
            // What has not started is dropped; what runs gets a last moment.
            pool->clear();
            pool->waitForDone(100);
        }
    }
}

QThreadPool* backgroundPool()
{
    // Never destroyed: stopped as the application goes (registerOwnedPool), not by a
    // static destructor after the application object is gone.
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setObjectName(QStringLiteral("Background"));
        // The work is mostly file and database input, which blocks: more threads than
        // cores keep a slow disk from holding up the rest.
        made->setMaxThreadCount(std::max(4, QThread::idealThreadCount() * 2));
        registerOwnedPool(made);
        return made;
    }();
    return pool;
}

void runInBackground(std::function<void()> callback)
{
    // A stopped pool starts nothing: the process is ending.
    if (!callback || isStoppingBackgroundWork())
        return;
    backgroundPool()->start(HandOver::toPool(std::move(callback)));
}

namespace {

// Objects waiting for their release on the main thread: kept if the call never runs.
struct MainThreadRelease
{
    std::vector<std::shared_ptr<void>> objects;

    ~MainThreadRelease()
    {
        if (objects.empty())
            return;
        static std::mutex mutex;
        static auto* kept = new std::vector<std::shared_ptr<void>>;
        std::lock_guard lock(mutex);
        kept->insert(kept->end(), std::make_move_iterator(objects.begin()), std::make_move_iterator(objects.end()));
    }
};

} // namespace

void releaseOnMainThread(std::vector<std::shared_ptr<void>> objects)
{
    auto release = std::make_shared<MainThreadRelease>();
    release->objects = std::move(objects);
    runOnMainThreadAsync([release] {
        for (std::shared_ptr<void>& object : release->objects)
            object.reset();
        release->objects.clear();
    });
}
