/*
 * Wraps event dispatch in notify(), which appends an entry before handing the event on and fills
 * in its times afterwards, so the entries stay in starting order with nested events right behind
 * the one that caused them. Separately, the dispatcher's awake and aboutToBlock signals mark the
 * stretches between two sleeps. setWatching() turns both recordings on and off, and the destructor
 * prints the report. All of this state belongs to the GUI thread and has no lock.
 */
#pragma once

// What the GUI thread spent its time on: every event it dispatched, timed in its own CPU
// time and in wall time, nested as they ran (a paint inside a slot, a slot inside a
// timer). At the end, the slowest events with what ran inside them go to stderr, and
// the longest stretches the thread was away from its event loop (from waking to
// blocking again), with the events of each.
//
// A diagnostic: the benchmark programs use it instead of a plain QApplication when
// TARVONEL_BENCH_EVENT_LOG is set (its value: the least CPU milliseconds an event must
// take to be listed; 1 when not a number).
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QMetaEnum>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

class GuiEventLogApplication : public QApplication
{
public:
    // Only what runs while a probe watches is logged (all of it when none ever does).
    static void setWatching(bool watching)
    {
        // Under a plain QApplication the cast gives null and the call does nothing, so a probe can
        // call it without knowing which application runs.
        if (auto* log = dynamic_cast<GuiEventLogApplication*>(QCoreApplication::instance())) {
            log->m_everWatched = true;
            // Only a change from off to on opens a new period; a repeated start stays in the
            // current one.
            if (watching && !log->m_watching)
                ++log->m_period;
            log->m_watching = watching;
            // A stretch cut short by the stop is dropped, since its end was not seen.
            if (!watching)
                log->m_awake = false;
        }
    }

    GuiEventLogApplication(int& argc, char** argv)
        : QApplication(argc, argv)
    {
        bool number = false;
        const double least = qEnvironmentVariable("TARVONEL_BENCH_EVENT_LOG").toDouble(&number);
        // Milliseconds to nanoseconds: "2.5" gives 2,500,000. Zero, a negative number or plain
        // text gives 1 ms.
        m_leastNs = qint64((number && least > 0 ? least : 1.0) * 1e6);
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread())) {
            connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { wake(); });
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { block(); });
        }
    }
    // The report depends on this destructor, so a program that ends without destroying the
    // application prints nothing.
    ~GuiEventLogApplication() override { report(); }

    bool notify(QObject* receiver, QEvent* event) override
    {
        // Other threads pass straight through: the entries are unguarded, and the CPU clock is
        // that of the calling thread.
        if (QThread::currentThread() != thread() || (m_everWatched && !m_watching))
            return QApplication::notify(receiver, event);
        Entry entry;
        entry.depth = m_depth;
        entry.period = m_period;
        entry.startCpu = cpuNs();
        entry.startWall = wallNs();
        // Described before the dispatch, because handling the event may delete the receiver.
        entry.what = describe(receiver, event);
        // An index, not a reference: events nested in the dispatch append to the same vector and
        // may move its storage.
        const size_t index = m_entries.size();
        m_entries.push_back(entry);
        ++m_depth;
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        m_entries[index].cpu = cpuNs() - m_entries[index].startCpu;
        m_entries[index].wall = wallNs() - m_entries[index].startWall;
        // Short leaf events are dropped as they end, keeping the log small.
        if (m_entries[index].cpu < m_leastNs / 4 && m_entries[index].wall < 5'000'000 && index + 1 == m_entries.size())
            m_entries.pop_back();
        return handled;
    }

private:
    struct Entry
    {
        int depth = 0;
        int period = 0;
        qint64 startCpu = 0;
        qint64 startWall = 0;
        qint64 cpu = 0;
        qint64 wall = 0;
        std::string what;
    };
    struct Stretch
    {
        qint64 startCpu = 0;
        qint64 startWall = 0;
        qint64 cpu = 0;
        qint64 wall = 0;
    };

    static qint64 cpuNs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }
    static qint64 wallNs()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }
    static std::string describe(QObject* receiver, QEvent* event)
    {
        // The key is null for a type the enum does not name, such as one an application
        // registered; its number is printed instead.
        const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
        std::string text = receiver ? receiver->metaObject()->className() : "null";
        if (receiver && !receiver->objectName().isEmpty())
            text += "#" + receiver->objectName().toStdString();
        text += " ";
        text += type ? type : std::to_string(int(event->type()));
        return text;
    }

    void wake()
    {
        // The dispatcher can report awake several times before it blocks; the first one starts the
        // stretch.
        if (m_awake || (m_everWatched && !m_watching))
            return;
        m_awake = true;
        m_stretch.startCpu = cpuNs();
        m_stretch.startWall = wallNs();
    }
    void block()
    {
        // No stretch is open if the wake came while logging was off, or if the watch stopped in
        // between.
        if (!m_awake)
            return;
        m_awake = false;
        m_stretch.cpu = cpuNs() - m_stretch.startCpu;
        m_stretch.wall = wallNs() - m_stretch.startWall;
        if (m_stretch.cpu >= m_leastNs)
            m_stretches.push_back(m_stretch);
    }

    void report() const
    {
        std::vector<const Entry*> slowest;
        for (const Entry& entry : m_entries) {
            if (entry.depth == 0 && entry.cpu >= m_leastNs)
                slowest.push_back(&entry);
        }
        std::sort(slowest.begin(), slowest.end(), [](const Entry* a, const Entry* b) { return a->cpu > b->cpu; });
        if (slowest.size() > 15)
            slowest.resize(15);
        std::fprintf(stderr, "\n--- the GUI thread's slowest events (CPU ms / wall ms), with what ran inside\n");
        for (const Entry* top : slowest) {
            std::fprintf(stderr, "%8.2f %8.2f  %s\n", top->cpu / 1e6, top->wall / 1e6, top->what.c_str());
            // Nested entries follow their top-level event directly, so the walk ends at the next
            // entry of depth 0. The pointers hold because the report does not change the vector.
            for (const Entry* inner = top + 1; inner < m_entries.data() + m_entries.size() && inner->depth > 0;
                 ++inner) {
                // The same quarter of the limit under which short leaf events were dropped. The
                // empty string padded to 2 * depth makes the indent, four spaces at depth 2.
                if (inner->cpu >= m_leastNs / 4)
                    std::fprintf(stderr, "%8.2f %8.2f  %*s%s\n", inner->cpu / 1e6, inner->wall / 1e6, 2 * inner->depth,
                                 "", inner->what.c_str());
            }
        }
        // Periods count from 1. Without a probe all entries have period 0, and this part prints
        // nothing.
        for (int period = 1; period <= m_period; ++period) {
            std::vector<const Entry*> top;
            for (const Entry& entry : m_entries) {
                if (entry.period == period && entry.depth == 0 && entry.cpu >= m_leastNs)
                    top.push_back(&entry);
            }
            std::sort(top.begin(), top.end(), [](const Entry* a, const Entry* b) { return a->cpu > b->cpu; });
            if (top.size() > 4)
                top.resize(4);
            // And the longest in wall time, which may have slept on a lock or the disk.
            const Entry* longest = nullptr;
            for (const Entry& entry : m_entries) {
                if (entry.period == period && entry.depth == 0 && (!longest || entry.wall > longest->wall))
                    longest = &entry;
            }
            // The longest in wall time is often among the top four already and must not be listed
            // twice.
            if (longest && std::find(top.begin(), top.end(), longest) == top.end())
                top.push_back(longest);
            std::fprintf(stderr, "\n--- watched stretch %d: its slowest events (CPU ms / wall ms)\n", period);
            for (const Entry* entry : top)
                std::fprintf(stderr, "%8.2f %8.2f  %s\n", entry->cpu / 1e6, entry->wall / 1e6, entry->what.c_str());
        }
        // Sorted in a copy, as the method is const.
        std::vector<Stretch> stretches = m_stretches;
        std::sort(stretches.begin(), stretches.end(), [](const Stretch& a, const Stretch& b) { return a.cpu > b.cpu; });
        if (stretches.size() > 10)
            stretches.resize(10);
        std::fprintf(stderr, "\n--- the longest stretches away from the event loop (CPU ms / wall ms)\n");
        for (const Stretch& stretch : stretches) {
            qint64 inEvents = 0;
            for (const Entry& entry : m_entries) {
                // Top-level events only, because their times already include what is nested in
                // them. What the sum lacks of the stretch's CPU time ran outside logged events.
                if (entry.depth == 0 && entry.startWall >= stretch.startWall &&
                    entry.startWall < stretch.startWall + stretch.wall)
                    inEvents += entry.cpu;
            }
            std::fprintf(stderr, "%8.2f %8.2f  (%.2f CPU ms of it in the events below)\n", stretch.cpu / 1e6,
                         stretch.wall / 1e6, inEvents / 1e6);
            for (const Entry& entry : m_entries) {
                if (entry.depth == 0 && entry.startWall >= stretch.startWall &&
                    entry.startWall < stretch.startWall + stretch.wall)
                    std::fprintf(stderr, "%8.2f %8.2f    %s\n", entry.cpu / 1e6, entry.wall / 1e6, entry.what.c_str());
            }
        }
    }

    qint64 m_leastNs = 1'000'000;
    // Counts logged dispatches only. An event that began while logging was off does not raise it,
    // so what is logged inside that event appears as top-level.
    int m_depth = 0;
    int m_period = 0;
    bool m_awake = false;
    bool m_watching = false;
    bool m_everWatched = false;
    Stretch m_stretch;
    std::vector<Entry> m_entries;
    std::vector<Stretch> m_stretches;
};
