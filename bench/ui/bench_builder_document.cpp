// The builder document of a 50-module message with 200 tracked links, run offscreen:
//
//   bench_ui_builder --benchmark_filter=LoadPass        the text pass with its Link rows
//   bench_ui_builder --benchmark_filter=LoadPassWrites  the same when every row's address changes
//   bench_ui_builder --benchmark_filter=PageLoad        stored file to the end of load in the page
//   bench_ui_builder --benchmark_filter=Record          page to the stored file
//
// Every Link row of a load is read in one query and written in one transaction; the load
// goal is 300 ms for the whole page load.
#include "OffscreenWebBench.h"
#include "campaignmanager/BuilderDocumentFile.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/templates/WizardSettings.h"
#include "core/FileSystem.h"
#include "html/FieldMergeTag.h"
#include "html/LinkMergeTag.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"
#include "ui/web/BuilderWebView.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// Times the loading and recording of a builder document, all on one BenchDocument built at first
// use. LoadPass and LoadPassWrites call the text pass directly on the stored text, while PageLoad
// and Record drive a BuilderWebView and wait in an event loop. The benchmarks share the campaign,
// its Link rows and its file, so those that need a known state restore it first.
const QString Account = QStringLiteral("bench");
constexpr int kModules = 50;
// 50 modules of 4 links give the 200 Link rows.
constexpr int kLinksPerModule = 4;

struct BenchDocument
{
    // The first member, so it is destroyed last, after the campaign and the index whose files lie
    // in it.
    QTemporaryDir home;
    std::shared_ptr<CampaignIndexer> index;
    std::shared_ptr<CampaignManager> campaign;
    QString contentID;
    QString fieldID;
    // The document as first built. It is not changed afterwards, so writeStored can bring the file
    // back to the same start before any load.
    QByteArray stored;

    BenchDocument()
    {
        // Both variables are set before the first path is asked for, so that paths derived from
        // them fall in the temporary folder.
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
        index = std::make_shared<CampaignIndexer>(FileSystem::pathForKind(DataKind::Campaigns, Account),
                                                  CampaignManager::itemClass());
        // The cast gives a CampaignManager because the index was created with CampaignManager's
        // item class; the lines below use the result unchecked.
        campaign = std::dynamic_pointer_cast<CampaignManager>(index->createItem()->loadBy(QStringLiteral("Bench")));
        contentID = campaign->htmlContentForSend(*campaign->sendA())->ID().toString();
        CampaignRecipientFieldEntity field;
        field.setCaption(QStringLiteral("Town"));
        campaign->repository()->insertRecipientField(field);
        fieldID = field.ID().toString();

        QString modules;
        QList<QVariantMap> rows;
        for (int m = 0; m < kModules; ++m) {
            QString links;
            for (int l = 0; l < kLinksPerModule; ++l) {
                // Numbers run from 0 to 199 without a gap, padded to 13 digits: module 2, link 3
                // is 2 * 4 + 3 = 11, so BenchLink0000000000011. The same id goes into the row, the
                // address and the tag, which ties each anchor to its row.
                const QString id = QStringLiteral("BenchLink%1").arg(m * kLinksPerModule + l, 13, 10, QLatin1Char('0'));
                const QString url = QStringLiteral("https://shop.example/item/%1").arg(id);
                rows.append(row(id, url));
                links += QStringLiteral("<a href=\"%1\" qvtag=\"%2\" style=\"color:rgb(42, 110, 187)\">link %3</a> ")
                             .arg(url, LinkMergeTag::withID(id, QJsonValue(true), url, 3).htmlTagString())
                             .arg(l);
            }
            // The first arg replaces every %1 with the module's number. The links go in last, so a
            // percent sign inside a tag is not taken for a placeholder.
            modules +=
                QStringLiteral(
                    "<div class=\"module\" id=\"moduleDiv%1\" wizardid=\"Text\"><table class=\"table_niveau1\" "
                    "width=\"100%\"><tr><td class=\"contenuModule\" id=\"cellDiv%1\"><table class=\"table_x1\">"
                    "<tr><td class=\"colone\"><div class=\"editContenu\" id=\"contenuDiv%1\"><p class=\"contenu\">"
                    "Paragraph %1 with some words of text, ¤ a price and a note.</p>%2<img class=\"img_table_x1\" "
                    "src=\"obj-%1-a.png?rand=x\"></div></td></tr></table></td></tr></table></div>")
                    .arg(m)
                    .arg(links);
        }
        campaign->repository()->insertOrReplaceLinks(rows);
        QFile initial(QStringLiteral(":/builder/initial.html"));
        initial.open(QIODevice::ReadOnly);
        QString html = QString::fromUtf8(initial.readAll());
        // Puts the modules just before the closing tags, then writes those tags back. The match is
        // exact, line breaks included: if initial.html ends its tables differently, nothing is
        // replaced and the document has no modules.
        html.replace(QStringLiteral("\n</td></tr>\n</table>\n</td></tr>"),
                     modules + QStringLiteral("</td></tr></table></td></tr>"));
        stored = html.toUtf8();
        writeStored();
    }
    // Column values of one Link row. It reads contentID, which therefore has to be set before the
    // rows are built; the load pass is given the same ID.
    QVariantMap row(const QString& id, const QString& url) const
    {
        return {{QStringLiteral("ID"), id},
                {QStringLiteral("TrackingID"), QString(QLatin1String(""))},
                {QStringLiteral("URL"), url},
                {QStringLiteral("XPath"), QString(QLatin1String(""))},
                {QStringLiteral("Content_ID"), contentID},
                {QStringLiteral("Kind"), 3},
                {QStringLiteral("DisplayName"), QVariant()},
                {QStringLiteral("GoogleAnalyticsContent"), QVariant()}};
    }
    // Every row's address names the field under an old caption: the next load rewrites all.
    void staleAddresses()
    {
        // The field was inserted with the caption Town, so a tag that says Old no longer agrees
        // with it.
        const QString tag = FieldMergeTag(QJsonObject{{QStringLiteral("ID"), fieldID},
                                                      {QStringLiteral("Caption"), QStringLiteral("Old")}})
                                .tagString();
        // Without a WHERE clause the update reaches every row of the table. The tag is bound as a
        // parameter, so its quotes need no escaping.
        campaign->repository()->executeInOneTransaction(
            {{QStringLiteral("UPDATE Link SET URL = 'https://shop.example/?t=' || ?"), {tag}}});
    }
    // Opening for writing truncates the file, so whatever an earlier benchmark recorded there is
    // gone. The file is closed on return, before a page reads it.
    void writeStored() const
    {
        QFile file(campaign->htmlWizardFilePath(*campaign->sendA()));
        file.open(QIODevice::WriteOnly);
        file.write(stored);
    }
};

// Built on the first call, which comes from a benchmark's body, so after main has created the
// application. A global object would be built before main.
BenchDocument& document()
{
    static BenchDocument bench;
    return bench;
}

void LoadPass(benchmark::State& state)
{
    BenchDocument& bench = document();
    const QString text = QString::fromUtf8(bench.stored);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            BuilderDocumentFile::loadPass(text, {bench.campaign->repository().get(), bench.contentID}));
}
BENCHMARK(LoadPass)->Unit(benchmark::kMillisecond);

void LoadPassWrites(benchmark::State& state)
{
    BenchDocument& bench = document();
    const QString text = QString::fromUtf8(bench.stored);
    for (auto _ : state) {
        state.PauseTiming();
        // Needed before each pass: a pass brings the addresses up to date, so the next one would
        // find nothing to rewrite. The update itself is not timed.
        bench.staleAddresses();
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            BuilderDocumentFile::loadPass(text, {bench.campaign->repository().get(), bench.contentID}));
    }
}
BENCHMARK(LoadPassWrites)->Unit(benchmark::kMillisecond);

// Runs the event loop until `finished` is emitted (a minute at most).
template <typename Signal> void waitFor(BuilderWebView& view, Signal finished)
{
    QEventLoop loop;
    // Callers start the load before they connect here, so this counts on the signal coming from
    // the event loop and not from within refreshContent.
    QObject::connect(&view, finished, &loop, &QEventLoop::quit);
    // The loop is the receiver, so a timeout still pending when the wait ends is dropped with it
    // and cannot cut a later wait short.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
}

// Gives a view ready for refreshContent, with its settings and campaign set but nothing loaded
// yet. It is never shown; the fixed size gives the page the same layout width each time.
std::unique_ptr<BuilderWebView> newView(BenchDocument& bench)
{
    auto view = std::make_unique<BuilderWebView>();
    view->resize(800, 900);
    view->setSettings(std::make_shared<WizardSettings>(WizardSettings::forBlocksmith()));
    view->setCampaign(bench.campaign, bench.campaign->sendA());
    return view;
}

void PageLoad(benchmark::State& state)
{
    BenchDocument& bench = document();
    auto view = newView(bench);
    // The first load starts the page's process: not timed.
    bench.writeStored();
    view->refreshContent();
    waitFor(*view, &BuilderWebView::documentLoaded);
    for (auto _ : state) {
        state.PauseTiming();
        bench.writeStored();
        state.ResumeTiming();
        view->refreshContent();
        waitFor(*view, &BuilderWebView::documentLoaded);
    }
}
// Wall-clock time, because the page works in its own process and this thread mostly waits: its CPU
// time would miss most of the load.
BENCHMARK(PageLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void Record(benchmark::State& state)
{
    BenchDocument& bench = document();
    auto view = newView(bench);
    // Loaded once, outside the timing; each iteration then records the same open page.
    bench.writeStored();
    view->refreshContent();
    waitFor(*view, &BuilderWebView::documentLoaded);
    for (auto _ : state) {
        bool done = false;
        QEventLoop loop;
        view->recordCleanHTML([&](const QString&, const Error&) {
            done = true;
            loop.quit();
        });
        // The callback may run before recordCleanHTML returns. Its quit would then have no effect
        // on a loop not yet started, and exec would wait for a second call that never comes.
        if (!done)
            loop.exec();
    }
}
BENCHMARK(Record)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The web variant sets the engine's sandbox variable before the application exists.
    // bench_builder_drag.cpp has no main of its own and names the same program in its usage line.
    return runOffscreenWebBenchmarks(argc, argv);
}
