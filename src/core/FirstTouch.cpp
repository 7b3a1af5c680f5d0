/*
 * Zeroes a block of memory in one to four parts, the first on the calling thread and the others on
 * threads joined before the return.
 */
#include "FirstTouch.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

void firstTouchInParts(void* memory, std::size_t bytes)
{
    // Small stretches are not worth a thread.
    constexpr std::size_t PartSize = std::size_t(1) << 20;
    // hardware_concurrency may be 0; the inner clamp makes it 1.
    const auto parts = std::size_t(
        std::clamp<long long>(static_cast<long long>(bytes / PartSize), 1,
                              std::clamp(static_cast<long long>(std::thread::hardware_concurrency()), 1LL, 4LL)));
    auto* const start = static_cast<char*>(memory);
    // Rounded up to leave no tail: 3145729 bytes in 3 parts give 1048577, 1048577 and 1048575.
    const std::size_t part = (bytes + parts - 1) / parts;
    const auto touch = [&](std::size_t i) {
        const std::size_t begin = std::min(bytes, i * part);
        std::memset(start + begin, 0, std::min(bytes, begin + part) - begin);
    };
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < parts; ++i)
        threads.emplace_back(touch, i);
    touch(0);
    for (std::thread& thread : threads)
        thread.join();
}
