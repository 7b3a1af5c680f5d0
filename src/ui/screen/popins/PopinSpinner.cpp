/*
 * Draws the spokes itself in place of the progress bar and advances them by a timer. The timer
 * runs only while the range is 0 to 0 and the widget is visible; showing, hiding and value changes
 * each recheck this through updateTimer.
 */
#include "ui/screen/popins/PopinSpinner.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kSpokes = 12;
constexpr int kStepMs = 80;

} // namespace

PopinSpinner::PopinSpinner(QWidget* parent)
    : QProgressBar(parent)
    , m_color(Qt::white)
    , m_timer(new QTimer(this))
{
    setTextVisible(false);
    // Any range other than 0 to 0 means idle, so the spinner starts at rest.
    setRange(0, 1);
    m_timer->setInterval(kStepMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Wraps from 11 to 0; a full turn takes 12 * 80 = 960 ms.
        m_step = (m_step + 1) % kSpokes;
        update();
    });
    // A range change resets the value: the busy mode may have started or ended.
    connect(this, &QProgressBar::valueChanged, this, [this] { updateTimer(); });
}

void PopinSpinner::setColor(const QColor& color)
{
    m_color = color;
    update();
}

bool PopinSpinner::isSpinning() const
{
    return m_timer->isActive();
}

void PopinSpinner::updateTimer()
{
    if (isBusy() && isVisible()) {
        // Starting an active timer again would restart its interval and delay the next step.
        if (!m_timer->isActive())
            m_timer->start();
    } else {
        m_timer->stop();
    }
}

void PopinSpinner::showEvent(QShowEvent* event)
{
    QProgressBar::showEvent(event);
    updateTimer();
}

void PopinSpinner::hideEvent(QHideEvent* event)
{
    QProgressBar::hideEvent(event);
    updateTimer();
}

void PopinSpinner::paintEvent(QPaintEvent*)
{
    if (!isBusy())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    const qreal outer = side / 2;
    const qreal inner = outer * 0.45;
    const qreal thickness = std::max<qreal>(1.5, side / 10);
    painter.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < kSpokes; ++i) {
        QColor spoke = m_color;
        // The leading spoke is opaque, the ones behind it fade out.
        const int age = (m_step - i + kSpokes) % kSpokes;
        // At step 2, spoke 0 has age 2 and alpha 0.83; spoke 3 has age 11 and is raised from 0.08
        // to 0.15.
        spoke.setAlphaF(float(std::max(0.15, 1.0 - age / double(kSpokes))));
        QPen pen(spoke, thickness, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.save();
        painter.rotate(i * 360.0 / kSpokes);
        // Ends half a thickness early so that the round cap stays inside the square.
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer + thickness / 2));
        painter.restore();
    }
}
