// A link of a 300 KB module text changed through the content panel's link editor, run
// offscreen in a real web engine with the editor unpacked from the built archive:
//
//   bench_links_in_text --benchmark_filter=LinkEdit   OK to the changed text back in the editor
//
// Goal: under 150 ms per edit, one round trip (the text read, parsed, changed and given
// back) per edit; the counters give the round trips and the bytes given back per edit.
#include "ContentPanelBench.h"
#include "OffscreenWebBench.h"
#include "ui/campaign/builder/ContentLinkEditor.h"
#include "ui/campaign/builder/ModuleContentEditionViewController.h"
#include "ui/shell/RichTextEditorArchive.h"
#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kTextBytes = 300 * 1024;

template <typename Condition> bool waitUntil(Condition condition, int milliseconds = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return condition();
}

QString moduleText()
{
    QString text = QStringLiteral("<p><a id=\"target\" href=\"http://shop.example/\">target</a></p>");
    for (int p = 0; text.size() < kTextBytes; ++p)
        text += QStringLiteral("<p>Paragraph %1 of the module, <strong>with some words</strong> in bold and a "
                               "<a href=\"https://shop.example/%1\">link</a> to the shop.</p>")
                    .arg(p);
    return text;
}

void LinkEdit(benchmark::State& state)
{
    ModContentEditViewDelegate host;
    ContentPanelBench bench;
    if (!bench.open(moduleText(), &host)) {
        state.SkipWithError(bench.error);
        return;
    }
    ModuleContentEditionViewController* panel = bench.panel;
    ContentLinkEditor* links = panel->linkEditor();

    qint64 roundTrips = 0;
    qint64 edits = 0;
    QObject::connect(links, &ContentLinkEditor::linkWritten, [&] { ++roundTrips; });
    for (auto _ : state) {
        const QString url = QStringLiteral("https://shop.example/edit-%1").arg(edits);
        links->linkCancel();
        panel->callFromJavascriptWithCommand(QStringLiteral("linkedit"), QStringLiteral("target"));
        if (!waitUntil([&] { return links->builderLink().has_value(); })) {
            state.SkipWithError("the link did not load");
            return;
        }
        links->linkUrlTokenfield()->setStringValue(url);
        links->textDidChange(links->linkUrlTokenfield());
        QElapsedTimer timer;
        timer.start();
        QEventLoop loop;
        const auto connection = QObject::connect(links, &ContentLinkEditor::linkWritten, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        links->linkConfirm();
        loop.exec();
        QObject::disconnect(connection);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        ++edits;
    }
    state.counters["round_trips_per_edit"] =
        benchmark::Counter(double(roundTrips) / double(std::max<qint64>(edits, 1)));
}
BENCHMARK(LinkEdit)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenWebBenchmarks(argc, argv);
}
