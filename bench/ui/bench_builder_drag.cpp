// A module dragged over a 40-module builder document, run offscreen in a real page:
//
//   bench_ui_builder --benchmark_filter=DragOverDocument    200 drag moves from the top to the bottom of the document
//
// The drop position and the insertion bar are the page's own work: the time is the
// page's, measured inside it for each move (the goal is under 4 ms a move), and the
// moves must not call the application (the round_trips counter stays 0).
#include "campaignmanager/TarvonelModule.h"
#include "campaigns/templates/WizardSettings.h"
#include "ui/web/BuilderDocumentOperations.h"
#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kModules = 40;
constexpr int kMoves = 200;

// Dispatches the drag moves the engine would send and answers the time of each.
const QString kDriver = QStringLiteral(R"(
(function (moves) {
    var height = document.documentElement.scrollHeight;
    var times = [];
    for (var i = 0; i < moves; ++i) {
        var y = height * i / moves;
        var start = performance.now();
        window.dispatchEvent(new DragEvent("dragover", { bubbles: true, cancelable: true, clientX: 300,
                                                         clientY: y - window.scrollY }));
        document.getElementById("content_global").offsetHeight; // the layout the move causes
        times.push(performance.now() - start);
    }
    tarvonelPage.call("builderClearDrop", "[]");
    return JSON.stringify(times);
})(%1))");

void runUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
}

void DragOverDocument(benchmark::State& state)
{
    QTemporaryDir folder;
    BuilderWebView view;
    view.resize(800, 900);
    view.setSettings(std::make_shared<WizardSettings>(WizardSettings::forModeling()));
    view.setModelingFolder(folder.path());
    auto* operations = new BuilderDocumentOperations(&view);
    bool loaded = false;
    QObject::connect(&view, &BuilderWebView::documentLoaded, [&] { loaded = true; });
    view.refreshContent();
    runUntil([&] { return loaded; });
    const QList<TarvonelModule> types = TarvonelModule::getModuleCollection();
    int added = 0;
    for (int i = 0; i < kModules; ++i)
        operations->addModule(types.at(i % types.size()), {}, [&](const QString&, const QString&) { ++added; });
    runUntil([&] { return added == kModules; });

    int roundTrips = 0;
    QObject::connect(&view.bridge(), &WebBridge::pageChanged, [&] { ++roundTrips; });
    QObject::connect(&view.bridge(), &WebBridge::pageLogged, [&] { ++roundTrips; });
    double total = 0;
    double worst = 0;
    qint64 moves = 0;
    for (auto _ : state) {
        QString answer;
        view.page()->runJavaScript(kDriver.arg(kMoves), [&](const QVariant& value) { answer = value.toString(); });
        runUntil([&] { return !answer.isEmpty(); });
        double run = 0;
        for (const QJsonValue& time : QJsonDocument::fromJson(answer.toUtf8()).array()) {
            run += time.toDouble();
            worst = std::max(worst, time.toDouble());
            ++moves;
        }
        total += run;
        state.SetIterationTime(run / 1000.0);
    }
    // Messages sent by the page during the moves arrive after them: give them time.
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
    state.counters["ms_per_move"] = moves ? total / double(moves) : 0;
    state.counters["max_ms_per_move"] = worst;
    state.counters["round_trips"] = roundTrips;
}
BENCHMARK(DragOverDocument)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
