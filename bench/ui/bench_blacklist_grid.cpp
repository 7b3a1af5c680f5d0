// The entries grid of a blacklist over 500,000 unsubscribers: one page scroll with the
// repaint of the visible rows (the grid holds no widget per row), and the opening of a
// real 500,000-entry blacklist: the screen's first paint, then its rows shown (read on
// a worker).
#include "OffscreenBench.h"
#include "core/DateManager.h"
#include "lists/BlacklistEntries.h"
#include "lists/BlacklistManager.h"
#include "lists/BlacklistRepository.h"
#include "session/AccountContext.h"
#include "ui/blacklists/BlacklistEntriesGridModel.h"
#include "ui/blacklists/BlacklistEntriesScreenModel.h"
#include "ui/blacklists/BlacklistsUnsubscriberAndComplaintTableViewController.h"
#include "ui/blacklists/BlacklistsUnsubscriberAndComplaintViewController.h"
#include "ui/screen/Navigator.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Times three uses of the same generated rows: paging through the grid, a search without a hit,
// and the opening of a stored blacklist. The first two hand the rows from makeEntries straight to
// a grid model. The third writes them through a BlacklistRepository, then lets the screen model
// read them back. Setup stays outside the timed part in all three.
constexpr int Entries = 500'000;
// Used to find the blacklist, to open its store and to fill the context; the three must agree for
// the screen to read the seeded rows.
const QString Account = QStringLiteral("acc-bench");

// Rows depend only on their index, so runs are comparable. Row 100 is id100, reader100 at
// mail3.example (100 % 97), created on 2026-03-17 (1 + 100 % 28), with a campaign name since 100 %
// 3 is not 0. The day stays within 01 to 28, valid in any month.
QList<BlacklistEntriesGridModel::Entry> makeEntries(int count)
{
    QList<BlacklistEntriesGridModel::Entry> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        QVariantMap values{{QStringLiteral("ID"), QStringLiteral("id%1").arg(i)},
                           {QStringLiteral("Index"), i},
                           {QStringLiteral("LocalPart"), QStringLiteral("reader%1").arg(i)},
                           {QStringLiteral("Domain"), QStringLiteral("mail%1.example").arg(i % 97)},
                           {QStringLiteral("CreationDate"),
                            QStringLiteral("2026-03-%1 08:15:00.000000Z").arg(1 + i % 28, 2, 10, QChar(u'0'))},
                           {QStringLiteral("LastCampaignName"), i % 3 ? QStringLiteral("Spring sale") : QString()},
                           {QStringLiteral("FeedbackDate"), QVariant()},
                           {QStringLiteral("LastCampaign_ID"), QVariant()},
                           {QStringLiteral("Deleted"), false}};
        rows.append(std::make_shared<BlacklistUnsubscriberEntity>(values));
    }
    return rows;
}

void BM_BlacklistGridScrollPage(benchmark::State& state)
{
    auto clock = std::make_shared<DateManager>(QStringLiteral("Europe/Paris"));
    BlacklistEntriesGridModel model(BlacklistEntriesGridModel::Unsubscribers, clock, QTimeZone("Europe/Paris"));
    model.setEntries(makeEntries(int(state.range(0))), {});
    BlacklistsUnsubscriberAndComplaintTableViewController grid(&model);
    // A fixed size keeps the number of visible rows, and so the page step, the same between runs.
    grid.resize(1100, 600);
    grid.show();
    // Lets the pending show and layout events run before the scroll bar is read. With a maximum
    // still at 0, each step would wrap back to the top and nothing would scroll.
    QApplication::processEvents();
    scrollOnePagePerIteration(state, grid);
    state.counters["rows"] = double(state.range(0));
    // Counted after the scrolling, to be read beside rows: it would grow with them if the grid
    // made a widget per row.
    state.counters["widgets"] = double(grid.findChildren<QWidget*>().size());
}
BENCHMARK(BM_BlacklistGridScrollPage)->Arg(Entries)->Unit(benchmark::kMillisecond);

// A search that finds nothing walks every cell of the 500,000 rows (on the search's
// worker in the screen): the copy of the rows taken on the main thread, then the walk.
void BM_BlacklistGridSearchMiss(benchmark::State& state)
{
    auto clock = std::make_shared<DateManager>(QStringLiteral("Europe/Paris"));
    BlacklistEntriesGridModel model(BlacklistEntriesGridModel::Unsubscribers, clock, QTimeZone("Europe/Paris"));
    model.setEntries(makeEntries(int(state.range(0))), {});
    double copyMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The copy is inside the timed loop, so it counts in the benchmark's time as well as being
        // reported alone as copy_ms.
        const GridSearchRows rows = model.searchRows();
        copyMs = double(timer.nsecsElapsed()) / 1e6;
        // A new cursor for each search, so no search continues from where another ended.
        GridSearchCursor cursor;
        benchmark::DoNotOptimize(BlacklistEntriesGridModel::findResearchDown(rows, QStringLiteral("nowhere"), cursor));
    }
    state.counters["copy_ms"] = copyMs;
}
BENCHMARK(BM_BlacklistGridSearchMiss)->Arg(Entries)->Iterations(1)->Unit(benchmark::kMillisecond);

// A navigator that only holds what is pushed.
class BenchNavigator : public Navigator
{
public:
    // Nothing is stored: the actions do nothing and the queries answer null or false. That is
    // enough to construct a screen without a window around it.
    void push(const ScreenPtr&, bool) override {}
    void replaceTop(const ScreenPtr&, bool) override {}
    void pop() override {}
    void backToHome() override {}
    ScreenPtr currentScreen() const override { return nullptr; }
    void refreshBreadcrumb() override {}
    void refreshBreadcrumbTitles() override {}
    bool openSection(int) override { return false; }
    bool hasSection(int) const override { return false; }
    bool canOpen(Destination) const override { return false; }
    void open(Destination, const std::any&) override {}
    void showPopin(const std::shared_ptr<PopinContentController>&) override {}
    QWidget* windowContent() const override { return nullptr; }
    void addTask(const std::shared_ptr<Notification>&) override {}
    void removeTask(const std::shared_ptr<Notification>&) override {}
};

void BM_OpenBlacklist(benchmark::State& state)
{
    // Declared first, so the folder is removed only after the other locals are destroyed.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    // The first blacklist listed is both seeded and opened; the code below relies on there being
    // one.
    const auto blacklist = BlacklistManager::getAllBlacklistMetadataForAccountID(Account).value(0);
    {
        // The block closes this store and frees the generated rows before the screen is timed.
        BlacklistRepository store(blacklist->getID(), Account);
        const auto rows = makeEntries(int(state.range(0)));
        int next = 0;
        Error error;
        // Entries are pulled one by one until the lambda answers null, after the last row. The
        // pointers are raw: rows owns the entities and has to outlive the call.
        if (!store.insertOrReplaceUnsubscribers(
                [&]() -> BlacklistEntry* { return next < rows.size() ? rows.at(next++).get() : nullptr; }, &error)) {
            state.SkipWithError(("the blacklist could not be seeded: " + error.description().toStdString()).c_str());
            return;
        }
    }
    auto context = std::make_shared<AccountContext>();
    context->accountID = Account;
    context->clock = std::make_shared<DateManager>(QStringLiteral("Europe/Paris"));
    BenchNavigator navigator;
    double firstPaint = 0;
    double rowsShown = 0;
    double loaded = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto model = std::make_shared<BlacklistEntriesScreenModel>(context, blacklist);
        auto screen = std::make_shared<BlacklistsUnsubscriberAndComplaintViewController>(navigator, context, model);
        QWidget* view = screen->view();
        view->resize(1100, 700);
        screen->viewWillAppear();
        view->show();
        // Paints at once instead of waiting for the event loop, so the time taken next includes
        // the paint.
        view->repaint();
        firstPaint = double(timer.nsecsElapsed()) / 1e6;
        // Events must be processed here for the worker's result to reach the model. The wait has
        // no time limit: it ends only when the model reports itself loaded.
        while (!model->isLoaded()) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(200);
        }
        view->repaint();
        // Read from the same timer as firstPaint, so it runs from before the model's construction
        // and includes the first paint.
        rowsShown = double(timer.nsecsElapsed()) / 1e6;
        loaded = double(model->unsubscriberTableView()->rowCount());
        // Manual time is given in seconds: 1,200 ms is passed as 1.2.
        state.SetIterationTime(rowsShown / 1000.0);
    }
    state.counters["first_paint_ms"] = firstPaint;
    state.counters["rows_shown_ms"] = rowsShown;
    state.counters["rows"] = loaded;
}
BENCHMARK(BM_OpenBlacklist)->Arg(Entries)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
