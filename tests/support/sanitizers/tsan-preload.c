// Preloaded into test processes under ThreadSanitizer (scripts/test --tsan) to close
// the two gaps of GCC 12's runtime that make Qt programs unusable under it:
//
// - Qt starts child processes with clone(CLONE_VM | CLONE_VFORK) or a raw clone
//   system call. The runtime sees neither: the child runs on the parent's memory and
//   its view of the threads, which shows false races in the parent and kills later
//   thread starts ("starting new threads after multi-threaded fork"). Such clones of
//   a new process are turned into fork(), which the runtime handles; the pidfd
//   Qt asks for is opened on the new process.
// - std::timed_mutex::try_lock_for locks with pthread_mutex_clocklock, which the
//   runtime does not intercept (it then misses the lock and reports races on what
//   the mutex guards). It is mapped onto pthread_mutex_timedlock, which it does.
//
// It also makes Qt's queued calls visible: a call handed to another thread through
// QMetaObject::invokeMethod travels through Qt's event queue, whose locks the runtime
// cannot see, so everything the call carries would show as a race. The hand-over is
// marked as a release by the caller and an acquire where the call runs (and, for a
// blocking call, the other way round when it returns).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <stdarg.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

void __tsan_acquire(void* address);
void __tsan_release(void* address);

#ifndef CLONE_PIDFD
#define CLONE_PIDFD 0x00001000
#endif

// A clone that makes a new process (not a thread), in the flags Qt uses.
static int isProcessClone(unsigned long flags)
{
    return (flags & (CLONE_THREAD | CLONE_SETTLS | CLONE_PARENT_SETTID | CLONE_CHILD_SETTID | CLONE_CHILD_CLEARTID)) == 0
           && (flags & 0xff) == SIGCHLD;
}

// fork() in place of the clone; the pidfd when asked for. -1 (errno set) on failure.
static pid_t forkInstead(unsigned long flags, int* pidfd)
{
    const pid_t pid = fork();
    if (pid > 0 && (flags & CLONE_PIDFD) && pidfd) {
        const long fd = syscall(SYS_pidfd_open, pid, 0);
        *pidfd = (int)fd;
    }
    return pid;
}

int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...)
{
    va_list rest;
    va_start(rest, arg);
    pid_t* parentTid = va_arg(rest, pid_t*);
    void* tls = va_arg(rest, void*);
    pid_t* childTid = va_arg(rest, pid_t*);
    va_end(rest);
    if (isProcessClone((unsigned long)flags & ~(unsigned long)(CLONE_VM | CLONE_VFORK))) {
        const pid_t pid = forkInstead((unsigned long)flags, (int*)parentTid);
        if (pid == 0)
            _exit(fn(arg));
        return pid;
    }
    typedef int (*Clone)(int (*)(void*), void*, int, void*, ...);
    static Clone real;
    if (!real)
        real = (Clone)dlsym(RTLD_NEXT, "clone");
    return real(fn, stack, flags, arg, parentTid, tls, childTid);
}

long syscall(long number, ...)
{
    va_list rest;
    va_start(rest, number);
    long a[6];
    for (int i = 0; i < 6; ++i)
        a[i] = va_arg(rest, long);
    va_end(rest);
    // clone(flags, stack, parent_tid, child_tid, tls) with no stack: a fork.
    if (number == SYS_clone && a[1] == 0 && isProcessClone((unsigned long)a[0] & ~(unsigned long)CLONE_PIDFD))
        return forkInstead((unsigned long)a[0], (int*)a[2]);
    typedef long (*Syscall)(long, ...);
    static Syscall real;
    if (!real)
        real = (Syscall)dlsym(RTLD_NEXT, "syscall");
    return real(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

int pthread_mutex_clocklock(pthread_mutex_t* mutex, clockid_t clock, const struct timespec* deadline)
{
    struct timespec realtime = *deadline;
    if (clock != CLOCK_REALTIME) {
        // The same distance from now, on the clock timedlock measures.
        struct timespec now, nowReal;
        clock_gettime(clock, &now);
        clock_gettime(CLOCK_REALTIME, &nowReal);
        long long ns = (deadline->tv_sec - now.tv_sec) * 1000000000LL + (deadline->tv_nsec - now.tv_nsec);
        if (ns < 0)
            ns = 0;
        ns += nowReal.tv_sec * 1000000000LL + nowReal.tv_nsec;
        realtime.tv_sec = ns / 1000000000LL;
        realtime.tv_nsec = ns % 1000000000LL;
    }
    return pthread_mutex_timedlock(mutex, &realtime);
}

// Qt's slot object (QtPrivate::QSlotObjectBase): a reference count, then the function
// that calls, compares or destroys it.
typedef void (*SlotImpl)(int which, void* self, void* receiver, void** arguments, int* result);
struct SlotObject
{
    int ref;
    SlotImpl impl;
};
enum { SlotDestroy = 0, SlotCall = 1 };
enum { DirectConnection = 1, BlockingQueuedConnection = 3 };

// The slot objects in flight and their own functions: a small open-addressed table.
#define HOPS 4096
static struct
{
    void* self;
    SlotImpl impl;
} hops[HOPS];
static pthread_mutex_t hopsLock = PTHREAD_MUTEX_INITIALIZER;
static char blockingDone; // the address a blocking call's end is released on

static size_t hopSlot(void* self)
{
    return ((size_t)self >> 4) % HOPS;
}

static int rememberHop(void* self, SlotImpl impl)
{
    pthread_mutex_lock(&hopsLock);
    for (size_t i = hopSlot(self), n = 0; n < HOPS; i = (i + 1) % HOPS, ++n) {
        if (!hops[i].self || hops[i].self == self) {
            hops[i].self = self;
            hops[i].impl = impl;
            pthread_mutex_unlock(&hopsLock);
            return 1;
        }
    }
    pthread_mutex_unlock(&hopsLock);
    return 0;
}

static SlotImpl hopImpl(void* self, int forget)
{
    SlotImpl impl = 0;
    pthread_mutex_lock(&hopsLock);
    for (size_t i = hopSlot(self), n = 0; n < HOPS && hops[i].self; i = (i + 1) % HOPS, ++n) {
        if (hops[i].self == self) {
            impl = hops[i].impl;
            if (forget) {
                // Backward-shift deletion keeps the probe chains whole.
                size_t hole = i;
                for (size_t j = (hole + 1) % HOPS; hops[j].self; j = (j + 1) % HOPS) {
                    const size_t home = hopSlot(hops[j].self);
                    if ((j > hole && (home <= hole || home > j)) || (j < hole && home <= hole && home > j)) {
                        hops[hole] = hops[j];
                        hole = j;
                    }
                }
                hops[hole].self = 0;
            }
            break;
        }
    }
    pthread_mutex_unlock(&hopsLock);
    return impl;
}

static void runHop(int which, void* self, void* receiver, void** arguments, int* result)
{
    SlotImpl impl = hopImpl(self, which == SlotDestroy);
    // Whichever thread calls or destroys the slot object, after whoever handed it on.
    __tsan_acquire(self);
    if (which != SlotDestroy)
        __tsan_release(self);
    impl(which, self, receiver, arguments, result);
    if (which == SlotCall) {
        __tsan_release(self);
        __tsan_release(&blockingDone);
    }
}

// QMetaObject::invokeMethodImpl(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*)
int _ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv(
    void* object, struct SlotObject* slot, int type, void* ret)
{
    typedef int (*Invoke)(void*, struct SlotObject*, int, void*);
    static Invoke real;
    if (!real)
        real = (Invoke)dlsym(RTLD_NEXT, "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    if (slot && type != DirectConnection && slot->impl != runHop && rememberHop(slot, slot->impl)) {
        slot->impl = runHop;
        __tsan_release(slot);
    }
    const int invoked = real(object, slot, type, ret);
    if (type == BlockingQueuedConnection)
        __tsan_acquire(&blockingDone);
    return invoked;
}
