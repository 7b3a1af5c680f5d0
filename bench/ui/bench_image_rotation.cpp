// A quarter turn of a 4,000 × 3,000 JPEG as the image panel stores it (the modified and
// final files: one encoding, written twice), beside a plain QImage transform saved twice.
#include "OffscreenBench.h"

#include "graphics/ImageEdition.h"
#include "ui/campaign/builder/image/ImageSpaceStore.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTransform>

namespace {

// Built on the first call and then shared by both benchmarks. They call it before their timed
// loop, so drawing and encoding the picture is not measured.
const QImage& photo()
{
    static const QImage image = [] {
        QImage picture(4000, 3000, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 4000, 3000);
        gradient.setColorAt(0, QColor(20, 90, 160));
        gradient.setColorAt(1, QColor(230, 180, 60));
        painter.fillRect(picture.rect(), gradient);
        // Positions, sizes and hues come from i alone, so the picture is the same on every run.
        // The remainders keep the centres inside the picture and the hue below 360: i = 21 gives x
        // = 4137 % 4000 = 137, and i = 52 gives hue 364 % 360 = 4.
        for (int i = 0; i < 200; ++i) {
            painter.setBrush(QColor::fromHsv(i * 7 % 360, 160, 220));
            painter.drawEllipse(QPoint((i * 197) % 4000, (i * 131) % 3000), 40 + i % 60, 30 + i % 50);
        }
        // The painter has to let go of the picture before it is encoded.
        painter.end();
        // Round trip through JPEG: the picture a person imports.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPEG");
        return QImage::fromData(bytes, "JPEG");
    }();
    return image;
}

void BM_PanelRotationStore(benchmark::State& state)
{
    QTemporaryDir folder;
    const ImageSpaceStore store = ImageSpaceStore::forFolder(folder.path());
    const QImage& source = photo();
    for (auto _ : state) {
        // Each round turns the untouched source, so turns don't add up and every round has the
        // same 4,000 × 3,000 input.
        const QImage turned = ImageEdition::rotatedImageFromImage(source, 90);
        const QString name = store.store(turned, QStringLiteral("obj-bench-photo.jpg"), 2);
        if (name.isEmpty())
            state.SkipWithError("the store failed");
    }
}

void BM_PlainTransformTwoSaves(benchmark::State& state)
{
    QTemporaryDir folder;
    // QImage::save() doesn't create missing folders, so without this the first save of each round
    // would fail.
    QDir().mkpath(folder.path() + QStringLiteral("/ModifiedImages"));
    const QImage& source = photo();
    for (auto _ : state) {
        // The quarter turn swaps the sides to 3,000 × 4,000. Each of the two saves below then
        // encodes those 12 million pixels anew.
        const QImage turned = source.transformed(QTransform().rotate(-90));
        turned.save(folder.path() + QStringLiteral("/ModifiedImages/plain.jpg"), "JPEG");
        turned.save(folder.path() + QStringLiteral("/plain.jpg"), "JPEG");
    }
}

} // namespace

BENCHMARK(BM_PanelRotationStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTransformTwoSaves)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
