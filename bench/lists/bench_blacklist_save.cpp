// The save of a left blacklist of 500,000 stored unsubscribers from which the user
// removed one row: the save walks every row (duplicates, progress) but writes one.
//
//   bench_blacklist_save --benchmark_filter=BlacklistSaveOneRemoved
//   /usr/bin/time -v bench_blacklist_save   (peak memory)
//
// The "written" counter is the number of rows the save wrote (the goal: 1).
#include "lists/BlacklistManager.h"
#include "lists/BlacklistMetadata.h"
#include "lists/BlacklistRepository.h"
#include "lists/BlacklistSaveQueue.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString kAccount = QStringLiteral("bench");
constexpr int kEntries = 500'000;

// The blacklist as an entries screen holds it once loaded.
class LoadedBlacklist : public BlacklistSaveSource
{
public:
    std::shared_ptr<BlacklistMetadata> blacklist;
    QList<BlacklistSaveGrid> grids;
    std::shared_ptr<BlacklistMetadata> blacklistMetadata() const override { return blacklist; }
    bool isLock() const override { return false; }
    QList<BlacklistSaveGrid> gridsToSave() const override { return grids; }
};

void BlacklistSaveOneRemoved(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    const auto blacklist = BlacklistManager::getAllBlacklistMetadataForAccountID(kAccount).value(0);
    {
        BlacklistRepository store(blacklist->getID(), kAccount);
        int next = 0;
        BlacklistUnsubscriberEntity entry;
        store.insertOrReplaceUnsubscribers(
            [&]() -> BlacklistEntry* {
                if (next >= kEntries)
                    return nullptr;
                entry.setObject(QStringLiteral("id%1").arg(next), QStringLiteral("ID"));
                entry.setObject(QStringLiteral("reader%1").arg(next), QStringLiteral("LocalPart"));
                entry.setObject(QStringLiteral("mail%1.example").arg(next % 97), QStringLiteral("Domain"));
                ++next;
                return &entry;
            },
            nullptr);
    }
    BlacklistSaveQueue queue(kAccount, QStringLiteral("bench-user"));
    qint64 written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LoadedBlacklist source;
        source.blacklist = blacklist;
        {
            BlacklistRepository store(blacklist->getID(), kAccount);
            BlacklistSaveGrid unsubscribers;
            unsubscribers.shown = entriesAsBase(store.allUnsubscribers());
            unsubscribers.removed = entriesAsBase(store.allDeletedUnsubscribers());
            // One row removed on the screen.
            auto removed = unsubscribers.shown.takeAt(kEntries / 2);
            removed->setObject(true, QStringLiteral("Deleted"));
            removed->updateObj = true;
            unsubscribers.removed.append(removed);
            source.grids = {unsubscribers, {}};
        }
        state.ResumeTiming();
        const BlacklistSaveOutcome outcome = queue.save(source);
        written = outcome.written;
        state.PauseTiming();
        // Back as it was for the next round.
        BlacklistRepository store(blacklist->getID(), kAccount);
        auto revived = source.grids.first().removed.last();
        revived->setObject(false, QStringLiteral("Deleted"));
        store.insertOrReplaceUnsubscribers({std::static_pointer_cast<BlacklistUnsubscriberEntity>(revived)});
        state.ResumeTiming();
    }
    state.counters["written"] = double(written);
}
BENCHMARK(BlacklistSaveOneRemoved)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
