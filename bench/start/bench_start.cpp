// The application started to its sign-in window, offscreen, beside a bare widgets program
// started the same way and the same program linked to the web engine (unused), the three
// alternated: the time from the start of the process to
// the line each writes once its window is shown, and the resident memory and threads of
// the process at that line (read from /proc). A fresh home folder is a new empty one for
// every start; a warm one has seen a start before (its data folder and the unpacked
// editor are there). Each case reports the medians of its rounds and their ranges.
// TARVONEL_START_PROGRAM names another build of the application to start instead.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr int Rounds = 3;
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

QProcessEnvironment environmentFor(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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

std::optional<Start> startOnce(const Program& program, const QString& home, const QByteArray& alsoWaitFor = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environmentFor(home));
    QElapsedTimer timer;
    timer.start();
    process.start(program.path, {});
    QByteArray seen;
    if (!process.waitForStarted(StartLimitMs) || !waitForLine(process, program.shown, seen)) {
        stop(process);
        return std::nullopt;
    }
    Start start;
    start.ms = double(timer.nsecsElapsed()) / 1e6;
    start.rssMiB = statusField(process.processId(), "VmRSS:") / 1024.0;
    start.threads = statusField(process.processId(), "Threads:");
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

void StartFreshHome(benchmark::State& state)
{
    startBeside(state, false);
}

void StartWarmHome(benchmark::State& state)
{
    startBeside(state, true);
}

} // namespace

BENCHMARK(StartFreshHome)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(StartWarmHome)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

BENCHMARK_MAIN();
