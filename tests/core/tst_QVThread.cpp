/*
 * Checks the life of a single worker thread object: it keeps a target, an operation, an argument
 * and a delay, runs the operation once after start, and can be cancelled or destroyed meanwhile.
 * Tests wait with a time limit before they read what the operation wrote, because the operations
 * capture local variables by reference.
 */
#include "core/QVThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {
constexpr int Patience = 20000; // ms; only reached when something is broken
}

TEST(QVThread, KeepsWhatItWasGiven)
{
    auto target = std::make_shared<int>(7);
    QVThread thread(target, {}, QVariant(QStringLiteral("arg")), 1.5f);
    thread.setName(QStringLiteral("worker"));
    EXPECT_EQ(thread.target(), target);
    EXPECT_EQ(thread.argument(), QVariant(QStringLiteral("arg")));
    EXPECT_FLOAT_EQ(thread.delay(), 1.5f);
    EXPECT_EQ(thread.name(), QStringLiteral("worker"));
    EXPECT_FALSE(thread.isFinished());
}

// Cancelling does not make start fail: the thread still starts and finishes, but skips its
// operation.
TEST(QVThread, CancelledBeforeItsStartNeverRunsTheOperation)
{
    std::atomic<bool> ran = false;
    QVThread thread(
        nullptr, [&](const QVariant&) { ran = true; }, {}, 0.0f);
    thread.cancel();
    ASSERT_TRUE(thread.start());
    ASSERT_TRUE(thread.waitForFinished(Patience));
    EXPECT_FALSE(ran);
}

TEST(QVThread, RunsOnceOnly)
{
    std::atomic<int> runs = 0;
    QVThread thread(
        nullptr, [&](const QVariant&) { ++runs; }, {}, 0.0f);
    EXPECT_TRUE(thread.start());
    EXPECT_FALSE(thread.start());
    ASSERT_TRUE(thread.waitForFinished(Patience));
    EXPECT_TRUE(thread.isFinished());
    EXPECT_EQ(runs, 1);
}

TEST(QVThread, OutlivingObjectLeavesTheRunningThreadSound)
{
    // The object goes away while its thread still runs; the thread's own share of
    // the state keeps the operation and target alive until it ends.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> finished = false;
    auto target = std::make_shared<int>(1);
    std::weak_ptr<int> weakTarget = target;
    {
        // The target is moved in, so the test keeps only a weak pointer. A strong one left here
        // would hide whether the thread keeps the target alive and later lets it go.
        QVThread thread(
            std::move(target),
            [released, &finished](const QVariant&) {
                released.wait_for(std::chrono::milliseconds(Patience));
                finished = true;
            },
            {}, 0.0f);
        thread.start();
    }
    EXPECT_FALSE(weakTarget.expired());
    release.set_value();
    // With the object gone there is nothing left to wait on, so the test polls. It needs both
    // conditions because the flag is set inside the operation, before the thread has dropped its
    // target.
    for (int i = 0; i < Patience && !(finished && weakTarget.expired()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(finished);
    EXPECT_TRUE(weakTarget.expired());
}

TEST(QVThread, OnlyWorkerThreadsCanBeEnded)
{
    // The test's own thread is not a worker, so the request to end it is refused and the call
    // returns.
    EXPECT_FALSE(QVThread::isInsideWorker());
    EXPECT_FALSE(QVThread::endCurrent());
    std::atomic<bool> inside = false;
    QVThread thread(
        nullptr, [&](const QVariant&) { inside = QVThread::isInsideWorker(); }, {}, 0.0f);
    thread.start();
    ASSERT_TRUE(thread.waitForFinished(Patience));
    EXPECT_TRUE(inside);
}
