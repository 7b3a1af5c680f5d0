/*
 * Times two line readers of File over one CSV path, one handing its callback a QString and the
 * other a QStringView, so their results can be compared directly. Each benchmark gets the path
 * before its timed loop, counts lines in the callback, then passes the last count to
 * reportThroughput.
 */
#include "LinesBenchmarkData.h"

#include "core/File.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

void reportThroughput(benchmark::State& state, const QString& path, qint64 lines)
{
    // Bytes are the file's size on disk times the passes made, not the size of the decoded UTF-16
    // text.
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
    state.counters["lines"] = double(lines);
}

void BM_ForEachLine_Latin1Csv(benchmark::State& state)
{
    const QString path = latin1ContactsCsv();
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the benchmark file");
        return;
    }
    qint64 lines = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter shows the lines of one read rather than a sum over
        // the iterations.
        lines = 0;
        const bool read = File::forEachLine(path, [&lines](const QString& line) {
            benchmark::DoNotOptimize(line.constData());
            ++lines;
            return true;
        });
        if (!read)
            state.SkipWithError("reading failed");
    }
    reportThroughput(state, path, lines);
}
BENCHMARK(BM_ForEachLine_Latin1Csv)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ForEachLineView_Latin1Csv(benchmark::State& state)
{
    const QString path = latin1ContactsCsv();
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the benchmark file");
        return;
    }
    qint64 lines = 0;
    for (auto _ : state) {
        lines = 0;
        const bool read = File::forEachLineView(path, [&lines](QStringView line) {
            benchmark::DoNotOptimize(line.data());
            ++lines;
            return true;
        });
        if (!read)
            state.SkipWithError("reading failed");
    }
    reportThroughput(state, path, lines);
}
BENCHMARK(BM_ForEachLineView_Latin1Csv)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
