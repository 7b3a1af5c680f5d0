#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <mutex>
#include <thread>

// A serial queue: one thread of its own runs the submitted blocks one at a time, in
// the order they were submitted, and fires the queue's timers between them.
//
// `sync` called from the queue's own thread runs the block in line instead of
// waiting on itself. Blocks that throw are logged and do not stop the queue.
// Destroying the queue runs the blocks already submitted, drops its timers and
// joins the thread.
class DispatchQueue
{
public:
    using Block = std::function<void()>;
    using Clock = std::chrono::steady_clock;
    using TimerId = std::uint64_t;

    explicit DispatchQueue(QString label);
    ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    const QString& label() const { return m_label; }

    // True when called from the queue's own thread.
    bool isCurrent() const;

    void async(Block block);
    void sync(const Block& block);

    // Runs `work` on the queue and hands its result back to the caller.
    template <typename Work>
    auto syncResult(Work&& work) -> decltype(work())
    {
        using Result = decltype(work());
        if constexpr (std::is_void_v<Result>) {
            sync(std::forward<Work>(work));
        } else {
            std::optional<Result> result;
            sync([&] { result.emplace(work()); });
            return std::move(*result);
        }
    }

    // A timer whose block runs on the queue first after `start`, then every
    // `interval` (zero: once). A timer may fire up to `leeway` early, so that timers
    // due close together share one wake-up. Missed periods are skipped, not caught up.
    TimerId scheduleTimer(std::chrono::milliseconds start, std::chrono::milliseconds interval,
                          std::chrono::milliseconds leeway, Block block);
    // Stops a timer; a block already running finishes. Unknown identifiers are ignored.
    void cancelTimer(TimerId timer);

private:
    struct Timer
    {
        Clock::time_point deadline;
        std::chrono::milliseconds interval;
        std::chrono::milliseconds leeway;
        std::shared_ptr<Block> block;
    };

    void run();
    void runGuarded(const Block& block);
    // The block of the earliest timer due at `now` (rescheduling or removing the
    // timer), or null. Called with the lock held.
    std::shared_ptr<Block> takeDueTimer(Clock::time_point now);
    std::optional<Clock::time_point> nextDeadline() const;

    QString m_label;
    mutable std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    std::deque<Block> m_blocks;
    std::map<TimerId, Timer> m_timers;
    TimerId m_nextTimerId = 1;
    bool m_stopping = false;
    std::thread m_thread;
};
