// The message page of a new campaign built and shown as the campaign screen shows it:
// the page's view, its panels and toolbar, its appearance and the paint that follows.
// The first build of the process (fonts, styles and images not met before) is reported
// apart as first_build_ms; the iterations are the later builds.
#include "OffscreenBench.h"
#include "TemporaryHome.h"

#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignSession.h"
#include "campaigns/CampaignMetadata.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"
#include "ui/campaign/header/MessageHeaderViewController.h"

#include <QElapsedTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

struct HeaderPageCampaign
{
    std::unique_ptr<TemporaryHome> home = std::make_unique<TemporaryHome>();
    std::shared_ptr<CampaignIndexer> index;
    std::shared_ptr<IndexObject> entry;
    std::shared_ptr<CampaignManager> campaign;

    HeaderPageCampaign()
    {
        SettingsManager::paths();
        index = CampaignManager::makeIndex(FileSystem::pathForKind(DataKind::Campaigns, QStringLiteral("acc")), {});
        entry = index->createItem();
        campaign = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("bench")));
        campaign->metadata()->setState(0);
    }
};

void buildAndShowHeaderPage(const std::shared_ptr<CampaignManager>& campaign)
{
    auto page = std::make_unique<MessageHeaderViewController>(nullptr, campaign, nullptr, true);
    page->view()->resize(1100, 900);
    page->view()->show();
    page->viewWillAppear();
    page->viewDidAppear();
    page->view()->repaint();
    benchmark::DoNotOptimize(page.get());
}

void BM_MessageHeaderPageBuild(benchmark::State& state)
{
    static HeaderPageCampaign fixture;
    static double firstMs = -1;
    if (firstMs < 0) {
        QElapsedTimer clock;
        clock.start();
        buildAndShowHeaderPage(fixture.campaign);
        firstMs = double(clock.nsecsElapsed()) / 1e6;
        QCoreApplication::processEvents();
    }
    for (auto _ : state) {
        buildAndShowHeaderPage(fixture.campaign);
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["first_build_ms"] = firstMs;
}

} // namespace

BENCHMARK(BM_MessageHeaderPageBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
