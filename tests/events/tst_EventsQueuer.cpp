/*
 * Checks that queued tables merge by key, that a pop takes everything at once, and that no key is
 * lost when several threads push while another pops.
 */
#include "events/EventsQueuer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(EventsQueuer, PushesMergeIntoOneTableThatAPopEmpties)
{
    EventsQueuer queue;
    queue.push({{"campaign:c1", 3}, {"list:l1", 7}});
    queue.push({{"campaign:c1", 4}, {"blacklist:b1", 1}});
    // The later push wins: c1 is 4, not the sum 7.
    EXPECT_EQ(queue.pop(), (QVariantMap{{"campaign:c1", 4}, {"list:l1", 7}, {"blacklist:b1", 1}}));
    EXPECT_TRUE(queue.pop().isEmpty());
    queue.push({});
    EXPECT_TRUE(queue.pop().isEmpty());
}

TEST(EventsQueuer, ConcurrentPushesAndPopsLoseNoEntry)
{
    EventsQueuer queue;
    constexpr int Threads = 8;
    constexpr int PerThread = 500;
    QVariantMap collected;
    std::atomic<bool> pushing = true;
    // Only this thread touches collected until it is joined, so the map needs no lock.
    std::thread popper([&] {
        while (pushing) {
            const QVariantMap popped = queue.pop();
            for (auto it = popped.constBegin(); it != popped.constEnd(); ++it)
                collected.insert(it.key(), it.value());
        }
    });
    std::vector<std::thread> pushers;
    for (int t = 0; t < Threads; ++t) {
        pushers.emplace_back([&queue, t] {
            for (int i = 0; i < PerThread; ++i)
                queue.push({{QStringLiteral("item:%1:%2").arg(t).arg(i), i}, {QStringLiteral("shared"), t}});
        });
    }
    for (std::thread& pusher : pushers)
        pusher.join();
    pushing = false;
    popper.join();
    // Takes what was pushed after the popper's last pop.
    const QVariantMap rest = queue.pop();
    for (auto it = rest.constBegin(); it != rest.constEnd(); ++it)
        collected.insert(it.key(), it.value());
    // 8 * 500 distinct keys plus the shared one make 4001. The shared value depends on thread
    // timing, so only its presence is checked.
    EXPECT_EQ(collected.size(), Threads * PerThread + 1);
    EXPECT_TRUE(collected.contains(QStringLiteral("shared")));
}
