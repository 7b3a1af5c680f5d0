#include "Dispatch.h"

#include "HandOver.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>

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
    QThreadPool::globalInstance()->start(HandOver::toPool(std::move(callback)));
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
