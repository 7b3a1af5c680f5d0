#include "ui/kit/TarvonelProgressView.h"

#include "core/Dispatch.h"
#include "ui/kit/KitImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kTicksPerSecond = 30;

} // namespace

TarvonelProgressView::TarvonelProgressView(QWidget* parent)
    : QWidget(parent)
{
}

TarvonelProgressView::~TarvonelProgressView()
{
    stopOnOwnThread();
}

void TarvonelProgressView::setDoubleValue(double value)
{
    m_value = value;
    update();
}

void TarvonelProgressView::setMinValue(double value)
{
    m_minValue = value;
    update();
}

void TarvonelProgressView::setMaxValue(double value)
{
    m_maxValue = value;
    update();
}

void TarvonelProgressView::setUnstated(bool unstated)
{
    m_unstated = unstated;
    update();
}

double TarvonelProgressView::filledFraction() const
{
    if (m_unstated)
        return 1;
    // The share of the range the value has covered; an empty or reversed range shows
    // nothing rather than dividing by zero.
    const double range = m_maxValue - m_minValue;
    if (range <= 0)
        return 0;
    return std::clamp(float(m_value - m_minValue) / float(range), 0.0f, 1.0f);
}

void TarvonelProgressView::startAnimation(QObject*)
{
    if (QThread::currentThread() == thread()) {
        startOnOwnThread();
        return;
    }
    QPointer<TarvonelProgressView> self(this);
    runOnMainThreadAsync([self] {
        if (self)
            self->startOnOwnThread();
    });
}

void TarvonelProgressView::stopAnimation(QObject*)
{
    if (QThread::currentThread() == thread()) {
        stopOnOwnThread();
        return;
    }
    QPointer<TarvonelProgressView> self(this);
    runOnMainThreadAsync([self] {
        if (self)
            self->stopOnOwnThread();
    });
}

void TarvonelProgressView::startOnOwnThread()
{
    stopOnOwnThread();
    m_progressOffset = 0;
    m_animatorTimer = new QTimer(this);
    m_animatorTimer->setTimerType(Qt::PreciseTimer);
    m_animatorTimer->setInterval(1000 / kTicksPerSecond);
    connect(m_animatorTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_animatorTimer->start();
}

void TarvonelProgressView::stopOnOwnThread()
{
    delete m_animatorTimer;
    m_animatorTimer = nullptr;
}

void TarvonelProgressView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 2, 2);
    painter.setClipPath(clip);
    painter.fillRect(rect(), QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3));

    const QImage stripes = KitImages::imageNamed(QStringLiteral("imgProgress.png"));
    // Each drawing moves the stripes one point; the phase wraps once past the image.
    if (m_progressOffset > stripes.width())
        m_progressOffset = 0;
    else
        m_progressOffset += 1;

    const double fraction = filledFraction();
    if (fraction == 0 || stripes.isNull())
        return;
    painter.setBrushOrigin(QPointF(-m_progressOffset, 0));
    painter.fillRect(QRectF(0, 0, fraction * width(), height()), QBrush(stripes));
}
