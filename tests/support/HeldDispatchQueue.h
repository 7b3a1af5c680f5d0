#pragma once

#include "core/DispatchQueue.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

// Holds a serial queue until released (or destroyed): the blocks submitted after the
// hold wait meanwhile. A hold nobody releases ends by itself after a long while, so that
// a caller waiting on the queue fails the test instead of hanging it.
class HeldDispatchQueue
{
public:
    explicit HeldDispatchQueue(DispatchQueue& queue)
        : m_state(std::make_shared<State>())
    {
        queue.async([state = m_state] {
            std::unique_lock lock(state->mutex);
            state->changed.wait_for(lock, std::chrono::seconds(60), [&] { return state->released; });
        });
    }
    ~HeldDispatchQueue() { release(); }
    HeldDispatchQueue(const HeldDispatchQueue&) = delete;
    HeldDispatchQueue& operator=(const HeldDispatchQueue&) = delete;

    void release()
    {
        std::lock_guard lock(m_state->mutex);
        m_state->released = true;
        m_state->changed.notify_all();
    }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
    };
    std::shared_ptr<State> m_state;
};
