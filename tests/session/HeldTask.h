#pragma once

#include "core/Task.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace sessiontest {

// A task whose ticks hold until let go, as a tick waiting on a request the service does
// not answer.
class HeldTask : public Task
{
public:
    static constexpr int WaitMs = 30'000;

    QString className() const override { return QStringLiteral("HeldTask"); }
    void execute() override
    {
        std::unique_lock lock(m_mutex);
        m_inTick = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_letGo; });
    }
    bool waitInTick()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(WaitMs), [this] { return m_inTick; });
    }
    void letGo()
    {
        std::lock_guard lock(m_mutex);
        m_letGo = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_inTick = false;
    bool m_letGo = false;
};

} // namespace sessiontest
