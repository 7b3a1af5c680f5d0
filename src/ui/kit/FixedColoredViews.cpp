/*
 * Paints plain background widgets whose colours are fixed in the code. The rounded ones build a
 * path from the widget's rectangle and either clip to it before filling or fill it directly, and
 * two of them finish with an outline from OutlineStroke. Corner radius and top shadow are the
 * settings a host can change, and they are read again at each paint.
 */
#include "ui/kit/FixedColoredViews.h"

#include "ui/kit/OutlineStroke.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QColor greyF(qreal level)
{
    return QColor::fromRgbF(float(level), float(level), float(level));
}

void fillTopBand(QPainter& painter, const QRectF& rect, const QColor& color)
{
    // The gradient runs over the first 4 points and then holds its last colour, so one fill paints
    // both shadow and background. On white, 2 points down is about grey 235.
    QLinearGradient band(rect.center().x(), rect.top(), rect.center().x(), rect.top() + 4);
    band.setColorAt(0, QColor(216, 216, 216));
    band.setColorAt(1, color);
    painter.fillRect(rect, band);
}

} // namespace

Grey71View::Grey71View(QWidget* parent)
    : QWidget(parent)
{
}

void Grey71View::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Tests whether a radius was set, not its value; without one the fill is square and unclipped.
    if (m_cornerRadius) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), *m_cornerRadius, *m_cornerRadius);
        painter.setClipPath(clip);
    }
    painter.fillRect(rect(), QColor(55, 55, 55));
}

WhiteWithBorderView::WhiteWithBorderView(QWidget* parent)
    : QWidget(parent)
{
}

void WhiteWithBorderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    QPainterPath clip;
    clip.addRoundedRect(bounds, 5, 5);
    painter.setClipPath(clip);
    painter.fillRect(bounds, Qt::white);
    QPainterPath border;
    border.addRoundedRect(bounds, 0.5, 0.5);
    painter.strokePath(border, QPen(Qt::black, 0.5));
}

Grey255View::Grey255View(QWidget* parent)
    : QWidget(parent)
{
}

void Grey255View::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), greyF(0.975));
}

Grey245View::Grey245View(QWidget* parent)
    : QWidget(parent)
{
}

void Grey245View::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), greyF(0.987));
}

BorderedView::BorderedView(QWidget* parent)
    : QWidget(parent)
    , m_backgroundColor(Qt::white)
    , m_borderColor(210, 210, 210)
{
}

void BorderedView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    QPainterPath outline;
    outline.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter.setClipPath(outline);
    painter.fillRect(bounds, m_backgroundColor);
    // Asked through the virtual accessor, so a subclass can decide on the shadow itself.
    if (shadowOnTop())
        fillTopBand(painter, bounds, m_backgroundColor);
    // The clip kept the fill inside the rounded corners; left on, it would cut away the outer half
    // of the border.
    painter.setClipping(false);
    OutlineStroke::stroke(painter, outline, 1, m_borderColor);
}

RoundView::RoundView(QWidget* parent)
    : QWidget(parent)
{
}

RoundViewContent::RoundViewContent(QWidget* parent)
    : QWidget(parent)
{
}

// An empty value brings back the default radius of 2.
void RoundViewContent::setRadius(std::optional<qreal> radius)
{
    m_radius = radius;
    update();
}

void RoundViewContent::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius(), radius());
    painter.fillPath(outline, QColor(247, 247, 247));
    OutlineStroke::stroke(painter, outline, 1, QColor::fromRgbF(0.329f, 0.317f, 0.317f, 0.1f));
}
