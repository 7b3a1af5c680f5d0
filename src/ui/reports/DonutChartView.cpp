/*
 * Paints values as slices of a ring and finds the slice at a given angle. paintEvent and
 * sliceAtAngle walk the values the same way, with negatives as 0 and empty slices skipped, so
 * change them together or an angle will no longer match the drawing.
 */
#include "DonutChartView.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Where the first slice starts: the left of the ring.
constexpr double StartDegrees = 180;

double sumOf(const QList<double>& values)
{
    return std::accumulate(values.cbegin(), values.cend(), 0.0,
                           [](double sum, double value) { return sum + std::max(value, 0.0); });
}

} // namespace

DonutChartView::DonutChartView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

// Hides QWidget::show and does not call it: this allows the painting and asks for a repaint, but
// leaves the widget's visibility alone.
void DonutChartView::show()
{
    m_shown = true;
    update();
}

// A view of 280 by 560 gives a radius of 100 here and a hole of 56.
float DonutChartView::pieRad() const
{
    return float(std::min(width() / 2.8, height() / 2.8));
}

float DonutChartView::pieInnerRad() const
{
    return float(std::min(width() / 5.0, height() / 5.0));
}

QColor DonutChartView::fillOf(int index) const
{
    return index >= 0 && index < m_colors.size() ? m_colors.at(index) : QColor(147, 147, 147);
}

// With values 1 and 3 the spans are 90 and 270 degrees. An angle of 100 lies 80 clockwise from the
// start, in slice 0; an angle of 90 lies exactly 90 away, which already belongs to slice 1.
int DonutChartView::sliceAtAngle(double degrees) const
{
    const double sum = sumOf(m_values);
    if (sum <= 0)
        return -1;
    // Clockwise distance from the start.
    const double travelled = std::fmod(std::fmod(StartDegrees - degrees, 360.0) + 360.0, 360.0);
    double end = 0;
    for (int i = 0; i < m_values.size(); ++i) {
        const double span = std::max(m_values.at(i), 0.0) / sum * 360.0;
        if (span <= 0)
            continue;
        end += span;
        if (travelled < end)
            return i;
    }
    // Reached when rounding leaves the summed spans just short of 360.
    return int(m_values.size()) - 1;
}

void DonutChartView::paintEvent(QPaintEvent*)
{
    const double sum = sumOf(m_values);
    if (!m_shown || sum <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre = QRectF(rect()).center();
    const double outer = pieRad();
    const double inner = pieInnerRad();
    const QRectF outerRect(centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer);
    const QRectF innerRect(centre.x() - inner, centre.y() - inner, 2 * inner, 2 * inner);
    double start = StartDegrees;
    for (int i = 0; i < m_values.size(); ++i) {
        const double span = std::max(m_values.at(i), 0.0) / sum * 360.0;
        if (span <= 0)
            continue;
        // Clockwise on the screen: negative sweeps.
        QPainterPath slice;
        // Follows the outer arc clockwise, then the inner one back; arcTo and closeSubpath add the
        // two straight sides.
        slice.arcMoveTo(outerRect, start);
        slice.arcTo(outerRect, start, -span);
        slice.arcTo(innerRect, start - span, span);
        slice.closeSubpath();
        painter.fillPath(slice, fillOf(i));
        start -= span;
    }
}
