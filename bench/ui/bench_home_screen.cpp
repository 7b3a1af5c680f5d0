// The home screen right after sign-in, for an account of 1,000 campaigns of which 50
// have statistics (an index of 5,000 takes minutes to build here: each new entry
// rewrites the index file): the time to the first paint, the time until the chart of the last
// campaigns is in, and the longest the main thread stayed busy meanwhile (a timer
// ticking every millisecond on it measures its gaps).
#include "GuiGapProbe.h"
#include "HomeTestSupport.h"
#include "OffscreenBench.h"

#include "ui/home/HomeScreenModel.h"
#include "ui/home/HomeViewController.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace {

constexpr int Campaigns = 1000;
constexpr int WithStatistics = 50;

struct Account
{
    TemporaryHome home;
    std::shared_ptr<AccountContext> context;
    hometest::SectionsNavigator navigator;

    Account()
    {
        SettingsManager::paths();
        context = hometest::context(hometest::storeManager(hometest::AccountRecord{}));
        for (int i = 0; i < Campaigns; ++i)
            hometest::addCampaign(context->campaignIndexer, QStringLiteral("Campaign %1").arg(i),
                                  hometest::utc(2024, 1, 1).addSecs(qint64(i) * 3600));
        hometest::addCampaignsWithStatistics(WithStatistics);
        navigator.sections = {0, 1, 2, 3, 4, 5};
        navigator.setOpener(Navigator::Destination::NewCampaign, [](const std::any&) {});
    }
};

Account& account()
{
    static Account made;
    return made;
}

void BM_HomeFirstPaint(benchmark::State& state)
{
    Account& open = account();
    for (auto _ : state) {
        HomeViewController screen(open.navigator, open.context);
        QWidget* view = screen.view();
        view->resize(1440, 900);
        view->show();
        screen.viewDidAppear();
        view->repaint();
        state.PauseTiming();
        // The chart read started by the appearance ends before the next round.
        QElapsedTimer wait;
        wait.start();
        while (screen.model().isChartLoading() && wait.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        view->hide();
        state.ResumeTiming();
    }
    state.counters["campaigns"] = Campaigns;
}
BENCHMARK(BM_HomeFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the request to the chart drawn, with the main thread's longest gap.
void BM_HomeChartReady(benchmark::State& state)
{
    Account& open = account();
    HomeViewController screen(open.navigator, open.context);
    QWidget* view = screen.view();
    view->resize(1440, 900);
    view->show();
    screen.viewDidAppear();
    while (screen.model().isChartLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    GuiGapProbe gaps;
    for (auto _ : state) {
        bool drawn = false;
        const auto connection = QObject::connect(&screen.model(), &HomeScreenModel::chartChanged, [&] {
            view->repaint();
            drawn = true;
        });
        gaps.start();
        screen.model().refreshChart();
        while (!drawn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        gaps.stop();
        QObject::disconnect(connection);
    }
    state.counters["longest_gui_block_ms"] = gaps.longestMs();
}
BENCHMARK(BM_HomeChartReady)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
