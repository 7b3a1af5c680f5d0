// The builder's hover zones on a 40-module message, run offscreen in a real web engine:
//
//   bench_ui_builder_overlays --benchmark_filter=RebuildAfterChange
//
// Each iteration changes one module's text; the page rebuilds its zones by itself and
// tells the application once. The time reported is the page's own rebuild time (goal:
// under 16 ms); the counter "messages" is the number of messages the application got
// per change (goal: 1), "zones" the zones rebuilt.
#include "BuilderFixtureDocument.h"
#include "OffscreenWebBench.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/templates/WizardSettings.h"
#include "core/FileSystem.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"
#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kModules = 40;

void RebuildAfterChange(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    const auto index = std::make_shared<CampaignIndexer>(
        FileSystem::pathForKind(DataKind::Campaigns, QStringLiteral("bench")), CampaignManager::itemClass());
    const auto campaign =
        std::dynamic_pointer_cast<CampaignManager>(index->createItem()->loadBy(QStringLiteral("Bench")));
    const QString path = campaign->htmlWizardFilePath(*campaign->sendA());
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(builderfixture::document(kModules));
    file.close();

    BuilderWebView view;
    view.resize(900, 1000);
    view.setSettings(std::make_shared<WizardSettings>(WizardSettings::forBlocksmith()));
    view.setCampaign(campaign, campaign->sendA());
    {
        QEventLoop loop;
        QObject::connect(&view, &BuilderWebView::documentLoaded, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        view.refreshContent();
        loop.exec();
    }
    int messages = 0;
    double pageMs = 0;
    int zones = 0;
    QEventLoop* waiting = nullptr;
    QObject::connect(&view.bridge(), &WebBridge::pageChanged, [&](const QJsonValue& detail) {
        if (detail.toObject().value(QStringLiteral("event")).toString() != QLatin1String("documentChanged"))
            return;
        ++messages;
        pageMs = detail.toObject().value(QStringLiteral("rebuildMs")).toDouble();
        if (waiting)
            waiting->quit();
    });
    // Settle the load's own change, then count zones.
    {
        QEventLoop loop;
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
        loop.exec();
        view.bridge().call(QStringLiteral("builderRefreshHovers"), {}, [&](const QJsonValue& value, const QString&) {
            zones = value.toObject().value(QStringLiteral("zones")).toInt();
            loop.quit();
        });
        loop.exec();
    }
    messages = 0;
    int changes = 0;
    for (auto _ : state) {
        QEventLoop loop;
        waiting = &loop;
        const QString id = builderfixture::textId((changes % (kModules / 4)) * 4);
        view.bridge().call(QStringLiteral("builderSetInnerHTML"), {id, QStringLiteral("Changed text %1").arg(changes)});
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        waiting = nullptr;
        ++changes;
        state.SetIterationTime(pageMs / 1000.0);
    }
    // A late second message of a change would show here.
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
    state.counters["messages"] = changes ? double(messages) / changes : 0;
    state.counters["zones"] = zones;
}
BENCHMARK(RebuildAfterChange)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenWebBenchmarks(argc, argv);
}
