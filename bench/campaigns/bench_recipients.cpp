// Loading a million recipients with three fields into a campaign, then assigning them
// to a normal send or to an A/B split with its rest send.
//
//   bench_campaigns --benchmark_filter=LoadAndSplit
//   /usr/bin/time -v bench_campaigns --benchmark_filter=LoadAndSplit   (peak memory)
//   /usr/bin/time -v bench_campaigns --benchmark_filter=Load/100000    (the same, a tenth)
//
// Recipients are generated one at a time while they are written: memory must stay
// flat whatever the count. Wall-clock times: the repository works on its queue's
// thread.
#include "campaigns/GeneratedRecipients.h" // tests/campaigns
#include "core/UUIDShort.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Campaign
{
    QTemporaryDir folder;
    std::unique_ptr<CampaignRepository> repository;
    QStringList fields;

    Campaign()
    {
        repository = CampaignRepository::withPath(folder.filePath(QStringLiteral("campaign")), QStringLiteral("bench"));
        for (int i = 0; i < 3; ++i) {
            CampaignRecipientFieldEntity field;
            field.setIndex(i);
            repository->insertRecipientField(field);
            fields.append(field.ID().toString());
        }
    }
    bool load(qint64 count)
    {
        GeneratedRecipients generated(count, fields);
        // The count is given, as every import gives it (or estimates it from its file).
        return repository->insertOrReplaceRecipients(generated.source(), nullptr, nullptr, count);
    }
    std::shared_ptr<CampaignSendEntity> send()
    {
        auto send = std::make_shared<CampaignSendEntity>();
        send->setID(UUIDShort::UUIDShortString());
        send->setKind(1);
        send->setSendSetting_ID(UUIDShort::UUIDShortString());
        repository->insertSend(*send);
        return send;
    }
};

enum class Assignment
{
    None,
    Normal,
    Split
};

void run(benchmark::State& state, Assignment assignment, bool timeLoad)
{
    const qint64 recipients = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        Campaign campaign;
        if (!campaign.repository->databaseQueue()) {
            state.SkipWithError("campaign database not opened");
            return;
        }
        const auto a = campaign.send();
        const auto b = campaign.send();
        auto c = std::make_shared<CampaignSendEntity>();
        c->setID(UUIDShort::UUIDShortString());
        c->setSendSetting_ID(UUIDShort::UUIDShortString());
        if (timeLoad)
            state.ResumeTiming();
        if (!campaign.load(recipients)) {
            state.SkipWithError("load failed");
            return;
        }
        if (!timeLoad)
            state.ResumeTiming();
        bool ok = true;
        if (assignment == Assignment::Normal)
            ok = campaign.repository->prepareForRoutingWithSend(*a);
        else if (assignment == Assignment::Split)
            ok = campaign.repository->prepareForSplitRoutingWithSendA(*a, *b, *c, 20);
        state.PauseTiming();
        if (!ok)
            state.SkipWithError("assignment failed");
        campaign.repository.reset(); // the file's removal is not timed
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * recipients);
}

void Load(benchmark::State& state)
{
    run(state, Assignment::None, true);
}
void AssignNormal(benchmark::State& state)
{
    run(state, Assignment::Normal, false);
}
void AssignSplit(benchmark::State& state)
{
    run(state, Assignment::Split, false);
}
void LoadAndAssignNormal(benchmark::State& state)
{
    run(state, Assignment::Normal, true);
}
void LoadAndSplit(benchmark::State& state)
{
    run(state, Assignment::Split, true);
}

} // namespace

// A tenth of the load beside the full one: the peak memory of the two runs should
// not differ by much more than the page cache.
BENCHMARK(Load)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(AssignNormal)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(AssignSplit)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(LoadAndAssignNormal)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(LoadAndSplit)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
