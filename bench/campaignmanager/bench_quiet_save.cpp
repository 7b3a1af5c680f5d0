// What the campaign screen's autosave costs the window's thread: saveCampaignQuietly copies
// what the save writes before it hands the save to a worker, and returns. Timed is that
// return alone, for a million new recipients (the first save after a large paste or
// import, the worst case) and for a million stored recipients of which a hundred were
// edited (the usual pause in typing). The window's limit for one stall is 250 ms.
//
//   bench_campaignmanager --benchmark_filter=QuietSaveSnapshot
#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignSession.h"
#include "campaigns/BaseRecipientObject.h"
#include "core/FileSystem.h"
#include "core/UUIDShort.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <future>

namespace {

const QString Account = QStringLiteral("bench");
const QString Screen = QStringLiteral("CampaignsViewController");

void QuietSaveSnapshot(benchmark::State& state)
{
    const qint64 count = state.range(0);
    const qint64 edited = state.range(1);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
        CampaignSession session;
        session.currentLoginID = [] { return QStringLiteral("login-bench"); };
        const std::shared_ptr<CampaignIndexer> index =
            CampaignManager::makeIndex(FileSystem::pathForKind(DataKind::Campaigns, Account), session);
        const std::shared_ptr<IndexObject> entry = index->createItem();
        auto campaign = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(Screen));
        CampaignManager::RecipientList& recipients = campaign->recipientObjects();
        recipients.reserve(count);
        for (qint64 i = 0; i < count; ++i) {
            auto recipient = std::make_shared<CampaignRecipientEntity>(
                QVariantMap{{QStringLiteral("ID"), UUIDShort::UUIDShortString()},
                            {QStringLiteral("State"), qint64(0)},
                            {QStringLiteral("LocalPart"), QStringLiteral("user%1").arg(i)},
                            {QStringLiteral("Domain"), QStringLiteral("domain%1.example").arg(i % 97)},
                            {QStringLiteral("Index"), i}});
            // Stored already, but for the edited ones.
            if (edited >= 0)
                recipient->setIsNewRecipient(false);
            recipients.append(std::move(recipient));
        }
        for (qint64 i = 0; i < edited; ++i) {
            recipients.at(i * (count / edited))->setObject(QStringLiteral("edited"), QStringLiteral("LocalPart"));
            recipients.at(i * (count / edited))->setUpdate(true);
        }
        std::promise<void> ended;
        state.ResumeTiming();
        const bool started = campaign->saveCampaignQuietly([&] { ended.set_value(); });
        state.PauseTiming();
        if (!started)
            state.SkipWithError("the save did not start");
        else
            ended.get_future().wait();
        state.ResumeTiming();
    }
}

} // namespace

// -1 edited: every recipient is new.
BENCHMARK(QuietSaveSnapshot)
    ->Args({1000000, -1})
    ->Args({1000000, 100})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
