// Contacts moved between the include and exclude grids of a list's contacts screen, as
// an analysis hands its rejected contacts over (every 7th contact of the list, scattered)
// and as a person puts back a selection of scattered excluded rows (every 7th row of the
// exclude grid). Both grids are shown, with a selection of 100 rows in the include grid.
//
//   bench_list_grid_moves --benchmark_filter=MovingScatteredContacts
//
// Goal: under 50 ms of the GUI thread's time for a move of any size on a 1,000,000-contact
// list. The counter longest_stall_ms is the longest gap between two turns of its event
// loop from the move's start to the repaint of both grids after it (GuiGapProbe), with
// its own CPU time and its wait for a core beside it: what of the move stays on the GUI
// thread (its start, and each grid taking its new rows). whole_move_ms is the whole move,
// from its start until both grids and the counts show it (the rows are worked out on a
// worker meanwhile); moved is the number of contacts the move took over.
//
// Arguments: the list's contacts; 0 moves from the include grid to the exclude grid, 1
// from the exclude grid back.
#include "GridContacts.h"
#include "GuiGapProbe.h"
#include "OffscreenBench.h"

#include "core/Dispatch.h"
#include "ui/lists/ContactsGridMove.h"
#include "ui/lists/ListsListTableModel.h"
#include "ui/lists/ListsListTableView.h"
#include "ui/lists/ListsListViewController.h"

#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QThreadPool>
#include <QTimer>

#include <memory>

#include <malloc.h>

namespace {

constexpr int Every = 7;

using gridbench::fields;
using gridbench::makeContacts;

// The stall of the move and of the event loop's turns until both grids painted; the
// whole move's time, from its start until `moving` says it ended.
template <typename Move, typename Moving> double measure(GuiGapProbe& probe, QWidget& screen, Move move, Moving moving)
{
    probe.start();
    QElapsedTimer whole;
    // The move runs from the event loop, as a click or an analysis's end does.
    bool done = false;
    QTimer::singleShot(0, [&] {
        whole.start();
        move();
        done = true;
    });
    spinUntil([&] { return done && !moving(); });
    const double wholeMs = double(whole.nsecsElapsed()) / 1e6;
    screen.repaint();
    // A few more turns: whatever the move left queued runs and is measured.
    bool settled = false;
    QTimer::singleShot(50, [&settled] { settled = true; });
    spinUntil([&settled] { return settled; });
    probe.stop();
    return wholeMs;
}

void MovingScatteredContacts(benchmark::State& state)
{
    const qint64 count = state.range(0);
    const bool back = state.range(1) == 1;
    const auto columns = fields();
    GuiGapProbe probe;
    qint64 moved = 0;
    double wholeMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ListsListViewController screen(nullptr, {});
        screen.resize(1200, 800);
        // As read from the list's database, each contact holds its "Index" already: the
        // grids renumber them in place.
        ListsListTableModel::Contacts contacts = makeContacts(columns, count);
        for (qint64 i = 0; i < count; ++i)
            contacts.at(i)->setObject(i, QStringLiteral("Index"));
        screen.setContacts(columns, contacts);
        screen.show();
        ListsListTableModel* include = screen.includeModel();
        ListsListTableModel* exclude = screen.excludeModel();
        ListsListTableModel::Contacts setAside;
        if (back) {
            // The exclude grid holds a seventh of the list, shown.
            for (qint64 i = 0; i < count; i += Every)
                setAside.append(include->tableAllContent().at(i));
            bool ready = false;
            screen.excludeContacts(setAside, [&ready] { ready = true; });
            spinUntil([&ready] { return ready; });
            screen.openExcludeTableView();
        } else {
            for (qint64 i = Every - 1; i < count; i += Every)
                setAside.append(include->tableAllContent().at(i));
        }
        if (auto* grid = screen.findChild<ListsListTableView*>(QStringLiteral("listsIncludeGrid"))) {
            grid->selectionModel()->select(
                QItemSelection(include->index(0, 0), include->index(99, include->columnCount() - 1)),
                QItemSelectionModel::ClearAndSelect);
        }
        QList<int> rows;
        for (int row = 0; back && row < exclude->rowCountOfContent(); row += Every)
            rows.append(row);
        QApplication::processEvents();
        // The small blocks the last case's million contacts gave back are merged now:
        // glibc merges them in the next large allocation, whichever thread makes it,
        // which would be the measured move's.
        malloc_trim(0);
        const qint64 includedBefore = include->countContacts();
        state.ResumeTiming();

        const auto moving = [&screen] { return screen.isMovingContacts(); };
        const auto move = [&] {
            if (back)
                exclude->reincludeRows(rows);
            else
                screen.excludeContacts(setAside);
        };
        wholeMs = std::max(wholeMs, measure(probe, screen, move, moving));
        if (back) {
            moved = include->countContacts() - includedBefore;
        } else {
            moved = exclude->countContacts();
        }

        state.PauseTiming();
        const qint64 expected = back ? qint64(rows.size()) : qint64(setAside.size());
        if (moved != expected || include->countContacts() + exclude->countContacts() != count) {
            state.SkipWithError("the grids lost or doubled contacts");
            return;
        }
        setAside.clear();
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = probe.longestMs();
    state.counters["longest_stall_cpu_ms"] = probe.longestCpuMs();
    state.counters["longest_stall_run_queue_ms"] = probe.longestRunQueueMs();
    state.counters["whole_move_ms"] = wholeMs;
    state.counters["moved"] = double(moved);
}
BENCHMARK(MovingScatteredContacts)
    ->Args({100'000, 0})
    ->Args({100'000, 1})
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Leaving the list while the analysis's move of every 7th contact is on its way: the
// GUI thread's time of handing the moves over (ListsListViewController::leaveContactMoves,
// what leaving the list runs), and, apart, the time of making them as the save does.
//
//   bench_list_grid_moves --benchmark_filter=LeavingDuringAMove
//
// Goal: the hand-over under 50 ms of the GUI thread's time on a 1,000,000-contact list
// (leave_ms); make_ms is what the save's thread spends on the moves.
void LeavingDuringAMove(benchmark::State& state)
{
    const qint64 count = state.range(0);
    const auto columns = fields();
    double leaveMs = 0;
    double makeMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<ListsListViewController>(nullptr, ListsListViewController::ShowPopin());
        ListsListTableModel::Contacts contacts = makeContacts(columns, count);
        for (qint64 i = 0; i < count; ++i)
            contacts.at(i)->setObject(i, QStringLiteral("Index"));
        screen->setContacts(columns, contacts);
        ListsListTableModel::Contacts setAside;
        for (qint64 i = Every - 1; i < count; i += Every)
            setAside.append(contacts.at(i));
        QApplication::processEvents();
        malloc_trim(0);
        screen->excludeContacts(setAside);
        state.ResumeTiming();

        QElapsedTimer leaving;
        leaving.start();
        ContactsGridMove::Left left = screen->leaveContactMoves();
        leaveMs = std::max(leaveMs, double(leaving.nsecsElapsed()) / 1e6);

        state.PauseTiming();
        QElapsedTimer making;
        making.start();
        left.make();
        makeMs = std::max(makeMs, double(making.nsecsElapsed()) / 1e6);
        if (left.exclude.allContent.size() != setAside.size() ||
            left.include.allContent.size() + left.exclude.allContent.size() != count) {
            state.SkipWithError("the moves lost or doubled contacts");
            return;
        }
        // The dropped worker ends before the next case.
        screen.reset();
        backgroundPool()->waitForDone();
        state.ResumeTiming();
    }
    state.counters["leave_ms"] = leaveMs;
    state.counters["make_ms"] = makeMs;
}
BENCHMARK(LeavingDuringAMove)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
