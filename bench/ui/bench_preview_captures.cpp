// A preview run's captures arriving in one check answer: 40 captures of about 3 MB each
// downloaded from a loopback server, decoded, scaled to 200 by 260 and written with
// their thumbnails by the previews page's loader, beside the same decoding and scaling
// done with QImage alone on one thread, and the download alone. Counters: the longest
// stall of the GUI thread's event loop while the loader works, split into the GUI
// thread's own work and its wait for a core, and the peak resident memory of the run.
#include "GuiGapProbe.h"
#include "ProcStatus.h"

#include "api/APIClient.h"
#include "core/SettingsManager.h"
#include "core/UserDefaults.h"
#include "graphics/ImageEdition.h"
#include "sending/preview/PVWNetwork.h"
#include "ui/campaign/preview/PreviewCaptureLoader.h"

#include <benchmark/benchmark.h>

#include <QAbstractHttpServer>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

namespace {

constexpr int kCaptures = 40;

// A PNG of about 3 MB: a page-like picture with noise, which PNG cannot pack much.
const QByteArray& capturePng()
{
    static const QByteArray png = [] {
        QImage image(1000, 1600, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb(200 + int(random.bounded(56)), 200 + int(random.bounded(56)), int(random.bounded(256)));
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    return png;
}

// Answers every capture address with the picture, on its own thread.
class CaptureServer : public QAbstractHttpServer
{
protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        makeResponder(request, socket)
            .write(capturePng(), QByteArrayLiteral("image/png"), QHttpServerResponder::StatusCode::Ok);
        return true;
    }
    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}
};

struct Loopback
{
    QThread thread;
    CaptureServer* server = nullptr;
    quint16 port = 0;

    Loopback()
    {
        thread.start();
        server = new CaptureServer;
        server->moveToThread(&thread);
        QMetaObject::invokeMethod(
            server, [this] { port = server->listen(QHostAddress::LocalHost, 0); }, Qt::BlockingQueuedConnection);
    }
    ~Loopback()
    {
        QMetaObject::invokeMethod(
            server, [this] { delete server; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
};

void BM_LoaderStoresFortyCaptures(benchmark::State& state)
{
    Loopback loopback;
    UserDefaults::setValue(APIClient::ServiceURLKey, QStringLiteral("http://127.0.0.1:%1/").arg(loopback.port));
    QTemporaryDir folder;
    double stall = 0;
    // Of the longest stall: the GUI thread's own work, and its wait for a core.
    double stallCpu = 0;
    double stallRunQueue = 0;
    double peak = 0;
    int stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeakMemory();
        state.ResumeTiming();
        PreviewCaptureLoader loader;
        GuiGapProbe probe;
        probe.start();
        int done = 0;
        for (int i = 0; i < kCaptures; ++i) {
            const QString name = QStringLiteral("capture-1-%1.png").arg(i);
            loader.download(name, folder.filePath(name), folder.filePath(QStringLiteral("thumbnail-") + name),
                            [&done, &stored](bool ok, const QImage&) {
                                ++done;
                                stored += ok;
                            });
        }
        spinUntil([&] { return done == kCaptures; });
        probe.stop();
        if (probe.longestMs() > stall) {
            stall = probe.longestMs();
            stallCpu = probe.longestCpuMs();
            stallRunQueue = probe.longestRunQueueMs();
        }
        peak = std::max(peak, procStatusMiB("VmHWM:"));
    }
    state.counters["max_stall_ms"] = stall;
    state.counters["stall_cpu_ms"] = stallCpu;
    state.counters["stall_runqueue_ms"] = stallRunQueue;
    state.counters["peak_MiB"] = peak;
    state.counters["stored"] = double(stored) / double(state.iterations());
    state.counters["capture_MB"] = double(capturePng().size()) / 1e6;
}

// The download alone, through the same client and network thread: the part of the
// loader's time the loopback transfer of the 40 answers takes.
void BM_DownloadAlone(benchmark::State& state)
{
    Loopback loopback;
    UserDefaults::setValue(APIClient::ServiceURLKey, QStringLiteral("http://127.0.0.1:%1/").arg(loopback.port));
    qint64 bytes = 0;
    for (auto _ : state) {
        int done = 0;
        for (int i = 0; i < kCaptures; ++i)
            PVWNetwork::downloadCapture(
                QStringLiteral("capture-1-%1.png").arg(i), [&done, &bytes](const APIOperation& operation) {
                    QMetaObject::invokeMethod(qApp, [&done, &bytes, size = operation.body.size()] {
                        bytes += size;
                        ++done;
                    });
                });
        spinUntil([&] { return done == kCaptures; });
    }
    state.counters["MB"] = double(bytes) / 1e6 / double(state.iterations());
}

void BM_QImageAloneDecodesAndScales(benchmark::State& state)
{
    const QByteArray& png = capturePng();
    for (auto _ : state) {
        for (int i = 0; i < kCaptures; ++i) {
            const QImage thumbnail = ImageEdition::thumbnailImageFromImage(QImage::fromData(png));
            benchmark::DoNotOptimize(thumbnail.constBits());
        }
    }
}

} // namespace

BENCHMARK(BM_LoaderStoresFortyCaptures)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DownloadAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_QImageAloneDecodesAndScales)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (!SettingsManager::paths())
        return 1;
    capturePng();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
