#include "ExitInsideEventLoop.h"

#include "Log.h"

#include <QElapsedTimer>

#include <atomic>
#include <cstdio>
#include <list>
#include <mutex>

#include <unistd.h>

namespace {

struct RegisteredWait
{
    QString what;
    ExitInsideEventLoop::Wait wait;
    ExitInsideEventLoop::Stage stage;
};

// Never destroyed: read as the process ends.
struct State
{
    std::mutex mutex;
    std::list<RegisteredWait> waits;
    std::atomic<bool> armed{false};
    std::atomic<long long> boundMs{30'000};
    std::once_flag ended;
};

State& state()
{
    static auto* const made = new State;
    return *made;
}

// An object of the loop's thread: its destructor runs as that thread calls exit(),
// before the destructors of the static objects (and the handlers given to atexit).
// A return from main() passes here too, disarmed by then.
struct EndOnExit
{
    ~EndOnExit()
    {
        if (!state().armed.exchange(false))
            return;
        QV_LOG_WARN("The application is ended from inside its event loop (its display is gone?): its saves end "
                    "first, within %1 ms",
                    state().boundMs.load());
        ExitInsideEventLoop::endWork();
        std::fflush(nullptr);
        // What still runs (the network, the web engine's threads) never sees a static
        // object go: the process ends here, with the status Qt gives a broken display.
        _exit(1);
    }
};

} // namespace

namespace ExitInsideEventLoop {

void arm()
{
    // Made on the loop's thread, so that it ends with that thread's exit().
    static thread_local EndOnExit endOnExit;
    (void)endOnExit;
    state().armed = true;
}

void disarm()
{
    state().armed = false;
}

bool isArmed()
{
    return state().armed.load();
}

void setBound(std::chrono::milliseconds bound)
{
    state().boundMs = bound.count();
}

std::shared_ptr<void> addWait(const QString& what, Wait wait, Stage stage)
{
    State& shared = state();
    std::lock_guard lock(shared.mutex);
    const auto entry = shared.waits.insert(shared.waits.end(), RegisteredWait{what, std::move(wait), stage});
    return std::shared_ptr<void>(nullptr, [entry](void*) {
        State& owner = state();
        std::lock_guard removal(owner.mutex);
        owner.waits.erase(entry);
    });
}

void endWork()
{
    State& shared = state();
    std::call_once(shared.ended, [&shared] {
        const QDeadlineTimer deadline(shared.boundMs.load());
        // Held for the whole end: a wait's holder that goes meanwhile waits for it.
        std::lock_guard lock(shared.mutex);
        for (const Stage stage : {Stage::Saves, Stage::Threads, Stage::Last}) {
            if (stage == Stage::Last)
                QV_LOG_INFO("The application ends after its saves");
            for (const RegisteredWait& entry : shared.waits) {
                if (entry.stage != stage)
                    continue;
                QElapsedTimer waited;
                waited.start();
                if (stage != Stage::Last)
                    QV_LOG_INFO("Waiting for %1", entry.what);
                entry.wait(deadline);
                if (stage != Stage::Last)
                    QV_LOG_INFO("Waited %1 ms for %2", waited.elapsed(), entry.what);
            }
        }
    });
}

} // namespace ExitInsideEventLoop
