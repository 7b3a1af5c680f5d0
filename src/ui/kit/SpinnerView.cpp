/*
 * Draws a ring of spokes and turns it by advancing a step from a timer. The timer exists only
 * while the spinner runs, so its pointer doubles as the running flag. Stopping keeps the step, so
 * the ring stays painted and a restart goes on from there.
 */
#include "ui/kit/SpinnerView.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kSpokes = 12;

} // namespace

SpinnerView::SpinnerView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SpinnerView::startAnimation(QObject*)
{
    if (m_timer)
        return;
    m_timer = new QTimer(this);
    // 1000 / 12 is 83 ms a step, about one turn a second.
    m_timer->setInterval(1000 / kSpokes);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
    m_timer->start();
}

void SpinnerView::stopAnimation(QObject*)
{
    delete m_timer;
    m_timer = nullptr;
}

void SpinnerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    const qreal outer = side / 2;
    const qreal inner = outer * 0.45;
    QPen pen;
    pen.setWidthF(std::max<qreal>(2, side / 11));
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the current step is the brightest, the ones behind it fade.
        const int age = (m_step - i + kSpokes) % kSpokes;
        QColor colour(60, 60, 60);
        // At step 2, spoke 11 has age 3 and alpha 0.8125; the oldest, age 11, keeps 0.3125.
        colour.setAlphaF(float(1.0 - 0.75 * age / kSpokes));
        pen.setColor(colour);
        painter.setPen(pen);
        painter.save();
        painter.rotate(360.0 * i / kSpokes);
        // The round cap adds half the pen width, so the end is pulled in to stay inside the
        // widget.
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer + pen.widthF() / 2));
        painter.restore();
    }
}
