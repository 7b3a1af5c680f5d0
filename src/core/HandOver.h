#pragma once

#include <functional>
#include <utility>

// ThreadSanitizer cannot see the locks of Qt's thread pool and futures (Qt is not built
// with it): what one thread hands another through them is marked by hand, or everything
// it carries shows as a race. Outside a ThreadSanitizer build the marks are nothing.
// Header-only, so that the stand-in service marks its own pool the same way.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace HandOver {

// Everything this thread wrote before is seen by the thread that acquires the mark.
inline void release(const void* mark)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(mark));
#else
    (void)mark;
#endif
}

inline void acquire(const void* mark)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(mark));
#else
    (void)mark;
#endif
}

#if defined(__SANITIZE_THREAD__)
namespace detail {
// The mark is the address of the functor holding the callback, which stays put when Qt
// moves the std::function along, so the receiving thread reads nothing before it.
struct Marked
{
    std::function<void()> callback;
    void operator()()
    {
        acquire(this);
        callback();
    }
};
} // namespace detail
#endif

// The callback, ready to be handed to a thread pool.
inline std::function<void()> toPool(std::function<void()> callback)
{
#if defined(__SANITIZE_THREAD__)
    std::function<void()> run = detail::Marked{std::move(callback)};
    release(run.target<detail::Marked>());
    return run;
#else
    return callback;
#endif
}

} // namespace HandOver
