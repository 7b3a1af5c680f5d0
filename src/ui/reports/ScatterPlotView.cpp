/*
 * Draws numeric series over a period of time as lines with round markers, and shows boxes of text
 * for the marker nearest the pointer. The period picks a unit of hours, days or months; a record's
 * index times that unit is its place on the date axis, and the largest visible value sets the
 * vertical scale. Painting reads the scales, legend and hidden set stored beforehand, so after new
 * data reloadData counts the series first and updateHiddenScatterPlot then rebuilds the rest.
 * Mouse moves store the nearest point and its texts, which the next paint draws on top.
 */
#include "ScatterPlotView.h"

#include "core/DateFormatter.h"
#include "core/DateManager.h"
#include "core/Strings.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

const QColor GuideGrey(215, 215, 215);
const QColor AxisGrey(80, 80, 80);
const QColor BoxGrey(120, 120, 120);
// The colour of a series that has none of its own in m_colors.
const QColor PlatformGrey(128, 128, 128);
constexpr qreal LegendHeight = 20;
// The legend's bottom edge above the view's, below the boxes of the date axis.
constexpr qreal LegendBottom = 8;

QFont arial(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    // Sized in pixels rather than points, because the offsets around the texts are pixels too.
    font.setPixelSize(pixels);
    return font;
}

// A text box of the nearest point: its rectangle centred on the anchor moved by the
// displacement (upwards for a positive y, as on the graph).
QRectF boxAt(const QFontMetricsF& metrics, const QString& text, QPointF anchor, QPointF displacement)
{
    QSizeF size;
    // The widest line gives the width and each line adds one line height, so a text ending in a
    // newline still gets room for its empty last line.
    for (const QString& line : text.split(QLatin1Char('\n')))
        size = QSizeF(std::max(size.width(), metrics.horizontalAdvance(line)), size.height() + metrics.height());
    size += QSizeF(8, 2);
    // Widget coordinates grow downwards, hence the minus: an anchor at (100, 50) moved by (0, 20)
    // centres the box on (100, 30).
    const QPointF at = anchor + QPointF(displacement.x(), -displacement.y());
    return QRectF(at.x() - size.width() / 2, at.y() - size.height() / 2, size.width(), size.height());
}

} // namespace

ScatterPlotView::ScatterPlotView(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setMinimumSize(200, 140);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Gives the axes a valid, empty period, so the view can be painted before a screen sets the
    // real one.
    setFirstDate(now, now);
}

ScatterPlotView::~ScatterPlotView() = default;

// A null manager brings back the default instance. The axis labels are formatted at each paint, so
// a repaint is enough to change them.
void ScatterPlotView::setDateManager(std::shared_ptr<const DateManager> dates)
{
    m_dates = std::move(dates);
    update();
}

// Both limits belong to the finer unit: 3 days are still drawn in hours and 60 in days, while 61
// go to months.
ScatterPlotView::Kind ScatterPlotView::kindForDays(qint64 days)
{
    if (days <= 3)
        return Hours;
    return days <= 60 ? Days : Months;
}

// A month counts as 31 days here (31 x 86,400 = 2,678,400). It is only a step along the axis:
// dates are worked out by turning the step back into a number of calendar months.
qint64 ScatterPlotView::unitSeconds(Kind kind)
{
    switch (kind) {
    case Days:
        return 86'400;
    case Months:
        return 2'678'400;
    default:
        return 3'600;
    }
}

void ScatterPlotView::setFirstDate(const QDateTime& first, const QDateTime& last)
{
    // An unchanged period returns before updateAxes, so changed data under the same dates needs
    // updateHiddenScatterPlot to rescale. An invalid first date never takes this shortcut.
    if (first == m_firstDate && last == m_lastDate && first.isValid())
        return;
    m_firstDate = first;
    m_lastDate = last;
    // The kind must be set before updateAxes, which counts its units and their length by it.
    m_kind = kindForDays(DateManager::nbDayBetweenTwoDate(first, last));
    updateAxes();
}

qint64 ScatterPlotView::unitCount() const
{
    switch (m_kind) {
    case Days:
        return DateManager::nbDayBetweenTwoDate(m_firstDate, m_lastDate);
    case Months:
        return DateManager::nbMonthBetweenFromDate(m_firstDate, m_lastDate) + 1;
    default:
        return DateManager::nbHoursBetweenTwoDate(m_firstDate, m_lastDate);
    }
}

// Hidden series are left out, so hiding a tall one lets the others use the full height. The search
// starts at 0, which is also the answer when there is no data.
float ScatterPlotView::maxValueInData() const
{
    float highest = 0;
    for (const Record& record : m_allData) {
        for (auto value = record.cbegin(); value != record.cend(); ++value) {
            if (!m_hidden.contains(value.key()))
                highest = std::max(highest, float(value.value()));
        }
    }
    return highest;
}

void ScatterPlotView::updateAxes()
{
    const qint64 n = unitCount();
    const qint64 unit = unitSeconds(m_kind);
    // Leaves a fifth of headroom above the highest value and never goes below 10, which keeps the
    // divisions by m_yMax valid for empty data. A highest value of 100 gives 120, with guides
    // every 24.
    m_yMax = std::max(double(maxValueInData()) * 1.2, 10.0);
    m_xLength = double(n * unit);
    // From 11 units on, labels are thinned by a whole number of units so that they stay on record
    // positions: 25 days give 25 / 10 = 2, a label every second day.
    m_xInterval = double(n < 11 ? unit : unit * (n / 10));
    m_yInterval = m_yMax > 4 ? qint64(std::floor(m_yMax / 5)) : 1;
    update();
}

// Keeps m_legend and m_legendSeries in step: entry n of one is the caption, entry n of the other
// the series whose colour it takes. Hidden series are skipped, so a legend index is not a series
// index.
void ScatterPlotView::updateAnnotation()
{
    m_bottomInset = BottomInsetWithLegend;
    m_legend.clear();
    m_legendSeries.clear();
    for (int i = 0; i < m_annotations.size(); ++i) {
        if (m_hidden.contains(i))
            continue;
        m_legend.append(Strings::text(m_annotations.value(i)));
        m_legendSeries.append(i);
    }
    update();
}

QRect ScatterPlotView::legendRect() const
{
    // Taken from the size the view has now: screens set the series up while the view
    // is hidden or not laid out yet.
    const QFontMetricsF metrics(arial(11));
    qreal x = 0;
    // These widths repeat the advances of paintLegend (12 for the colour bar, the text plus 10,
    // then a gap of 10); changing one without the other puts the legend off centre.
    for (const QString& label : m_legend)
        x += 12 + metrics.horizontalAdvance(label) + 10 + 10;
    const int width = int(std::ceil(x));
    const int left = m_annotationPosition == 0 ? this->width() / 2 - width / 2 : LeftInset + 20;
    return QRect(left, int(height() - LegendBottom - LegendHeight), width, int(LegendHeight));
}

// Takes the number of series from the first record alone, so that record must hold them all, keyed
// from 0 upwards. It also shows all series again and drops the current point, which may refer to
// old data; scales and legend stay as they were.
void ScatterPlotView::reloadData()
{
    m_plotsHidden.clear();
    m_plotCount = m_allData.isEmpty() ? 0 : int(m_allData.cbegin()->size());
    removePoint();
    update();
}

// Copies the requested hidden set for the series that exist, so m_plotCount must be up to date.
// The legend and the vertical scale depend on the same set and are rebuilt with it.
void ScatterPlotView::updateHiddenScatterPlot()
{
    m_plotsHidden.clear();
    for (int i = 0; i < m_plotCount; ++i) {
        if (m_hidden.contains(i))
            m_plotsHidden.insert(i);
    }
    updateAnnotation();
    updateAxes();
}

bool ScatterPlotView::isPlotHidden(int series) const
{
    return m_plotsHidden.contains(series);
}

// A missing record or series counts as 0, so a gap in the data is drawn on the base line instead
// of breaking the line.
double ScatterPlotView::valueAt(int record, int series) const
{
    const auto found = m_allData.constFind(record);
    return found == m_allData.cend() ? 0.0 : found->value(series, 0.0);
}

QStringList ScatterPlotView::legendLabels() const
{
    return m_legend;
}

QColor ScatterPlotView::colorOf(int series) const
{
    return m_colors.value(series, PlatformGrey);
}

// Worked out from the current size at each call. The clamps keep the area from turning negative
// when the view is smaller than its insets.
QRectF ScatterPlotView::plotArea() const
{
    return QRectF(LeftInset, TopInset, std::max(0, width() - LeftInset - RightInset),
                  std::max(0, height() - TopInset - m_bottomInset));
}

// Both axes are shares of the plot area: with 10 units, record 5 lies halfway across, and a value
// of 60 under a maximum of 120 lies halfway up. The vertical share is taken off the bottom because
// y grows downwards. A zero length puts each record at the left edge.
QPointF ScatterPlotView::pointOf(int series, int record) const
{
    const QRectF area = plotArea();
    const double x = double(record) * double(unitSeconds(m_kind));
    const double xShare = m_xLength > 0 ? x / m_xLength : 0.0;
    const double yShare = m_yMax > 0 ? valueAt(record, series) / m_yMax : 0.0;
    return {area.left() + xShare * area.width(), area.bottom() - yShare * area.height()};
}

// Distances are in pixels on the screen, not in values. Both comparisons are strict, so on a tie
// the earlier record and the lower series win; with no record or no visible series the result
// stays not found.
ScatterPlotView::Closest ScatterPlotView::findClosestScatterPlotToPoint(const QPointF& point) const
{
    Closest closest;
    double best = 0;
    const int records = recordCount();
    for (int series = 0; series < m_plotCount; ++series) {
        if (isPlotHidden(series))
            continue;
        int nearest = -1;
        double nearestDistance = 0;
        for (int record = 0; record < records; ++record) {
            const double distance = QLineF(point, pointOf(series, record)).length();
            if (nearest < 0 || distance < nearestDistance) {
                nearest = record;
                nearestDistance = distance;
            }
        }
        if (nearest < 0)
            continue;
        if (!closest.found() || nearestDistance < best) {
            closest = {series, nearest, pointOf(series, nearest)};
            best = nearestDistance;
        }
    }
    return closest;
}

void ScatterPlotView::showPoint(const QPointF& point)
{
    const Closest closest = findClosestScatterPlotToPoint(point);
    if (!closest.found())
        return;
    // The annotations take the position in seconds along the axis, which is the index times the
    // unit; they divide by the same unit to get the index back.
    const double x = double(closest.record) * double(unitSeconds(m_kind));
    const double y = valueAt(closest.record, closest.series);
    m_shown = closest;
    if (m_complexAnnotation)
        showComplexAnnotation(x, y, closest.series);
    else
        showNormalAnnotation(x, y, closest.series);
    update();
}

void ScatterPlotView::removePoint()
{
    m_shown = {};
    m_textAnnotation.clear();
    m_dateAnnotation.clear();
    m_shownSeriesColor = -1;
    update();
}

// Drops the fraction, then inserts dots from the right so that the positions still to come do not
// shift: 1234567 becomes 1234.567, then 1.234.567. The sign is put back last, so it never counts
// as a digit.
QString ScatterPlotView::groupedNumber(double value)
{
    const qint64 whole = qint64(value);
    QString digits = QString::number(whole < 0 ? -whole : whole);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return whole < 0 ? QLatin1Char('-') + digits : digits;
}

QString ScatterPlotView::formOf(const QString& key, double value)
{
    // The form follows the whole part, as the printed number does: 0.8 takes the empty form and
    // 1.9 the singular.
    const qint64 whole = qint64(value);
    if (whole == 0)
        return Strings::text(key + QStringLiteral("_empty"));
    const QString format = Strings::text(whole == 1 ? key : key + QStringLiteral("_plural"));
    return QString(format).replace(QStringLiteral("%@"), groupedNumber(value));
}

QString ScatterPlotView::dateText(double seconds) const
{
    const qint64 unit = unitSeconds(m_kind);
    // Months differ in length, so the step is turned back into a count and added by the calendar;
    // adding 31 days at a time would drift.
    if (m_kind == Months)
        return formattedDate(m_firstDate.addMonths(int(std::llround(seconds / double(unit)))));
    const qint64 moment = m_firstDate.toSecsSinceEpoch() + qint64(std::llround(seconds));
    // Rounds to the nearest whole unit in UTC, halves upwards: in hours, 10:20 becomes 10:00 and
    // 10:30 becomes 11:00.
    const qint64 rounded = qint64(std::floor((double(moment) + double(unit) / 2) / double(unit))) * unit;
    return formattedDate(QDateTime::fromSecsSinceEpoch(rounded, QTimeZone::utc()));
}

void ScatterPlotView::showNormalAnnotation(double x, double y, int series)
{
    // A series without a string key shows its bare number.
    const QString key = m_localizedString.value(series);
    m_textAnnotation = key.isEmpty() ? groupedNumber(y) : formOf(key, y);
    m_dateAnnotation = dateText(x);
    m_shownSeriesColor = -1;
}

void ScatterPlotView::showComplexAnnotation(double x, double y, int series)
{
    const QVariantMap record = m_complexAnnotationData.value(int(x / double(unitSeconds(m_kind))));
    const QVariant sent = record.value(QStringLiteral("SentDate"));
    // The date is taken as a date-time or as ISO text; with another type it stays invalid and the
    // first line of the box is left empty.
    QDateTime sentDate;
    if (sent.typeId() == QMetaType::QDateTime)
        sentDate = sent.toDateTime();
    else if (sent.typeId() == QMetaType::QString)
        sentDate = QDateTime::fromString(sent.toString(), Qt::ISODate);
    const DateManager& dates = m_dates ? *m_dates : DateManager::defaultInstance();
    const DateManager::Formatter home = dates.formatterHomeScatterPlot();
    QString text = sentDate.isValid() && home ? QStringLiteral(" %1 \n").arg(home->stringFromDate(sentDate))
                                              : QStringLiteral("\n");
    // With percentages on, y is the percentage, cut to a whole number, and the count comes from
    // the record's entry under the series number. With them off, only the count is written.
    text += m_showPercentage ? QStringLiteral("     %1%").arg(qint64(y)) : QStringLiteral("      ");
    QString figure = m_showPercentage ? QStringLiteral(" - ") : QString();
    const QString key = m_localizedString.value(series);
    if (!key.isEmpty())
        figure += formOf(key, record.value(QString::number(series)).toDouble()) + QStringLiteral("  ");
    m_textAnnotation = text + figure;
    m_dateAnnotation = record.value(QStringLiteral("DisplayName")).toString();
    m_shownSeriesColor = series;
}

void ScatterPlotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    const QRectF area = plotArea();
    // Painted from back to front: the series cover the guide lines, and the boxes come last so
    // that nothing hides them.
    paintAxes(painter, area);
    paintSeries(painter);
    paintLegend(painter);
    paintBoxes(painter);
}

void ScatterPlotView::paintAxes(QPainter& painter, const QRectF& area) const
{
    // Dashed guide lines and the value labels at the left.
    QPen dashed(GuideGrey, 1);
    dashed.setDashPattern({5, 3});
    painter.setFont(arial(11));
    QColor valueColour = BoxGrey;
    valueColour.setAlphaF(0.75);
    // Starts at the first interval, as the 0 label is drawn separately below. The test on
    // m_yInterval prevents an endless loop, since a step of 0 would never reach the maximum.
    for (qint64 value = m_yInterval; m_yInterval > 0 && double(value) <= m_yMax; value += m_yInterval) {
        const qreal y = area.bottom() - double(value) / m_yMax * area.height();
        painter.setPen(dashed);
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(valueColour);
        painter.drawText(QRectF(0, y - 8, area.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                         groupedNumber(double(value)));
    }
    painter.setPen(valueColour);
    painter.drawText(QRectF(0, area.bottom() - 8, area.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("0"));
    // The date axis.
    painter.setPen(QPen(AxisGrey, 1));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    // Hiding the axis titles drops the ticks and dates but keeps the base line.
    if (m_hideAxisXTitle || m_xInterval <= 0)
        return;
    painter.setFont(arial(10));
    QColor dateColour(51, 51, 51);
    dateColour.setAlphaF(0.75);
    painter.setPen(dateColour);
    const QFontMetricsF metrics(painter.font());
    for (const AxisLabel& label : dateAxisLabels()) {
        const qreal at = area.left() + (m_xLength > 0 ? label.x / m_xLength * area.width() : 0);
        const qreal width = metrics.horizontalAdvance(label.text);
        painter.drawLine(QPointF(at, area.bottom()), QPointF(at, area.bottom() + 3));
        // Under its tick, but never left of the axis's origin, where the values' "0" stands,
        // nor past the view's right edge.
        const qreal left = std::clamp(at - width / 2, area.left(), std::max(area.left(), qreal(this->width()) - width));
        // Drawing at a point places the text's baseline there, so the ascent is added to bring its
        // top 4 pixels below the axis.
        painter.drawText(QPointF(left, area.bottom() + 4 + metrics.ascent()), label.text);
    }
}

QList<ScatterPlotView::AxisLabel> ScatterPlotView::dateAxisLabels() const
{
    QList<AxisLabel> labels;
    if (m_xInterval <= 0)
        return labels;
    const qint64 unit = unitSeconds(m_kind);
    // Months are compared by their first day. For 15 March to 10 May, the third label falls on 15
    // May, after the end, yet it is kept because May belongs to the period.
    const QDate lastMonth = m_lastDate.date().addDays(1 - m_lastDate.date().day());
    for (double x = 0; x <= m_xLength; x += m_xInterval) {
        const QDateTime date = m_kind == Months ? m_firstDate.addMonths(int(std::llround(x / double(unit))))
                                                : m_firstDate.addSecs(qint64(x));
        // The axis holds one more unit than the period: its end is not a date of it.
        const bool past = m_kind == Months ? date.date().addDays(1 - date.date().day()) > lastMonth : date > m_lastDate;
        // The first label is kept whatever the dates, so the axis has at least its origin dated.
        if (x > 0 && past)
            break;
        labels.append({x, formattedDate(date)});
        if (m_xLength <= 0)
            break;
    }
    return labels;
}

QString ScatterPlotView::formattedDate(const QDateTime& date) const
{
    const DateManager& dates = m_dates ? *m_dates : DateManager::defaultInstance();
    const DateManager::Formatter formatter = m_kind == Days     ? dates.formatterDayScatterPlot()
                                             : m_kind == Months ? dates.formatterMonthScatterPlot()
                                                                : dates.formatterHourScatterPlot();
    // Falls back to ISO text when the date manager gives no formatter for this kind.
    return formatter ? formatter->stringFromDate(date) : date.toString(Qt::ISODate);
}

void ScatterPlotView::paintSeries(QPainter& painter) const
{
    const int records = recordCount();
    if (records == 0)
        return;
    const QRectF area = plotArea();
    for (int series = 0; series < m_plotCount; ++series) {
        if (isPlotHidden(series))
            continue;
        const QColor colour = colorOf(series);
        QPainterPath line;
        for (int record = 0; record < records; ++record) {
            const QPointF at = pointOf(series, record);
            if (record == 0)
                line.moveTo(at);
            else
                line.lineTo(at);
        }
        // The tinted surface is the line's path carried down to the base line under the last
        // record, back to under the first, and closed. The copy leaves the line itself open, so
        // its stroke has no sides.
        QPainterPath fill = line;
        fill.lineTo(QPointF(pointOf(series, records - 1).x(), area.bottom()));
        fill.lineTo(QPointF(pointOf(series, 0).x(), area.bottom()));
        fill.closeSubpath();
        QColor light = colour;
        light.setAlphaF(0.05);
        painter.fillPath(fill, light);
        painter.setPen(QPen(colour, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
        // The markers come after the line and are filled white, so they cover it where it passes
        // through them. With a single record there is no line, and the marker alone shows the
        // value.
        painter.setBrush(Qt::white);
        for (int record = 0; record < records; ++record)
            painter.drawEllipse(pointOf(series, record), 4, 4);
    }
}

void ScatterPlotView::paintLegend(QPainter& painter) const
{
    if (m_legend.isEmpty())
        return;
    painter.setFont(arial(11));
    const QFontMetricsF metrics(painter.font());
    const QRect place = legendRect();
    qreal x = place.left();
    const qreal y = place.top();
    for (int i = 0; i < m_legend.size(); ++i) {
        painter.fillRect(QRectF(x, y + LegendHeight - 11 - 2, 10, 2), colorOf(m_legendSeries.at(i)));
        x += 12;
        const qreal width = metrics.horizontalAdvance(m_legend.at(i)) + 10;
        painter.setPen(QColor(90, 90, 90));
        painter.drawText(QRectF(x, y, width, LegendHeight), Qt::AlignLeft | Qt::AlignVCenter, m_legend.at(i));
        x += width + 10;
    }
}

void ScatterPlotView::paintBoxes(QPainter& painter) const
{
    if (!m_shown.found())
        return;
    const QRectF area = plotArea();
    const QPointF anchor = m_shown.position;
    const QFont font = arial(10);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    if (m_complexAnnotation) {
        // The two-line box is centred 30 pixels above the point, where the one-line box below
        // needs only 20.
        QRectF box = boxAt(metrics, m_textAnnotation, anchor, {0, 30});
        // Keeps the box off the value labels: a point at 60 with a box 80 wide would start at 20,
        // so it is moved to start at 45.
        if (anchor.x() - box.width() / 2 < 25)
            box.translate(25, 0);
        QPainterPath path;
        path.addRoundedRect(box, 3, 3);
        painter.fillPath(path, Qt::white);
        painter.setPen(QPen(QColor(164, 164, 164), 1));
        painter.drawPath(path);
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, m_textAnnotation);
        if (m_shownSeriesColor >= 0)
            painter.fillRect(QRectF(box.left() + 4, box.bottom() - 6, 10, 2), colorOf(m_shownSeriesColor));
    } else {
        const QRectF box = boxAt(metrics, m_textAnnotation, anchor, {0, 20});
        QPainterPath path;
        path.addRoundedRect(box, 3, 3);
        painter.fillPath(path, colorOf(m_shown.series));
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, m_textAnnotation);
    }
    if (m_dateAnnotation.isEmpty())
        return;
    // The date box hangs from the axis, not from the point: the negative displacement centres it
    // 12 pixels below the base line, over the axis labels.
    QRectF date = boxAt(metrics, m_dateAnnotation, QPointF(anchor.x(), area.bottom()), {0, -12});
    if (m_complexAnnotation && anchor.x() - date.width() / 2 < 20)
        date.translate(20, 0);
    QPainterPath path;
    path.addRoundedRect(date, 3, 3);
    painter.fillPath(path, BoxGrey);
    painter.setPen(Qt::white);
    painter.drawText(date, Qt::AlignCenter, m_dateAnnotation);
}

void ScatterPlotView::mouseMoveEvent(QMouseEvent* event)
{
    // The margin of 10 pixels lets markers on the border of the plot, such as the first record or
    // a value of 0, be reached from just outside.
    if (plotArea().adjusted(-10, -10, 10, 10).contains(event->position()))
        showPoint(event->position());
    else
        removePoint();
    QWidget::mouseMoveEvent(event);
}

void ScatterPlotView::leaveEvent(QEvent* event)
{
    // No more moves arrive once the pointer is outside the view, so the boxes must be cleared here
    // or they would stay.
    removePoint();
    QWidget::leaveEvent(event);
}
