/*
 * Checks the helpers that pass work between the main thread, other threads and a background pool,
 * and the release of objects on the main thread. The tests run on the main thread themselves, so a
 * call posted to it waits until the test handles events, through waitUntil or processEvents. A
 * test whose worker needs the main thread must therefore handle events before it joins that
 * worker. Results set on other threads are atomics, while plain counters and vectors are left to
 * the main thread.
 */
#include "core/Dispatch.h"

#include "EventLoopWait.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Needs the QCoreApplication to exist, and counts the thread it lives on as the main one.
bool onMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

TEST(Dispatch, EmptyCallbacksAreIgnoredOnEveryThread)
{
    runOnMainThreadSync({});
    runOnMainThreadAsync({});
    runInBackground({});

    std::thread worker([] {
        runOnMainThreadSync({});
        runOnMainThreadAsync({});
        runInBackground({});
    });
    worker.join();
    // An empty callback that had been queued by the worker would run here, so the check covers
    // that path too.
    QCoreApplication::processEvents();
}

TEST(Dispatch, OnTheMainThreadBothMainThreadHelpersRunInLine)
{
    int syncCalls = 0;
    int asyncCalls = 0;
    runOnMainThreadSync([&] { ++syncCalls; });
    // No event is handled between the call and this check, so a count of 1 means the callback ran
    // before the helper returned. The same holds for the async helper below.
    EXPECT_EQ(syncCalls, 1);
    runOnMainThreadAsync([&] { ++asyncCalls; });
    EXPECT_EQ(asyncCalls, 1);
}

// Restores the process's choice on a thread's wait for the main thread.
class MainThreadWaits
{
public:
    // The former setting is read in the initialiser, before the body changes it; the destructor
    // puts it back even when an ASSERT leaves the test early.
    explicit MainThreadWaits(bool fail)
        : m_previous(failsOnMainThreadWaits())
    {
        setFailsOnMainThreadWaits(fail);
    }
    ~MainThreadWaits() { setFailsOnMainThreadWaits(m_previous); }

private:
    bool m_previous;
};

TEST(Dispatch, SyncFromAnotherThreadRunsOnTheMainThreadAndWaits)
{
    // Allowed only before the event loop runs; the wait itself still works.
    const MainThreadWaits allowed(false);
    std::atomic<bool> ranOnMain = false;
    std::atomic<bool> sawResultAfterReturn = false;
    std::atomic<bool> done = false;

    // The callback writes to ran, a local of the worker, which works because runOnMainThreadSync
    // does not return before the callback has ended.
    std::thread worker([&] {
        bool ran = false;
        runOnMainThreadSync([&] {
            ranOnMain = onMainThread();
            ran = true;
        });
        sawResultAfterReturn = ran;
        done = true;
    });
    // Must come before the join: the worker is blocked until this thread runs its callback, so
    // joining first would leave both waiting for good.
    ASSERT_TRUE(waitUntil([&] { return done.load(); }, 10000));
    worker.join();
    EXPECT_TRUE(ranOnMain);
    EXPECT_TRUE(sawResultAfterReturn);
}

TEST(DispatchDeathTest, AThreadWaitingForTheMainThreadIsAFaultWhereChecked)
{
    // In this style the test is run again in a fresh child process, which suits code that starts
    // threads. The setting changed in the statement stays in that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            setFailsOnMainThreadWaits(true);
            std::thread worker([] { runOnMainThreadSync([] {}); });
            worker.join();
        },
        "waited for the main thread");
}

TEST(Dispatch, BackgroundWorkLeavesQtsOwnPoolToQt)
{
    // Qt's painting waits for its global pool: blocking work there would freeze windows.
    std::atomic<bool> done = false;
    std::atomic<bool> onOwnPool = false;
    runInBackground([&] {
        // Counted from inside the task, so the thread running it is included if it belongs to
        // backgroundPool.
        onOwnPool = backgroundPool()->activeThreadCount() > 0;
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done.load(); }, 10000));
    EXPECT_TRUE(onOwnPool);
    EXPECT_NE(backgroundPool(), QThreadPool::globalInstance());
}

TEST(Dispatch, AsyncFromAnotherThreadRunsOnTheMainThreadInSubmissionOrder)
{
    constexpr int count = 200;
    std::vector<int> order;
    std::atomic<int> offMain = 0;
    std::atomic<bool> submitted = false;

    std::thread worker([&] {
        for (int i = 0; i < count; ++i) {
            // i is copied because the callback may run after the loop has moved on. order needs no
            // lock: it is filled and read on the main thread.
            runOnMainThreadAsync([&order, &offMain, i] {
                if (!onMainThread())
                    ++offMain;
                order.push_back(i);
            });
        }
        submitted = true;
    });
    ASSERT_TRUE(waitUntil([&] { return submitted.load() && order.size() == count; }, 10000));
    worker.join();

    EXPECT_EQ(offMain, 0);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(Dispatch, BackgroundRunsOffTheMainThread)
{
    std::atomic<bool> done = false;
    // Starts as true, so the test passes only if the task has run and written false.
    std::atomic<bool> ranOnMain = true;
    runInBackground([&] {
        ranOnMain = onMainThread();
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done.load(); }, 10000));
    EXPECT_FALSE(ranOnMain);
}

TEST(Dispatch, BackgroundFromABackgroundThreadReturnsBeforeTheCallbackRuns)
{
    // The inner callback waits for the outer one to have returned from runInBackground;
    // run in line, it would wait in vain and report false.
    std::promise<void> returned;
    std::shared_future<void> hasReturned = returned.get_future().share();
    std::atomic<bool> innerSawReturn = false;
    std::atomic<bool> done = false;

    runInBackground([&] {
        // The inner callback takes its own copy of the shared future, since it may run on another
        // thread while the outer one is finishing.
        runInBackground([&, hasReturned] {
            innerSawReturn = hasReturned.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
            done = true;
        });
        returned.set_value();
    });
    // Longer than the 10 s the inner callback may wait, so a callback run in line ends with false
    // in the last check and not with a timeout here.
    ASSERT_TRUE(waitUntil([&] { return done.load(); }, 20000));
    EXPECT_TRUE(innerSawReturn);
}

namespace {

// Notes where and in which order it was let go.
struct ReleaseProbe
{
    // A plain pointer to the test's own vector; the entries show the order of destruction and
    // whether it took place on the main thread.
    std::vector<std::pair<int, bool>>* released;
    int order;
    ~ReleaseProbe() { released->emplace_back(order, onMainThread()); }
};

} // namespace

TEST(Dispatch, ObjectsAreReleasedOnTheMainThreadInTheirOrder)
{
    std::vector<std::pair<int, bool>> released;
    std::thread worker([&] {
        releaseOnMainThread(
            {std::make_shared<ReleaseProbe>(&released, 1), std::make_shared<ReleaseProbe>(&released, 2)});
    });
    worker.join();
    // The worker has ended and no event has been handled yet, so an empty list shows that the
    // objects outlived the thread that gave them up.
    EXPECT_TRUE(released.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(released, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}}));
}

TEST(Dispatch, ObjectsWhoseReleaseIsDroppedAreKeptUntilTheProcessEnds)
{
    std::vector<std::pair<int, bool>> released;
    auto object = std::make_shared<ReleaseProbe>(&released, 1);
    const std::weak_ptr<ReleaseProbe> watched = object;
    // Moved in, so the test keeps no owning reference and the weak pointer can tell whether the
    // object still lives.
    std::thread worker([&] { releaseOnMainThread({std::move(object)}); });
    worker.join();
    // What the application does with its pending calls as it ends.
    QCoreApplication::removePostedEvents(QCoreApplication::instance());
    QCoreApplication::processEvents();
    EXPECT_TRUE(released.empty());
    // With the posted call removed, an object owned by that call alone would be destroyed along
    // with it; it must stay alive instead of being released outside its turn.
    EXPECT_FALSE(watched.expired());
}
