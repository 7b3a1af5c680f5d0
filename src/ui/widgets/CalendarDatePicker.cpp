/*
 * Shows one month as a small popup and turns clicks on its grid into a date for a delegate. The
 * constructor builds the child widgets, places the popup against its anchor and fills the grid.
 * Paging then moves m_currentSelectedDate by a month and refills the grid from it, while a clicked
 * day comes back through selectedDate(), which stores it and passes it on. That one date is the
 * shared state: it decides which month is shown and where the next paging step starts.
 */
#include "ui/widgets/CalendarDatePicker.h"

#include "core/DateManager.h"
#include "graphics/ColorSystem.h"
#include "ui/kit/FontManager.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kNormalLightStyle = 581;
constexpr int kHoverLightStyle = 591;
const QColor kBorder(175, 175, 175);

// The parent owns the button, and the button takes over the cell that draws its arrow.
Button* navigationButton(bool right, const QRect& frame, QWidget* parent)
{
    auto* button = new PointingHandCursorButton(parent);
    auto cell = std::make_unique<CalendarNavigationButtonCell>();
    cell->setIsRightArrow(right);
    button->setCell(std::move(cell));
    button->setFrame(frame);
    return button;
}

// Paging keeps the calendar's reading of days in UTC: the month is moved in UTC too (a
// day past the end of the target month becomes its last day), so that no offset of the
// local zone moves the shown date across a month's edge.
QDateTime monthsLater(const QDateTime& date, int months)
{
    return date.toUTC().addMonths(months);
}

} // namespace

// --- CalendarNavigationButtonCell ---------------------------------------------------------

void CalendarNavigationButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame, QWidget*)
{
    // Just the frame's width and height are used, so the arrow is laid out from the painter's
    // origin. In a 26 x 24 button the middle is 12: the right arrow runs (5, 9), (8, 12), (5, 15)
    // and the left one (21, 9), (18, 12), (21, 15).
    const qreal w = frame.width();
    const qreal middle = frame.height() / 2;
    QPainterPath path;
    if (m_isRightArrow) {
        path.moveTo(5, middle - 3);
        path.lineTo(8, middle);
        path.lineTo(5, middle + 3);
    } else {
        path.moveTo(w - 5, middle - 3);
        path.lineTo(w - 8, middle);
        path.lineTo(w - 5, middle + 3);
    }
    // Saved and restored so that the round pen and the antialiasing do not leak into whatever is
    // painted next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ColorSystem::greyColor(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

// --- CalendarDatePickerViewController ------------------------------------------------------

CalendarDatePickerViewController::CalendarDatePickerViewController(const QDateTime& date, const QRect& anchor,
                                                                   QWidget* host, const QTimeZone& userZone)
    : QWidget(host)
    , m_currentSelectedDate(date.isValid() ? date : DateManager::getToday())
{
    // The layout: paging buttons either side of the title, the initials, then the grid.
    m_previousButton = navigationButton(false, QRect(6, 6, 26, 24), this);
    // The slot is named by text, which the compiler does not check: renaming the slot means
    // changing this string too.
    m_previousButton->setTarget(this, "ActionPreviousMonth");
    m_nextButton = navigationButton(true, QRect(154, 6, 26, 24), this);
    m_nextButton->setTarget(this, "ActionNextMonth");
    m_monthHeaderView = new MonthHeaderView(this);
    m_monthHeaderView->setGeometry(32, 6, 122, 24);
    m_weekHeaderView = new WeekHeaderView(this);
    m_weekHeaderView->setGeometry(6, 36, 175, 20);
    m_monthComponentView = new MonthComponentView(this);
    m_monthComponentView->setUserZone(userZone);
    m_monthComponentView->setGeometry(8, 60, 170, 120);
    m_monthComponentView->setDelegate(this);

    // Hangs from the anchor's bottom edge; ends at its right edge when it would cross the
    // host's; stands on its top edge when it would reach below the host.
    const QSize size = viewSize();
    // Without a host the limits come from the popup's own size and the anchor, so the popup stays
    // below the anchor.
    const int hostWidth = host ? host->width() : size.width();
    const int hostHeight = host ? host->height() : anchor.bottom() + 1 + size.height();
    int x = anchor.x();
    int y = anchor.y() + anchor.height();
    // In a host 800 wide, an anchor at x 700 and 80 wide gives 700 + 186 = 886, too far; x becomes
    // 700 - (186 - 80) = 594, and both right edges meet at 780.
    if (x + size.width() > hostWidth)
        x = anchor.x() - (size.width() - anchor.width());
    // In a host 600 high, an anchor at y 500 and 23 high would put the bottom at 523 + 190 = 713,
    // so the popup moves up to 500 - 190 = 310.
    if (y + size.height() > hostHeight)
        y = anchor.y() - size.height();
    setGeometry(x, y, size.width(), size.height());
    initMonthView();
}

// The day of the date plays no part; any two dates of the same month give the same list.
QList<int> CalendarDatePickerViewController::buildMonthDataFromDate(const QDateTime& date)
{
    return MonthComponentView::monthDataFor(DateManager::getYearNumberOfDate(date),
                                            DateManager::getMonthNumberOfDate(date));
}

// This class sets the grid's selected day, month and year here and nowhere else. Paging changes
// the shown month alone, so the selection stays tied to its own month instead of following the
// page.
void CalendarDatePickerViewController::initMonthView()
{
    m_monthComponentView->setSelectedDay(DateManager::getDayNumberOfDate(m_currentSelectedDate));
    m_monthComponentView->setSelectedMonth(DateManager::getMonthNumberOfDate(m_currentSelectedDate));
    m_monthComponentView->setSelectedYear(DateManager::getYearNumberOfDate(m_currentSelectedDate));
    m_monthComponentView->setMonthHeaderView(m_monthHeaderView);
    showMonthOf(m_currentSelectedDate);
}

void CalendarDatePickerViewController::showMonthOf(const QDateTime& date)
{
    m_monthComponentView->setMonthData(buildMonthDataFromDate(date));
    m_monthComponentView->setYear(DateManager::getYearNumberOfDate(date));
    m_monthComponentView->setMonth(DateManager::getMonthNumberOfDate(date));
    // Comes last, once the day list, the year and the month all describe the same month.
    m_monthComponentView->configureView();
}

// The moved date is kept, so a shortened day stays short: from 31 March this gives 28 or 29
// February, and paging forward again gives that day of March, not the 31st.
void CalendarDatePickerViewController::ActionPreviousMonth()
{
    m_currentSelectedDate = monthsLater(m_currentSelectedDate, -1);
    updateMonth();
}

void CalendarDatePickerViewController::ActionNextMonth()
{
    m_currentSelectedDate = monthsLater(m_currentSelectedDate, 1);
    updateMonth();
}

// setCurrentSelectedDate() just stores its date; call this afterwards to show that date's month.
void CalendarDatePickerViewController::updateMonth()
{
    showMonthOf(m_currentSelectedDate);
}

void CalendarDatePickerViewController::selectedDate(const QDateTime& date)
{
    // Stored before the delegate is told, so a delegate that asks for currentSelectedDate()
    // already gets the clicked day.
    m_currentSelectedDate = date;
    if (m_delegate)
        m_delegate->selectedDate(date);
}

void CalendarDatePickerViewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(kBorder);
    // The half-point inset centres the 1-point line on the outermost pixels; on the bare rectangle
    // half of it would fall outside the widget.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// --- LightCalendarButton ----------------------------------------------------------------------

LightCalendarButton::LightCalendarButton(QWidget* parent)
    : PointingHandCursorButton(parent)
{
}

// The title is rebuilt from its plain text, so any other styling on it is lost on the first enter
// or leave.
void LightCalendarButton::enterEvent(QEnterEvent* event)
{
    PointingHandCursorButton::enterEvent(event);
    setAttributedTitle(FontManager::styledText(title(), kHoverLightStyle));
}

void LightCalendarButton::leaveEvent(QEvent* event)
{
    PointingHandCursorButton::leaveEvent(event);
    setAttributedTitle(FontManager::styledText(title(), kNormalLightStyle));
}
