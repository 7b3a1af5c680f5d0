#pragma once

#include "storage/QVDatabaseQueue.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// Holds a database queue from a thread of its own until released: whatever needs the
// file waits meanwhile. A hold nobody releases ends by itself after a long while, so
// that a GUI thread waiting on the queue fails the test instead of hanging it.
class HeldDatabaseQueue
{
public:
    explicit HeldDatabaseQueue(std::shared_ptr<QVDatabaseQueue> queue)
        : m_thread([this, queue] {
            const bool ran = queue->inDatabase([this](QVDatabase&) {
                std::unique_lock lock(m_mutex);
                m_holding = true;
                m_changed.notify_all();
                m_outwaited = !m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_released; });
            });
            if (!ran) {
                // A closed queue holds nothing: no test may pass on it.
                std::lock_guard lock(m_mutex);
                m_holding = m_outwaited = true;
                m_changed.notify_all();
            }
        })
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_holding; });
    }
    ~HeldDatabaseQueue()
    {
        release();
        m_thread.join();
    }
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    // Whether the hold ended by itself: something waited for the queue all that time.
    bool outwaited()
    {
        std::lock_guard lock(m_mutex);
        return m_outwaited;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    bool m_released = false;
    bool m_outwaited = false;
    // Last: its thread starts with the members above in place.
    std::thread m_thread;
};
