// Typing in the content panel's editor over a 50 KB module text, run offscreen in a
// real web engine with the editor unpacked from the built archive:
//
//   bench_content_panel --benchmark_filter=Keystroke   one key press to the text in the document
//
// Goal: under 20 ms from the keystroke to the document element. The counters give the
// bytes moved per keystroke (the text read from the editor and written into the
// document), the writes per keystroke and the time from the keystroke to the page's
// notice of the change (notice_ms); nothing is written while nobody types.
#include "ContentPanelBench.h"
#include "ui/campaign/builder/ModuleContentEditionViewController.h"
#include "ui/shell/RichTextEditorArchive.h"
#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <benchmark/benchmark.h>

namespace {

constexpr int kTextBytes = 50 * 1024;

struct Host : ModContentEditViewDelegate
{
    void saveNode(const QString&, const QString& content, bool) override
    {
        ++writes;
        lastBytes = content.toUtf8().size();
    }
    int writes = 0;
    qint64 lastBytes = 0;
};

QString moduleText()
{
    QString text;
    for (int p = 0; text.size() < kTextBytes; ++p)
        text += QStringLiteral("<p>Paragraph %1 of the module, <strong>with some words</strong> in bold and a "
                               "<a href=\"https://shop.example/%1\">link</a> to the shop.</p>")
                    .arg(p);
    return text;
}

void Keystroke(benchmark::State& state)
{
    Host host;
    ContentPanelBench bench;
    if (!bench.open(moduleText(), &host)) {
        state.SkipWithError(bench.error);
        return;
    }
    ModuleContentEditionViewController* panel = bench.panel;
    panel->editorBridge().call(QStringLiteral("focusEditor"), {});
    QWidget* input = panel->editorWebView()->focusProxy();

    const int writesBefore = host.writes;
    QElapsedTimer noticeTimer;
    qint64 noticeTotal = 0;
    QObject::connect(&panel->editorBridge(), &WebBridge::pageChanged,
                     [&] { noticeTotal += noticeTimer.nsecsElapsed(); });
    qint64 bytes = 0;
    qint64 keystrokes = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        noticeTimer.start();
        QEventLoop loop;
        const auto connection =
            QObject::connect(panel, &ModuleContentEditionViewController::contentWritten, &loop, &QEventLoop::quit);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(input, &press);
        QCoreApplication::sendEvent(input, &release);
        loop.exec();
        QObject::disconnect(connection);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // Read from the editor, then written into the document.
        bytes += 2 * host.lastBytes;
        ++keystrokes;
    }
    state.counters["bytes_per_keystroke"] = benchmark::Counter(double(bytes) / double(std::max<qint64>(keystrokes, 1)));
    state.counters["notice_ms"] =
        benchmark::Counter(double(noticeTotal) / 1e6 / double(std::max<qint64>(keystrokes, 1)));
    state.counters["writes_per_keystroke"] =
        benchmark::Counter(double(host.writes - writesBefore) / double(std::max<qint64>(keystrokes, 1)));
    // A second without typing: nothing is written.
    const int idleWrites = host.writes;
    QEventLoop idle;
    QTimer::singleShot(1000, &idle, &QEventLoop::quit);
    idle.exec();
    state.counters["idle_writes"] = benchmark::Counter(host.writes - idleWrites);
}
BENCHMARK(Keystroke)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
