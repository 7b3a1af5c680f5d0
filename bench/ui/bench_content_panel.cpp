// Typing in the content panel's editor over a 50 KB module text, run offscreen in a real
// web engine with the editor unpacked from the built archive:
//
//   bench_content_panel --benchmark_filter=Keystroke      one key press until the panel holds it
//   bench_content_panel --benchmark_filter=KeyThenLeave   one key press, then the text asked for
//                                                         at once (leaving the panel, recording)
//
// Keystroke: keys typed one after the other; each is timed from the press until the panel
// was told of the change and holds it to be written (the editor shows the key by then).
// Goal: under 20 ms (the time given is the mean; median_ms and slowest_ms beside it).
// The text is written into the document once typing pauses: the
// counters give the writes and the bytes moved per keystroke (the text read from the
// editor and written into the document), the writes in the second after the last key
// (pending_writes, one) and in the second after that (idle_writes, none).
//
// KeyThenLeave: a key, then the text asked for at once, as leaving the panel or recording
// the message does; timed from the press until the document holds the text with the key.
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

#include <algorithm>
#include <vector>

namespace {

constexpr int kTextBytes = 50 * 1024;

struct Host : ModContentEditViewDelegate
{
    void saveNode(const QString&, const QString& content, bool) override
    {
        ++writes;
        lastBytes = content.toUtf8().size();
        lastContent = content;
    }
    QString lastContent;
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

// Opens the panel on the module's text, focuses its editor and waits until nothing is
// pending from the opening: answers the editor's input widget, or null (the reason set).
QWidget* openFocusedAndSettled(benchmark::State& state, ContentPanelBench& bench, Host& host)
{
    if (!bench.open(moduleText(), &host)) {
        state.SkipWithError(bench.error);
        return nullptr;
    }
    bench.panel->editorBridge().call(QStringLiteral("focusEditor"), {});
    QEventLoop settle;
    QTimer::singleShot(2 * ModuleContentEditionViewController::kWriteMaxDelayMs, &settle, &QEventLoop::quit);
    settle.exec();
    return bench.panel->editorWebView()->focusProxy();
}

void Keystroke(benchmark::State& state)
{
    Host host;
    ContentPanelBench bench;
    QWidget* input = openFocusedAndSettled(state, bench, host);
    if (!input)
        return;
    ModuleContentEditionViewController* panel = bench.panel;
    const qint64 before = host.lastContent.count(u'a');

    const int writesBefore = host.writes;
    // The page's notices: one a key, or a key could end the wait of the next one.
    qint64 notices = 0;
    QObject::connect(&panel->editorBridge(), &WebBridge::pageChanged, [&] { ++notices; });
    qint64 bytes = 0;
    qint64 keystrokes = 0;
    int lastWrites = host.writes;
    std::vector<double> latencies;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QEventLoop loop;
        // The panel's own handling of the notice runs before this one, connected later.
        const auto connection = QObject::connect(&panel->editorBridge(), &WebBridge::pageChanged, &loop, [&] {
            if (panel->hasPendingEdit() || host.writes != lastWrites)
                loop.quit();
        });
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(input, &press);
        QCoreApplication::sendEvent(input, &release);
        loop.exec();
        QObject::disconnect(connection);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        latencies.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Read from the editor, then written into the document.
        bytes += 2 * host.lastBytes * (host.writes - lastWrites);
        lastWrites = host.writes;
        ++keystrokes;
    }
    const double keys = double(std::max<qint64>(keystrokes, 1));
    const int typingWrites = host.writes - writesBefore;
    // The second after the last key: the pending text is written once; then nothing.
    const auto idleSecond = [&] {
        const int writes = host.writes;
        QEventLoop idle;
        QTimer::singleShot(1000, &idle, &QEventLoop::quit);
        idle.exec();
        return host.writes - writes;
    };
    const int pendingWrites = idleSecond();
    bytes += 2 * host.lastBytes * pendingWrites;
    state.counters["pending_writes"] = benchmark::Counter(pendingWrites);
    state.counters["idle_writes"] = benchmark::Counter(idleSecond());
    state.counters["writes_per_keystroke"] = benchmark::Counter(double(typingWrites + pendingWrites) / keys);
    state.counters["bytes_per_keystroke"] = benchmark::Counter(double(bytes) / keys);
    state.counters["notices_per_keystroke"] = benchmark::Counter(double(notices) / keys);
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        state.counters["median_ms"] = latencies[latencies.size() / 2];
        state.counters["slowest_ms"] = latencies.back();
    }
    if (host.lastContent.count(u'a') != before + keystrokes)
        state.SkipWithError("a typed key is missing from the document");
}
BENCHMARK(Keystroke)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

void KeyThenLeave(benchmark::State& state)
{
    Host host;
    ContentPanelBench bench;
    QWidget* input = openFocusedAndSettled(state, bench, host);
    if (!input)
        return;
    ModuleContentEditionViewController* panel = bench.panel;
    qint64 expected = host.lastContent.count(u'a');
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(input, &press);
        QCoreApplication::sendEvent(input, &release);
        ++expected;
        // Asked until the document holds the key: the key may reach the page after the
        // first read.
        bool held = false;
        while (!held && timer.elapsed() < 5000) {
            QEventLoop loop;
            panel->updateContent([&] { loop.quit(); });
            loop.exec();
            held = host.lastContent.count(u'a') == expected;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!held) {
            state.SkipWithError("the key never reached the document");
            return;
        }
    }
}
BENCHMARK(KeyThenLeave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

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
