#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// Lets one thread wait, up to a time limit, until a state that other threads change
// reaches a wanted value. The threads that change the state call notify(); the waiter
// re-reads the state at each notification. A state whose owner forgets to notify is
// still read again every `recheck`, so a missed notification only delays the wait.
class ChangeSignal
{
public:
    using Clock = std::chrono::steady_clock;

    void notify();

    // True as soon as `done` answers true; false when the limit passed first. `done`
    // runs on the waiting thread, without any lock of this object held.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                   std::chrono::milliseconds recheck = std::chrono::milliseconds(50));

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    unsigned long long m_generation = 0;
};
