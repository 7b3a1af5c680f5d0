/*
 * Checks a shared manager that stores an operation under an identifier and starts a new thread for
 * it on each request. Starting again cancels the previous run, and a cancelled run ends at its
 * next check point. Configuration and runs are separate: an identifier can be started again after
 * its run has finished or been cancelled. Gates and promises fix the order between test and
 * worker, so results do not hang on timing.
 */
#include "core/QVThreadManager.h"
#include "core/ThreadName.h"

#include "LogCapture.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

constexpr int Patience = 20000; // ms; only reached when something is broken

QVThreadManager& manager()
{
    return QVThreadManager::threadManager();
}

// A gate that worker bodies wait at until the test opens it.
class Gate
{
public:
    // To be called once per gate: a second set_value on the same promise throws.
    void open() { m_promise.set_value(); }
    bool pass() const { return m_future.wait_for(std::chrono::milliseconds(Patience)) == std::future_status::ready; }

private:
    // Must be declared before the future, whose initialiser uses it; members are initialised in
    // order of declaration.
    std::promise<void> m_promise;
    std::shared_future<void> m_future = m_promise.get_future().share();
};

// Releases its flag when the worker's locals are destroyed.
struct DestroyedFlag
{
    // Not owned: the flag must outlive the worker's body, so tests wait for the thread before they
    // return.
    std::atomic<bool>* flag;
    ~DestroyedFlag() { *flag = true; }
};

// A worker that does a number of units of work, with a check point before each, and
// records how far each run got.
class Counter
{
public:
    static constexpr int Units = 50;

    void refresh()
    {
        // Each run takes its own index, so overlapping runs never write to the same slot. The
        // arrays have 8 slots, which limits one Counter to 8 runs.
        const int run = m_runs++;
        m_gate.pass();
        for (int unit = 0; unit < Units; ++unit) {
            // Does not return in a cancelled worker, so a run cancelled before the gate opens
            // keeps a progress of 0 and never reaches the completed flag.
            QVThreadManager::currentThreadIsCancelled();
            ++m_progress[static_cast<std::size_t>(run)];
        }
        m_completed[static_cast<std::size_t>(run)] = true;
    }

    void open() { m_gate.open(); }
    int runs() const { return m_runs; }
    int progress(int run) const { return m_progress[static_cast<std::size_t>(run)]; }
    bool completed(int run) const { return m_completed[static_cast<std::size_t>(run)]; }

private:
    Gate m_gate;
    std::atomic<int> m_runs = 0;
    std::array<std::atomic<int>, 8> m_progress{};
    std::array<std::atomic<bool>, 8> m_completed{};
};

// The verbose lines that mention `threadID`.
QStringList verboseLinesAbout(const LogCapture& log, const QString& threadID)
{
    return log.messages(QVLog::Verbose).filter(threadID);
}

} // namespace

TEST(QVThreadManager, SharedInstanceIsTheSameFromEveryThread)
{
    std::vector<std::future<QVThreadManager*>> calls;
    // The futures are kept so that the calls can overlap; a discarded future from std::async waits
    // for its task in its destructor.
    for (int i = 0; i < 8; ++i)
        calls.push_back(std::async(std::launch::async, [] { return &QVThreadManager::threadManager(); }));
    for (auto& call : calls)
        EXPECT_EQ(call.get(), &manager());
}

TEST(QVThreadManager, ConfiguringGivesAFreshShortIdentifierAndStartsNothing)
{
    std::atomic<int> calls = 0;
    auto target = std::make_shared<int>(0);
    const QString first = manager().configThreadWithTarget(target, [&](const QVariant&) { ++calls; });
    const QString second = manager().configThreadWithTarget(target, [&](const QVariant&) { ++calls; });
    EXPECT_EQ(first.size(), 22);
    EXPECT_NE(first, second);
    // A configured identifier has no thread until its first start.
    EXPECT_EQ(manager().thread(first), nullptr);
    EXPECT_EQ(calls, 0);
}

// All three starts happen while the gate is shut, so both cancellations are in place before any
// run can reach a check point. Opening the gate earlier would let an overtaken run do some units.
TEST(QVThreadManager, QuickRestartsLetOnlyTheLastRunFinish)
{
    auto counter = std::make_shared<Counter>();
    const QString id = manager().configThreadWithTarget(counter, &Counter::refresh, 0.2f);

    std::vector<std::shared_ptr<QVThread>> generations;
    for (int i = 0; i < 3; ++i)
        generations.push_back(manager().startThread(id));
    // Each start has cancelled the one before it, whether or not that one has begun.
    EXPECT_TRUE(generations[0]->isCancelled());
    EXPECT_TRUE(generations[1]->isCancelled());
    EXPECT_FALSE(generations[2]->isCancelled());
    EXPECT_EQ(manager().thread(id), generations[2]);

    counter->open();
    for (const auto& generation : generations)
        ASSERT_TRUE(generation->waitForFinished(Patience));

    // Runs that were overtaken did no unit of work; the last one did them all.
    const int runs = counter->runs();
    ASSERT_GE(runs, 1);
    ASSERT_LE(runs, 3);
    int completedRuns = 0;
    for (int run = 0; run < runs; ++run) {
        if (counter->completed(run)) {
            ++completedRuns;
            EXPECT_EQ(counter->progress(run), Counter::Units);
        } else {
            EXPECT_EQ(counter->progress(run), 0);
        }
    }
    EXPECT_EQ(completedRuns, 1);
}

// The order is what makes this certain: the worker reports that it has entered, the test cancels,
// and only then does the gate open onto the check point. A cancel before entry would skip the
// operation, and the guard would never exist.
TEST(QVThreadManager, CancelStopsTheRunAtItsNextCheckPointAndReleasesItsLocals)
{
    std::promise<void> entered;
    std::atomic<bool> localsReleased = false;
    std::atomic<bool> passedCheckPoint = false;
    Gate gate;
    const QString id = manager().configThreadWithTarget(nullptr, [&](const QVariant&) {
        DestroyedFlag guard{&localsReleased};
        entered.set_value();
        gate.pass();
        QVThreadManager::currentThreadIsCancelled();
        passedCheckPoint = true;
    });
    auto thread = manager().startThread(id);
    ASSERT_EQ(entered.get_future().wait_for(std::chrono::milliseconds(Patience)), std::future_status::ready);

    EXPECT_TRUE(manager().cancelThread(id));
    gate.open();
    ASSERT_TRUE(thread->waitForFinished(Patience));
    // The guard's destructor has run, so the worker was ended by unwinding its stack, not by being
    // killed where it stood.
    EXPECT_TRUE(localsReleased);
    EXPECT_FALSE(passedCheckPoint);
}

TEST(QVThreadManager, ConfigurationOutlivesItsRuns)
{
    std::atomic<int> runs = 0;
    const QString id = manager().configThreadWithTarget(nullptr, [&](const QVariant&) { ++runs; });
    ASSERT_TRUE(manager().startThread(id)->waitForFinished(Patience));
    // True although the run is already over: having been started is enough. The cancel touches
    // that run only, so the next start runs normally and the count reaches 2.
    EXPECT_TRUE(manager().cancelThread(id));
    ASSERT_TRUE(manager().startThread(id)->waitForFinished(Patience));
    EXPECT_EQ(runs, 2);
}

TEST(QVThreadManager, CheckPointWithoutCancelLetsTheRunGoOn)
{
    std::atomic<bool> passed = false;
    const QString id = manager().configThreadWithTarget(nullptr, [&](const QVariant&) {
        QVThreadManager::currentThreadIsCancelled();
        passed = true;
    });
    ASSERT_TRUE(manager().startThread(id)->waitForFinished(Patience));
    EXPECT_TRUE(passed);
}

// No cancel is needed here: the call ends the run by itself, and the locals are still destroyed.
TEST(QVThreadManager, ExitCurrentThreadEndsTheRunThere)
{
    std::atomic<bool> localsReleased = false;
    std::atomic<bool> afterExit = false;
    const QString id = manager().configThreadWithTarget(nullptr, [&](const QVariant&) {
        DestroyedFlag guard{&localsReleased};
        QVThreadManager::exitCurrentThread();
        afterExit = true;
    });
    ASSERT_TRUE(manager().startThread(id)->waitForFinished(Patience));
    EXPECT_TRUE(localsReleased);
    EXPECT_FALSE(afterExit);
}

TEST(QVThreadManager, CheckPointsOutsideWorkersReturn)
{
    QVThreadManager::currentThreadIsCancelled();
    QVThreadManager::exitCurrentThread();
    SUCCEED();
}

TEST(QVThreadManager, RunsTheOperationWithItsArgumentOnAThreadNamedByTheIdentifier)
{
    struct Target
    {
        std::mutex mutex;
        // A non-null starting value, so that receiving a null argument can be told from never
        // being called.
        QVariant received = QStringLiteral("untouched");
        QString threadName;
        void take(const QVariant& value)
        {
            std::lock_guard lock(mutex);
            received = value;
            threadName = ThreadName::current();
        }
    };
    struct Case
    {
        const char* name;
        bool withObject;
        QVariant object;
    };
    const Case cases[] = {
        {"with an argument", true, QVariant(42)},
        {"without an argument", false, QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = std::make_shared<Target>();
        const QString id = c.withObject ? manager().configThreadWithTarget(target, &Target::take, c.object)
                                        : manager().configThreadWithTarget(target, &Target::take);
        ASSERT_TRUE(manager().startThread(id)->waitForFinished(Patience));
        std::lock_guard lock(target->mutex);
        EXPECT_EQ(target->received, c.object);
        EXPECT_EQ(target->received.isNull(), !c.withObject);
        EXPECT_EQ(target->threadName, id);
    }
}

// The target is moved into the configuration, which leaves the test with a weak pointer only. It
// is alive before the start and again after the run has finished, so it is not released with the
// thread.
TEST(QVThreadManager, HoldsTheTargetStrongly)
{
    struct Target
    {
        std::atomic<bool> ran = false;
        void run() { ran = true; }
    };
    auto target = std::make_shared<Target>();
    std::weak_ptr<Target> weak = target;
    const QString id = manager().configThreadWithTarget(std::move(target), &Target::run);
    EXPECT_FALSE(weak.expired());
    ASSERT_TRUE(manager().startThread(id)->waitForFinished(Patience));
    auto kept = weak.lock();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->ran);
}

TEST(QVThreadManager, WaitsAtLeastTheDelayBeforeRunning)
{
    // Stays at -1 if the operation never runs, which then fails the comparison below.
    std::atomic<qint64> startedAfter = -1;
    QElapsedTimer clock;
    clock.start();
    const QString id = manager().configThreadWithTarget(
        nullptr, [&](const QVariant&) { startedAfter = clock.elapsed(); }, QVariant(), 0.2f);
    ASSERT_TRUE(manager().startThread(id)->waitForFinished(Patience));
    // The delay is in seconds: 0.2 means 200 ms, with 5 ms allowed for timer precision. There is
    // no upper bound, since a busy machine may start the thread late.
    EXPECT_GE(startedAfter, 195);
}

// The caller gets a real thread rather than null, so it can wait on the result without checking
// the identifier first.
TEST(QVThreadManager, UnknownIdentifierStartsARunThatDoesNothing)
{
    const QString id = QStringLiteral("neverConfiguredXXXXXXX");
    auto thread = manager().startThread(id);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(thread->waitForFinished(Patience));
    EXPECT_EQ(thread->name(), id);
}

// False means that there was no run to cancel, whether the identifier is configured or unknown.
TEST(QVThreadManager, CancellingWhatNeverStartedDoesNothing)
{
    const QString id = manager().configThreadWithTarget(nullptr, [](const QVariant&) {});
    EXPECT_FALSE(manager().cancelThread(id));
    EXPECT_FALSE(manager().cancelThread(QStringLiteral("unknown")));
    EXPECT_EQ(manager().thread(id), nullptr);
}

// An exception that leaves the entry function of a std::thread calls std::terminate, so the worker
// has to stop it for the process to go on and the wait to succeed.
TEST(QVThreadManager, WorkerSurvivesAnExceptionFromItsOperation)
{
    const QString id = manager().configThreadWithTarget(
        nullptr, [](const QVariant&) { throw std::runtime_error("broken operation"); });
    EXPECT_TRUE(manager().startThread(id)->waitForFinished(Patience));
}

// Four actions leave four lines, in this order. The first cancel finds no run and logs nothing.
// The second start counts as a restart even though the first run has finished. The flag is raised
// between the two runs, so just the second one logs an exit.
TEST(QVThreadManager, LogsStartsRestartsCancelsAndExits)
{
    const LogCapture log;
    std::atomic<bool> exitRequested = false;
    const QString id = manager().configThreadWithTarget(nullptr, [&](const QVariant&) {
        if (exitRequested)
            QVThreadManager::exitCurrentThread();
    });

    EXPECT_FALSE(manager().cancelThread(id));
    EXPECT_TRUE(verboseLinesAbout(log, id).isEmpty());

    ASSERT_TRUE(manager().startThread(id)->waitForFinished(Patience));
    exitRequested = true;
    ASSERT_TRUE(manager().startThread(id)->waitForFinished(Patience));
    EXPECT_TRUE(manager().cancelThread(id));

    // The exit line carries the thread's name alone, because exitCurrentThread is given no
    // identifier; the name equals the identifier, so the filter still finds it.
    EXPECT_EQ(verboseLinesAbout(log, id), QStringList({
                                              QStringLiteral("[THREAD|threadID:%1] Start thread").arg(id),
                                              QStringLiteral("[THREAD|threadID:%1|Name:%1] Restart thread").arg(id),
                                              QStringLiteral("[THREAD|Name:%1] Exit thread").arg(id),
                                              QStringLiteral("[THREAD|threadID:%1|Name:%1] Cancel thread").arg(id),
                                          }));
}
