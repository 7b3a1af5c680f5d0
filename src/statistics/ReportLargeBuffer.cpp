/*
 * Owns one zero-filled block for a large array and asks Linux to back it with large pages. The
 * constructor tries an anonymous mapping and falls back to calloc; m_mapped records which one
 * succeeded, because the destructor must release the block in the matching way. Moves hand over
 * pointer, size and that flag together.
 */
#include "ReportLargeBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

constexpr size_t kLargePage = size_t(2) << 20;

} // namespace

ReportLargeBuffer::ReportLargeBuffer(size_t bytes)
    : m_size(bytes)
{
    // An empty buffer keeps a null pointer and allocates nothing.
    if (bytes == 0)
        return;
#ifdef __linux__
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped != MAP_FAILED) {
        m_data = mapped;
        m_mapped = true;
        // The advice comes before the first write, since pages already faulted in would have been
        // set up small.
        adviseLargePages(m_data, bytes);
        return;
    }
#endif
    // calloc keeps the promise of zeroed memory that the anonymous mapping gives by itself.
    m_data = std::calloc(1, bytes);
    if (!m_data)
        throw std::bad_alloc();
}

ReportLargeBuffer::ReportLargeBuffer(ReportLargeBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_mapped(std::exchange(other.m_mapped, false))
{
}

ReportLargeBuffer& ReportLargeBuffer::operator=(ReportLargeBuffer&& other) noexcept
{
    // The swaps leave the old block in this local, which frees it on return. Assigning a buffer to
    // itself also keeps its contents, as they pass through the local and back.
    ReportLargeBuffer moved(std::move(other));
    std::swap(m_data, moved.m_data);
    std::swap(m_size, moved.m_size);
    std::swap(m_mapped, moved.m_mapped);
    return *this;
}

ReportLargeBuffer::~ReportLargeBuffer()
{
#ifdef __linux__
    if (m_mapped) {
        munmap(m_data, m_size);
        return;
    }
#endif
    std::free(m_data);
}

void ReportLargeBuffer::adviseLargePages(void* begin, size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Rounds the start up and the end down to 2 MB borders, so neighbouring memory is not touched.
    // A range from 1 MB to 7 MB advises 2 MB to 6 MB; one from 1 MB to 3 MB holds no whole page
    // and is skipped.
    const auto first = (reinterpret_cast<std::uintptr_t>(begin) + kLargePage - 1) & ~(kLargePage - 1);
    const auto last = (reinterpret_cast<std::uintptr_t>(begin) + bytes) & ~(kLargePage - 1);
    // Only a hint: the result is ignored, as the memory works the same with small pages.
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)bytes;
#endif
}
