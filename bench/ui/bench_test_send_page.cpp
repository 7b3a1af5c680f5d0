// The test-and-send page's check of a campaign sent before, over 1,000,000 recipients:
// whether one added address was not sent to yet, beside a plain hash-set pass over the
// same addresses. Reports the peak resident memory of the check.
#include "../ProcStatus.h"
#include "ui/campaign/send/SendCosts.h"

#include <QSet>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRecipients = 1'000'000;
constexpr int kAdded = 100'000;

struct Addresses
{
    QStringList sent;
    QStringList added;
};

// Every added address was sent to before: the check reads them all.
const Addresses& addresses()
{
    static const Addresses made = [] {
        Addresses a;
        a.sent.reserve(kRecipients - kAdded);
        for (int i = 0; i < kRecipients - kAdded; ++i)
            a.sent.append(QStringLiteral("contact%1@shop%2.example").arg(i).arg(i % 97));
        a.added.reserve(kAdded);
        for (int i = 0; i < kAdded; ++i)
            a.added.append(a.sent.at(i * 7));
        return a;
    }();
    return made;
}

void BM_UnsentAddressCheck(benchmark::State& state)
{
    const Addresses& a = addresses();
    resetPeakMemory();
    const double before = procStatusMiB("VmRSS:");
    for (auto _ : state)
        benchmark::DoNotOptimize(SendCosts::hasUnsentAddress(a.sent, a.added));
    state.counters["peak_extra_MiB"] = procStatusMiB("VmHWM:") - before;
}
BENCHMARK(BM_UnsentAddressCheck)->Unit(benchmark::kMillisecond)->Iterations(5);

// The reference: one hash-set pass over the same addresses.
void BM_PlainHashSetPass(benchmark::State& state)
{
    const Addresses& a = addresses();
    for (auto _ : state) {
        QSet<QString> set;
        set.reserve(a.sent.size());
        for (const QString& address : a.sent)
            set.insert(address);
        int found = 0;
        for (const QString& address : a.added)
            found += set.contains(address) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_PlainHashSetPass)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
