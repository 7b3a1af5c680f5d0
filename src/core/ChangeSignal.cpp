#include "ChangeSignal.h"

#include <algorithm>

void ChangeSignal::notify()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_generation;
    }
    m_changed.notify_all();
}

bool ChangeSignal::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                             std::chrono::milliseconds recheck)
{
    const Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
        // Read the generation before the state: a change made after the read wakes the
        // wait below instead of being lost.
        unsigned long long seen = 0;
        {
            std::lock_guard lock(m_mutex);
            seen = m_generation;
        }
        if (done())
            return true;
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return false;
        std::unique_lock lock(m_mutex);
        m_changed.wait_until(lock, std::min(deadline, now + recheck), [&] { return m_generation != seen; });
    }
}
