// The Link rows of a quick HTML message kept in step with its links: a 1 MB message with
// 2,000 links, every link moved by a paragraph added at its top (and back again), so
// that each run rewrites every row's location:
//
//   bench_quick_html_links
//
// Goal: under 200 ms per run, in one transaction. The counters give the links, the
// rows and the message's size.
#include "TemporaryHome.h"

#include "campaignmanager/QuickHTMLLinkManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kLinks = 2000;
constexpr qsizetype kMessageBytes = 1024 * 1024;

QString message(bool withIntro)
{
    QString body = withIntro ? QStringLiteral("<p>Spring news</p>") : QString();
    const qsizetype filler = kMessageBytes / kLinks - 120;
    for (int i = 0; i < kLinks; ++i)
        body += QStringLiteral("<p>%1 <a href=\"https://shop.example/item/%2\">item %2</a></p>")
                    .arg(QString(filler, u'x'))
                    .arg(i);
    return QStringLiteral("<html><head><title></title></head><body>%1</body></html>").arg(body);
}

void QuickHtmlLinksReconcile(benchmark::State& state)
{
    TemporaryHome home;
    const std::shared_ptr<CampaignMetadata> metadata = CampaignMetadata::createWithAccountID(QStringLiteral("acc-1"));
    if (!metadata) {
        state.SkipWithError("no campaign");
        return;
    }
    CampaignRepository repository(metadata->getID(), QStringLiteral("acc-1"));
    CampaignContentEntity content;
    content.setID(QStringLiteral("content-1"));
    const QString messages[] = {message(false), message(true)};
    if (!QuickHTMLLinkManager::careOfLinkWithHTML(messages[0], content, repository)) {
        state.SkipWithError("the rows were not written");
        return;
    }
    int next = 1;
    for (auto _ : state) {
        if (!QuickHTMLLinkManager::careOfLinkWithHTML(messages[next], content, repository)) {
            state.SkipWithError("the rows were not written");
            return;
        }
        next = 1 - next;
    }
    QList<std::shared_ptr<CampaignLinkEntity>> rows;
    repository.linkEntitiesWhereContentID(content.ID().toString(), rows);
    state.counters["links"] = kLinks;
    state.counters["rows"] = double(rows.size());
    state.counters["bytes"] = double(messages[0].size());
}
BENCHMARK(QuickHtmlLinksReconcile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
