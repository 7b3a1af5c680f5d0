// Leaving the builder on a long message, run offscreen in a real web engine over a real
// campaign:
//
//   bench_builder_leaving      a 600 x 6,000 px message with 40 images
//
// Goal: under 2 s from leaving to the recorded files (document, Link rows, images,
// capture and thumbnail); the GUI thread never blocked over 100 ms. The time is the
// benchmark's; the counter longest_stall_ms is the longest gap between two turns of the
// event loop during the recording (GuiGapProbe), with its own CPU time and its wait for
// a core beside it.
#include "BuilderFixtureDocument.h"
#include "BuilderTestCampaign.h"
#include "GuiGapProbe.h"
#include "OffscreenWebBench.h"

#include "campaigns/CampaignMetadata.h"
#include "ui/campaign/WebViewScreens.h"
#include "ui/campaign/builder/BlocksmithViewController.h"
#include "ui/campaign/html/MessageHtmlPageRegistration.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

namespace {

constexpr int kImages = 40;

// 40 modules of 150 px, each with a picture of the campaign's folder.
QByteArray longMessage(const QString& pictures)
{
    QString html = QString::fromUtf8(builderfixture::document(0));
    QString modules;
    for (int i = 0; i < kImages; ++i) {
        modules += QStringLiteral("<div class=\"module\" id=\"%1\"><table class=\"table_niveau1\" width=\"100%\">"
                                  "<tr><td class=\"contenuModule\" style=\"height:150px\"><div class=\"editImage\">"
                                  "<img src=\"%2\" width=\"560\" height=\"130\"></div></td></tr></table></div>")
                       .arg(builderfixture::moduleId(i),
                            QUrl::fromLocalFile(pictures + QStringLiteral("/picture%1.png").arg(i)).toString());
    }
    html.replace(QRegularExpression(QStringLiteral("(<td id=\"content_global\"[^>]*>)")),
                 QStringLiteral("\\1") + modules);
    return html.toUtf8();
}

bool waitUntilTrue(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void LeavingTheBuilder(benchmark::State& state)
{
    registerMessageHtmlPage();
    registerWebViewScreens();
    GuiGapProbe probe;
    for (auto _ : state) {
        state.PauseTiming();
        BuilderTestCampaign fixture(QStringLiteral("BuilderLeavingBench"));
        const std::shared_ptr<CampaignManager> campaign = fixture.campaign();
        if (!campaign) {
            state.SkipWithError("no campaign");
            return;
        }
        campaign->metadata()->setState(0);
        // The pictures lie beside the message, where the capture is allowed to read them.
        const QString pictures = QFileInfo(fixture.wizardFile()).absolutePath();
        QDir().mkpath(pictures);
        for (int i = 0; i < kImages; ++i) {
            QImage picture(560, 130, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(i * 9, 160, 220));
            picture.save(pictures + QStringLiteral("/picture%1.png").arg(i));
        }
        fixture.writeWizardFile(longMessage(pictures));
        auto screen = std::make_shared<BlocksmithViewController>(nullptr, campaign, nullptr, true);
        bool ready = false;
        QObject::connect(screen.get(), &BlocksmithViewController::documentReady, [&ready] { ready = true; });
        screen->view()->resize(1280, 860);
        screen->viewWillAppear();
        screen->view()->show();
        screen->viewDidAppear();
        if (!waitUntilTrue([&] { return ready; }, 60000)) {
            state.SkipWithError("the document did not load");
            return;
        }
        bool recorded = false;
        state.ResumeTiming();

        // The event loop's turns, measured while the message is recorded.
        probe.start();
        screen->disappearThen([&recorded] { recorded = true; });
        spinUntil([&] { return recorded; });
        probe.stop();
        if (!recorded) {
            state.SkipWithError("the message was not recorded");
            return;
        }

        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = probe.longestMs();
    state.counters["longest_stall_cpu_ms"] = probe.longestCpuMs();
    state.counters["longest_stall_runqueue_ms"] = probe.longestRunQueueMs();
}
BENCHMARK(LeavingTheBuilder)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenWebBenchmarks(argc, argv);
}
