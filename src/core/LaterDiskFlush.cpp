/*
 * Queues file paths and flushes them one after another on a single background thread. The
 * functions at the end share one DiskFlushThread, whose mutex guards the queue, the counters and
 * the observer. A request adds a path; the thread takes it out and flushes it with the mutex
 * released. At exit the destructor waits until the queue is empty.
 */
#include "LaterDiskFlush.h"

#include "FilePath.h"
#include "Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

class DiskFlushThread
{
public:
    static DiskFlushThread& instance()
    {
        // Destroyed at exit after the flushes still asked: nothing handed over is dropped.
        static DiskFlushThread flusher;
        return flusher;
    }

    void request(const QString& filePath)
    {
        std::lock_guard lock(m_mutex);
        ++m_requested;
        bool queued = false;
        for (const QString& path : m_pending)
            queued = queued || path == filePath;
        if (queued)
            ++m_done; // the flush already waiting covers this one
        else
            m_pending.push_back(filePath);
        // Started by the first request, so a program that flushes nothing has no extra thread.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        m_wake.notify_all();
    }

    void waitForAll()
    {
        std::unique_lock lock(m_mutex);
        const std::uint64_t target = m_requested;
        m_finished.wait(lock, [&] { return m_done >= target; });
    }

    void setObserver(std::function<void(const QString&, bool)> observer)
    {
        std::lock_guard lock(m_mutex);
        m_observer = std::move(observer);
    }

    ~DiskFlushThread()
    {
        {
            std::lock_guard lock(m_mutex);
            // Set under the mutex: otherwise run() could test its condition, miss both the change
            // and the wake-up, and sleep on while join() waits for it.
            m_stopping = true;
            m_wake.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stopping || !m_pending.empty(); });
            if (m_pending.empty())
                return; // stopping, and every request flushed
            const QString path = m_pending.front();
            // Taken out before the flush: a request for this path made during the fsync then
            // queues another one, since its newer text may have missed this one.
            m_pending.pop_front();
            lock.unlock();
            const bool flushed = flush(path);
            lock.lock();
            // Called with the mutex held: an observer that calls request(), waitForAll() or
            // setFlushObserver() would block on it for good.
            if (m_observer)
                m_observer(path, flushed);
            ++m_done;
            m_finished.notify_all();
        }
    }

    static bool flush(const QString& path)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        // A file replaced or removed since is someone else's to flush.
        if (fd < 0)
            return true;
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        // A rename is recorded in the folder, so the folder is flushed too, even when the fsync of
        // the file failed.
        const bool folderSynced = FilePath::syncFolder(QFileInfo(path).absolutePath());
        if (!synced || !folderSynced)
            QV_LOG_ERROR("[FILE] ERROR FLUSHING %1 TO THE DISK", path);
        return synced && folderSynced;
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::deque<QString> m_pending;
    // Less m_done, this is the number of paths waiting or being flushed: requests for a, b and a
    // again, all still waiting, give 3 - 1 = 2.
    std::uint64_t m_requested = 0;
    std::uint64_t m_done = 0;
    bool m_stopping = false;
    std::function<void(const QString&, bool)> m_observer;
    std::thread m_thread;
};

} // namespace

namespace laterdiskflush {

bool defersOnThisThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

void request(const QString& filePath)
{
    DiskFlushThread::instance().request(filePath);
}

void waitForAll()
{
    DiskFlushThread::instance().waitForAll();
}

void setFlushObserver(std::function<void(const QString& filePath, bool flushed)> observer)
{
    DiskFlushThread::instance().setObserver(std::move(observer));
}

} // namespace laterdiskflush
