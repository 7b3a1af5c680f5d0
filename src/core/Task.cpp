#include "Task.h"

#include "DispatchQueue.h"
#include "Log.h"

#include <chrono>

namespace {

constexpr std::chrono::milliseconds Leeway(100);

std::chrono::milliseconds toMilliseconds(double seconds)
{
    return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000.0));
}

} // namespace

Task::Task() = default;

Task::~Task()
{
    std::shared_ptr<DispatchQueue> queue;
    {
        std::lock_guard lock(m_mutex);
        cancelTimerLocked();
        queue = std::move(m_queue);
    }
    // Released outside the lock; this may run on the queue's own thread (a firing
    // holding the last reference), which the queue allows.
    queue.reset();
}

void Task::start()
{
    startAfterDelay(1.0);
}

void Task::startAfterDelay(double seconds)
{
    QV_LOG_DEBUG("Task \"%1\" will start after delay %2s", className(), QString::number(seconds, 'f', 6));
    runAfterDelay(seconds);
}

void Task::runAfterDelay(double seconds)
{
    const std::chrono::milliseconds period = toMilliseconds(interval());
    auto queue = std::make_shared<DispatchQueue>(QStringLiteral("Task Queue : %1").arg(className()));
    std::shared_ptr<DispatchQueue> previous;
    {
        std::lock_guard lock(m_mutex);
        cancelTimerLocked();
        previous = std::exchange(m_queue, queue);
        const std::uint64_t generation = ++m_generation;
        const std::weak_ptr<Task> weak = weak_from_this();
        m_timer = queue->scheduleTimer(toMilliseconds(seconds), period, Leeway, [weak, generation] {
            if (const std::shared_ptr<Task> task = weak.lock())
                task->tick(generation);
        });
    }
    previous.reset(); // outside the lock
}

void Task::tick(std::uint64_t generation)
{
    {
        std::lock_guard lock(m_mutex);
        // A firing taken just before a stop or a restart.
        if (generation != m_generation || !m_timer)
            return;
        if (!m_isStarted) {
            QV_LOG_DEBUG("Task \"%1\" started", className());
            m_isStarted = true;
        }
        m_isExecuting = true;
    }
    execute();
    bool finished = false;
    {
        std::lock_guard lock(m_mutex);
        m_isExecuting = false;
        finished = !m_isStarted;
    }
    m_idle.notify_all();
    if (finished)
        QV_LOG_DEBUG("Task \"%1\" finished", className());
}

void Task::stop()
{
    bool finished = false;
    {
        std::lock_guard lock(m_mutex);
        m_isStarted = false;
        cancelTimerLocked();
        ++m_generation;
        finished = !m_isExecuting;
    }
    if (finished)
        QV_LOG_DEBUG("Task \"%1\" finished", className());
}

bool Task::runUnlessStopped(const std::function<void()>& write)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_timer)
            return false;
        ++m_writes;
    }
    // Whatever the write does, the count comes down: a stop waits on it.
    struct Ended
    {
        Task& task;
        ~Ended()
        {
            {
                std::lock_guard lock(task.m_mutex);
                --task.m_writes;
            }
            task.m_idle.notify_all();
        }
    } ended{*this};
    if (write)
        write();
    return true;
}

bool Task::waitUntilStopped(std::chrono::milliseconds bound) const
{
    std::unique_lock lock(m_mutex);
    m_idle.wait_for(lock, bound, [this] { return !m_isExecuting && m_writes == 0; });
    // A write under way is local work that ends on its own: it is never cut.
    m_idle.wait(lock, [this] { return m_writes == 0; });
    return !m_isExecuting;
}

void Task::cancelTimerLocked()
{
    if (m_timer && m_queue)
        m_queue->cancelTimer(*m_timer);
    m_timer.reset();
}

bool Task::isRunning() const
{
    std::lock_guard lock(m_mutex);
    return m_timer.has_value() || m_isExecuting;
}

bool Task::isStarted() const
{
    std::lock_guard lock(m_mutex);
    return m_isStarted;
}

bool Task::isExecuting() const
{
    std::lock_guard lock(m_mutex);
    return m_isExecuting;
}
