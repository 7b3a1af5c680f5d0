#include "LogCapture.h"

#include "core/Task.h"
#include "core/ThreadName.h"

#include "EventLoopWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace {

constexpr int WaitMs = 30'000;

// A task whose ticks the test can hold: while `hold` is set, execute waits until the
// test lets it go.
class SampleTask : public Task
{
public:
    explicit SampleTask(double period = 0.05)
        : m_period(period)
    {
    }

    QString className() const override { return QStringLiteral("SampleTask"); }
    double interval() const override { return m_period; }
    void execute() override
    {
        std::unique_lock lock(m_mutex);
        ++m_ticks;
        m_queueName = ThreadName::current();
        m_inTick = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_hold; });
        m_inTick = false;
    }

    void hold()
    {
        std::lock_guard lock(m_mutex);
        m_hold = true;
    }
    void letGo()
    {
        std::lock_guard lock(m_mutex);
        m_hold = false;
        m_changed.notify_all();
    }
    bool waitForTicks(int count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(WaitMs), [&] { return m_ticks >= count; });
    }
    bool waitInTick()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(WaitMs), [&] { return m_inTick; });
    }
    int ticks() const
    {
        std::lock_guard lock(m_mutex);
        return m_ticks;
    }
    QString queueName() const
    {
        std::lock_guard lock(m_mutex);
        return m_queueName;
    }

private:
    double m_period;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_ticks = 0;
    bool m_hold = false;
    bool m_inTick = false;
    QString m_queueName;
};

int count(const QStringList& lines, const QString& line)
{
    return static_cast<int>(lines.count(line));
}

} // namespace

TEST(Task, IsRunningFromTheStartOnItsOwnNamedQueue)
{
    LogCapture log;
    auto task = std::make_shared<SampleTask>();
    EXPECT_FALSE(task->isRunning());
    task->start();
    // The first tick is a second away: already running, not yet started.
    EXPECT_TRUE(task->isRunning());
    EXPECT_FALSE(task->isStarted());
    EXPECT_TRUE(log.has(QVLog::Debug, QStringLiteral("Task \"SampleTask\" will start after delay 1.000000s")));

    ASSERT_TRUE(task->waitForTicks(2));
    EXPECT_TRUE(task->isStarted());
    EXPECT_EQ(task->queueName(), QStringLiteral("Task Queue : SampleTask"));
    task->stop();
    // A tick may still be ending: the task stops running, and logs its end, once it has.
    const QString finished = QStringLiteral("Task \"SampleTask\" finished");
    EXPECT_TRUE(waitUntil([&] { return count(log.messages(QVLog::Debug), finished) >= 1; }));
    EXPECT_FALSE(task->isRunning());
    EXPECT_EQ(count(log.messages(QVLog::Debug), QStringLiteral("Task \"SampleTask\" started")), 1);
    EXPECT_EQ(count(log.messages(QVLog::Debug), finished), 1);
}

TEST(Task, AStopBeforeTheFirstTickRunsNothing)
{
    LogCapture log;
    auto task = std::make_shared<SampleTask>();
    task->start();
    task->stop();
    EXPECT_FALSE(task->isRunning());
    EXPECT_EQ(count(log.messages(QVLog::Debug), QStringLiteral("Task \"SampleTask\" finished")), 1);

    // Long after the tick was due, nothing has run.
    auto witness = std::make_shared<SampleTask>();
    witness->startAfterDelay(1.5);
    ASSERT_TRUE(witness->waitForTicks(1));
    witness->stop();
    EXPECT_EQ(task->ticks(), 0);
    EXPECT_FALSE(task->isStarted());
}

TEST(Task, AStopDuringATickWaitsForItToEnd)
{
    LogCapture log;
    auto task = std::make_shared<SampleTask>();
    task->hold();
    task->startAfterDelay(0);
    ASSERT_TRUE(task->waitInTick());

    task->stop();
    // The tick still runs: the task is running and has not finished.
    EXPECT_TRUE(task->isRunning());
    EXPECT_TRUE(task->isExecuting());
    EXPECT_EQ(count(log.messages(QVLog::Debug), QStringLiteral("Task \"SampleTask\" finished")), 0);

    task->letGo();
    ASSERT_TRUE(waitUntil([&] { return !task->isRunning(); }, WaitMs));
    // The tick that ended after the stop is the one that tells it, once.
    EXPECT_TRUE(waitUntil(
        [&] { return count(log.messages(QVLog::Debug), QStringLiteral("Task \"SampleTask\" finished")) == 1; },
        WaitMs));
    EXPECT_EQ(task->ticks(), 1);
}

TEST(Task, AStoppedTaskStartsAgainOnANewQueue)
{
    auto task = std::make_shared<SampleTask>();
    task->startAfterDelay(0);
    ASSERT_TRUE(task->waitForTicks(1));
    task->stop();
    const int before = task->ticks();

    task->startAfterDelay(0);
    ASSERT_TRUE(task->waitForTicks(before + 2));
    EXPECT_TRUE(task->isRunning());
    task->stop();
    // A tick the stop met still finishes; then the task no longer runs.
    EXPECT_TRUE(waitUntil([&] { return !task->isRunning(); }, WaitMs));
}

TEST(Task, ATaskNobodyHoldsStopsTicking)
{
    std::weak_ptr<SampleTask> weak;
    {
        auto task = std::make_shared<SampleTask>();
        weak = task;
        task->startAfterDelay(0);
        ASSERT_TRUE(task->waitForTicks(1));
    }
    // The timer keeps no strong reference: the task is gone with its last holder.
    EXPECT_TRUE(waitUntil([&] { return weak.expired(); }, WaitMs));
}

TEST(Task, AStopWaitsForAHeldTickOnlyItsBoundAndTheTickWritesNothingAfter)
{
    LogCapture log;
    auto task = std::make_shared<SampleTask>();
    task->hold();
    task->startAfterDelay(0);
    ASSERT_TRUE(task->waitInTick());
    // Before the stop, the tick's writes run.
    bool wroteBefore = false;
    EXPECT_TRUE(task->runUnlessStopped([&] { wroteBefore = true; }));
    EXPECT_TRUE(wroteBefore);

    task->stop();
    // The tick holds (a request the service never answers): the wait ends all the same.
    auto waited = std::async(std::launch::async, [&] { return task->waitUntilStopped(std::chrono::milliseconds(50)); });
    const bool ended = waited.wait_for(std::chrono::milliseconds(WaitMs)) == std::future_status::ready;
    if (!ended)
        task->letGo();
    ASSERT_TRUE(ended) << "the wait for a held tick did not end";
    EXPECT_FALSE(waited.get());
    EXPECT_TRUE(task->isExecuting());

    // What the cut tick would write now is refused.
    bool wroteAfter = false;
    EXPECT_FALSE(task->runUnlessStopped([&] { wroteAfter = true; }));
    EXPECT_FALSE(wroteAfter);

    task->letGo();
    EXPECT_TRUE(waitUntil([&] { return !task->isRunning(); }, WaitMs));
}

TEST(Task, AStopWaitsForAWriteUnderWayToEnd)
{
    auto task = std::make_shared<SampleTask>(3600);
    task->startAfterDelay(3600);
    std::mutex mutex;
    std::condition_variable changed;
    bool writing = false;
    bool release = false;
    bool written = false;
    std::thread writer([&] {
        task->runUnlessStopped([&] {
            std::unique_lock lock(mutex);
            writing = true;
            changed.notify_all();
            changed.wait(lock, [&] { return release; });
            written = true;
        });
    });
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::milliseconds(WaitMs), [&] { return writing; }));
    }
    task->stop();
    // A write begun before the stop is local work: the wait does not cut it, whatever
    // its bound.
    auto waited = std::async(std::launch::async, [&] { return task->waitUntilStopped(std::chrono::milliseconds(0)); });
    EXPECT_EQ(waited.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    writer.join();
    ASSERT_EQ(waited.wait_for(std::chrono::milliseconds(WaitMs)), std::future_status::ready);
    EXPECT_TRUE(waited.get());
    EXPECT_TRUE(written);
}
