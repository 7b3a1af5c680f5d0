// How long a sign-out takes to bring the sign-in back, and a quit to end the process,
// on the real executable with nothing to save: with a service that answers, with one
// that takes the requests and answers none, and with one stopped in the middle of a
// periodic task's answer. Each iteration runs the exits' walk once and reads the six
// durations it prints (from the click that confirms to the sign-in shown or the process
// ended). Counters in ms, and the load over the cores when the walk started (a duration
// stretches by it).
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
#include <map>

namespace {

constexpr int WalkLimitMs = 10 * 60'000;

void BM_ExitsWithNothingToSave(benchmark::State& state)
{
    static const QRegularExpression ended(
        QStringLiteral("(sign-out|quit) ended in (\\d+) ms (?:with the service (\\w+)|during a (periodic) request)"));
    std::map<std::string, double> sums;
    double factor = 1;
    for (auto _ : state) {
        factor = loadFactor();
        QString failure;
        const std::optional<QString> walked = runWalk(QStringLiteral(EXITS_WALK), {}, WalkLimitMs, &failure);
        if (!walked) {
            state.SkipWithError(qPrintable(failure));
            return;
        }
        const QString& output = *walked;
        int found = 0;
        for (auto line = ended.globalMatch(output); line.hasNext(); ++found) {
            const QRegularExpressionMatch match = line.next();
            const QString during = match.captured(3).isEmpty() ? match.captured(4) : match.captured(3);
            const QString name = match.captured(1) + u'_' + during + QStringLiteral("_ms");
            sums[name.toStdString()] += match.captured(2).toDouble();
        }
        if (found != 6) {
            state.SkipWithError(
                qPrintable(QStringLiteral("the walk printed %1 durations, not 6:\n").arg(found) + output.right(4000)));
            return;
        }
    }
    for (const auto& [name, sum] : sums)
        state.counters[name] = sum / double(state.iterations());
    state.counters["load_factor"] = factor;
}

} // namespace

BENCHMARK(BM_ExitsWithNothingToSave)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
