/*
 * Runs one operation on a detached thread and reports its end through a state block shared by the
 * object and the thread. start() hands the block to run(), which publishes the cancelled flag in a
 * thread-local pointer, waits out the delay and calls the operation. Static check points read that
 * pointer and throw a private type that run() catches, and run() then marks the state finished and
 * wakes the waiters.
 */
#include "QVThread.h"

#include "Log.h"
#include "ThreadName.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

// Target, operation, argument and delay are set in the constructor, before a thread exists, and
// are read without the lock. The mutex guards name, started and finished; cancelled is atomic
// because check points poll it without locking.
struct QVThread::State
{
    std::shared_ptr<void> target;
    Operation operation;
    QVariant argument;
    float delay = 0;

    mutable std::mutex mutex;
    QString name;
    bool started = false;
    bool finished = false;
    mutable std::condition_variable finishedChanged;

    std::atomic<bool> cancelled = false;
};

namespace {

// Thrown at a check point to unwind the worker to its entry point. Deliberately not
// a std::exception, so generic handlers in worker code do not catch it by accident.
struct WorkerExit
{};

// Null on a thread that is not inside run(), which is how the static functions tell a worker from
// other threads.
thread_local std::atomic<bool>* t_cancelled = nullptr;

} // namespace

QVThread::QVThread(std::shared_ptr<void> target, Operation operation, QVariant argument, float delay)
    : m_state(std::make_shared<State>())
{
    m_state->target = std::move(target);
    m_state->operation = std::move(operation);
    m_state->argument = std::move(argument);
    m_state->delay = delay;
}

QVThread::~QVThread() = default;

QString QVThread::name() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->name;
}

void QVThread::setName(const QString& name)
{
    std::lock_guard lock(m_state->mutex);
    m_state->name = name;
}

std::shared_ptr<void> QVThread::target() const
{
    return m_state->target;
}
QVariant QVThread::argument() const
{
    return m_state->argument;
}
float QVThread::delay() const
{
    return m_state->delay;
}

bool QVThread::start()
{
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->started)
            return false;
        m_state->started = true;
    }
    try {
        // The lambda keeps its own shared_ptr, so the state lives until run() returns even when
        // the QVThread is destroyed first.
        std::thread([state = m_state] { run(state); }).detach();
    } catch (const std::system_error& e) {
        // name() locks the same mutex, so it has to be called outside the locked blocks. The run
        // is then marked finished, to release waiters, but stays started: a second start() returns
        // false.
        QV_LOG_ERROR("[THREAD|Name:%1] Cannot start thread: %2", name(), e.what());
        {
            std::lock_guard lock(m_state->mutex);
            m_state->finished = true;
        }
        m_state->finishedChanged.notify_all();
        return false;
    }
    return true;
}

void QVThread::cancel()
{
    m_state->cancelled = true;
}
bool QVThread::isCancelled() const
{
    return m_state->cancelled;
}

bool QVThread::isFinished() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->finished;
}

bool QVThread::waitForFinished(int timeoutMs) const
{
    std::unique_lock lock(m_state->mutex);
    // Returns at once when the run has already finished. On an object that was not started it
    // waits the whole timeout and returns false.
    return m_state->finishedChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                             [this] { return m_state->finished; });
}

bool QVThread::isInsideWorker()
{
    return t_cancelled != nullptr;
}

void QVThread::endCurrentIfCancelled()
{
    if (t_cancelled && t_cancelled->load())
        throw WorkerExit{};
}

bool QVThread::endCurrent()
{
    if (!t_cancelled)
        return false;
    throw WorkerExit{};
}

void QVThread::run(const std::shared_ptr<State>& state)
{
    t_cancelled = &state->cancelled;
    QString name;
    {
        std::lock_guard lock(state->mutex);
        name = state->name;
    }
    ThreadName::setCurrent(name);
    try {
        // A run cancelled before this point skips both the delay and the operation, yet is still
        // marked finished below. A delay of 0.5 sleeps half a second; zero, negative, infinite or
        // NaN delays do not sleep.
        if (!state->cancelled) {
            // The flag is not looked at again after the delay: a run overtaken while
            // it slept stops at the operation's first check point.
            if (std::isfinite(state->delay) && state->delay > 0)
                std::this_thread::sleep_for(std::chrono::duration<float>(state->delay));
            if (state->operation)
                state->operation(state->argument);
        }
    } catch (const WorkerExit&) {
        // Ended at a check point; the operation's locals are already released.
    } catch (const std::exception& e) {
        QV_LOG_ERROR("[THREAD|Name:%1] Worker ended by an exception: %2", name, e.what());
    } catch (...) {
        QV_LOG_ERROR("[THREAD|Name:%1] Worker ended by an unknown exception", name);
    }
    t_cancelled = nullptr;

    {
        // Changed under the mutex so that a waiter between its test and its sleep cannot miss the
        // notification.
        std::lock_guard lock(state->mutex);
        state->finished = true;
    }
    state->finishedChanged.notify_all();
}
