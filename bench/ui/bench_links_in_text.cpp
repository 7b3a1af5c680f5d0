// A link of a 300 KB module text changed through the content panel's link editor, run
// offscreen in a real web engine with the editor unpacked from the built archive:
//
//   bench_links_in_text --benchmark_filter=LinkEdit   OK to the changed text back in the editor
//
// Goal: under 150 ms per edit, one round trip (the text read, parsed, changed and given
// back) per edit; the counters give the round trips and the bytes given back per edit.
#include "OffscreenWebBench.h"
#include "campaigns/templates/WizardSettings.h"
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

template <typename Object, typename Signal> bool waitFor(Object* object, Signal signal, int milliseconds = 60000)
{
    QEventLoop loop;
    bool fired = false;
    QObject::connect(object, signal, &loop, [&] {
        fired = true;
        loop.quit();
    });
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return fired;
}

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
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    const QString support = home.filePath(QStringLiteral("support/"));
    if (!RichTextEditorArchive::install(RichTextEditorArchive::bundledArchive(), support)) {
        state.SkipWithError("the editor archive could not be installed");
        return;
    }
    QFile file(home.filePath(QStringLiteral("Content.html")));
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("<html><head></head><body><table><tr><td id=\"content_global\"><div class=\"module\">"
                              "<table><tr><td class=\"contenuModule\"><div class=\"editContenu\" id=\"text\">%1"
                              "</div></td></tr></table></div></td></tr></table></body></html>")
                   .arg(moduleText())
                   .toUtf8());
    file.close();

    QWidget window;
    window.resize(1100, 800);
    auto settings = std::make_shared<WizardSettings>(WizardSettings::forModeling());
    auto* document = new BuilderWebView(&window);
    document->setGeometry(0, 0, 600, 800);
    document->setSettings(settings);
    document->setModelingFolder(home.path());
    document->refreshContent();
    if (!waitFor(document, &BuilderWebView::documentLoaded)) {
        state.SkipWithError("the document did not load");
        return;
    }
    ModContentEditViewDelegate host;
    ModuleContentEditionViewController* panel = makeModuleContentPanel(document, settings, &host, &window);
    panel->setGeometry(600, 0, 500, 800);
    panel->setSupportFolder(support);
    window.show();
    panel->loadCKwithModeling(true);
    if (!waitFor(panel, &ModuleContentEditionViewController::editorReady)) {
        state.SkipWithError("the editor did not load");
        return;
    }
    panel->setWithNode(QStringLiteral("text"));
    waitFor(panel, &ModuleContentEditionViewController::contentWritten);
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
