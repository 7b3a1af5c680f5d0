#pragma once

#include <QString>

#include <memory>

class QTimer;

// Watches the GUI thread's event loop for a driven run: how long it went without turning
// (a person's "the window froze"), and, for a stall that passes the stack limit, where
// the GUI thread was while it stood still (taken from another thread, mid-stall, again
// every sample interval while it lasts: a stall's first stack may not be its cause).
class StallWatchdog
{
public:
    // A stall this long has its stack taken: below the shortest hitch a walk fails on.
    static constexpr int StackLimitMs = 150;
    static constexpr int SampleIntervalMs = 250;
    static constexpr int MaxSamples = 4;

    struct Report
    {
        // The longest time between two turns of the event loop since the last report.
        qint64 longestMs = 0;
        // Where the GUI thread stood during that stall, when it passed the stack limit:
        // each sample headed by "at N ms", the time the stall had lasted.
        QString stack;
    };

    StallWatchdog();
    ~StallWatchdog();
    StallWatchdog(const StallWatchdog&) = delete;
    StallWatchdog& operator=(const StallWatchdog&) = delete;

    // On the GUI thread, once its event loop is about to run.
    void start();
    // On the GUI thread: what was seen since the last report, and a fresh start.
    Report takeReport();
    // On the GUI thread, as if the event loop turned here: between the keys of a typed
    // text, which a person's hand gives one at a time.
    void markTurn();
    // On the GUI thread, around the driver's own work (a picture, a search for a spot
    // under the mouse): that time is no stall of the application's.
    void beginDriverWork();
    void endDriverWork();

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::unique_ptr<QTimer> m_beat;
};
