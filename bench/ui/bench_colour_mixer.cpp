// A drag across the colour picker's saturation and brightness square, 200 steps: each
// step places the cursor, tells the picker the colour (fields, swatch, hue marker) and
// repaints the square.
#include "ui/widgets/colour/ColorMixer.h"
#include "ui/widgets/colour/ColorPicker.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

namespace {

void BM_DragInSquare(benchmark::State& state)
{
    ColorPicker picker;
    picker.resize(360, 150);
    picker.setColor(QColor(0x33, 0x66, 0xCC));
    picker.show();
    QApplication::processEvents();
    ColorMixer* mixer = picker.mixer();
    const int w = mixer->width();
    const int h = mixer->height();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), mixer->mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mixer, &press);
    for (auto _ : state) {
        for (int step = 0; step < 200; ++step) {
            const QPointF point(w * step / 200.0, h * (200 - step) / 200.0);
            QMouseEvent move(QEvent::MouseMove, point, mixer->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(mixer, &move);
            mixer->repaint();
        }
    }
    // Items are repaints: the time of one is the inverse of the rate.
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_DragInSquare)->Unit(benchmark::kMillisecond);

} // namespace
