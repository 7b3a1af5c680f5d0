// The campaign report's home figures of a large campaign: 1,000,000 recipients (and
// 1,000 testers), 3,000,000 events over 9 days, 600,000 click rows on 40 URLs (a few
// of them social links). The data root is a folder of the temporary folder
// (tarvonel-bench-statistics), generated once and reused.
//
//   bench_statistics --benchmark_filter=CampaignHome
#include "LargeCampaignFixture.h"
#include "statistics/CampaignReportManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace largecampaign;

void CampaignHomeLoad(benchmark::State& state)
{
    prepare();
    CampaignReportManager manager;
    manager.setAccountID(kAccount);
    manager.setCampaignID(kCampaign);
    for (auto _ : state) {
        manager.loadHomeScreenData();
        benchmark::DoNotOptimize(manager.openCount());
    }
    state.counters["recipients"] = double(manager.recipientCount());
    manager.setIncludeTest(true);
    state.counters["opens_with_test"] = double(manager.openCount());
}
BENCHMARK(CampaignHomeLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
