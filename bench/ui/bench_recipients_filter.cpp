// The recipients criteria of a report over 100,000 and 1,000,000 recipients: one
// filtering with three criteria (an address contained, or a clicked link, and at least
// one open), the memory it takes beside the rows, and how soon a cancelled filtering
// stops.
#include "../ProcStatus.h"
#include "statistics/ReportRecipientsFilter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Rows = ReportRecipientsFilter::Rows;

// The resident memory the rows of the last rowsOf took when they were made: the
// benchmark runs a case more than once and the rows are made only the first time.
double& rowsMiBHeld()
{
    static double held = 0;
    return held;
}

const Rows& rowsOf(qsizetype count)
{
    static Rows rows;
    if (rows.size() != count) {
        rows = Rows();
        resetPeakMemory();
        const double before = procStatusMiB("VmRSS:");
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
        rowsMiBHeld() = procStatusMiB("VmRSS:") - before;
    }
    return rows;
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
    const Rows& rows = rowsOf(state.range(0));
    const double rowsMiB = rowsMiBHeld();
    const ReportRecipientsCriteria criteria = threeCriteria();
    resetPeakMemory();
    const double held = procStatusMiB("VmRSS:");
    size_t kept = 0;
    for (auto _ : state) {
        const auto result = ReportRecipientsFilter::filter(rows, criteria);
        kept = result->size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["rows"] = double(rows.size());
    state.counters["kept"] = double(kept);
    state.counters["rows_MiB"] = rowsMiB;
    // What a filtering adds at its peak, against the rows it reads.
    state.counters["filter_peak_MiB"] = procStatusMiB("VmHWM:") - held;
    state.counters["peak_over_rows"] = rowsMiB > 0 ? (rowsMiB + procStatusMiB("VmHWM:") - held) / rowsMiB : 0;
}

// From the cancellation asked on another thread to the filtering's return.
void BM_RecipientsFilterCancelled(benchmark::State& state)
{
    const Rows& rows = rowsOf(state.range(0));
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
