// Attaching a large file to a send, offscreen over a real campaign:
//
//   bench_attachment_copy/500    a 500 MB file
//
// Goal: the event loop never stalls over 50 ms while the file is copied in; the copy
// within 1.2 times the time of a plain file copy (reported as cp_ms, the same file
// copied with QFile::copy). The time is the benchmark's; longest_stall_ms is the
// longest gap between two ticks of a 5 ms timer during the copy.
#include "BuilderTestCampaign.h"
#include "OffscreenBench.h"

#include "campaigns/CampaignMetadata.h"
#include "ui/campaign/storage/AttachmentsModel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

bool writeFile(const QString& path, qint64 megabytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk(1024 * 1024, 'a');
    for (qint64 i = 0; i < megabytes; ++i) {
        chunk[0] = char(i);
        if (file.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

void AttachingALargeFile(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("large.bin"));
    if (!writeFile(source, state.range(0))) {
        state.SkipWithError("cannot write the file");
        return;
    }
    qint64 longestStall = 0;
    qint64 plainCopy = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BuilderTestCampaign fixture(QStringLiteral("AttachmentCopyBench"));
        if (!fixture.campaign()) {
            state.SkipWithError("no campaign");
            return;
        }
        fixture.campaign()->metadata()->setState(0);
        QElapsedTimer plain;
        plain.start();
        QFile::copy(source, folder.filePath(QStringLiteral("plain.bin")));
        plainCopy = plain.elapsed();
        QFile::remove(folder.filePath(QStringLiteral("plain.bin")));
        AttachmentsModel model(fixture.campaign(), true);
        bool done = false;
        QObject::connect(&model, &AttachmentsModel::added, [&done] { done = true; });
        QObject::connect(&model, &AttachmentsModel::failed, [&done] { done = true; });
        QElapsedTimer tick;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] { longestStall = std::max(longestStall, tick.restart()); });
        state.ResumeTiming();
        tick.start();
        ticker.start();
        model.addAttachment(source);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        ticker.stop();
        state.PauseTiming();
        if (model.rows().size() != 1)
            state.SkipWithError("the file was not attached");
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = double(longestStall);
    state.counters["cp_ms"] = double(plainCopy);
}

} // namespace

BENCHMARK(AttachingALargeFile)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
