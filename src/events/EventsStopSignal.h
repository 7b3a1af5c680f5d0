#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// Tells the waits of the events road (the pauses between download tries, a download in
// progress) that the session is being closed, so that a run ends promptly instead of
// retrying for ever. Raised by the events manager's close, lowered by its restart.
class EventsStopSignal
{
public:
    void raise()
    {
        {
            std::lock_guard lock(m_mutex);
            m_raised = true;
        }
        m_changed.notify_all();
    }
    void lower()
    {
        std::lock_guard lock(m_mutex);
        m_raised = false;
    }
    bool isRaised() const
    {
        std::lock_guard lock(m_mutex);
        return m_raised;
    }
    // Sleeps for the duration unless the signal is or gets raised; true when the whole
    // duration passed.
    bool sleepFor(std::chrono::milliseconds duration) const
    {
        std::unique_lock lock(m_mutex);
        return !m_changed.wait_for(lock, duration, [this] { return m_raised; });
    }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_raised = false;
};
