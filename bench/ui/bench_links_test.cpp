// Testing every link of a message: 300 links of a campaign's HTML content tested by the
// links page's model against a loopback server that answers each request after 10 ms,
// beside 8 plain parallel requests over the same addresses. Counters: the most requests
// the server saw at once and the longest stall of the GUI thread's event loop.
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "html/Link.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"
#include "ui/campaign/links/MessageLinksModel.h"

#include <benchmark/benchmark.h>

#include <QAbstractHttpServer>
#include <QApplication>
#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>

namespace {

constexpr int kLinks = 300;
constexpr int kParallel = 8;

// Answers every request with 200 after 10 ms, on its own thread; counts the requests
// open at once.
class SlowServer : public QAbstractHttpServer
{
public:
    // Atomic because the server's thread changes the counts while the benchmark's thread reads
    // maxOpen for its counter.
    std::atomic<int> open{0};
    std::atomic<int> maxOpen{0};

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        const int now = ++open;
        int seen = maxOpen.load();
        // Raises the maximum only if this request beats it. A failed exchange reloads seen, so the
        // loop ends once the value is stored or a maximum at least as high is there.
        while (now > seen && !maxOpen.compare_exchange_weak(seen, now)) {}
        // The responder can't be copied and has to outlive this method, as the answer leaves 10 ms
        // later; the lambda's shared pointer keeps it until then.
        auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
        QTimer::singleShot(10, this, [this, responder] {
            // Lowered before the answer is written: a client that sends its next request on
            // receiving it would otherwise be counted together with the one just finished.
            --open;
            responder->write(QByteArrayLiteral("ok"), QByteArrayLiteral("text/plain"),
                             QHttpServerResponder::StatusCode::Ok);
        });
        // True tells the base class that the request is taken, although the answer is still to
        // come.
        return true;
    }
    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}
};

// Runs a SlowServer on its own thread, so that its 10 ms timers don't depend on how busy the GUI
// thread is.
struct Loopback
{
    QThread thread;
    SlowServer* server = nullptr;
    quint16 port = 0;

    Loopback()
    {
        // The thread starts first because the blocking call below needs its event loop to run. The
        // server has no parent, as moveToThread() requires.
        thread.start();
        server = new SlowServer;
        server->moveToThread(&thread);
        // Listening has to start on the server's own thread. Port 0 lets the system pick a free
        // one, and the blocking call makes sure port is set before the constructor returns and
        // address() is used.
        QMetaObject::invokeMethod(
            server, [this] { port = server->listen(QHostAddress::LocalHost, 0); }, Qt::BlockingQueuedConnection);
    }
    ~Loopback()
    {
        // The server is deleted on the thread it lives in, and before quit(): once the event loop
        // has ended, nothing would run this call and it would block for good. wait() then makes
        // sure the QThread isn't destroyed while running.
        QMetaObject::invokeMethod(
            server, [this] { delete server; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    QString address(int i) const { return QStringLiteral("http://127.0.0.1:%1/page/%2").arg(port).arg(i); }
};

// The longest time the GUI thread's event loop went without running a 1 ms timer.
class StallMeter
{
public:
    StallMeter()
    {
        m_clock.start();
        // Each tick measures the time since the one before, the first since construction. The
        // timer belongs to the thread that builds the meter, so it is that thread's event loop
        // that is watched.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.start(1);
    }
    qint64 longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

struct Campaign
{
    std::shared_ptr<CampaignIndexer> index;
    std::shared_ptr<IndexObject> entry;
    std::shared_ptr<CampaignManager> manager;

    // Takes a Loopback that is already listening, since its port is written into every link's URL.
    explicit Campaign(const Loopback& loopback)
    {
        index = std::make_shared<CampaignIndexer>(FileSystem::pathForKind(DataKind::Campaigns, QStringLiteral("acc")),
                                                  CampaignManager::itemClass());
        entry = index->createItem();
        manager = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("bench")));
        manager->metadata()->setState(0);
        QList<QVariantMap> rows;
        // Each row carries the id of the HTML content, which ties the 300 links to the part of the
        // message that BM_TestAllLinks counts and tests.
        const QString content = manager->sendAhtmlContent()->ID().toString();
        for (int i = 0; i < kLinks; ++i) {
            rows.append({{QStringLiteral("ID"), QStringLiteral("l%1").arg(i)},
                         {QStringLiteral("DisplayName"), QVariant()},
                         {QStringLiteral("TrackingID"), QString()},
                         {QStringLiteral("Kind"), 3},
                         {QStringLiteral("URL"), loopback.address(i)},
                         {QStringLiteral("GoogleAnalyticsContent"), QVariant()},
                         {QStringLiteral("XPath"), QVariant()},
                         {QStringLiteral("Content_ID"), content}});
        }
        manager->repository()->insertOrReplaceLinks(rows);
    }
};

void BM_TestAllLinks(benchmark::State& state)
{
    // Destroyed in reverse order: the model goes first, then the campaign, and the server last, so
    // it is there as long as something may send it requests.
    Loopback loopback;
    Campaign campaign(loopback);
    MessageLinksModel links(campaign.manager, true);
    // The rows are read on the campaign's row queue: the test needs them in place, or it
    // tests nothing and waits for answers that never come.
    bool loaded = false;
    links.load([&loaded] { loaded = true; });
    while (!loaded)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    if (links.count(MessageLinksModel::Html) != kLinks) {
        state.SkipWithError("the campaign's links were not read");
        return;
    }
    qint64 stall = 0;
    for (auto _ : state) {
        int done = 0;
        // Connected anew each round because done belongs to the round; the disconnect below keeps
        // a later signal from writing to a variable that is gone.
        const auto connection = QObject::connect(&links, &MessageLinksModel::linkTested, [&done](int, int) { ++done; });
        // A new meter for each round leaves out the time between rounds; stall keeps the worst of
        // them.
        StallMeter meter;
        links.testAll(MessageLinksModel::Html);
        while (done < kLinks)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QObject::disconnect(connection);
        stall = std::max(stall, meter.longest());
    }
    // maxOpen is not reset between rounds, so this is the peak over the whole run.
    state.counters["max_in_flight"] = double(loopback.server->maxOpen.load());
    state.counters["max_stall_ms"] = double(stall);
}

void BM_PlainParallelRequests(benchmark::State& state)
{
    Loopback loopback;
    QNetworkAccessManager network;
    for (auto _ : state) {
        int next = 0;
        int done = 0;
        // Sends one request, and each answer calls it again, so the number under way stays level
        // until the addresses run out. The first eight calls take pages 0 to 7, the first answer
        // starts page 8, and after page 299 a call returns at once. It is a std::function so that
        // the lambda can call itself.
        std::function<void()> start = [&] {
            if (next >= kLinks)
                return;
            QNetworkReply* reply = network.get(QNetworkRequest(QUrl(loopback.address(next++))));
            // reply is captured by value because it is local to this call; the rest outlives the
            // requests, as the round waits for all 300. finished also comes for a failed request,
            // so an error can't hold up the count.
            QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
                // A reply must not be deleted directly inside its own signal, so this is left to
                // the event loop.
                reply->deleteLater();
                ++done;
                start();
            });
        };
        for (int i = 0; i < kParallel; ++i)
            start();
        while (done < kLinks)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    // Taken from the server, since QNetworkAccessManager queues requests above its own limit of
    // connections per host and fewer than kParallel may arrive at once.
    state.counters["max_in_flight"] = double(loopback.server->maxOpen.load());
}

} // namespace

// Both spend most of their time waiting for the network, which CPU time would hardly show.
BENCHMARK(BM_TestAllLinks)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PlainParallelRequests)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // Set before anything asks for the settings' paths, so the campaigns land in the temporary
    // home. XDG_CONFIG_HOME is removed because it would take precedence over HOME for
    // configuration files.
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (!SettingsManager::paths())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
