// One step of the global width on a message of 30 images of about 2 MB each (20 wider than
// their box, whose final files are rescaled, and 10 narrower, left alone), laid out by the
// global settings' layout in a real builder page; beside it a plain QImage load, scale and
// save of the same 20 images, one after the other. The counters: longest_stall_ms, the
// longest gap between two turns of the event loop during the layout (a 5 ms timer's
// ticks), and rewritten, the final files written per step.
#include "OffscreenWebBench.h"

#include "campaigns/templates/WizardSettings.h"
#include "ui/campaign/builder/design/DesignLayout.h"
#include "ui/web/BuilderWebView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// The wide pictures take the indexes 0 to 19 and the narrow ones 20 to 29. Message::write() picks
// the size from this order and BM_PlainScaleAndSave stops at kWide, so both rely on the wide ones
// coming first.
constexpr int kWide = 20;
constexpr int kNarrow = 10;

// The page's src attributes and the files in both folders take their names from here, so a
// picture's name depends on its index alone.
QString imageName(int index)
{
    return QStringLiteral("obj-bench%1-photo.jpg").arg(index);
}

// A noisy picture: its JPEG weighs about 2 MB.
QImage noisyPicture(int width, int height, quint32 seed)
{
    // Red and blue are smooth gradients, while green is random from pixel to pixel: the noise is
    // what keeps the JPEG from compressing well. The fixed seed gives the same picture on every
    // run.
    QImage picture(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        // Format_RGB32 keeps each pixel in 32 bits, so a scan line can be written as an array of
        // QRgb.
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(int(x * 255 / width), int(random.bounded(256)), int(y * 255 / height));
    }
    return picture;
}

QString message()
{
    QString modules;
    // The first arg() replaces every %1 with the index, which keeps the ids m, z and i of one
    // module in step; the second one then fills %2 with the file name. The width of 578 is what
    // 600 leaves after 10 px of padding and 1 px of border on each side.
    for (int i = 0; i < kWide + kNarrow; ++i)
        modules +=
            QStringLiteral("<div class=\"module\" id=\"m%1\"><table class=\"contenuModule\" style=\"border-width:0px\">"
                           "<tr><td><table class=\"table_x1\"><tr><td class=\"colone\" style=\"padding:0px\">"
                           "<div class=\"editImage\" id=\"z%1\"><img class=\"img_table_x1\" id=\"i%1\" "
                           "src=\"%2\" width=\"578\"></div></td></tr></table></td></tr></table></div>")
                .arg(i)
                .arg(imageName(i));
    return QStringLiteral("<html><head><style></style></head><body><table id=\"table_global\" width=\"600\"><tr>"
                          "<td id=\"content_global\" style=\"padding:10px 10px 0px;border:1px solid #000\">"
                          "<table class=\"table_niveau2\"><tr><td>%1</td></tr></table></td></tr></table>"
                          "</body></html>")
        .arg(modules);
}

struct Message
{
    // Owns the folder and removes it with the struct, so a Message has to outlive the view that
    // reads from it.
    QTemporaryDir root;
    QString work;

    // Lays out the folder the view opens: every picture under ModifiedImages and again beside
    // Content.html, where the page's src looks for it. The first copies are the full-size sources
    // that BM_PlainScaleAndSave scales from.
    bool write()
    {
        work = root.path() + QStringLiteral("/work");
        QDir().mkpath(work + QStringLiteral("/ModifiedImages"));
        for (int i = 0; i < kWide + kNarrow; ++i) {
            const bool wide = i < kWide;
            // 1400 px exceeds the box at both widths used (578 and 618), and 400 px stays below
            // both, so no picture changes group between steps.
            const QImage picture = noisyPicture(wide ? 1400 : 400, wide ? 1000 : 280, quint32(i + 1));
            if (!picture.save(work + QStringLiteral("/ModifiedImages/") + imageName(i), "JPEG", 95))
                return false;
            picture.save(work + u'/' + imageName(i), "JPEG", 95);
        }
        QFile file(work + QStringLiteral("/Content.html"));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(message().toUtf8());
        return true;
    }
};

void BM_GlobalWidthStep(benchmark::State& state)
{
    Message files;
    if (!files.write()) {
        state.SkipWithError("the message could not be written");
        return;
    }
    auto settings = std::make_shared<WizardSettings>(WizardSettings::forModeling());
    // These three values repeat what message() writes into the page: a 600 px table, a 1 px border
    // and 10 px of padding. Change them together.
    settings->setParameter(QStringLiteral("DeskWidth"), 600);
    settings->setParameter(QStringLiteral("BorderTemplate"), 1);
    settings->setParameter(QStringLiteral("PaddingModules"), 10);
    BuilderWebView view;
    view.resize(800, 900);
    view.setSettings(settings);
    view.setModelingFolder(files.work);
    bool loaded = false;
    {
        QEventLoop loop;
        // Connected before refreshContent() so the signal can't be missed. With the loop as
        // context, the connection ends when the loop goes out of scope.
        QObject::connect(&view, &BuilderWebView::documentLoaded, &loop, [&] {
            loaded = true;
            loop.quit();
        });
        // Ends the wait after a minute if the page never loads; loaded is then still false and the
        // run is skipped.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        view.refreshContent();
        loop.exec();
    }
    if (!loaded) {
        state.SkipWithError("the message did not load");
        return;
    }
    DesignLayout layout(&view);
    int width = 600;
    qint64 longestStall = 0;
    int rewritten = 0;
    for (auto _ : state) {
        // Starting from 600, the steps go 640, 600, 640 and so on, so each one is a real change of
        // width.
        width = width == 600 ? 640 : 600;
        settings->setParameter(QStringLiteral("DeskWidth"), width);
        QEventLoop loop;
        QObject::connect(&layout, &DesignLayout::laidOut, &loop, [&](int files) {
            rewritten = files;
            loop.quit();
        });
        QElapsedTimer sinceTick;
        QTimer ticks;
        ticks.setInterval(5);
        qint64 stall = 0;
        // restart() returns the time since the previous tick and starts the next gap. A free event
        // loop gives about 5 ms, the timer's own interval; work that holds this thread delays the
        // tick and shows as a longer gap.
        QObject::connect(&ticks, &QTimer::timeout, [&] { stall = std::max(stall, sinceTick.restart()); });
        sinceTick.start();
        ticks.start();
        layout.relayout();
        loop.exec();
        ticks.stop();
        // The gap still open when the layout ends has had no tick to record it, so it is added
        // here; otherwise a stall at the very end would go unseen.
        longestStall = std::max(longestStall, std::max(stall, sinceTick.elapsed()));
        QObject::disconnect(&layout, &DesignLayout::laidOut, &loop, nullptr);
    }
    // The longest gap over all the steps, whereas rewritten is the count given by the last step.
    state.counters["longest_stall_ms"] = double(longestStall);
    state.counters["rewritten"] = double(rewritten);
}

void BM_PlainScaleAndSave(benchmark::State& state)
{
    Message files;
    if (!files.write()) {
        state.SkipWithError("the message could not be written");
        return;
    }
    int width = 600;
    for (auto _ : state) {
        width = width == 600 ? 640 : 600;
        // The same 22 px of padding and border as in the page. At 640 the box is 618 and a 1400 ×
        // 1000 picture becomes 618 × 441; at 600 it is 578 × 412, the integer division rounding
        // down.
        const int box = width - 22;
        for (int i = 0; i < kWide; ++i) {
            // Read again from ModifiedImages at each step, never from the scaled result, so the
            // input keeps its full size however many steps run.
            const QImage modified(files.work + QStringLiteral("/ModifiedImages/") + imageName(i));
            const QImage scaled = modified.scaled(box, modified.height() * box / modified.width(),
                                                  Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            scaled.save(files.work + u'/' + imageName(i));
        }
    }
}

} // namespace

// Wall time, since the step is mostly waited for in an event loop and the CPU time of this thread
// would leave out work done elsewhere.
BENCHMARK(BM_GlobalWidthStep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainScaleAndSave)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return runOffscreenWebBenchmarks(argc, argv);
}
