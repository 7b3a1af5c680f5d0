// A link sheet of the quick HTML editor confirmed on a 300 KB message, run offscreen in
// a real web engine over a real campaign, the editor unpacked from the built archive:
//
//   bench_quick_html_link --benchmark_filter=QuickHtmlLinkSheet
//
// Goal: under 150 ms from OK to the changed message back in the editing page: one round
// trip (the message read, parsed, the link changed, the message given back) and the
// link's row saved. The counter bytes is the size of the message given back.
#include "BuilderTestCampaign.h"
#include "OffscreenWebBench.h"

#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "ui/campaign/quickhtml/HTMLLinkWindowController.h"
#include "ui/campaign/quickhtml/QuickHTMLViewController.h"
#include "ui/shell/RichTextEditorArchive.h"
#include "ui/web/WebBridge.h"
#include "ui/widgets/QVTokenFieldView.h"

#include <QWebEnginePage>
#include <QWebEngineView>

#include <benchmark/benchmark.h>

namespace {

constexpr int kMessageBytes = 300 * 1024;

QString message()
{
    QString body = QStringLiteral("<p><a href=\"http://shop.example/\">target</a></p>");
    for (int p = 0; body.size() < kMessageBytes; ++p)
        body += QStringLiteral("<p>Paragraph %1 of the message, <strong>with some words</strong> in bold and a "
                               "<a href=\"https://shop.example/%1\">link</a> to the shop.</p>")
                    .arg(p);
    return QStringLiteral("<html><head><title></title></head><body>%1</body></html>").arg(body);
}

void QuickHtmlLinkSheet(benchmark::State& state)
{
    BuilderTestCampaign fixture(QStringLiteral("QuickHtmlBench"));
    const auto campaign = fixture.campaign();
    if (!campaign ||
        !RichTextEditorArchive::install(RichTextEditorArchive::bundledArchive(), FileSystem::supportDirectory())) {
        state.SkipWithError("no campaign or no editor");
        return;
    }
    campaign->sendAhtmlContent()->setEditorUsed(1);
    campaign->metadata()->setState(0);
    QWidget window;
    window.resize(1000, 700);
    auto page = std::make_shared<QuickHTMLViewController>(nullptr, campaign, nullptr, true);
    page->view()->setParent(&window);
    page->view()->setGeometry(0, 0, 1000, 700);
    window.show();
    bool shown = false;
    QObject::connect(page.get(), &QuickHTMLViewController::contentShown, [&] { shown = true; });
    page->viewDidAppear();
    if (!waitUntil([&] { return shown; }, 60000)) {
        state.SkipWithError("the editing page did not get ready");
        return;
    }
    const QString text = message();
    page->bridge()->call(QStringLiteral("setTheData"), {text});
    const auto idle = [&] {
        return waitUntil([&] { return builderpage::call(*page->bridge(), QStringLiteral("isIdle")).toBool(); }, 60000);
    };
    qint64 edits = 0;
    qint64 edited = 0;
    QObject::connect(page.get(), &QuickHTMLViewController::documentEdited, [&] { ++edited; });
    for (auto _ : state) {
        state.PauseTiming();
        if (!idle()) {
            state.SkipWithError("the message did not load");
            return;
        }
        page->webView()->page()->runJavaScript(
            QStringLiteral("(function(){var a=CKEDITOR.instances.editor.document.getElementsByTag('a').getItem(0);"
                           "a.setAttribute('linkid','bench%1');log('linkedit bench%1');})()")
                .arg(edits));
        HTMLLinkWindowController* sheet = nullptr;
        if (!waitUntil([&] { return (sheet = qobject_cast<HTMLLinkWindowController*>(page->currentSheet())); },
                       60000)) {
            state.SkipWithError("the link sheet did not open");
            return;
        }
        sheet->addressField()->setStringValue(QStringLiteral("https://shop.example/edit-%1").arg(edits));
        const qint64 before = edited;
        state.ResumeTiming();
        sheet->okButt();
        if (!waitUntil([&] { return edited > before; }, 60000)) {
            state.SkipWithError("the link was not written");
            return;
        }
        ++edits;
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(QuickHtmlLinkSheet)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenWebBenchmarks(argc, argv);
}
