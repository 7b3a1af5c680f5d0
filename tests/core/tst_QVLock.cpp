/*
 * Exercises a process-wide lock keyed by strings, where threads exclude each other only when they
 * use the same key. A hold belongs to the thread that took it, so each thread here releases what
 * it acquired. The tests share one lock object and stay apart by using fresh keys.
 */
#include "core/QVLock.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

constexpr auto Patience = std::chrono::seconds(20); // only reached when something is broken

QVLock& locks()
{
    return QVLock::currentLock();
}

// A key no other test uses.
QString freshKey()
{
    return QUuid::createUuid().toString();
}

} // namespace

TEST(QVLock, SharedInstanceIsTheSameFromEveryThread)
{
    auto other = std::async(std::launch::async, [] { return &QVLock::currentLock(); });
    EXPECT_EQ(other.get(), &locks());
}

TEST(QVLock, KeepsOneHolderPerKey)
{
    const QString key = freshKey();
    constexpr int threads = 4;
    constexpr int rounds = 500;
    int counter = 0; // deliberately unsynchronised: only the key lock protects it
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < rounds; ++i) {
                locks().lock(key);
                const int seen = counter;
                // Yielding between the read and the write invites another thread in. If two held
                // the key at once, both could store the same value and the total would fall short
                // of 4 times 500.
                std::this_thread::yield();
                counter = seen + 1;
                locks().unlock(key);
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(counter, threads * rounds);
}

TEST(QVLock, WaitingForOneKeyDoesNotBlockAnother)
{
    const QString busy = freshKey();
    const QString free = freshKey();
    locks().lock(busy);

    std::promise<void> aboutToWait;
    std::atomic<bool> acquired = false;
    std::thread waiter([&] {
        // Set just before the call that blocks, so the main thread knows the waiter is running,
        // though it may not be waiting yet. The checks below hold in both cases.
        aboutToWait.set_value();
        locks().lock(busy);
        acquired = true;
        locks().unlock(busy);
    });
    aboutToWait.get_future().wait();

    auto other = std::async(std::launch::async, [&] {
        locks().lock(free);
        locks().unlock(free);
    });
    EXPECT_EQ(other.wait_for(Patience), std::future_status::ready);
    EXPECT_FALSE(acquired); // `busy` is still ours

    locks().unlock(busy);
    waiter.join();
    EXPECT_TRUE(acquired);
}

TEST(QVLock, ReleasesThatAreNotTheHoldersAreIgnored)
{
    const QString key = freshKey();
    locks().unlock(freshKey()); // never locked
    locks().unlock(key); // never locked either
    ASSERT_TRUE(locks().tryLock(key));

    // Another thread cannot release our hold.
    std::async(std::launch::async, [&] { locks().unlock(key); }).get();
    // tryLock returns false at once instead of waiting, which shows that the foreign unlock left
    // the hold in place.
    EXPECT_FALSE(std::async(std::launch::async, [&] { return locks().tryLock(key); }).get());

    locks().unlock(key);
    // The thread that gets the key must also release it, since an unlock from the test's thread
    // would be ignored.
    EXPECT_TRUE(std::async(std::launch::async, [&] {
                    const bool got = locks().tryLock(key);
                    if (got)
                        locks().unlock(key);
                    return got;
                }).get());
}
