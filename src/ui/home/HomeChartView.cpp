/*
 * Draws the home chart by hand and follows the mouse over it. setData and setHiddenSeries replace
 * the state and ask for a repaint; paintEvent then derives everything from that state, the plot
 * area and the slot count. Mouse moves go through slotAt to showPoint, which remembers the slot
 * whose values are drawn in a box. slotAt and paintEvent share the same plot area and slot count,
 * so the box matches the strip under the mouse.
 */
#include "HomeChartView.h"

#include "core/InterfaceNumbers.h"
#include "core/Strings.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr qreal LeftMargin = 64;
constexpr qreal RightMargin = 16;
constexpr qreal TopMargin = 30;
constexpr qreal BottomMargin = 30;

QFont smallFont(bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

} // namespace

HomeChartView::HomeChartView(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setMinimumHeight(120);
    // Qt no longer clears the background before painting, so paintEvent has to fill the whole
    // widget before anything else, even when it returns early.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor HomeChartView::colorOf(int series)
{
    switch (series) {
    case 0:
        return {35, 146, 199};
    case 1:
        return {119, 172, 79};
    case 2:
        return {197, 26, 51};
    default:
        return {152, 109, 166};
    }
}

QString HomeChartView::nameKeyOf(int series)
{
    static const char* const keys[] = {"UcHome_ChartOpens", "UcHome_ChartClicks", "UcHome_ChartUnsubscribers",
                                       "UcHome_ChartBounces"};
    // Numbers outside 0 to 3 are clamped to the nearest key, so the array is never read out of
    // bounds.
    return QString::fromLatin1(keys[std::clamp(series, 0, 3)]);
}

QString HomeChartView::infoKeyOf(int series)
{
    return nameKeyOf(series) + QStringLiteral("Info");
}

void HomeChartView::setData(const HomeChartData& data)
{
    m_data = data;
    // The remembered slot is an index into the previous data; kept, it would show values of an
    // unrelated point until the mouse moved.
    m_shownSlot = -1;
    update();
}

void HomeChartView::setHiddenSeries(const QSet<int>& hidden)
{
    // Hidden series also leave the scale: highestValue skips them, so hiding the tallest curve
    // stretches the others.
    m_hidden = hidden;
    update();
}

int HomeChartView::slotCount() const
{
    // The other modes have no points whatever the chart holds, which makes slotAt answer -1 and
    // paintEvent write the no-data text.
    switch (m_data.mode) {
    case HomeChartData::Mode::OneCampaign:
    case HomeChartData::Mode::SideBySide:
        return int(m_data.chart.timeFrames.size());
    default:
        return 0;
    }
}

QRectF HomeChartView::plotArea() const
{
    // The margins take 80 points across and 60 down; a smaller widget gets an empty area, not a
    // negative one, and paintEvent stops after the white fill.
    return QRectF(LeftMargin, TopMargin, std::max(0.0, width() - LeftMargin - RightMargin),
                  std::max(0.0, height() - TopMargin - BottomMargin));
}

int HomeChartView::slotAt(const QPointF& position) const
{
    const int count = slotCount();
    const QRectF plot = plotArea();
    if (count == 0 || plot.width() <= 0 || position.x() < plot.left() || position.x() > plot.right())
        return -1;
    // Each slot owns an equal strip of the width; the height of the mouse does not matter. With 24
    // slots over 480 points, 50 points in gives 2.5, so slot 2. The right edge itself gives 24,
    // which the clamp brings back to 23.
    return std::clamp(int((position.x() - plot.left()) / plot.width() * count), 0, count - 1);
}

void HomeChartView::showPoint(const QPointF& position)
{
    const int slot = slotAt(position);
    // Moves inside the same strip change nothing, so they cost no repaint.
    if (slot == m_shownSlot)
        return;
    m_shownSlot = slot;
    update();
}

void HomeChartView::removePoint()
{
    if (m_shownSlot < 0)
        return;
    m_shownSlot = -1;
    update();
}

qint64 HomeChartView::valueAt(int slot, int series) const
{
    return m_data.chart.timeFrames.value(slot).value(series);
}

qint64 HomeChartView::highestValue() const
{
    qint64 highest = 0;
    for (int slot = 0; slot < slotCount(); ++slot) {
        for (int series = 0; series < HomeChartData::SeriesCount; ++series) {
            if (!m_hidden.contains(series))
                highest = std::max(highest, valueAt(slot, series));
        }
    }
    return highest;
}

QString HomeChartView::slotLabel(int slot) const
{
    if (m_data.mode == HomeChartData::Mode::SideBySide)
        return m_data.chart.annotations.value(slot).value(QStringLiteral("DisplayName")).toString();
    // Slots are one hour apart from the first date, minutes included: with a start at 09:20, slot
    // 3 reads 12:20.
    const QDateTime date = m_data.first.addSecs(qint64(slot) * 3600);
    return date.toString(QStringLiteral("HH:mm"));
}

QString HomeChartView::shownPointText() const
{
    if (m_shownSlot < 0)
        return {};
    QStringList lines;
    if (m_data.mode == HomeChartData::Mode::SideBySide || m_data.mode == HomeChartData::Mode::OneCampaign)
        lines << slotLabel(m_shownSlot);
    const QVariantMap annotation = m_data.chart.annotations.value(m_shownSlot);
    for (int series = 0; series < HomeChartData::SeriesCount; ++series) {
        if (m_hidden.contains(series))
            continue;
        // The text takes its counts from the annotation, under the series number as key, while the
        // curves use the time frames. Side by side, this lets it give the count and its share of
        // the recipients together. A missing key reads as 0.
        const qint64 count = annotation.value(QString::number(series)).toLongLong();
        QString line = QStringLiteral("%1 %2").arg(InterfaceNumbers::count(count), Strings::text(infoKeyOf(series)));
        // The bars stand at whole per cents; the text reads the rate as every report does.
        if (m_data.showsPercentages())
            line += QStringLiteral(" (%1)").arg(
                InterfaceNumbers::percent(count, annotation.value(QStringLiteral("RecipientCount")).toLongLong()));
        lines << line;
    }
    return lines.join(u'\n');
}

void HomeChartView::mouseMoveEvent(QMouseEvent* event)
{
    showPoint(event->position());
    QWidget::mouseMoveEvent(event);
}

void HomeChartView::leaveEvent(QEvent* event)
{
    removePoint();
    QWidget::leaveEvent(event);
}

void HomeChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotArea();
    if (plot.width() <= 0 || plot.height() <= 0)
        return;

    // The legend: the series drawn.
    painter.setFont(smallFont());
    const QFontMetricsF metrics(painter.font());
    qreal x = plot.left();
    for (int series = 0; series < HomeChartData::SeriesCount; ++series) {
        if (m_hidden.contains(series))
            continue;
        painter.fillRect(QRectF(x, 10, 10, 10), colorOf(series));
        const QString name = Strings::text(nameKeyOf(series));
        painter.setPen(QColor(90, 90, 90));
        painter.drawText(QPointF(x + 14, 19), name);
        // Each entry advances by its measured name, so the legend closes up when a series is
        // hidden.
        x += 14 + metrics.horizontalAdvance(name) + 16;
    }

    // The grid and the values' scale.
    const qint64 highest = std::max<qint64>(highestValue(), m_data.showsPercentages() ? 10 : 4);
    painter.setPen(QColor(228, 228, 228));
    for (int line = 0; line <= 4; ++line) {
        const qreal y = plot.bottom() - plot.height() * line / 4;
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    painter.setPen(QColor(140, 140, 140));
    // Only every other grid line is labelled: the bottom, the middle and the top. A highest value
    // of 10 gives 0, 5 and 10.
    for (int line = 0; line <= 4; line += 2) {
        const qreal y = plot.bottom() - plot.height() * line / 4;
        const qint64 value = highest * line / 4;
        const QString label =
            m_data.showsPercentages() ? InterfaceNumbers::percentOf(double(value)) : InterfaceNumbers::count(value);
        painter.drawText(QRectF(0, y - 8, LeftMargin - 6, 16), Qt::AlignRight | Qt::AlignVCenter, label);
    }

    const int count = slotCount();
    // Returning here also protects the code below, which divides by the slot count.
    if (count == 0) {
        painter.setPen(QColor(150, 150, 150));
        painter.drawText(plot, Qt::AlignCenter, Strings::text(QStringLiteral("UcHome_ChartNoData")));
        return;
    }
    // Points stand in the middle of their strip, in line with slotAt: with 24 slots over 480
    // points, slot 0 is 10 points in and slot 1 is 30.
    const auto xOf = [&](int slot) { return plot.left() + (slot + 0.5) * plot.width() / count; };
    const auto yOf = [&](qint64 value) { return plot.bottom() - plot.height() * double(value) / double(highest); };

    // The slots' labels, as many as fit.
    const int every = std::max(1, int(std::ceil(count * 70.0 / plot.width())));
    painter.setPen(QColor(140, 140, 140));
    // Labels get about 70 points each. For 24 slots over 480 points, 24 * 70 / 480 = 3.5 rounds up
    // to 4, so slots 0, 4, 8 and so on are labelled, each cut to 20 * 4 - 4 = 76 points.
    for (int slot = 0; slot < count; slot += every) {
        const QString label = metrics.elidedText(slotLabel(slot), Qt::ElideRight, plot.width() / count * every - 4);
        painter.drawText(QRectF(xOf(slot) - 60, plot.bottom() + 6, 120, 16), Qt::AlignHCenter | Qt::AlignTop, label);
    }

    for (int series = 0; series < HomeChartData::SeriesCount; ++series) {
        if (m_hidden.contains(series))
            continue;
        QPainterPath line;
        for (int slot = 0; slot < count; ++slot) {
            const QPointF point(xOf(slot), yOf(valueAt(slot, series)));
            slot == 0 ? line.moveTo(point) : line.lineTo(point);
        }
        painter.setPen(QPen(colorOf(series), 2));
        // The brush must be cleared for each series: the one left by the previous series' dots
        // would fill the area under this curve.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
        painter.setBrush(colorOf(series));
        for (int slot = 0; slot < count; ++slot)
            painter.drawEllipse(QPointF(xOf(slot), yOf(valueAt(slot, series))), 2.5, 2.5);
    }

    if (m_shownSlot < 0 || m_shownSlot >= count)
        return;
    // The point under the mouse: a line down the slot and a box of its values.
    const qreal pointX = xOf(m_shownSlot);
    painter.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
    painter.drawLine(QPointF(pointX, plot.top()), QPointF(pointX, plot.bottom()));
    const QStringList lines = shownPointText().split(u'\n');
    qreal boxWidth = 0;
    for (const QString& text : lines)
        boxWidth = std::max(boxWidth, metrics.horizontalAdvance(text));
    // The box adds 8 points on the left and right and 5 above and below the text; the drawing loop
    // at the end uses the same offsets, so both change together.
    const QSizeF box(boxWidth + 16, lines.size() * metrics.height() + 10);
    QPointF corner(pointX + 8, plot.top() + 4);
    // Near the right edge the box moves to the left of the line. In a view 560 wide, with the line
    // at 490 and a box of 100, 498 + 100 passes the edge, so the box starts at 490 - 8 - 100 =
    // 382.
    if (corner.x() + box.width() > width())
        corner.setX(pointX - 8 - box.width());
    painter.setPen(QColor(200, 200, 200));
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRoundedRect(QRectF(corner, box), 3, 3);
    painter.setPen(QColor(60, 60, 60));
    // drawText places the baseline at the point, so the font's ascent is added to keep the first
    // line inside the box.
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QPointF(corner.x() + 8, corner.y() + 5 + metrics.ascent() + i * metrics.height()), lines[i]);
}
