// The photo library's grid of a 200-photo folder against the stand-in service (the real
// executable on a free loopback port): the time from choosing the folder to the last
// thumbnail in the grid, with an empty cache (cold) and with every thumbnail cached
// (warm), beside the time of downloading the same 200 files with four plain requests
// at once. Each also reports the longest the main thread went without running its
// events (gui_max_gap_ms), measured by a 5 ms timer.
//
//   bench_photo_library
#include "EventLoopWait.h"
#include "ServiceAccount.h"
#include "ServiceProcess.h"
#include "TemporaryHome.h"

#include "account/Account.h"
#include "api/APIClient.h"
#include "core/FileSystem.h"
#include "photolibrary/PhotoLibraryNetwork.h"
#include "ui/campaign/photolibrary/PhotoLibraryModel.h"
#include "ui/campaign/photolibrary/PhotoLibraryViews.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <deque>

namespace {

constexpr int WaitMs = 60'000;
const QString Folder = QStringLiteral("Textures");

struct Bench
{
    TemporaryHome home;
    std::unique_ptr<ServiceProcess> service;
    PhotoLibraryModel::Account account;
    bool ready = false;
};

Bench& bench()
{
    static Bench* made = [] {
        auto* b = new Bench;
        b->service = std::make_unique<ServiceProcess>(b->home.path() + QStringLiteral("/service"));
        if (!b->service->start())
            return b;
        const std::shared_ptr<StoreManager> manager = serviceaccount::signIn(WaitMs);
        const std::optional<License> license = manager ? serviceaccount::shopLicense(*manager) : std::nullopt;
        if (!license || !license->account)
            return b;
        const Login login = manager->store().login;
        b->account.apiClient =
            std::make_shared<APIClient>(login.uid, login.token.value_or(QString()), license->account->uid, license->uid,
                                        license->key.value_or(QString()));
        b->account.imageDomain = license->defaultImageDomain.value_or(QString());
        b->account.cacheRoot = FileSystem::cacheDirectory();
        b->ready = true;
        return b;
    }();
    return *made;
}

// The longest stretch between two runs of a 5 ms timer of the main thread.
class GapWatch
{
public:
    GapWatch()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        m_clock.start();
        m_timer.start();
    }
    qint64 longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

// Opens the library as the popin does and waits for the tree.
std::unique_ptr<PhotoLibraryModel> openLibrary()
{
    auto model = std::make_unique<PhotoLibraryModel>(bench().account);
    model->start();
    waitUntil([&] { return model->state() != PhotoLibraryModel::State::Loading; }, WaitMs);
    return model;
}

PhotoLibraryElement::Ptr folderNamed(const PhotoLibraryModel& model, const QString& name)
{
    for (const auto& element : model.elements()->responseElements) {
        if (element->name == name)
            return element;
    }
    return nullptr;
}

// Asks for every thumbnail of the folder shown, as a scroll to its end would, and waits
// until each has come (or is known missing).
bool loadEveryThumbnail(PhotoLibraryModel& model)
{
    for (const auto& photo : model.shownPhotos())
        model.thumbnail(photo);
    return waitUntil([&] { return model.thumbnailsSettled(); }, WaitMs);
}

// From choosing the folder to the last thumbnail painted in the grid.
void showFolder(benchmark::State& state, bool warm)
{
    if (!bench().ready) {
        state.SkipWithError("the stand-in service did not start");
        return;
    }
    if (warm) {
        // Every thumbnail once, so that the cache holds them.
        auto model = openLibrary();
        PhotoLibraryGrid grid(*model);
        grid.resize(920, 520);
        grid.show();
        model->select(folderNamed(*model, Folder));
        loadEveryThumbnail(*model);
    }
    qint64 gap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!warm)
            QDir(bench().account.cacheRoot).removeRecursively();
        auto model = openLibrary();
        PhotoLibraryGrid grid(*model);
        grid.resize(920, 520);
        grid.show();
        QApplication::processEvents();
        GapWatch watch;
        state.ResumeTiming();
        model->select(folderNamed(*model, Folder));
        const bool done = loadEveryThumbnail(*model);
        grid.viewport()->repaint();
        state.PauseTiming();
        gap = std::max(gap, watch.longest());
        if (!done)
            state.SkipWithError("not every thumbnail came");
        state.ResumeTiming();
    }
    state.counters["photos"] = 200;
    state.counters["gui_max_gap_ms"] = double(gap);
}

void BM_PhotoLibraryGridCold(benchmark::State& state)
{
    showFolder(state, false);
}

void BM_PhotoLibraryGridWarm(benchmark::State& state)
{
    showFolder(state, true);
}

// The same 200 files with four plain requests at once, bodies read and dropped.
void BM_PlainDownloadsFourAtOnce(benchmark::State& state)
{
    if (!bench().ready) {
        state.SkipWithError("the stand-in service did not start");
        return;
    }
    auto model = openLibrary();
    QList<QUrl> urls;
    for (const auto& photo : folderNamed(*model, Folder)->sortedChildren())
        urls << PhotoLibraryNetwork::photoURL(*photo, bench().account.imageDomain);
    QNetworkAccessManager network;
    for (auto _ : state) {
        std::deque<QUrl> waiting(urls.begin(), urls.end());
        int running = 0;
        int finished = 0;
        std::function<void()> next = [&] {
            while (running < 4 && !waiting.empty()) {
                QNetworkReply* reply = network.get(QNetworkRequest(waiting.front()));
                waiting.pop_front();
                ++running;
                QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
                    reply->readAll();
                    reply->deleteLater();
                    --running;
                    ++finished;
                    next();
                });
            }
        };
        next();
        if (!waitUntil([&] { return finished == urls.size(); }, WaitMs))
            state.SkipWithError("not every file came");
    }
    state.counters["photos"] = double(urls.size());
}

} // namespace

BENCHMARK(BM_PlainDownloadsFourAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PhotoLibraryGridCold)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PhotoLibraryGridWarm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
