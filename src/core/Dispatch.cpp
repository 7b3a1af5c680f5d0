#include "Dispatch.h"

#include "HandOver.h"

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
