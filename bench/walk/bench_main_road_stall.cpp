// The longest time the window's event loop stood still over the main road walk (sign-in,
// a list of a hundred thousand contacts imported, a campaign built, tested, sent and
// followed to its report), as the walk's interface driver measures it. Each iteration
// runs the walk's program once, its stall limit off (only recorded), and reads the five
// longest stalls by step that each run of the application prints. Counters: the longest
// stall in ms, the load over the cores when the walk started (a stall stretches by it),
// and the longest stall divided by that factor. The label names the step of the longest.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "WalkRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int WalkLimitMs = 20 * 60'000;

struct Stall
{
    qint64 ms = -1;
    QString step;
};

// The longest of the stalls the walk's output lists under each run's heading.
Stall longestListed(const QString& output)
{
    static const QRegularExpression listed(QStringLiteral("^(\\d+) ms  (.*)$"), QRegularExpression::MultilineOption);
    Stall longest;
    for (auto line = listed.globalMatch(output); line.hasNext();) {
        const QRegularExpressionMatch match = line.next();
        if (match.captured(1).toLongLong() > longest.ms)
            longest = {match.captured(1).toLongLong(), match.captured(2)};
    }
    return longest;
}

void BM_MainRoadWalkLongestStall(benchmark::State& state)
{
    double longestMs = 0;
    double factor = 1;
    QString step;
    for (auto _ : state) {
        factor = loadFactor();
        QString failure;
        const std::optional<QString> walked =
            runWalk(QStringLiteral(MAIN_ROAD_WALK),
                    {{QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-zygote")},
                     {QStringLiteral("TARVONEL_FAIL_ON_MAIN_THREAD_WAIT"), QStringLiteral("1")}},
                    WalkLimitMs, &failure);
        if (!walked) {
            state.SkipWithError(qPrintable(failure));
            return;
        }
        const QString& output = *walked;
        const Stall longest = longestListed(output);
        if (longest.ms < 0) {
            state.SkipWithError("the walk listed no stall");
            return;
        }
        longestMs = double(longest.ms);
        step = longest.step;
    }
    state.counters["longest_stall_ms"] = longestMs;
    state.counters["load_factor"] = factor;
    state.counters["longest_stall_per_load_ms"] = longestMs / factor;
    state.SetLabel(step.left(80).toStdString());
}

} // namespace

// One walk takes minutes: one iteration a run; more with --benchmark_repetitions.
BENCHMARK(BM_MainRoadWalkLongestStall)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
