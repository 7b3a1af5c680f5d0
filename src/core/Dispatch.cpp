#include "Dispatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>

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

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);

// ThreadSanitizer cannot see the locks of Qt's thread pool (Qt is not built with it):
// the hand-over to the pool thread is marked by hand, or everything the callback
// carries shows as a race. The mark is the address of the functor holding the
// callback, which stays put when Qt moves the std::function along, so the pool
// thread reads nothing before it.
struct HandedOver
{
    std::function<void()> callback;
    void operator()()
    {
        __tsan_acquire(this);
        callback();
    }
};

std::function<void()> handedOver(std::function<void()> callback)
{
    std::function<void()> run = HandedOver{std::move(callback)};
    __tsan_release(run.target<HandedOver>());
    return run;
}
#else
std::function<void()> handedOver(std::function<void()> callback)
{
    return callback;
}
#endif

} // namespace

void runOnMainThreadSync(std::function<void()> callback)
{
    if (!callback)
        return;
    if (QCoreApplication* app = applicationToHopTo())
        QMetaObject::invokeMethod(app, std::move(callback), Qt::BlockingQueuedConnection);
    else
        callback();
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

void runInBackground(std::function<void()> callback)
{
    if (!callback)
        return;
    QThreadPool::globalInstance()->start(handedOver(std::move(callback)));
}
