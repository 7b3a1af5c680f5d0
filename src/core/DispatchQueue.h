#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

// A serial queue: one thread of its own runs the submitted blocks one at a time, in
// the order they were submitted, and fires the queue's timers between them.
//
// `sync` called from the queue's own thread runs the block in line instead of
// waiting on itself. Called from another thread while the queue is idle (nothing
// submitted before it is waiting or running), it runs the block on the caller's
// thread: the queue's thread holds off until it ends, so blocks still run one at a
// time and in order, without two thread switches per call. During such a block
// `isCurrent` is true on the caller's thread. Blocks that throw are logged and do not stop the queue.
// Destroying the queue runs the blocks already submitted, drops its timers and
// joins the thread. A queue may be destroyed by one of its own blocks (a block
// holding the last reference to it, or to an object owning it): its thread then
// finishes the blocks already submitted on its own and ends.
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

    const QString& label() const;

    // True when called from the queue's own thread.
    bool isCurrent() const;

    void async(Block block);
    void sync(const Block& block);

    // Runs `work` on the queue and hands its result back to the caller.
    template <typename Work> auto syncResult(Work&& work) -> decltype(work())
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
    // What the thread works on. The thread holds it as well, so that it outlives a
    // queue destroyed from the thread itself.
    struct State;

    // Runs the block on the calling thread when the queue is idle; false otherwise.
    bool runHereIfIdle(const Block& block);

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};
