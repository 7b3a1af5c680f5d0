// The recipients criteria of a report over 100,000 and 1,000,000 recipients: one
// filtering with three criteria (an address contained, or a clicked link, and at least
// one open), the memory it takes beside the rows' own (measured while they are built),
// and how soon a cancelled filtering stops.
#include "../ProcStatus.h"
#include "statistics/ReportRecipientsFilter.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

namespace {

using Rows = ReportRecipientsFilter::Rows;

// The heap in use, in MiB: the arena's allocated blocks and the blocks mapped on their own.
double heapInUseMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Rows of one size and what building them added to the heap and to the resident memory.
// Each size is built once, in its own rows, and kept: a measure never reads rows
// rebuilt over memory that other rows gave back.
struct HeldRows
{
    Rows rows;
    double heapMiB = 0;
    double residentMiB = 0;
};

const HeldRows& rowsOf(qsizetype count)
{
    static std::map<qsizetype, std::unique_ptr<HeldRows>> built;
    std::unique_ptr<HeldRows>& held = built[count];
    if (held)
        return *held;
    held = std::make_unique<HeldRows>();
    malloc_trim(0);
    const double heapBefore = heapInUseMiB();
    const double residentBefore = procStatusMiB("VmRSS:");
    Rows& rows = held->rows;
    rows.reserve(count);
    const ReportSmallSet<qint64> links[] = {{}, {1}, {2, 3}, {3}};
    const ReportSmallSet<QString> lists[] = {{QStringLiteral("L1")}, {QStringLiteral("L2")}};
    for (qsizetype i = 0; i < count; ++i) {
        ReportRecipientTableViewEntity row;
        row.email = QStringLiteral("reader%1@mail%2.example").arg(i).arg(i % 97);
        row.countSendEmail = 1;
        row.openCount = i % 3;
        row.clickCount = i % 5 == 0 ? 1 : 0;
        row.urlIDs = links[i % 4];
        row.listIDs = lists[i % 2];
        rows.append(std::move(row));
    }
    held->heapMiB = heapInUseMiB() - heapBefore;
    held->residentMiB = procStatusMiB("VmRSS:") - residentBefore;
    return *held;
}

ReportRecipientsCriteria threeCriteria()
{
    ReportRecipientsCriterion address;
    address.kind = qint64(ReportCriterionKind::Email);
    address.primaryOperation = 4;
    address.primaryOperand = QStringLiteral("@MAIL1");
    ReportRecipientsCriterion link;
    link.kind = qint64(ReportCriterionKind::Link);
    link.primaryOperand = QStringLiteral("3");
    link.joinWithOr = true;
    ReportRecipientsCriterion opens;
    opens.kind = qint64(ReportCriterionKind::IntegerOpen);
    opens.primaryOperation = 4;
    opens.primaryOperand = QStringLiteral("1");
    return {address, link, opens};
}

void BM_RecipientsFilterThreeCriteria(benchmark::State& state)
{
    const HeldRows& held = rowsOf(state.range(0));
    const Rows& rows = held.rows;
    const ReportRecipientsCriteria criteria = threeCriteria();

    // One filtering outside the timed runs for its memory: the peak resident memory it
    // reaches above what the process held before, and the heap its result keeps.
    resetPeakMemory();
    const double residentBefore = procStatusMiB("VmRSS:");
    const double heapBefore = heapInUseMiB();
    double resultHeapMiB = 0;
    {
        const auto result = ReportRecipientsFilter::filter(rows, criteria);
        resultHeapMiB = heapInUseMiB() - heapBefore;
        benchmark::DoNotOptimize(result);
    }
    const double filterPeakMiB = procStatusMiB("VmHWM:") - residentBefore;

    size_t kept = 0;
    for (auto _ : state) {
        const auto result = ReportRecipientsFilter::filter(rows, criteria);
        kept = result->size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["rows"] = double(rows.size());
    state.counters["kept"] = double(kept);
    state.counters["rows_heap_MiB"] = held.heapMiB;
    state.counters["rows_resident_MiB"] = held.residentMiB;
    state.counters["filter_peak_MiB"] = filterPeakMiB;
    state.counters["result_heap_MiB"] = resultHeapMiB;
    // The memory while filtering against the rows' own: rows plus the filtering's peak,
    // over the rows (the goal is under 1.5).
    state.counters["peak_over_rows"] = held.residentMiB > 0 ? (held.residentMiB + filterPeakMiB) / held.residentMiB : 0;
}

// From the cancellation asked on another thread to the filtering's return.
void BM_RecipientsFilterCancelled(benchmark::State& state)
{
    const Rows& rows = rowsOf(state.range(0)).rows;
    const ReportRecipientsCriteria criteria = threeCriteria();
    double worstMs = 0;
    for (auto _ : state) {
        std::atomic<bool> cancel{false};
        std::atomic<bool> started{false};
        std::chrono::steady_clock::time_point returned;
        std::thread worker([&] {
            ReportRecipientsFilter::filter(rows, criteria, [&] {
                started = true;
                return cancel.load();
            });
            returned = std::chrono::steady_clock::now();
        });
        while (!started)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto asked = std::chrono::steady_clock::now();
        cancel = true;
        worker.join();
        const double ms = std::chrono::duration<double, std::milli>(returned - asked).count();
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(std::max(ms, 0.0) / 1000.0);
    }
    state.counters["worst_stop_ms"] = worstMs;
}

} // namespace

BENCHMARK(BM_RecipientsFilterThreeCriteria)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecipientsFilterCancelled)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
