// The report of a large sent campaign opened (the campaign of bench_statistics:
// 1,000,000 recipients, 3,000,000 events): from the request to the report's frame
// exposed and painted, to its home figures painted, and to the end of its three loads,
// the slowest of the rounds; the main thread's longest gap once the frame is up (a timer
// ticking every millisecond on it measures them), split into the thread's own CPU time
// (with the kernel's part of it) and its wait for a core, the most CPU time the thread
// ran between two ticks, and the peak memory above what the process held before. Then the home tab switched between all
// events and distinct recipients and with and without test sends (each redraw, from memory), and the technologies'
// figures and crossed table computed off the GUI thread over 1,000,000 technology records while a probe watches the GUI
// thread.
//
//   bench_campaign_report
//   TARVONEL_BENCH_ROUNDS=1 bench_campaign_report   (fewer rounds, e.g. under a profiler)
//   TARVONEL_BENCH_EVENT_LOG=1 bench_campaign_report   (the GUI thread's slowest events listed)
#include "FakeNavigator.h"
#include "GuiGapProbe.h"
#include "OffscreenBench.h"
#include "ProcStatus.h"
#include "statistics/LargeCampaignFixture.h"

#include "core/DateManager.h"
#include "core/Dispatch.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "statistics/CampaignReportManager.h"
#include "storage/MainLocal.h"
#include "ui/reports/CampaignReportHomeViewController.h"
#include "ui/reports/CampaignReportModel.h"
#include "ui/reports/CampaignReportViewController.h"
#include "ui/reports/ReportTechnologyFigures.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimeZone>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace {

using largecampaign::kAccount;
using largecampaign::kCampaign;

// Calls back as a widget is painted (within the paint of its window).
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget* widget, std::function<void()> painted)
        : m_painted(std::move(painted))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted();
        return false;
    }

private:
    std::function<void()> m_painted;
};

std::shared_ptr<AccountContext> accountContext()
{
    auto store = std::make_shared<StoreManager>(Store());
    auto manager = std::make_shared<CampaignReportManager>();
    manager->setAccountID(kAccount);
    store->setSessionObject(&StoreManager::SessionObjects::campaignReportManager, manager);
    store->setSessionObject(&StoreManager::SessionObjects::mainLocal, std::make_shared<MainLocal>(kAccount));
    auto context = std::make_shared<AccountContext>();
    context->accountID = kAccount;
    context->storeManager = store;
    context->clock = std::make_shared<DateManager>(QTimeZone::utc());
    return context;
}

void BM_CampaignReportOpen(benchmark::State& state)
{
    largecampaign::prepare();
    const std::shared_ptr<AccountContext> context = accountContext();
    FakeNavigator navigator;
    double frameMs = 0;
    double homeMs = 0;
    double allLoadsMs = 0;
    double peakMiB = 0;
    GuiGapProbe gaps;
    for (auto _ : state) {
        resetPeakMemory();
        const double before = procStatusMiB("VmRSS:");
        QElapsedTimer clock;
        clock.start();
        const auto report = CampaignReportViewController::open(navigator, context, kCampaign);
        if (!report) {
            state.SkipWithError("the report did not open");
            return;
        }
        bool homeLoaded = false;
        bool homeDrawn = false;
        QWidget* view = report->view();
        QObject::connect(&report->reportModel(), &CampaignReportModel::familyLoaded, view, [&](int family) {
            if (family == CampaignReportModel::Home)
                homeLoaded = true;
        });
        view->resize(1280, 800);
        view->show();
        report->viewWillAppear();
        report->viewDidAppear();
        // The figures are drawn when the recipients line, shown once they are loaded, is
        // painted, as the window paints it after the load's handler: a repaint from the
        // handler would add a paint of the whole window to that event, which the
        // application never does.
        const auto& home =
            static_cast<const CampaignReportHomeViewController&>(*report->tab(CampaignReportViewController::HomeTab));
        PaintWatch summaryPainted(home.summaryLabel(), [&] {
            if (!homeLoaded || homeDrawn)
                return;
            homeDrawn = true;
            homeMs = std::max(homeMs, double(clock.nsecsElapsed()) / 1e6);
        });
        // A window's first paint waits for its exposure (a repaint before it paints
        // nothing): the frame is up once the window is exposed and painted.
        spinUntil([&] { return view->windowHandle() && view->windowHandle()->isExposed(); });
        view->repaint();
        frameMs = std::max(frameMs, double(clock.nsecsElapsed()) / 1e6);

        gaps.start();
        spinUntil([&] { return homeDrawn; });
        spinUntil([&] { return !report->reportModel().isAnyLoading(); });
        allLoadsMs = std::max(allLoadsMs, double(clock.nsecsElapsed()) / 1e6);
        gaps.stop();
        if (!homeDrawn || home.isStale()) {
            state.SkipWithError("the home tab was not drawn");
            return;
        }
        peakMiB = std::max(peakMiB, procStatusMiB("VmHWM:") - before);
        state.PauseTiming();
        view->hide();
        navigator.stack.clear();
        state.ResumeTiming();
    }
    state.counters["frame_ms"] = frameMs;
    state.counters["home_drawn_ms"] = homeMs;
    state.counters["all_loads_ms"] = allLoadsMs;
    state.counters["longest_gui_block_ms"] = gaps.longestMs();
    state.counters["longest_gui_block_cpu_ms"] = gaps.longestCpuMs();
    state.counters["longest_gui_block_runqueue_ms"] = gaps.longestRunQueueMs();
    state.counters["longest_gui_block_system_ms"] = gaps.longestSystemMs();
    state.counters["most_gui_work_cpu_ms"] = gaps.mostCpuMs();
    state.counters["most_gui_work_system_ms"] = gaps.mostCpuSystemMs();
    state.counters["peak_above_start_mib"] = peakMiB;
    state.counters["recipients"] = double(context->storeManager->campaignReportManager()->recipientCount());
}
// The home tab of the open report, its figures drawn, switched: all events, distinct,
// with tests, without. The slowest switch of the rounds.
void BM_HomeTabSwitches(benchmark::State& state)
{
    largecampaign::prepare();
    const std::shared_ptr<AccountContext> context = accountContext();
    FakeNavigator navigator;
    const auto report = CampaignReportViewController::open(navigator, context, kCampaign);
    QWidget* view = report->view();
    view->resize(1280, 800);
    view->show();
    report->viewWillAppear();
    report->viewDidAppear();
    spinUntil([&] { return !report->reportModel().isAnyLoading(); });
    auto& home = static_cast<CampaignReportHomeViewController&>(*report->tab(CampaignReportViewController::HomeTab));
    spinUntil([&] { return !home.isStale(); });
    const int loads = report->reportModel().loadsStarted();
    double slowestMs = 0;
    for (auto _ : state) {
        const auto timed = [&](const std::function<void()>& change) {
            QElapsedTimer clock;
            clock.start();
            change();
            view->repaint();
            slowestMs = std::max(slowestMs, double(clock.nsecsElapsed()) / 1e6);
        };
        timed([&] { home.setDistinct(false); });
        timed([&] { home.setDistinct(true); });
        timed([&] { home.ActionIncludeTest(true); });
        timed([&] { home.ActionIncludeTest(false); });
    }
    if (report->reportModel().loadsStarted() != loads)
        state.SkipWithError("a switch loaded the figures again");
    state.counters["slowest_switch_ms"] = slowestMs;
}

// The technologies tab's figures over 1,000,000 records (every pair of codes met many
// times), computed on the thread pool as the tab does, the GUI thread watched meanwhile.
void BM_TechnologyFigures(benchmark::State& state)
{
    ReportTechnologyFigures::Records records;
    records.reserve(1'000'000);
    for (qint64 i = 0; i < 1'000'000; ++i)
        records.append({i % 9, (i / 9) % 14 == 13 ? 99 : (i / 9) % 14, 1 + i % 7});
    double slowestMs = 0;
    GuiGapProbe gaps;
    for (auto _ : state) {
        bool done = false;
        QElapsedTimer clock;
        clock.start();
        gaps.start();
        runInBackground([&records, &done] {
            const auto shares = ReportTechnologyFigures::shares(records);
            const auto table = ReportTechnologyFigures::table(records, ReportTechnologyFigures::MailClient,
                                                              ReportTechnologyFigures::OperatingSystem);
            benchmark::DoNotOptimize(shares.devices.firstPercent + table.countTotal);
            runOnMainThreadAsync([&done] { done = true; });
        });
        spinUntil([&] { return done; });
        gaps.stop();
        slowestMs = std::max(slowestMs, double(clock.nsecsElapsed()) / 1e6);
    }
    state.counters["figures_ms"] = slowestMs;
    state.counters["longest_gui_block_ms"] = gaps.longestMs();
}

int rounds()
{
    const int asked = qEnvironmentVariableIntValue("TARVONEL_BENCH_ROUNDS");
    return asked > 0 ? asked : 5;
}

BENCHMARK(BM_CampaignReportOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(rounds());
BENCHMARK(BM_HomeTabSwitches)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(rounds());
BENCHMARK(BM_TechnologyFigures)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(rounds());

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
