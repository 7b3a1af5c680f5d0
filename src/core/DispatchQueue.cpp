#include "DispatchQueue.h"

#include "Log.h"
#include "ThreadName.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <map>
#include <mutex>

struct DispatchQueue::State
{
    struct Timer
    {
        Clock::time_point deadline;
        std::chrono::milliseconds interval;
        std::chrono::milliseconds leeway;
        std::shared_ptr<Block> block;
    };

    explicit State(QString label)
        : label(std::move(label))
    {
    }

    void run();
    void runGuarded(const Block& block) const;
    // The block of the earliest timer due at `now` (rescheduling or removing the
    // timer), or null. Called with the lock held.
    std::shared_ptr<Block> takeDueTimer(Clock::time_point now);
    std::optional<Clock::time_point> nextDeadline() const;

    const QString label;
    std::mutex mutex;
    std::condition_variable wakeUp;
    std::deque<Block> blocks;
    std::map<TimerId, Timer> timers;
    TimerId nextTimerId = 1;
    bool stopping = false;
    // A block is running, on the queue's thread or on a caller's (an idle sync).
    bool busy = false;
    // The queue's thread waits for a caller's block to end before it goes on.
    bool waitingOnCaller = false;
};

namespace {

// The queue whose block a caller's thread is running for an idle sync.
thread_local const void* t_queueRunHere = nullptr;

} // namespace

DispatchQueue::DispatchQueue(QString label)
    : m_state(std::make_shared<State>(std::move(label)))
{
    m_thread = std::thread([state = m_state] { state->run(); });
}

DispatchQueue::~DispatchQueue()
{
    std::map<TimerId, State::Timer> timers; // their blocks are released outside the lock
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
        timers.swap(m_state->timers);
    }
    m_state->wakeUp.notify_all();
    if (m_thread.joinable()) {
        // Destroyed by one of its own blocks: the thread cannot join itself; it holds
        // the state and ends once the blocks already submitted have run.
        if (isCurrent())
            m_thread.detach();
        else
            m_thread.join();
    }
}

const QString& DispatchQueue::label() const
{
    return m_state->label;
}

bool DispatchQueue::isCurrent() const
{
    return std::this_thread::get_id() == m_thread.get_id() || t_queueRunHere == m_state.get();
}

void DispatchQueue::async(Block block)
{
    if (!block)
        return;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->blocks.push_back(std::move(block));
    }
    m_state->wakeUp.notify_one();
}

void DispatchQueue::sync(const Block& block)
{
    if (!block)
        return;
    if (isCurrent()) {
        block();
        return;
    }
    if (runHereIfIdle(block))
        return;
    std::promise<void> done;
    std::exception_ptr failure;
    async([&] {
        try {
            block();
        } catch (...) {
            failure = std::current_exception();
        }
        done.set_value();
    });
    done.get_future().wait();
    if (failure)
        std::rethrow_exception(failure);
}

bool DispatchQueue::runHereIfIdle(const Block& block)
{
    // The state is held here: the block may release the last reference to the queue.
    const std::shared_ptr<State> state = m_state;
    {
        std::lock_guard lock(state->mutex);
        if (state->busy || state->stopping || !state->blocks.empty())
            return false;
        state->busy = true;
    }
    struct Release
    {
        State& state;
        const void* previous;
        ~Release()
        {
            t_queueRunHere = previous;
            bool wake = false;
            {
                std::lock_guard lock(state.mutex);
                state.busy = false;
                wake = state.waitingOnCaller;
            }
            // Only when the queue's thread was given work meanwhile: waking it for
            // nothing would cost every idle sync a switch of threads.
            if (wake)
                state.wakeUp.notify_all();
        }
    } release{*state, t_queueRunHere};
    t_queueRunHere = state.get();
    block();
    return true;
}

DispatchQueue::TimerId DispatchQueue::scheduleTimer(std::chrono::milliseconds start, std::chrono::milliseconds interval,
                                                    std::chrono::milliseconds leeway, Block block)
{
    TimerId id = 0;
    {
        std::lock_guard lock(m_state->mutex);
        id = m_state->nextTimerId++;
        m_state->timers.emplace(
            id, State::Timer{Clock::now() + start, interval, leeway, std::make_shared<Block>(std::move(block))});
    }
    m_state->wakeUp.notify_one();
    return id;
}

void DispatchQueue::cancelTimer(TimerId timer)
{
    std::shared_ptr<Block> cancelled;
    {
        std::lock_guard lock(m_state->mutex);
        if (const auto it = m_state->timers.find(timer); it != m_state->timers.end()) {
            cancelled = std::move(it->second.block);
            m_state->timers.erase(it);
        }
    }
    // The timer's block (and what it holds) is released outside the lock.
}

std::optional<DispatchQueue::Clock::time_point> DispatchQueue::State::nextDeadline() const
{
    std::optional<Clock::time_point> next;
    for (const auto& [id, timer] : timers) {
        const auto earliest = timer.deadline - timer.leeway;
        if (!next || earliest < *next)
            next = earliest;
    }
    return next;
}

std::shared_ptr<DispatchQueue::Block> DispatchQueue::State::takeDueTimer(Clock::time_point now)
{
    auto due = timers.end();
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        const Timer& timer = it->second;
        if (timer.deadline - timer.leeway <= now && (due == timers.end() || timer.deadline < due->second.deadline))
            due = it;
    }
    if (due == timers.end())
        return nullptr;
    Timer& timer = due->second;
    std::shared_ptr<Block> block = timer.block;
    if (timer.interval.count() <= 0) {
        timers.erase(due);
    } else {
        do {
            timer.deadline += timer.interval;
        } while (timer.deadline <= now);
    }
    return block;
}

void DispatchQueue::State::runGuarded(const Block& block) const
{
    try {
        block();
    } catch (const std::exception& e) {
        QV_LOG_ERROR("[QUEUE] %1: block failed: %2", label, e.what());
    } catch (...) {
        QV_LOG_ERROR("[QUEUE] %1: block failed", label);
    }
}

void DispatchQueue::State::run()
{
    ThreadName::setCurrent(label);
    std::unique_lock lock(mutex);
    for (;;) {
        // A caller's thread is running a block of this queue (an idle sync).
        if (busy) {
            waitingOnCaller = true;
            wakeUp.wait(lock);
            waitingOnCaller = false;
            continue;
        }
        // A finished block is released before the lock is taken again: what it holds
        // may be the last reference to the queue, whose destructor takes the lock.
        if (!blocks.empty()) {
            Block block = std::move(blocks.front());
            blocks.pop_front();
            busy = true;
            lock.unlock();
            runGuarded(block);
            block = nullptr;
            lock.lock();
            busy = false;
            continue;
        }
        if (stopping)
            return;
        if (std::shared_ptr<Block> timerBlock = takeDueTimer(Clock::now())) {
            busy = true;
            lock.unlock();
            runGuarded(*timerBlock);
            timerBlock.reset();
            lock.lock();
            busy = false;
            continue;
        }
        if (const auto deadline = nextDeadline())
            wakeUp.wait_until(lock, *deadline);
        else
            wakeUp.wait(lock);
    }
}
