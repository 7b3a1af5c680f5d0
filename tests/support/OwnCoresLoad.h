#pragma once

// How many threads compete for each processor this process may run on: the threads
// runnable on those processors, by the number of them. A run confined to a few cores
// (taskset) is slowed by what runs there, not by the load of the whole machine, which
// the load average counts; on a machine of its own the two are the same.
#include <QElapsedTimer>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

class OwnCoresLoad
{
public:
    OwnCoresLoad()
    {
        CPU_ZERO(&m_own);
        if (sched_getaffinity(0, sizeof m_own, &m_own) != 0 || CPU_COUNT(&m_own) == 0)
            for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
                CPU_SET(cpu, &m_own);
    }

    int cores() const { return std::max(1, CPU_COUNT(&m_own)); }

    // Runnable threads for each of this process's processors, the reader left out: the
    // larger of this moment's count and its average over the last quarter of a minute
    // (a moment between two bursts of work reads low; a load just come shows at once).
    double perCore()
    {
        const int now = std::max(0, runnableHere() - 1);
        if (!m_sinceSample.isValid()) {
            m_average = now;
        } else {
            const double decay = std::exp(-double(m_sinceSample.elapsed()) / 15'000);
            m_average = m_average * decay + now * (1 - decay);
        }
        m_sinceSample.start();
        return std::max<double>(now, m_average) / cores();
    }

private:
    // The threads that are runnable and last ran on one of this process's processors.
    // Read with the system's own calls: a machine runs some thousand threads, and the
    // walks read this every second.
    int runnableHere() const
    {
        int runnable = 0;
        DIR* processes = opendir("/proc");
        if (!processes)
            return 0;
        while (const dirent* process = readdir(processes)) {
            if (process->d_name[0] < '0' || process->d_name[0] > '9')
                continue;
            char path[288];
            std::snprintf(path, sizeof path, "/proc/%s/task", process->d_name);
            DIR* tasks = opendir(path);
            if (!tasks)
                continue;
            while (const dirent* task = readdir(tasks)) {
                if (task->d_name[0] >= '0' && task->d_name[0] <= '9' &&
                    runnableOnOwnCore(process->d_name, task->d_name))
                    ++runnable;
            }
            closedir(tasks);
        }
        closedir(processes);
        return runnable;
    }

    bool runnableOnOwnCore(const char* process, const char* task) const
    {
        char path[544];
        std::snprintf(path, sizeof path, "/proc/%s/task/%s/stat", process, task);
        const int file = open(path, O_RDONLY | O_CLOEXEC);
        if (file < 0)
            return false;
        char line[1024];
        const ssize_t size = read(file, line, sizeof line - 1);
        close(file);
        if (size <= 0)
            return false;
        line[size] = 0;
        // After the command's name (which may hold spaces and parentheses): the state,
        // then the fields up to the processor, the 39th.
        const char* field = std::strrchr(line, ')');
        if (!field || field[1] != ' ' || field[2] != 'R')
            return false;
        for (int skipped = 0; skipped < 37 && field; ++skipped)
            field = std::strchr(field + 1, ' ');
        if (!field)
            return false;
        const int cpu = std::atoi(field + 1);
        return cpu >= 0 && cpu < CPU_SETSIZE && CPU_ISSET(cpu, &m_own);
    }

    cpu_set_t m_own;
    QElapsedTimer m_sinceSample;
    double m_average = 0;
};
