// The data root's move against `cp -a` of the same tree: about 2 GB (TARVONEL_BENCH_MOVE_MB
// changes it) of account databases, campaign folders and small files, made once. The
// move's copy runs on a worker while the calling thread turns an event loop; the largest
// gap between its ticks is reported as "main_gap_ms".
#include "core/DataFolderMove.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

QString benchmarkTree()
{
    static QTemporaryDir folder;
    static QString root;
    if (!root.isEmpty())
        return root;
    const qint64 megabytes = qEnvironmentVariableIsSet("TARVONEL_BENCH_MOVE_MB")
                                 ? qEnvironmentVariable("TARVONEL_BENCH_MOVE_MB").toLongLong()
                                 : 2048;
    const QString made = folder.path() + QStringLiteral("/Tarvonel Desktop");
    QByteArray block(1 << 20, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((i * 131) ^ (i >> 7));
    // 90 % in 64 MB databases, the rest in 16 KB files of campaign folders.
    const qint64 big = megabytes * 9 / 10 / 64;
    for (qint64 i = 0; i < big; ++i) {
        const QString path = made + QStringLiteral("/Data/acc%1/Main.db").arg(i);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        for (int m = 0; m < 64; ++m)
            file.write(block);
    }
    const qint64 small = (megabytes - big * 64) * 64;
    for (qint64 i = 0; i < small; ++i) {
        const QString path = made + QStringLiteral("/Data/acc0/Campaigns/c%1/file%2.json").arg(i / 50).arg(i % 50);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(block.constData(), 16 * 1024);
    }
    root = made;
    return root;
}

void BM_DataFolderMove_Copy(benchmark::State& state)
{
    const QString root = benchmarkTree();
    if (root.isEmpty()) {
        state.SkipWithError("cannot write the benchmark tree");
        return;
    }
    double worstGap = 0;
    std::unique_ptr<QTemporaryDir> target;
    for (auto _ : state) {
        // The last copy goes while the clock stands.
        state.PauseTiming();
        target = std::make_unique<QTemporaryDir>();
        const QString destination = DataFolderMove::destinationFor(target->path());
        if (DataFolderMove::check(root, destination) != DataFolderMove::Refusal::None) {
            state.SkipWithError("destination refused");
            return;
        }
        state.ResumeTiming();
        std::atomic<bool> done = false;
        bool copied = false;
        std::thread worker([&] {
            QString error;
            copied = DataFolderMove::copy(root, destination, {}, nullptr, &error);
            done = true;
        });
        // The calling thread stands for the interface: how long is it ever left waiting?
        QElapsedTimer gap;
        gap.start();
        while (!done) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
            worstGap = std::max(worstGap, double(gap.nsecsElapsed()) / 1e6);
            gap.restart();
        }
        worker.join();
        if (!copied)
            state.SkipWithError("copy failed");
    }
    state.counters["main_gap_ms"] = worstGap;
}
BENCHMARK(BM_DataFolderMove_Copy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CpA(benchmark::State& state)
{
    const QString root = benchmarkTree();
    if (root.isEmpty()) {
        state.SkipWithError("cannot write the benchmark tree");
        return;
    }
    std::unique_ptr<QTemporaryDir> target;
    for (auto _ : state) {
        state.PauseTiming();
        target = std::make_unique<QTemporaryDir>();
        state.ResumeTiming();
        const int code = QProcess::execute(QStringLiteral("cp"),
                                           {QStringLiteral("-a"), root, target->path() + QStringLiteral("/copy")});
        if (code != 0)
            state.SkipWithError("cp failed");
    }
}
BENCHMARK(BM_CpA)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
