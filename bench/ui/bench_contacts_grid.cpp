// The include grid of a list of 1,000,000 contacts: one page scroll with the repaint of
// the visible rows (no widget per row); the filter with three criteria over all the
// contacts, and how soon a cancelled filtering gives up; the peak memory of the grid and
// its filter beside the contacts' own.
#include "GridContacts.h"
#include "OffscreenBench.h"
#include "ProcStatus.h"
#include "core/Strings.h"
#include "lists/ContactFilter.h"
#include "ui/lists/ListsListTableFilter.h"
#include "ui/lists/ListsListTableModel.h"
#include "ui/lists/ListsListTableView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <thread>

namespace {

constexpr int Contacts = 1'000'000;

using gridbench::fields;
using gridbench::makeContacts;

ListsListTableFilter::Criteria threeCriteria(const ListsListTableModel::Fields& fields)
{
    const auto make = [](const QString& target, int operation, const QString& operand, qint64 joinedBy) {
        auto c = std::make_shared<ListFilterCriterionEntity>();
        c->setKind(ListFilterCriterionEntity::FieldTest);
        c->setTarget(target);
        c->setPrimaryOperation(QString::number(operation));
        c->setPrimaryOperand(operand);
        c->setOperator(joinedBy);
        return c;
    };
    // (City is Lyon or Plan is gold) and Age ≥ 40.
    return {make(fields.at(0)->ID().toString(), 1, QStringLiteral("lyon"), 0),
            make(fields.at(1)->ID().toString(), 1, QStringLiteral("gold"), 1),
            make(fields.at(2)->ID().toString(), 4, QStringLiteral("40"), 0)};
}

void BM_ContactsGridScrollPage(benchmark::State& state)
{
    const auto columns = fields();
    ListsListTableModel model(ListsListTableModel::Kind::Include, nullptr);
    model.setContactFields(columns);
    model.addContacts(makeContacts(columns, int(state.range(0))));
    ListsListTableView grid(&model);
    grid.resize(1100, 600);
    grid.show();
    grid.updateWidthColumns();
    QApplication::processEvents();
    scrollOnePagePerIteration(state, grid);
    state.counters["rows"] = double(model.rowCount());
    state.counters["widgets"] = double(grid.viewport()->findChildren<QWidget*>().size());
}
BENCHMARK(BM_ContactsGridScrollPage)->Arg(Contacts)->Unit(benchmark::kMillisecond);

// The filtering of the grid's worker, then the rows shown on the grid; the peak memory of
// both beside the contacts' own.
void BM_ContactsGridFilterThreeCriteria(benchmark::State& state)
{
    const auto columns = fields();
    resetPeakMemory();
    const double before = procStatusMiB("VmRSS:");
    auto contacts = makeContacts(columns, int(state.range(0)));
    const double contactsMiB = procStatusMiB("VmRSS:") - before;
    ListsListTableModel model(ListsListTableModel::Kind::Include, nullptr);
    model.setContactFields(columns);
    model.addContacts(contacts);
    const auto criteria = threeCriteria(columns);
    resetPeakMemory();
    qsizetype shown = 0;
    for (auto _ : state) {
        auto rows = ListsListTableFilter::filterRows(criteria, model.tableAllContent(), model.contactFields());
        shown = rows ? rows->size() : 0;
        model.showFilteredContents(std::move(*rows));
        state.PauseTiming();
        model.showAllContents();
        state.ResumeTiming();
    }
    state.counters["shown"] = double(shown);
    state.counters["contacts_MiB"] = contactsMiB;
    // The peak of the contacts, the grid and the filtering together.
    state.counters["peak_MiB"] = procStatusMiB("VmHWM:") - before;
    state.counters["peak_over_contacts"] = (procStatusMiB("VmHWM:") - before) / contactsMiB;
}
BENCHMARK(BM_ContactsGridFilterThreeCriteria)->Arg(Contacts)->Iterations(3)->Unit(benchmark::kMillisecond);

// From the cancel to the worker's return, for a filtering cancelled 100 ms in.
void BM_ContactsGridFilterCancel(benchmark::State& state)
{
    const auto columns = fields();
    const auto contacts = makeContacts(columns, int(state.range(0)));
    const auto criteria = threeCriteria(columns);
    double worstMs = 0;
    for (auto _ : state) {
        std::atomic<bool> cancel = false;
        std::atomic<qint64> ended = 0;
        QElapsedTimer clock;
        clock.start();
        std::thread worker([&] {
            benchmark::DoNotOptimize(ListsListTableFilter::filterRows(criteria, contacts, columns, &cancel));
            ended = clock.nsecsElapsed();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const qint64 cancelledAt = clock.nsecsElapsed();
        cancel = true;
        worker.join();
        const double ms = double(std::max<qint64>(0, ended - cancelledAt)) / 1e6;
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["worst_cancel_ms"] = worstMs;
}
BENCHMARK(BM_ContactsGridFilterCancel)->Arg(Contacts)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
