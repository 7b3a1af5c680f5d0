#pragma once

#include <QByteArray>
#include <QFile>

#include <cstring>
#include <malloc.h>
#include <sys/resource.h>

// A field of the process's /proc status in MiB ("VmRSS:" resident, "VmHWM:" peak
// resident); 0 when it cannot be read.
inline double procStatusMiB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Gives the freed heap back and starts the peak resident memory (VmHWM) again from
// the present resident memory, so that a measure leaves out what its set-up held.
inline void resetPeakMemory()
{
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The processor time the process used so far, every thread, user and system, in seconds.
inline double processCpuSeconds()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}
