/*
 * Logs a description and a stack trace when the process is about to die, by two separate routes.
 * An uncaught exception reaches onTerminate(), which is ordinary code and goes through the logger;
 * a fatal signal reaches onFatalSignal(), which formats into fixed buffers and writes straight to
 * file descriptors. Both routes take the same crashing flag, so the first to set it does the
 * reporting. install() must run first: it opens the log file, takes the UTC offset and prepares
 * the alternate stack for the signal route.
 */
#include "CrashHandler.h"

#include "core/Log.h"
#include "core/ZKLogManager.h"

#include <QFile>
#include <QStringList>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <typeinfo>

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int MaximumFrames = 64;
constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Set at installation, read by the signal handler.
int logFd = -1;
// Taken at installation because localtime_r() is not async-signal-safe; addHead() adds it to the
// UTC clock.
long utcOffsetSeconds = 0;
std::atomic_flag crashing = ATOMIC_FLAG_INIT;
// Static and shared between threads: the crashing flag lets one handler fill it.
void* frames[MaximumFrames];
char alternateStack[64 * 1024];

// ---- Async-signal-safe text output: fixed buffers, no allocation, no locks.

struct Line
{
    // Holds at most 511 characters, without a terminating zero: length tells where the text ends,
    // and what does not fit is dropped.
    char text[512];
    size_t length = 0;

    void add(const char* s)
    {
        while (*s && length < sizeof text - 1)
            text[length++] = *s++;
    }
    // Takes the digits from the lowest up, then adds them in reverse. The width is a minimum
    // filled with zeros: 7 with width 2 gives "07", 1234 with width 3 stays "1234". The do loop
    // makes 0 give one digit.
    void addNumber(unsigned long value, int width = 0)
    {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = char('0' + value % 10);
            value /= 10;
        } while (value && count < 24);
        for (int pad = count; pad < width; ++pad)
            add("0");
        while (count > 0 && length < sizeof text - 1)
            text[length++] = digits[--count];
    }
};

// write() may take part of the text, so the rest is sent again; an error ends the attempt. A
// descriptor of -1, as logFd is without a log file, writes nothing.
void writeAll(int fd, const char* text, size_t length)
{
    while (fd >= 0 && length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= size_t(written);
    }
}

void writeBoth(const Line& line)
{
    writeAll(STDERR_FILENO, line.text, line.length);
    writeAll(logFd, line.text, line.length);
}

// The log file's line head: "[dd-MM-yyyy HH:mm:ss.zzz][ERROR]CrashHandler[0][<thread id>] ".
void addHead(Line& line)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long local = now.tv_sec + utcOffsetSeconds;
    long long days = local / 86400;
    long long seconds = local % 86400;
    // Division truncates towards zero, so a time before 1970 leaves a negative remainder: -1
    // becomes day -1, second 86399.
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    // Civil date from days since 1970-01-01.
    days += 719468;
    // Years are counted from 1 March, which puts a leap day at the end of its year, in eras of 400
    // years or 146097 days. 1970-01-01 has days = 719468: era 4, dayOfEra 135080, yearOfEra 369,
    // dayOfYear 306, mp 10, so day 1, month 1 and year 369 + 1600 + 1 = 1970.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yearOfEra + era * 400 + (month <= 2);

    line.add("[");
    line.addNumber(static_cast<unsigned long>(day), 2);
    line.add("-");
    line.addNumber(static_cast<unsigned long>(month), 2);
    line.add("-");
    line.addNumber(static_cast<unsigned long>(year), 4);
    line.add(" ");
    line.addNumber(static_cast<unsigned long>(seconds / 3600), 2);
    line.add(":");
    line.addNumber(static_cast<unsigned long>(seconds / 60 % 60), 2);
    line.add(":");
    line.addNumber(static_cast<unsigned long>(seconds % 60), 2);
    line.add(".");
    line.addNumber(static_cast<unsigned long>(now.tv_nsec / 1'000'000), 3);
    line.add("][ERROR]CrashHandler[0][");
    line.addNumber(static_cast<unsigned long>(syscall(SYS_gettid)));
    line.add("] ");
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

void onFatalSignal(int signal)
{
    if (!crashing.test_and_set()) {
        Line crash;
        addHead(crash);
        crash.add("CRASH: ");
        crash.add(signalName(signal));
        crash.add(" (");
        crash.addNumber(static_cast<unsigned long>(signal));
        crash.add(")\n");
        // Out before the stack is walked, so the signal's name is kept even if the walk faults.
        writeBoth(crash);

        Line trace;
        addHead(trace);
        trace.add("Stack Trace:\n");
        writeBoth(trace);
        const int count = backtrace(frames, MaximumFrames);
        backtrace_symbols_fd(frames, count, STDERR_FILENO);
        if (logFd >= 0)
            backtrace_symbols_fd(frames, count, logFd);
    }
    // The handler was reset on entry: the signal now ends the process as usual.
    raise(signal);
}

// Rethrows the exception to learn its type: std::runtime_error("disk full") gives
// "std::runtime_error: disk full".
QString exceptionDescription(std::exception_ptr exception)
{
    if (!exception)
        return QStringLiteral("terminate called without an active exception");
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        int status = 0;
        // The name comes from malloc(), hence the free() below; when demangling fails, the raw
        // type name serves instead.
        char* name = abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status);
        const QString type = status == 0 && name ? QString::fromUtf8(name) : QString::fromUtf8(typeid(error).name());
        std::free(name);
        return QStringLiteral("%1: %2").arg(type, QString::fromUtf8(error.what()));
    } catch (...) {
        return QStringLiteral("an exception that is not a std::exception");
    }
}

[[noreturn]] void onTerminate()
{
    if (!crashing.test_and_set())
        CrashHandler::logCrash(exceptionDescription(std::current_exception()));
    // Both lines are written: end without the abort handler writing them again.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

} // namespace

namespace CrashHandler {

QString stackTrace()
{
    void* addresses[MaximumFrames];
    const int count = backtrace(addresses, MaximumFrames);
    // One block holds the array and its strings, so a single free() releases them; null, when
    // memory runs out, gives an empty trace.
    char** symbols = backtrace_symbols(addresses, count);
    QStringList lines;
    for (int i = 0; symbols && i < count; ++i)
        lines.append(QString::fromLocal8Bit(symbols[i]));
    std::free(symbols);
    return lines.join(u'\n');
}

void logCrash(const QString& what)
{
    QV_LOG_ERROR("CRASH: %1", what);
    QV_LOG_ERROR("Stack Trace: %1", stackTrace());
}

void install()
{
    // A first line makes the log file exist, so that the handlers can append to it; the
    // path is asked of the logging thread after that line (one serial queue).
    QV_LOG_DEBUG("[CRASH] Crash handlers installed");
    const QString path = ZKLogManager::instance().currentLogFilePath();
    // O_APPEND puts each write at the file's end even while the logger writes there too. If the
    // file cannot be opened, logFd is -1 and the signal report goes to the standard error alone.
    if (!path.isEmpty())
        logFd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);

    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    utcOffsetSeconds = local.tm_gmtoff;
    // Loads the unwinder now: the first backtrace() may allocate, which a signal
    // handler must not.
    void* warmUp[1];
    backtrace(warmUp, 1);

    std::set_terminate(onTerminate);

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    // Registers the stack for the calling thread.
    sigaltstack(&stack, nullptr);
    struct sigaction action
    {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    // On an overflowed stack the handler still has room; it runs once per signal.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int signal : FatalSignals)
        sigaction(signal, &action, nullptr);
}

} // namespace CrashHandler
