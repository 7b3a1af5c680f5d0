/*
 * Drives a serial block queue through its public calls: order, nested and idle syncs, exceptions,
 * timers and destruction. The blocks write to locals captured by reference, many of them plain
 * variables, so a test brings the queue to rest before it reads them; an empty sync does that,
 * because it returns only after the blocks submitted before it. Waits on promises stop after five
 * seconds, so a block that never runs fails the test instead of hanging it.
 */
#include "core/DispatchQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;

TEST(DispatchQueue, RunsBlocksOneAtATimeInSubmissionOrder)
{
    DispatchQueue queue(QStringLiteral("test.order"));
    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    for (int i = 0; i < 200; ++i) {
        queue.async([&, i] {
            // fetch_add returns the count before the increment: a block that starts while another
            // is between its add and its sub reads 1 and records the overlap.
            if (running.fetch_add(1) != 0)
                overlapped = true;
            order.push_back(i);
            running.fetch_sub(1);
        });
    }
    queue.sync([] {});
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(order[size_t(i)], i);
    EXPECT_FALSE(overlapped);
}

TEST(DispatchQueue, SyncFromItsOwnThreadRunsInLineAndHandsBackResults)
{
    DispatchQueue queue(QStringLiteral("test.sync"));
    // The nested sync sets inner to 41, the block returns 41 + 1, and syncResult passes 42 on.
    // isCurrent has to hold inside the block even if the idle queue ran it on the test's own
    // thread, and no longer once it returned.
    const int result = queue.syncResult([&] {
        EXPECT_TRUE(queue.isCurrent());
        int inner = 0;
        queue.sync([&] { inner = 41; }); // would wait on itself if queued
        return inner + 1;
    });
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(queue.isCurrent());
}

TEST(DispatchQueue, AThrowingBlockDoesNotStopTheQueue)
{
    DispatchQueue queue(QStringLiteral("test.throw"));
    // An async block has no caller to receive its exception, so the queue must absorb it and go
    // on; the exception of a sync block is thrown again at its caller instead.
    queue.async([] { throw std::runtime_error("boom"); });
    bool ranAfter = false;
    queue.sync([&] { ranAfter = true; });
    EXPECT_TRUE(ranAfter);
    EXPECT_THROW(queue.sync([] { throw std::runtime_error("to caller"); }), std::runtime_error);
}

TEST(DispatchQueue, RepeatingTimerFiresUntilCancelled)
{
    DispatchQueue queue(QStringLiteral("test.timer"));
    std::atomic<int> ticks{0};
    std::promise<void> thirdTick;
    const auto timer = queue.scheduleTimer(10ms, 10ms, 1ms, [&] {
        // Equality matters: ticks go on until the cancel, and a second set_value on the same
        // promise would throw.
        if (++ticks == 3)
            thirdTick.set_value();
    });
    ASSERT_EQ(thirdTick.get_future().wait_for(5s), std::future_status::ready);
    // Cancelling from a block keeps the cancel from overlapping a tick, so the count read next
    // should be final.
    queue.sync([&] { queue.cancelTimer(timer); });
    const int afterCancel = ticks;
    // Leaves room for about five more periods of 10 ms; the empty sync then lets a tick that is
    // already queued finish before the count is compared.
    std::this_thread::sleep_for(50ms);
    queue.sync([] {});
    EXPECT_EQ(ticks, afterCancel);
}

TEST(DispatchQueue, OneShotTimerFiresOnce)
{
    DispatchQueue queue(QStringLiteral("test.oneshot"));
    std::atomic<int> ticks{0};
    std::promise<void> fired;
    // A zero second duration makes the timer fire once. The count goes up before set_value, so a
    // second firing would still be counted although set_value then throws.
    queue.scheduleTimer(5ms, 0ms, 0ms, [&] {
        ++ticks;
        fired.set_value();
    });
    ASSERT_EQ(fired.get_future().wait_for(5s), std::future_status::ready);
    std::this_thread::sleep_for(30ms);
    queue.sync([] {});
    EXPECT_EQ(ticks, 1);
}

TEST(DispatchQueue, DestructionRunsTheBlocksAlreadySubmitted)
{
    std::atomic<int> done{0};
    {
        DispatchQueue queue(QStringLiteral("test.drain"));
        // Keeps the ten increments pending when the scope ends, so the destructor has to run them
        // itself.
        queue.async([] { std::this_thread::sleep_for(20ms); });
        for (int i = 0; i < 10; ++i)
            queue.async([&] { ++done; });
    }
    EXPECT_EQ(done, 10);
}

// A block holding the last reference to its queue (or destroying it outright) ends the
// queue on the queue's own thread: the thread must neither wait on itself nor use the
// freed queue, and still runs the blocks submitted before.
TEST(DispatchQueue, DestroyedFromOneOfItsOwnBlocksFinishesCleanly)
{
    enum class Holder
    {
        AsyncBlock,
        TimerBlock,
        ExplicitReset
    };
    for (const Holder holder : {Holder::AsyncBlock, Holder::TimerBlock, Holder::ExplicitReset}) {
        SCOPED_TRACE(static_cast<int>(holder));
        auto queue = std::make_shared<DispatchQueue>(QStringLiteral("test.selfdestroy"));
        std::promise<void> gate;
        std::promise<void> ranAfter;
        // Holds the queue until the test has given up its own reference; without it a block could
        // finish first and the last reference would go on the test's thread. share() makes the
        // captured future copyable.
        queue->async([opened = gate.get_future().share()] { opened.wait(); });
        switch (holder) {
        case Holder::AsyncBlock:
            queue->async([keep = queue] {});
            break;
        case Holder::TimerBlock:
            queue->scheduleTimer(0ms, 0ms, 0ms, [keep = queue] {});
            break;
        case Holder::ExplicitReset:
            queue->async([&queue] { queue.reset(); });
            break;
        }
        queue->async([&] { ranAfter.set_value(); });
        std::weak_ptr<DispatchQueue> watch = queue;
        // In the explicit case the block resets this same pointer. Resetting it here would destroy
        // the queue from the test's thread, which would then wait for blocks stuck behind a gate
        // not yet opened.
        if (holder != Holder::ExplicitReset)
            queue.reset();
        gate.set_value();
        ASSERT_EQ(ranAfter.get_future().wait_for(5s), std::future_status::ready);
        // The last reference may go a little after ranAfter is set, so the watch is polled, for at
        // most 500 x 10 ms.
        for (int i = 0; i < 500 && !watch.expired(); ++i)
            std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(watch.expired());
    }
}

// A sync from another thread runs on the caller's thread only when nothing submitted
// before it is pending; blocks still never overlap and keep their order.
TEST(DispatchQueue, IdleSyncRunsOnTheCallersThreadWithoutOverlappingTheQueue)
{
    DispatchQueue queue(QStringLiteral("test.idlesync"));
    std::thread::id ranOn;
    queue.sync([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // Submitted during such a block: runs after it, on the queue's thread.
    std::atomic<bool> laterRan{false};
    queue.sync([&] {
        queue.async([&] { laterRan = true; });
        std::this_thread::sleep_for(30ms);
        EXPECT_FALSE(laterRan.load());
    });
    queue.sync([] {});
    EXPECT_TRUE(laterRan.load());

    // Not idle: the sync waits its turn behind what was submitted first.
    std::promise<void> gate;
    std::vector<int> order;
    queue.async([opened = gate.get_future().share()] { opened.wait(); });
    queue.async([&] { order.push_back(1); });
    std::thread::id waitedOn;
    std::thread::id callerId;
    std::thread caller([&] {
        callerId = std::this_thread::get_id();
        queue.sync([&] {
            order.push_back(2);
            waitedOn = std::this_thread::get_id();
        });
    });
    // Gives the caller time to submit its sync while the gate still holds the queue; a sync
    // arriving after both blocks were done would find the queue idle and run on the caller's
    // thread.
    std::this_thread::sleep_for(20ms);
    gate.set_value();
    caller.join();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_NE(waitedOn, callerId); // it ran on the queue's thread
}
