#pragma once

// The longest the GUI thread stayed away from its event loop while the probe ran: a
// timer ticking every millisecond on it measures the gaps between its ticks. Started and
// stopped around each measured stretch; the longest gap is kept across them.
//
// The longest gap is also split by what the thread did meanwhile: the CPU time it ran
// (the program's own work) and the time it waited, runnable, for a core (the kernel's
// run-queue delay, which other programs on a loaded machine cause). What is left is time
// it slept, on a lock or the disk.
#include "GuiEventLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <sys/resource.h>

class GuiGapProbe
{
public:
    GuiGapProbe()
    {
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            const qint64 gap = m_tick.nsecsElapsed();
            m_tick.restart();
            const qint64 cpu = threadCpuNs();
            const qint64 wait = threadRunQueueNs();
            const qint64 system = threadSystemNs();
            // The most the thread worked between two ticks, whatever it waited too.
            if (cpu - m_lastCpuNs > m_mostCpuNs) {
                m_mostCpuNs = cpu - m_lastCpuNs;
                m_mostCpuSystemNs = system - m_lastSystemNs;
            }
            if (gap > m_longestNs) {
                m_longestNs = gap;
                m_longestCpuNs = cpu - m_lastCpuNs;
                m_longestWaitNs = wait - m_lastWaitNs;
                m_longestSystemNs = system - m_lastSystemNs;
            }
            m_lastCpuNs = cpu;
            m_lastWaitNs = wait;
            m_lastSystemNs = system;
        });
    }
    void start()
    {
        m_lastCpuNs = threadCpuNs();
        m_lastWaitNs = threadRunQueueNs();
        m_lastSystemNs = threadSystemNs();
        m_tick.start();
        m_ticker.start();
        GuiEventLogApplication::setWatching(true);
    }
    void stop()
    {
        m_ticker.stop();
        GuiEventLogApplication::setWatching(false);
    }
    double longestMs() const { return double(m_longestNs) / 1e6; }
    // Of the longest gap: the GUI thread's own CPU time, and its wait for a core.
    double longestCpuMs() const { return double(m_longestCpuNs) / 1e6; }
    double longestRunQueueMs() const { return double(m_longestWaitNs) / 1e6; }
    // Of that CPU time, what the kernel ran for the thread (page faults, memory
    // reclaim): a loaded machine short of free memory makes it grow.
    double longestSystemMs() const { return double(m_longestSystemNs) / 1e6; }
    // The gap in which the thread ran the longest on a core, whatever its length: the
    // program's longest stretch of work, which a loaded machine does not lengthen by
    // its waits. And the kernel's part of it.
    double mostCpuMs() const { return double(m_mostCpuNs) / 1e6; }
    double mostCpuSystemMs() const { return double(m_mostCpuSystemNs) / 1e6; }

private:
    static qint64 threadCpuNs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }
    // The thread's CPU time in the kernel (microseconds apart).
    static qint64 threadSystemNs()
    {
        rusage usage{};
        if (getrusage(RUSAGE_THREAD, &usage) != 0)
            return 0;
        return qint64(usage.ru_stime.tv_sec) * 1'000'000'000 + qint64(usage.ru_stime.tv_usec) * 1'000;
    }
    // The second figure of the thread's scheduler statistics: nanoseconds spent runnable
    // but not running. Zero where the kernel does not keep them.
    static qint64 threadRunQueueNs()
    {
        long long running = 0;
        long long waiting = 0;
        if (FILE* stats = std::fopen("/proc/thread-self/schedstat", "r")) {
            if (std::fscanf(stats, "%lld %lld", &running, &waiting) != 2)
                waiting = 0;
            std::fclose(stats);
        }
        return waiting;
    }

    QElapsedTimer m_tick;
    QTimer m_ticker;
    qint64 m_longestNs = 0;
    qint64 m_longestCpuNs = 0;
    qint64 m_longestWaitNs = 0;
    qint64 m_lastCpuNs = 0;
    qint64 m_lastWaitNs = 0;
    qint64 m_longestSystemNs = 0;
    qint64 m_mostCpuNs = 0;
    qint64 m_mostCpuSystemNs = 0;
    qint64 m_lastSystemNs = 0;
};

// Runs the event loop until the condition holds (ten minutes at most). The loop sleeps
// between events as the application's does: a loop that spins keeps the main thread
// always runnable, and on a loaded machine the scheduler then takes it off its core for
// long stretches, which the probe would count as the program's. A coarse timer wakes it
// to look at the condition.
template <typename Condition> void spinUntil(Condition done)
{
    QElapsedTimer guard;
    guard.start();
    QTimer wake;
    wake.start(5);
    while (!done() && guard.elapsed() < 600'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
