/*
 * Draws a month calendar from a title, a row of weekday initials and a grid of day cells, and
 * reports the day that is clicked. The setters of MonthComponentView only store values;
 * configureView then rebuilds the title and the cells from them, so year, month and month data
 * must be set before it is called. A click travels from the cell to the grid, which records the
 * date, deselects the other cells and passes the date to its own delegate.
 */
#include "ui/widgets/MonthGrid.h"

#include "core/Clock.h"
#include "core/DateManager.h"
#include "core/Strings.h"
#include "core/TimeZones.h"
#include "graphics/ColorSystem.h"
#include "ui/kit/FontManager.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kSelectedStyle = 140;
constexpr int kTodayStyle = 142;
constexpr int kDayStyle = 143;
constexpr int kWeekdayStyle = 144;
constexpr int kMonthTitleStyle = 2310;
// Steps run from one cell's left or top edge to the next. With 20-point cells this leaves 5 points
// between columns and none between rows, so seven columns span 6 * 25 + 20 = 170 points.
constexpr int kColumnStep = 25;
constexpr int kRowStep = 20;
constexpr int kCellSize = 20;

// Today's calendar day in the user's zone.
QDate localToday(const QTimeZone& zone)
{
    // The instant is converted to the zone before its date is taken, because near midnight two
    // zones are on different days.
    return Clock::now().toTimeZone(zone.isValid() ? zone : TimeZones::defaultTimeZone()).date();
}

// Centres vertically only: a text 12 points high in a 20-point box starts 4 points down. A text
// taller than the box sticks out equally above and below.
void drawCentred(QPainter& painter, const AttributedString& text, const QRectF& box)
{
    const qreal height = text.heightForWidth(box.width());
    text.draw(painter, QRectF(box.x(), box.y() + (box.height() - height) / 2, box.width(), height));
}

} // namespace

// --- DayComponentView ---------------------------------------------------------------------

DayComponentView::DayComponentView(const QRect& frame, int dayNumber, QWidget* parent)
    : QWidget(parent)
    , m_dayNumber(dayNumber)
{
    setGeometry(frame);
    setCursor(Qt::PointingHandCursor);
    restyle(kDayStyle);
}

QColor DayComponentView::circleColor() const
{
    return m_selected ? ColorSystem::orangeCorpColor() : QColor(Qt::white);
}

void DayComponentView::restyle(int style)
{
    m_title = FontManager::styledText(QString::number(m_dayNumber), style);
    update();
}

void DayComponentView::isToday()
{
    m_isToday = true;
    restyle(kTodayStyle);
}

// Gives the number back its unselected style. The today flag is kept apart from the selection, so
// today's cell gets its own style again when it is deselected.
void DayComponentView::refreshScreen()
{
    restyle(m_isToday ? kTodayStyle : kDayStyle);
}

void DayComponentView::selectDay(bool selected)
{
    m_selected = selected;
    if (selected)
        restyle(kSelectedStyle);
    else
        refreshScreen();
}

// The cell marks itself selected before telling the delegate, which can then skip it and clear the
// others. Pressing a cell that is already selected reports it again.
void DayComponentView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    selectDay(true);
    if (m_delegate)
        m_delegate->isSelected(this);
}

void DayComponentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(circleColor());
    painter.drawEllipse(QRectF(rect()));
    // The number sits in the cell less its 3 bottom points.
    drawCentred(painter, m_title, QRectF(0, 0, width(), height() - 3));
}

// --- MonthHeaderView -----------------------------------------------------------------------

MonthHeaderView::MonthHeaderView(QWidget* parent)
    : CustomColoredView(parent)
{
}

void MonthHeaderView::configureHeadWithName(const QString& name, int year)
{
    const QString capitalised = name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1);
    QString title;
    // After the year fills %1, the two-argument arg fills %2 with the year word and %3 with the
    // month name in a single pass.
    if (Strings::text(QStringLiteral("lang")).toLower() == QLatin1String("zh-hans"))
        title = QStringLiteral("%1%2 %3").arg(year).arg(Strings::text(QStringLiteral("TimeMeasure_Year")), capitalised);
    else
        title = QStringLiteral("%1 %2").arg(capitalised).arg(year);
    m_title = FontManager::styledText(title, kMonthTitleStyle);
    update();
}

void MonthHeaderView::paintEvent(QPaintEvent* event)
{
    CustomColoredView::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawCentred(painter, m_title, QRectF(rect()));
}

// --- WeekHeaderView --------------------------------------------------------------------------

WeekHeaderView::WeekHeaderView(QWidget* parent)
    : CustomColoredView(parent)
{
    configureView();
}

// The initials are built here and only drawn when painting, so a change of language shows after
// another call.
void WeekHeaderView::configureView()
{
    m_initials.clear();
    for (int i = 1; i <= 7; ++i)
        m_initials << FontManager::styledText(DateManager::getDayOfTheWeek(i).left(1).toUpper(), kWeekdayStyle);
    update();
}

void WeekHeaderView::paintEvent(QPaintEvent* event)
{
    CustomColoredView::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < m_initials.size(); ++i)
        drawCentred(painter, m_initials[i], QRectF(i * kColumnStep, 0, kColumnStep, kCellSize));
}

// --- MonthComponentView ---------------------------------------------------------------------

MonthComponentView::MonthComponentView(QWidget* parent)
    : QWidget(parent)
{
}

// June 2024 starts on a Saturday, weekday 6, so five zeros precede 1 to 30 and the list has 35
// entries, five full weeks. An invalid year or month gives an empty list, and so a grid without
// cells.
QList<int> MonthComponentView::monthDataFor(int year, int month)
{
    // The weekday of a calendar day does not depend on the zone: the grid is read from
    // the civil date itself, never from an instant at midnight UTC.
    const QDate first(year, month, 1);
    QList<int> data;
    if (!first.isValid())
        return data;
    for (int i = 1; i < first.dayOfWeek(); ++i) // Monday 1 ... Sunday 7
        data << 0;
    for (int day = 1; day <= first.daysInMonth(); ++day)
        data << day;
    return data;
}

QDateTime MonthComponentView::getDate() const
{
    return DateManager::getDateWithDay(QStringLiteral("1"), m_month, m_year);
}

// Returns null for a day that has no cell, including before the first configureView.
DayComponentView* MonthComponentView::dayCell(int day) const
{
    for (DayComponentView* cell : m_days) {
        if (cell->dayNumber() == day)
            return cell;
    }
    return nullptr;
}

void MonthComponentView::configureView()
{
    if (m_monthHeaderView)
        m_monthHeaderView->configureHeadWithName(DateManager::getMonthNameWithMonthNumber(m_month), m_year);
    const QDate today = localToday(m_userZone);
    m_currentMonth = today.year() == m_year && today.month() == m_month;

    // The old cells are destroyed at once, so pointers taken earlier from days() or dayCell() are
    // no longer valid after this call.
    qDeleteAll(m_days);
    m_days.clear();
    int column = 0;
    int row = 0; // from the top
    for (int n : std::as_const(m_monthData)) {
        if (n > 0) {
            auto* cell =
                new DayComponentView(QRect(column * kColumnStep, row * kRowStep, kCellSize, kCellSize), n, this);
            cell->setDelegate(this);
            if (m_currentMonth && n == today.day())
                cell->isToday();
            // Day, month and year must all match, or the same day number would be marked in every
            // month shown. The initial -1 matches no cell. This comes after isToday so that the
            // selected style wins on today's cell, and selectDay does not notify the delegate, so
            // a rebuild reports nothing.
            if (m_selectedDay == n && m_selectedMonth == m_month && m_selectedYear == m_year)
                cell->selectDay(true);
            // A child widget added to a parent that is already visible stays hidden until it is
            // shown.
            cell->show();
            m_days << cell;
        }
        // Blank entries advance the column too, which is what puts the 1st under its weekday. In
        // June 2024 the 1st lands at x 125, y 0, and the 3rd, at index 7, at x 0, y 20.
        if (++column > 6) {
            column = 0;
            ++row;
        }
    }
    update();
}

// The selection is stored before the delegate is called, so the delegate already reads the new day
// from the grid.
void MonthComponentView::isSelected(DayComponentView* cell)
{
    m_selectedDay = cell->dayNumber();
    m_selectedMonth = m_month;
    m_selectedYear = m_year;
    for (DayComponentView* other : std::as_const(m_days)) {
        if (other != cell && other->selected())
            other->selectDay(false);
    }
    if (m_delegate)
        m_delegate->selectedDate(DateManager::dateWithDay(m_selectedDay, m_selectedMonth, m_selectedYear));
}

void MonthComponentView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
}
