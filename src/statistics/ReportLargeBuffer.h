#pragma once

#include <cstddef>

// Zeroed memory for the large arrays of a report load, in 2 MB pages where the system
// allows it: a load fills tens of megabytes once, and each 4 KB page costs a fault that
// this system's kernel makes dear.
class ReportLargeBuffer
{
public:
    ReportLargeBuffer() = default;
    explicit ReportLargeBuffer(size_t bytes);
    ReportLargeBuffer(ReportLargeBuffer&& other) noexcept;
    ReportLargeBuffer& operator=(ReportLargeBuffer&& other) noexcept;
    ReportLargeBuffer(const ReportLargeBuffer&) = delete;
    ReportLargeBuffer& operator=(const ReportLargeBuffer&) = delete;
    ~ReportLargeBuffer();

    void* data() const { return m_data; }
    size_t size() const { return m_size; }

    // Asks for 2 MB pages over the whole 2 MB pages of a range nothing has touched yet
    // (memory just allocated); nothing where the system has none.
    static void adviseLargePages(void* begin, size_t bytes);
    // Room for `count` items in an empty std::vector or QList, in 2 MB pages where whole
    // ones fit.
    template <typename Container> static void reserveLarge(Container& items, size_t count)
    {
        items.reserve(decltype(items.size())(count));
        adviseLargePages(items.data(), count * sizeof(*items.data()));
    }

private:
    void* m_data = nullptr;
    size_t m_size = 0;
    bool m_mapped = false;
};
