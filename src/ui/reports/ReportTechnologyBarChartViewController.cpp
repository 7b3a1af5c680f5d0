/*
 * Draws technology shares as stacked horizontal bars, each with a name and a percentage. The
 * container view makes one row widget per group and sets its geometry; the row then derives
 * everything from its own width: nameX() gives the length of a full bar, barRect() scales the
 * percentage to it, and didResize() puts the two labels to its right. Only the bar is painted by
 * hand, the texts being child labels. A change of value or size therefore has to go through
 * didResize(), which moves the labels and asks for a repaint.
 */
#include "ReportTechnologyBarChartViewController.h"

#include "core/InterfaceNumbers.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {

// The name and the percentage follow the bar, which takes the rest of the width.
constexpr int NameWidth = 124;
constexpr int PercentageWidth = 56;

} // namespace

ReportTechnologyBarChartViewController::ReportTechnologyBarChartViewController(QWidget* parent)
    : QWidget(parent)
    , m_name(new QLabel(this))
    , m_percentage(new QLabel(this))
{
    m_name->setObjectName(QStringLiteral("technologyBarName"));
    m_percentage->setObjectName(QStringLiteral("technologyBarPercentage"));
    m_name->setStyleSheet(QStringLiteral("color: rgb(80, 80, 80); font-size: 12px;"));
    m_percentage->setStyleSheet(QStringLiteral("color: rgb(40, 40, 40); font-size: 12px; font-weight: bold;"));
    m_percentage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    didResize();
}

void ReportTechnologyBarChartViewController::setValueName(const QString& name, double percentage)
{
    // The float copy drives the bar's length and colour, while the text is made from the full
    // double.
    m_percent = float(percentage);
    m_name->setText(name);
    m_percentage->setText(InterfaceNumbers::percentOf(percentage));
    didResize();
}

QString ReportTechnologyBarChartViewController::valueName() const
{
    return m_name->text();
}

QString ReportTechnologyBarChartViewController::percentageText() const
{
    return m_percentage->text();
}

// What the two fixed columns leave for the bar: a view 380 wide gives 380 - 124 - 56 = 200. Below
// 180 the result stays 0 and no bar is drawn.
int ReportTechnologyBarChartViewController::nameX() const
{
    return std::max(0, width() - NameWidth - PercentageWidth);
}

// Proportional to nameX(): with 200 available, 25 per cent gives 50. The percentage is taken as
// given; barRect() limits it to 0..100 first.
float ReportTechnologyBarChartViewController::getWidthForPercentage(float percentage) const
{
    return percentage * float(nameX()) / 100.0f;
}

// The three components fall in a straight line as the percentage grows: red from 132 to 5, green
// from 200 to 1, blue from 245 to 39, each divided by 255 because QColor::fromRgbF takes
// fractions.
float ReportTechnologyBarChartViewController::getRedColorForPercentage(float percentage)
{
    return float((132.0 - 1.27 * double(percentage)) / 255.0);
}

float ReportTechnologyBarChartViewController::getGreenColorForPercentage(float percentage)
{
    return float((200.0 - 1.99 * double(percentage)) / 255.0);
}

float ReportTechnologyBarChartViewController::getBlueColorForPercentage(float percentage)
{
    return float((245.0 - 2.06 * double(percentage)) / 255.0);
}

QColor ReportTechnologyBarChartViewController::barColor() const
{
    // m_percent is not limited when it is stored, so a value outside 0..100 could push a component
    // out of the 0..1 range.
    const auto component = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
    return QColor::fromRgbF(component(getRedColorForPercentage(m_percent)),
                            component(getGreenColorForPercentage(m_percent)),
                            component(getBlueColorForPercentage(m_percent)), 1.0f);
}

QRect ReportTechnologyBarChartViewController::barRect() const
{
    // Leaves 4 pixels above and below: a row 22 high gets a bar of 14 at y = 4. A squeezed row
    // still gets a bar of 4.
    const int barHeight = std::max(4, height() - 8);
    // Adding 0.5 before the cut rounds to the nearest pixel: 66.6 becomes 67, and 0.4 becomes 0,
    // which paintEvent() leaves undrawn.
    const int width = int(std::max(getWidthForPercentage(std::clamp(m_percent, 0.0f, 100.0f)), 0.0f) + 0.5f);
    return QRect(0, (height() - barHeight) / 2, width, barHeight);
}

void ReportTechnologyBarChartViewController::didResize()
{
    const int x = nameX() + 6;
    m_name->setGeometry(x, 0, std::max(0, width() - x - PercentageWidth), height());
    m_percentage->setGeometry(width() - PercentageWidth, 0, PercentageWidth, height());
    update();
}

void ReportTechnologyBarChartViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    didResize();
}

void ReportTechnologyBarChartViewController::paintEvent(QPaintEvent*)
{
    const QRect bar = barRect();
    if (bar.width() <= 0)
        return;
    QPainter painter(this);
    painter.fillRect(bar, barColor());
}

ReportTechnologyBarChartView::ReportTechnologyBarChartView(QWidget* parent)
    : QWidget(parent)
{
}

void ReportTechnologyBarChartView::setBars(const QList<QPair<QString, double>>& bars)
{
    // The row widgets are deleted at once, so pointers obtained earlier from bars() must not be
    // used after this call.
    qDeleteAll(m_bars);
    m_bars.clear();
    for (const auto& [name, percentage] : bars) {
        auto* bar = new ReportTechnologyBarChartViewController(this);
        bar->setObjectName(QStringLiteral("technologyBar%1").arg(m_bars.size()));
        bar->setValueName(name, percentage);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        bar->show();
        m_bars.append(bar);
    }
    layoutBars();
}

void ReportTechnologyBarChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutBars();
}

void ReportTechnologyBarChartView::layoutBars()
{
    // Also keeps the division below from dividing by zero.
    if (m_bars.isEmpty())
        return;
    // Each bar keeps its natural height while they all fit; otherwise they share the
    // height, so that no bar falls outside the view.
    const int step = std::min(BarHeight, height() / int(m_bars.size()));
    for (int i = 0; i < m_bars.size(); ++i)
        m_bars.at(i)->setGeometry(0, i * step, width(), step);
}
