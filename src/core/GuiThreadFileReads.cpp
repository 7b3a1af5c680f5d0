#include "GuiThreadFileReads.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>

namespace {

std::atomic<bool> g_fails{false};

} // namespace

namespace GuiThreadFileReads {

bool fails()
{
    return g_fails.load();
}

void setFails(bool fails)
{
    g_fails = fails;
}

void check(const QString& path)
{
    // Without Dispatch: the file walk that calls it is part of the start, built before it.
    const QCoreApplication* app = QCoreApplication::instance();
    if (fails() && app && QThread::currentThread() == app->thread())
        qFatal("The GUI thread read %s: read it on a worker and hand the answer over", qPrintable(path));
}

} // namespace GuiThreadFileReads
