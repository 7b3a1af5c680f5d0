#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class DispatchQueue;

// A periodic job of an account session: `execute` runs on a serial queue of the
// task's own ("Task Queue : <class name>"), first `delay` seconds after a start, then
// every `interval` seconds (read once per start), with 0.1 s of leeway. Ticks of one
// task never overlap: a long tick delays the next one and the firings missed meanwhile
// are merged into it.
//
// `stop` may be called from any thread but the task's own queue: no tick begins after
// it, and a tick already running finishes (isRunning stays true until then). A
// stopped task may be started again, on a new queue.
//
// What a task writes into the account goes through `runUnlessStopped`: once the task is
// stopped, no such write begins, so that a tick (or a request's answer) that outlives the
// stop and the session writes nothing into a closed account. `waitUntilStopped` waits for
// a running tick a bounded time, and for a write under way until it ends.
//
// Tasks are made with std::make_shared (the ticks reach the task through a weak
// reference; a task that nobody holds any more stops ticking).
class Task : public std::enable_shared_from_this<Task>
{
public:
    Task();
    virtual ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // startAfterDelay with 1 s.
    virtual void start();
    void startAfterDelay(double seconds);
    virtual void stop();
    // Makes the queue and the timer; startAfterDelay logs, then calls it.
    void runAfterDelay(double seconds);

    // True while the task has a timer, or a tick is running `execute`.
    bool isRunning() const;
    bool isStarted() const;
    bool isExecuting() const;

    // Runs `write` unless the task is stopped (or was never started); true when it ran.
    // A stop that comes meanwhile waits for it to end. Any thread.
    bool runUnlessStopped(const std::function<void()>& write);
    // After a stop: waits until no tick and no write runs, at most `bound` for a tick (a
    // request the service does not answer) and as long as a write takes; true when no
    // tick runs any more. A tick cut so writes nothing more.
    bool waitUntilStopped(std::chrono::milliseconds bound) const;

    // The job of one tick; the base does nothing.
    virtual void execute() {}
    // The period in seconds; the base answers 1.
    virtual double interval() const { return 1.0; }
    // The name in the task's log lines and queue label.
    virtual QString className() const { return QStringLiteral("Task"); }

private:
    void tick(std::uint64_t generation);
    void cancelTimerLocked();

    mutable std::mutex m_mutex;
    // Told when a tick or a write ends.
    mutable std::condition_variable m_idle;
    bool m_isStarted = false;
    bool m_isExecuting = false;
    int m_writes = 0;
    // Each start gets a new generation; a tick of an older one does nothing.
    std::uint64_t m_generation = 0;
    std::shared_ptr<DispatchQueue> m_queue;
    std::optional<std::uint64_t> m_timer;
};
