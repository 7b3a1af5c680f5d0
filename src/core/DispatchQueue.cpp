#include "DispatchQueue.h"

#include "Log.h"
#include "ThreadName.h"

#include <exception>
#include <future>

DispatchQueue::DispatchQueue(QString label)
    : m_label(std::move(label))
{
    m_thread = std::thread([this] { run(); });
}

DispatchQueue::~DispatchQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_timers.clear();
    }
    m_wakeUp.notify_all();
    if (m_thread.joinable()) {
        if (isCurrent())
            m_thread.detach(); // destroyed by one of its own blocks: cannot join itself
        else
            m_thread.join();
    }
}

bool DispatchQueue::isCurrent() const
{
    return std::this_thread::get_id() == m_thread.get_id();
}

void DispatchQueue::async(Block block)
{
    if (!block)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_blocks.push_back(std::move(block));
    }
    m_wakeUp.notify_one();
}

void DispatchQueue::sync(const Block& block)
{
    if (!block)
        return;
    if (isCurrent()) {
        block();
        return;
    }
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

DispatchQueue::TimerId DispatchQueue::scheduleTimer(std::chrono::milliseconds start, std::chrono::milliseconds interval,
                                                    std::chrono::milliseconds leeway, Block block)
{
    TimerId id = 0;
    {
        std::lock_guard lock(m_mutex);
        id = m_nextTimerId++;
        m_timers.emplace(id, Timer{Clock::now() + start, interval, leeway, std::make_shared<Block>(std::move(block))});
    }
    m_wakeUp.notify_one();
    return id;
}

void DispatchQueue::cancelTimer(TimerId timer)
{
    std::lock_guard lock(m_mutex);
    m_timers.erase(timer);
}

std::optional<DispatchQueue::Clock::time_point> DispatchQueue::nextDeadline() const
{
    std::optional<Clock::time_point> next;
    for (const auto& [id, timer] : m_timers) {
        const auto earliest = timer.deadline - timer.leeway;
        if (!next || earliest < *next)
            next = earliest;
    }
    return next;
}

std::shared_ptr<DispatchQueue::Block> DispatchQueue::takeDueTimer(Clock::time_point now)
{
    auto due = m_timers.end();
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        const Timer& timer = it->second;
        if (timer.deadline - timer.leeway <= now && (due == m_timers.end() || timer.deadline < due->second.deadline))
            due = it;
    }
    if (due == m_timers.end())
        return nullptr;
    std::shared_ptr<Block> block = due->second.block;
    Timer& timer = due->second;
    if (timer.interval.count() <= 0) {
        m_timers.erase(due);
    } else {
        do {
            timer.deadline += timer.interval;
        } while (timer.deadline <= now);
    }
    return block;
}

void DispatchQueue::runGuarded(const Block& block)
{
    try {
        block();
    } catch (const std::exception& e) {
        QV_LOG_ERROR("[QUEUE] %1: block failed: %2", m_label, e.what());
    } catch (...) {
        QV_LOG_ERROR("[QUEUE] %1: block failed", m_label);
    }
}

void DispatchQueue::run()
{
    ThreadName::setCurrent(m_label);
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (!m_blocks.empty()) {
            Block block = std::move(m_blocks.front());
            m_blocks.pop_front();
            lock.unlock();
            runGuarded(block);
            lock.lock();
            continue;
        }
        if (m_stopping)
            return;
        if (std::shared_ptr<Block> timerBlock = takeDueTimer(Clock::now())) {
            lock.unlock();
            runGuarded(*timerBlock);
            lock.lock();
            continue;
        }
        if (const auto deadline = nextDeadline())
            m_wakeUp.wait_until(lock, *deadline);
        else
            m_wakeUp.wait(lock);
    }
}
