#include "StallWatchdog.h"

#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <execinfo.h>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int BeatIntervalMs = 10;
constexpr int MaxFrames = 64;
// Not used by the application or Qt: the watchdog's request for the GUI thread's stack.
const int StackSignal = SIGRTMIN + 4;

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// Written by the GUI thread's signal handler, read by the watchdog once it is ready.
void* capturedFrames[MaxFrames];
std::atomic<int> capturedCount{0};
std::atomic<bool> captureReady{false};

void captureStack(int)
{
    // backtrace is loaded before the first request (see start), so it allocates nothing here.
    const int count = backtrace(capturedFrames, MaxFrames);
    capturedCount.store(count, std::memory_order_relaxed);
    captureReady.store(true, std::memory_order_release);
}

QString symbolised(int count)
{
    QStringList lines;
    char** symbols = backtrace_symbols(capturedFrames, count);
    // The first two frames are the handler and the signal trampoline.
    for (int frame = 2; frame < count; ++frame)
        lines.append(symbols ? QString::fromLocal8Bit(symbols[frame]) : QStringLiteral("?"));
    std::free(symbols);
    return lines.join(u'\n');
}

} // namespace

struct StallWatchdog::State
{
    std::atomic<qint64> lastBeatMs{0};
    std::atomic<bool> stopping{false};
    std::atomic<bool> driverWork{false};
    pthread_t guiThread{};
    std::mutex mutex;
    std::condition_variable wake;
    std::thread watcher;
    // GUI thread only.
    qint64 longestMs = 0;
    // Guarded by the mutex: the stack of the longest stall that passed the limit.
    qint64 stackStallMs = 0;
    QString stack;
};

StallWatchdog::StallWatchdog()
    : m_state(std::make_shared<State>())
{
}

StallWatchdog::~StallWatchdog()
{
    m_beat.reset();
    if (!m_state->watcher.joinable())
        return;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->wake.notify_all();
    m_state->watcher.join();
}

void StallWatchdog::start()
{
    State* state = m_state.get();
    state->guiThread = pthread_self();
    state->lastBeatMs = nowMs();
    // Loads the unwinder now, so that the handler never does.
    void* warm[2];
    backtrace(warm, 2);
    struct sigaction action
    {};
    action.sa_handler = captureStack;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(StackSignal, &action, nullptr);

    m_beat = std::make_unique<QTimer>();
    QTimer* beat = m_beat.get();
    beat->setTimerType(Qt::PreciseTimer);
    beat->setInterval(BeatIntervalMs);
    QObject::connect(beat, &QTimer::timeout, beat, [state] {
        const qint64 now = nowMs();
        const qint64 gap = now - state->lastBeatMs.exchange(now) - BeatIntervalMs;
        state->longestMs = std::max(state->longestMs, gap);
    });
    beat->start();

    state->watcher = std::thread([state] {
        // The stall being sampled (the time of the beat it started from), its samples, and
        // how long it must have lasted for the next one.
        qint64 sampledStall = -1;
        QStringList samples;
        qint64 nextSampleMs = 0;
        std::unique_lock lock(state->mutex);
        while (!state->stopping) {
            state->wake.wait_for(lock, std::chrono::milliseconds(BeatIntervalMs * 2));
            const qint64 lastBeat = state->lastBeatMs.load();
            const qint64 stalled = nowMs() - lastBeat;
            if (stalled < StackLimitMs || state->driverWork)
                continue;
            if (sampledStall != lastBeat) {
                sampledStall = lastBeat;
                samples.clear();
                nextSampleMs = StackLimitMs;
            }
            if (stalled < nextSampleMs || samples.size() >= MaxSamples)
                continue;
            nextSampleMs = stalled + SampleIntervalMs;
            // The GUI thread is asked where it stands, and answers from inside its signal
            // handler even while blocked (a report asked meanwhile waits for the sample:
            // it belongs to the stall that report ends).
            captureReady = false;
            bool captured = pthread_kill(state->guiThread, StackSignal) == 0;
            for (int wait = 0; captured && wait < 100 && !captureReady.load(std::memory_order_acquire); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            captured = captured && captureReady.load(std::memory_order_acquire);
            if (captured)
                samples.append(QStringLiteral("at %1 ms:\n").arg(stalled) +
                               symbolised(capturedCount.load(std::memory_order_relaxed)));
            if (captured && stalled >= state->stackStallMs) {
                state->stackStallMs = stalled;
                state->stack = samples.join(u'\n');
            }
        }
    });
}

StallWatchdog::Report StallWatchdog::takeReport()
{
    State* state = m_state.get();
    Report report;
    // The stall still running counts too, and is told once: the next report's stalls
    // start from this one.
    const qint64 now = nowMs();
    report.longestMs = std::max(state->longestMs, now - state->lastBeatMs.exchange(now) - BeatIntervalMs);
    state->longestMs = 0;
    std::lock_guard lock(state->mutex);
    report.stack = std::exchange(state->stack, QString());
    state->stackStallMs = 0;
    return report;
}

void StallWatchdog::markTurn()
{
    State* state = m_state.get();
    if (!state->watcher.joinable())
        return;
    const qint64 now = nowMs();
    state->longestMs = std::max(state->longestMs, now - state->lastBeatMs.exchange(now) - BeatIntervalMs);
}

void StallWatchdog::beginDriverWork()
{
    markTurn();
    m_state->driverWork = true;
}

void StallWatchdog::endDriverWork()
{
    if (!m_state->driverWork.exchange(false))
        return;
    m_state->lastBeatMs = nowMs();
}
