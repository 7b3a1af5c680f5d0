#pragma once

#include <future>
#include <mutex>

// Work started elsewhere (a copy made while the window opens) that its first readers
// wait for: the latest one handed over, none when nothing was.
class AwaitedWork
{
public:
    void set(std::shared_future<void> work)
    {
        std::lock_guard lock(m_mutex);
        m_work = std::move(work);
    }

    // Returns once the work handed over last has ended; at once without any.
    void wait() const
    {
        std::shared_future<void> work;
        {
            std::lock_guard lock(m_mutex);
            work = m_work;
        }
        if (work.valid())
            work.wait();
    }

private:
    mutable std::mutex m_mutex;
    std::shared_future<void> m_work;
};
