// The template gallery over a catalogue of 300 online templates, offscreen: the first
// paint once the catalogue arrives (the items with their placeholders, no thumbnail
// yet), and the repaint after scrolling one page down. The thumbnail downloads never
// end here, so the counter shows the most that were ever asked for at once.
#include "OffscreenBench.h"
#include "TemplateGalleryTestSupport.h"

#include "ui/campaign/templates/TemplatesViewController.h"

#include <benchmark/benchmark.h>

#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int Templates = 300;

struct Gallery
{
    TemporaryHome home;
    FakeNavigator navigator;
    gallerytest::CatalogueStandIn catalogue;
    int inFlight = 0;
    int mostInFlight = 0;
    std::shared_ptr<TemplatesViewController> screen;
    QList<std::shared_ptr<Template>> templates;

    Gallery()
    {
        Template::renewHomeDirectoryPath();
        for (int i = 0; i < Templates; ++i)
            templates.append(gallerytest::onlineTemplate(QStringLiteral("Template %1").arg(i)));
    }
    void open()
    {
        screen = std::make_shared<TemplatesViewController>(navigator, gallerytest::context());
        screen->model().setCatalogueFetcher(catalogue.fetcher());
        screen->model().setThumbnailFetcher([this](Template&) {
            ++inFlight;
            mostInFlight = std::max(mostInFlight, screen->model().thumbnailsInFlight());
        });
        screen->view()->resize(1200, 800);
        screen->view()->show();
        screen->viewWillAppear();
        screen->viewDidAppear();
    }
};

void BM_TemplateGalleryFirstPaint(benchmark::State& state)
{
    Gallery gallery;
    for (auto _ : state) {
        state.PauseTiming();
        gallery.open();
        state.ResumeTiming();
        gallery.catalogue.answer(gallery.templates);
        benchmark::DoNotOptimize(gallery.screen->view()->grab());
    }
    state.counters["mostThumbnailRequests"] = gallery.mostInFlight;
}
BENCHMARK(BM_TemplateGalleryFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TemplateGalleryScrollPage(benchmark::State& state)
{
    Gallery gallery;
    gallery.open();
    gallery.catalogue.answer(gallery.templates);
    QScrollBar* bar = gallery.screen->scrollCollectionView()->verticalScrollBar();
    const int page = gallery.screen->scrollCollectionView()->viewport()->height();
    for (auto _ : state) {
        bar->setValue(bar->value() + page >= bar->maximum() ? 0 : bar->value() + page);
        gallery.screen->view()->repaint();
    }
    state.counters["mostThumbnailRequests"] = gallery.mostInFlight;
}
BENCHMARK(BM_TemplateGalleryScrollPage)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
