// Typing into the code editor page over a 500 KB message, run offscreen in a real web
// engine over a real campaign:
//
//   bench_code_editor_typing
//
// 100 characters typed one every 40 ms (a fast typist), each put into the editor as a
// key puts it (the editor's selection replaced) and followed until the page holds the
// new text. Typing begins once the page is shown, its preview included. Goals: that
// typing latency under 30 ms (latency_max_ms, the slowest of the 100; keys_over_goal
// counts those above), and the preview reloaded at most once per 300 ms while typing
// (previews against previews_allowed, one per 300 ms begun). The GUI thread's longest
// time away from its event loop (gui_gap_ms), split into its own work (gui_gap_cpu_ms)
// and its wait for a core (gui_gap_runqueue_ms), tells a slow key of this program from
// one of the web engine's processes or of a loaded machine.
//
// The program waits in its event loop as the application does: a loop polling the page
// would keep a core busy beside the web engine's threads, whose time it measures.
#include "BuilderTestCampaign.h"
#include "GuiGapProbe.h"
#include "OffscreenWebBench.h"

#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "ui/campaign/codeeditor/BasicEditorViewController.h"
#include "ui/campaign/codeeditor/CodeEditorView.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMessageBytes = 500 * 1024;
constexpr int kCharacters = 100;
constexpr int kKeyIntervalMs = 40;
constexpr double kGoalMs = 30;

// Argument 0: one paragraph a line, as a message written by hand is laid out.
// Argument 1: laid out in tables as the builder records a message, a tag a line.
QString message(bool tableLaid)
{
    QString body;
    for (int p = 0; body.size() < kMessageBytes; ++p)
        body += tableLaid
                    ? QStringLiteral("<table width=\"600\" cellpadding=\"0\" cellspacing=\"0\" border=\"0\">\n"
                                     "<tr>\n<td style=\"padding: 8px; font-family: Arial;\">\n"
                                     "<table width=\"100%\">\n<tr>\n<td>Row %1 of the newsletter, "
                                     "<a href=\"https://shop.example/%1\">a link</a></td>\n</tr>\n</table>\n"
                                     "</td>\n</tr>\n</table>\n")
                          .arg(p)
                    : QStringLiteral("<p style=\"padding: 8px; font-family: Arial;\">Paragraph %1 of the newsletter, "
                                     "<a href=\"https://shop.example/%1\">a link</a> and <b>some words</b>.</p>\n")
                          .arg(p);
    return QStringLiteral("<html><head><title>News</title></head><body>\n%1</body></html>").arg(body);
}

void CodeEditorTyping(benchmark::State& state)
{
    BuilderTestCampaign fixture(QStringLiteral("CodeEditorTypingBench"));
    const auto campaign = fixture.campaign();
    if (!campaign) {
        state.SkipWithError("no campaign");
        return;
    }
    campaign->metadata()->setState(0);
    campaign->sendAhtmlContent()->setEditorUsed(2);
    if (!campaign->recordHTMLClassicFileForSend(*campaign->sendA(), message(state.range(0) == 1),
                                                *campaign->sendAhtmlContent())) {
        state.SkipWithError("the message was not written");
        return;
    }
    BasicEditorViewController page(nullptr, campaign, nullptr, true);
    page.view()->resize(1200, 800);
    page.view()->show();
    bool loaded = false;
    bool previewShown = false;
    QObject::connect(&page, &BasicEditorViewController::contentLoaded, [&] { loaded = true; });
    QObject::connect(&page, &BasicEditorViewController::previewLoaded, [&] { previewShown = true; });
    page.viewWillAppear();
    page.viewDidAppear();
    if (!waitUntil([&] { return loaded && previewShown; }, 60000)) {
        state.SkipWithError("the editing page did not get ready");
        return;
    }
    qint64 changes = 0;
    QObject::connect(page.editor(), &CodeMirrorView::didChangeContent, [&] { ++changes; });

    GuiGapProbe probe;
    double slowestMs = 0;
    double totalMs = 0;
    int overGoal = 0;
    int previews = 0;
    int allowed = 0;
    for (auto _ : state) {
        const int previewsBefore = page.previewLoads();
        QElapsedTimer typing;
        typing.start();
        probe.start();
        for (int key = 0; key < kCharacters; ++key) {
            const qint64 before = changes;
            QElapsedTimer latency;
            latency.start();
            page.editor()->insertAtSelection(QStringLiteral("x"));
            spinUntil([&] { return changes > before || latency.elapsed() > 60000; });
            if (changes == before) {
                state.SkipWithError("a typed character never reached the page");
                return;
            }
            const double ms = double(latency.nsecsElapsed()) / 1e6;
            slowestMs = std::max(slowestMs, ms);
            overGoal += ms > kGoalMs ? 1 : 0;
            totalMs += ms;
            spinUntil([&] { return latency.elapsed() >= kKeyIntervalMs; });
        }
        probe.stop();
        const qint64 typedMs = typing.elapsed();
        previews += page.previewLoads() - previewsBefore;
        allowed += int(std::ceil(double(typedMs) / BasicEditorViewController::kPreviewDelayMs));
    }
    if (!page.source().endsWith(QStringLiteral("</html>")) || page.source().count(QLatin1Char('x')) < kCharacters)
        state.SkipWithError("the page does not hold the typed text");
    state.counters["latency_max_ms"] = slowestMs;
    state.counters["latency_mean_ms"] = totalMs / double(kCharacters * std::max<qint64>(1, state.iterations()));
    state.counters["keys_over_goal"] = overGoal;
    state.counters["gui_gap_ms"] = probe.longestMs();
    state.counters["gui_gap_cpu_ms"] = probe.longestCpuMs();
    state.counters["gui_gap_runqueue_ms"] = probe.longestRunQueueMs();
    state.counters["previews"] = previews;
    state.counters["previews_allowed"] = allowed;
}
BENCHMARK(CodeEditorTyping)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenWebBenchmarks(argc, argv);
}
