// The application started to its sign-in window, offscreen, beside a bare widgets program
// started the same way and the same program linked to the web engine (unused), the three
// alternated: the time from the start of the process to
// the line each writes once its window is shown, and the resident memory and threads of
// the process at that line (read from /proc). A fresh home folder is a new empty one for
// every start; a warm one has seen a start before (its data folder and the unpacked
// editor are there). Each case reports the medians of its rounds and their ranges.
// The X cases start the programs on an X server of their own (Xvfb, no window manager)
// and stop the clock at the first map of the window as the server tells it, beside the
// bare program and the bare program with Qt's shared OpenGL context, alternated.
// TARVONEL_START_PROGRAM names another build of the application to start instead.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int Rounds = 3;
// A start on a display varies more with the load: more rounds for its median.
constexpr int DisplayRounds = 7;
constexpr int StartLimitMs = 60'000;

const QByteArray ApplicationShown = "The sign-in window is shown";
const QByteArray BareShown = "The window is shown";
// Written by the application once the editor is in its home folder.
const QByteArray EditorReady = "Rich-text editor";

struct Start
{
    double ms = 0;
    double rssMiB = 0;
    double threads = 0;
};

struct Program
{
    QString path;
    QByteArray shown;
    QStringList arguments = {};
};

// An X server of the benchmark's own on a free display number (the server picks it).
class XServer
{
public:
    XServer()
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral("Xvfb"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
        if (!m_process.waitForStarted(StartLimitMs))
            return;
        QByteArray number;
        QElapsedTimer limit;
        limit.start();
        while (!number.contains('\n') && m_process.state() == QProcess::Running && limit.elapsed() < StartLimitMs) {
            m_process.waitForReadyRead(100);
            number += m_process.readAllStandardOutput();
        }
        if (number.contains('\n'))
            m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
    ~XServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10'000)) {
            m_process.kill();
            m_process.waitForFinished(-1);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Empty when the server did not start.
    QString display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};

// Told by the X server of every window mapped on its screen: with no window manager, a
// program's window is a child of the root window from its first map.
class MapWatcher
{
public:
    explicit MapWatcher(const QString& display)
        : m_connection(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_void_cookie_t selected =
            xcb_change_window_attributes_checked(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        std::unique_ptr<xcb_generic_error_t, decltype(&free)> error(xcb_request_check(m_connection, selected), &free);
        m_ready = !error;
    }
    ~MapWatcher() { xcb_disconnect(m_connection); }
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    bool ready() const { return m_ready; }

    // Whether a window was mapped since the last call, waiting at most the given time.
    bool mapped(int waitMs)
    {
        pollfd connection{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        if (poll(&connection, 1, waitMs) < 0)
            return false;
        bool seen = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            // Override-redirect windows (tooltips, menus) are no program's first window.
            if ((event->response_type & ~0x80) == XCB_MAP_NOTIFY &&
                !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect)
                seen = true;
            free(event);
        }
        return seen;
    }

private:
    xcb_connection_t* m_connection;
    bool m_ready = false;
};

// A field of a process's /proc status, in the unit the file gives (kB for sizes).
double statusField(qint64 pid, const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

// No display: the offscreen platform.
QProcessEnvironment environmentFor(const QString& home, const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    if (display.isEmpty()) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("XAUTHORITY"));
    }
    environment.insert(QStringLiteral("TARVONEL_CONSOLE_LOG"), QStringLiteral("info"));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// Reads the process's console until a line holds the text; false when it ends or the
// limit passes first.
bool waitForLine(QProcess& process, const QByteArray& text, QByteArray& seen)
{
    QElapsedTimer limit;
    limit.start();
    while (limit.elapsed() < StartLimitMs) {
        seen += process.readAll();
        if (seen.contains(text))
            return true;
        if (process.state() == QProcess::NotRunning)
            return false;
        process.waitForReadyRead(100);
    }
    return false;
}

void stop(QProcess& process)
{
    // Asked to end as a user would: a warm home folder stays sound for the next start.
    process.terminate();
    if (!process.waitForFinished(20'000)) {
        process.kill();
        process.waitForFinished(-1);
    }
}

// Reads the process's console until the window's first map; false when the process ends
// or the limit passes first.
bool waitForMap(QProcess& process, MapWatcher& watcher, QByteArray& seen)
{
    QElapsedTimer limit;
    limit.start();
    while (limit.elapsed() < StartLimitMs) {
        if (watcher.mapped(2))
            return true;
        seen += process.readAll();
        if (process.state() == QProcess::NotRunning)
            return false;
        // Reads what the process wrote, without waiting: the clock stops at the map.
        process.waitForReadyRead(0);
    }
    return false;
}

// On the display the watcher watches, when there is one; offscreen otherwise.
std::optional<Start> startOnce(const Program& program, const QString& home, const QByteArray& alsoWaitFor = {},
                               MapWatcher* watcher = nullptr, const QString& display = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environmentFor(home, display));
    if (watcher)
        watcher->mapped(0); // whatever an earlier program left is not this one's map
    QElapsedTimer timer;
    timer.start();
    process.start(program.path, program.arguments);
    QByteArray seen;
    if (!process.waitForStarted(StartLimitMs) ||
        !(watcher ? waitForMap(process, *watcher, seen) : waitForLine(process, program.shown, seen))) {
        stop(process);
        return std::nullopt;
    }
    Start start;
    start.ms = double(timer.nsecsElapsed()) / 1e6;
    start.rssMiB = statusField(process.processId(), "VmRSS:") / 1024.0;
    start.threads = statusField(process.processId(), "Threads:");
    // A map by another program than the one started would be no start of it.
    if (watcher && !waitForLine(process, program.shown, seen)) {
        stop(process);
        return std::nullopt;
    }
    if (!alsoWaitFor.isEmpty() && !waitForLine(process, alsoWaitFor, seen)) {
        stop(process);
        return std::nullopt;
    }
    stop(process);
    return start;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(benchmark::State& state, const char* name, const std::vector<double>& values)
{
    state.counters[name] = median(values);
    state.counters[std::string(name) + "_min"] = *std::min_element(values.begin(), values.end());
    state.counters[std::string(name) + "_max"] = *std::max_element(values.begin(), values.end());
}

void startBeside(benchmark::State& state, bool warmHome)
{
    // Another build of the application may be measured in its place (the one before a
    // change, say) through TARVONEL_START_PROGRAM.
    const QString other = qEnvironmentVariable("TARVONEL_START_PROGRAM");
    const Program application{other.isEmpty() ? QStringLiteral(TARVONEL_PROGRAM) : other, ApplicationShown};
    const Program bare{QStringLiteral(BARE_WINDOW_PROGRAM), BareShown};
    const Program bareWeb{QStringLiteral(BARE_WEB_WINDOW_PROGRAM), BareShown};
    QTemporaryDir warm;
    // One start of each, not counted: the programs' files are then in the page cache
    // for every counted start, and a warm home folder has been through a start.
    if (!startOnce(bare, warm.path()) || !startOnce(application, warm.path(), EditorReady)) {
        state.SkipWithError("a program did not show its window");
        return;
    }
    std::vector<double> applicationMs, bareMs, rss, bareRss, threads, bareThreads, webMs, webRss;
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            QTemporaryDir fresh;
            const QString home = warmHome ? warm.path() : fresh.path();
            const std::optional<Start> base = startOnce(bare, home);
            const std::optional<Start> web = startOnce(bareWeb, home);
            // The editor is unpacked in the background after the window: a warm home
            // folder holds it before the next start.
            const std::optional<Start> started = startOnce(application, home, warmHome ? EditorReady : QByteArray());
            if (!base || !web || !started) {
                state.SkipWithError("a program did not show its window");
                return;
            }
            bareMs.push_back(base->ms);
            bareRss.push_back(base->rssMiB);
            bareThreads.push_back(base->threads);
            webMs.push_back(web->ms);
            webRss.push_back(web->rssMiB);
            applicationMs.push_back(started->ms);
            rss.push_back(started->rssMiB);
            threads.push_back(started->threads);
        }
        state.SetIterationTime(median(applicationMs) / 1000.0);
    }
    report(state, "first_window_ms", applicationMs);
    report(state, "bare_window_ms", bareMs);
    report(state, "rss_MiB", rss);
    report(state, "threads", threads);
    report(state, "bare_rss_MiB", bareRss);
    report(state, "bare_threads", bareThreads);
    report(state, "bare_web_window_ms", webMs);
    report(state, "bare_web_rss_MiB", webRss);
    state.counters["times_bare"] = median(applicationMs) / median(bareMs);
}

// On an X server: to the first map of each window, the application alternated with the
// bare window and the bare window that asks for Qt's shared OpenGL context.
void startOnDisplayBeside(benchmark::State& state, bool warmHome)
{
    const QString other = qEnvironmentVariable("TARVONEL_START_PROGRAM");
    const Program application{other.isEmpty() ? QStringLiteral(TARVONEL_PROGRAM) : other, ApplicationShown};
    const Program bare{QStringLiteral(BARE_WINDOW_PROGRAM), BareShown};
    const Program bareShared{
        QStringLiteral(BARE_WINDOW_PROGRAM), BareShown, {QStringLiteral("--share-opengl-contexts")}};
    XServer server;
    if (server.display().isEmpty()) {
        state.SkipWithError("the X server did not start");
        return;
    }
    MapWatcher watcher(server.display());
    if (!watcher.ready()) {
        state.SkipWithError("the X server cannot be watched");
        return;
    }
    const QString display = server.display();
    QTemporaryDir warm;
    if (!startOnce(bare, warm.path(), {}, &watcher, display) ||
        !startOnce(bareShared, warm.path(), {}, &watcher, display) ||
        !startOnce(application, warm.path(), EditorReady, &watcher, display)) {
        state.SkipWithError("a program did not show its window");
        return;
    }
    std::vector<double> applicationMs, rss, threads, bareMs, bareRss, bareThreads, sharedMs, sharedRss, sharedThreads;
    for (auto _ : state) {
        for (int round = 0; round < DisplayRounds; ++round) {
            QTemporaryDir fresh;
            const QString home = warmHome ? warm.path() : fresh.path();
            const std::optional<Start> base = startOnce(bare, home, {}, &watcher, display);
            const std::optional<Start> shared = startOnce(bareShared, home, {}, &watcher, display);
            const std::optional<Start> started =
                startOnce(application, home, warmHome ? EditorReady : QByteArray(), &watcher, display);
            if (!base || !shared || !started) {
                state.SkipWithError("a program did not show its window");
                return;
            }
            bareMs.push_back(base->ms);
            bareRss.push_back(base->rssMiB);
            bareThreads.push_back(base->threads);
            sharedMs.push_back(shared->ms);
            sharedRss.push_back(shared->rssMiB);
            sharedThreads.push_back(shared->threads);
            applicationMs.push_back(started->ms);
            rss.push_back(started->rssMiB);
            threads.push_back(started->threads);
        }
        state.SetIterationTime(median(applicationMs) / 1000.0);
    }
    report(state, "first_window_ms", applicationMs);
    report(state, "bare_window_ms", bareMs);
    report(state, "rss_MiB", rss);
    report(state, "threads", threads);
    report(state, "bare_rss_MiB", bareRss);
    report(state, "bare_threads", bareThreads);
    report(state, "bare_shared_gl_window_ms", sharedMs);
    report(state, "bare_shared_gl_rss_MiB", sharedRss);
    report(state, "bare_shared_gl_threads", sharedThreads);
    state.counters["times_bare"] = median(applicationMs) / median(bareMs);
    state.counters["shared_gl_times_bare"] = median(sharedMs) / median(bareMs);
}

void StartFreshHome(benchmark::State& state)
{
    startBeside(state, false);
}

void StartWarmHome(benchmark::State& state)
{
    startBeside(state, true);
}

void StartOnXFreshHome(benchmark::State& state)
{
    startOnDisplayBeside(state, false);
}

void StartOnXWarmHome(benchmark::State& state)
{
    startOnDisplayBeside(state, true);
}

} // namespace

BENCHMARK(StartFreshHome)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(StartWarmHome)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(StartOnXFreshHome)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(StartOnXWarmHome)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

BENCHMARK_MAIN();
