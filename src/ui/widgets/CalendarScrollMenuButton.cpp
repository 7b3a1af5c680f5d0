/*
 * Draws one row of the date-range list and runs its hover, press and selection; a custom row also
 * carries two date buttons that open a calendar. A press goes through mouseDown(), which marks the
 * row and tells the delegate, and the delegate then deselects the other rows. A date button
 * selects its row first, then lays a click catcher and a calendar over the window, and the clicked
 * day returns through selectedDate(). m_openDateButton remembers which of the two dates that day
 * belongs to, and is set just while a calendar is open.
 */
#include "ui/widgets/CalendarScrollMenuButton.h"

#include "core/DateManager.h"
#include "graphics/ColorSystem.h"
#include "ui/kit/CustomButtonCell.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/StyledLabel.h"
#include "ui/widgets/PredefinedDateRanges.h"
#include "ui/widgets/WindowClickCatcher.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kDateStyle = 2404;
constexpr int kSelectedDashStyle = 2408;
constexpr int kPickedDateStyle = 2503;

// The custom range keeps calendar days: a day of the user's zone, held at noon so that
// no offset moves it to a neighbouring day.
QDateTime localNoonOf(const QDate& day, const DateManager* dates)
{
    return QDateTime(day, QTime(12, 0), PredefinedDateRanges::zoneOf(dates));
}

} // namespace

// An invalid date gives an empty text, so a date button without a date stays blank.
QString customRangeDateText(const QDateTime& date, const DateManager* dates)
{
    if (!date.isValid())
        return QString();
    return DateManager::dateStringFromDate(
        date, PredefinedDateRanges::datesOrDefault(dates).formatterCalendarPersonnalised());
}

// --- CalendarScrollMenuButtonCell --------------------------------------------------------------

CalendarScrollMenuButtonCell::CalendarScrollMenuButtonCell()
    : m_backgroundSelectionColor(ColorSystem::orangeCorpColor())
    , m_fontSelectionMenuColor(Qt::white)
{
    setHighlightsBy(NoCellMask);
    setBackgroundColor(Qt::white);
}

// Painting a highlighted row changes it for good: the selection background and title colour remain
// after the highlight is gone, until setDefaultDesign() puts the normal ones back.
void CalendarScrollMenuButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView)
{
    if (isHighlighted() || m_forcedHighlight) {
        setBackgroundColor(m_backgroundSelectionColor);
        // The parameter of the same name hides the method, hence this->.
        if (Button* button = this->controlView()) {
            AttributedString title = button->attributedTitle();
            // The length is tested before the first character's attributes are read, and the
            // colour is compared so that repeated paints do not set the same title again.
            if (title.length() > 0 && title.attributesAt(0).foregroundColor != m_fontSelectionMenuColor)
                button->setAttributedTitle(FontManager::colorize(title, m_fontSelectionMenuColor));
        }
    }
    painter.fillRect(frame, backgroundColor());
    drawTitle(painter, attributedTitle(), frame.translated(5, -1), controlView);
}

// --- CalendarScrollMenuButton ----------------------------------------------------------------

CalendarScrollMenuButton::CalendarScrollMenuButton(const QRectF& frame, std::shared_ptr<const DateManager> dates,
                                                   QWidget* parent)
    : PointingHandCursorButton(parent)
    , m_mouseHoverColor(225, 225, 225)
    , m_backgroundColor(Qt::white)
    , m_fontMenuColor(ColorSystem::greyColor())
    , m_dates(std::move(dates))
{
    setCell(std::make_unique<CalendarScrollMenuButtonCell>());
    setBordered(false);
    setFrame(frame);
}

// The calendar belongs to the window and would outlive the row, with a delegate pointer to a row
// that no longer exists.
CalendarScrollMenuButton::~CalendarScrollMenuButton()
{
    ActionCloseCalendar();
}

// The cast relies on the cell installed by the constructor; giving the row a cell of another type
// would break it.
CalendarScrollMenuButtonCell* CalendarScrollMenuButton::rowCell() const
{
    return static_cast<CalendarScrollMenuButtonCell*>(cell());
}

// Both date buttons share one action and are told apart by the sender. They start hidden, because
// hovering or selecting the row is what shows them.
Button* CalendarScrollMenuButton::makeDateButton(const QRectF& frame, const QDateTime& date)
{
    auto* button = new Button(this);
    auto cell = std::make_unique<CustomButtonCell>();
    cell->setInnerShadow(true);
    cell->setTextVerticalMargin(0);
    cell->setHighlightInnerShadow(true);
    cell->setCustomBackgroundColor(Qt::white);
    button->setCell(std::move(cell));
    button->setTarget(this, "ActionSelectDate");
    button->setFrame(frame);
    button->setAttributedTitle(FontManager::styledText(customRangeDateText(date, m_dates.get()), kDateStyle));
    button->setCursor(Qt::PointingHandCursor);
    button->hide();
    return button;
}

// Needs the row's final size and its dates, since both are read here and not followed afterwards.
// In a row 302 x 34 the second button starts at 217, the dash at 197 and the first button at 117,
// each button being 80 x 23.
void CalendarScrollMenuButton::personalizedButtons()
{
    if (isCustomRow())
        return;
    const qreal w = width();
    const qreal h = height();
    // 80 x (h - 11) buttons, 5 points from the right and bottom edges, a 20-point dash between.
    m_secondDateButton = makeDateButton(QRectF(w - 85, 6, 80, h - 11), m_secondDate);
    m_dateTextField = new StyledLabel(this);
    m_dateTextField->setGeometry(QRect(int(w - 85 - 20), int(h - (h * 0.5 - 13) - 20), 20, 20));
    m_dateTextField->setAttributedStringValue(FontManager::styledText(QStringLiteral("-"), kDateStyle));
    m_dateTextField->hide();
    m_firstDateButton = makeDateButton(QRectF(m_dateTextField->x() - 80, 6, 80, h - 11), m_firstDate);
}

// Also returns both texts to the ordinary date style, replacing the style a picked day was given.
void CalendarScrollMenuButton::updatePersonalizedButtons()
{
    if (!isCustomRow())
        return;
    m_firstDateButton->setAttributedTitle(
        FontManager::styledText(customRangeDateText(m_firstDate, m_dates.get()), kDateStyle));
    m_secondDateButton->setAttributedTitle(
        FontManager::styledText(customRangeDateText(m_secondDate, m_dates.get()), kDateStyle));
}

void CalendarScrollMenuButton::showDateControls(bool shown, int dashStyle)
{
    if (!isCustomRow())
        return;
    // The dash style matters just when showing; on hiding, the dash keeps its last style.
    if (shown)
        m_dateTextField->setAttributedStringValue(FontManager::styledText(QStringLiteral("-"), dashStyle));
    m_firstDateButton->setVisible(shown);
    m_secondDateButton->setVisible(shown);
    m_dateTextField->setVisible(shown);
}

void CalendarScrollMenuButton::ActionSelectDate(Button* sender)
{
    if (!sender)
        return;
    // A date button takes the press itself, so the row has to be selected from here.
    if (!m_isSelected) {
        rowCell()->setForcedHighlight(true);
        mouseDown();
    }
    ActionCloseCalendar(); // a new calendar replaces an open one
    const QDateTime date = sender == m_secondDateButton ? m_secondDate : m_firstDate;
    // The calendar is placed in the window rather than in the row, where the scrolling list would
    // clip it.
    QWidget* host = window();
    m_closeCalendarButton = new WindowClickCatcher(host, sender);
    connect(m_closeCalendarButton, &WindowClickCatcher::clicked, this, &CalendarScrollMenuButton::ActionCloseCalendar);
    m_openDateButton = sender;
    // The calendar reads days in UTC: hand it the user's day as that day at 00:00 UTC.
    QDateTime shown;
    // The day must be read in the user's zone first: noon on 5 March at UTC+13 is 23:00 on 4 March
    // in UTC, yet the calendar has to show the 5th. An invalid date is passed on as it is, and the
    // calendar then starts from today.
    if (date.isValid())
        shown = QDateTime(date.toTimeZone(PredefinedDateRanges::zoneOf(m_dates.get())).date(), QTime(0, 0), Qt::UTC);
    const QRect anchor(sender->mapTo(host, QPoint(0, 0)), sender->size());
    m_calendar = new CalendarDatePickerViewController(shown, anchor, host, PredefinedDateRanges::zoneOf(m_dates.get()));
    m_calendar->setDelegate(this);
    m_calendar->raise();
    m_calendar->show();
}

void CalendarScrollMenuButton::close()
{
    ActionCloseCalendar();
}

// Does nothing when no calendar is open. Deletion is put off because the call can come from the
// catcher's own clicked signal; hiding takes both widgets off the screen at once.
void CalendarScrollMenuButton::ActionCloseCalendar()
{
    if (m_calendar)
        m_calendar->deleteLater();
    if (m_closeCalendarButton)
        m_closeCalendarButton->deleteLater();
    if (m_calendar)
        m_calendar->hide();
    if (m_closeCalendarButton)
        m_closeCalendarButton->hide();
    m_calendar = nullptr;
    m_closeCalendarButton = nullptr;
    m_openDateButton = nullptr;
}

void CalendarScrollMenuButton::setDefaultDesign()
{
    // The forced highlight goes first, as the next paint would otherwise bring the selection
    // colours back.
    rowCell()->setForcedHighlight(false);
    rowCell()->setBackgroundColor(m_backgroundColor);
    AttributedString title = attributedTitle();
    setAttributedTitle(FontManager::colorize(title, m_fontMenuColor));
}

void CalendarScrollMenuButton::enterEvent(QEnterEvent* event)
{
    PointingHandCursorButton::enterEvent(event);
    mouseEntered();
}

void CalendarScrollMenuButton::leaveEvent(QEvent* event)
{
    PointingHandCursorButton::leaveEvent(event);
    mouseExited();
}

// m_inside records that the hover look is on, not where the mouse is. A selected row is left alone
// so that the hover colour does not replace its own.
void CalendarScrollMenuButton::mouseEntered()
{
    if (!isEnabled() || m_isSelected || m_inside)
        return;
    rowCell()->setBackgroundColor(m_mouseHoverColor);
    m_inside = true;
    showDateControls(true, kDateStyle);
}

void CalendarScrollMenuButton::mouseExited()
{
    if (!m_inside || m_isSelected)
        return;
    AttributedString title = attributedTitle();
    setAttributedTitle(FontManager::colorize(title, m_fontMenuColor));
    rowCell()->setBackgroundColor(m_backgroundColor);
    m_inside = false;
    showDateControls(false, kDateStyle);
}

// Changes this row alone and does not tell the delegate, unlike mouseDown().
void CalendarScrollMenuButton::setSelected(bool selected)
{
    m_isSelected = selected;
    if (selected) {
        showDateControls(true, kSelectedDashStyle);
    } else {
        setDefaultDesign();
        showDateControls(false, kDateStyle);
    }
}

void CalendarScrollMenuButton::mousePressEvent(QMouseEvent* event)
{
    // The row is selected on the press, before the base class handles it; other mouse buttons go
    // to the base class without selecting.
    if (event->button() == Qt::LeftButton)
        mouseDown();
    PointingHandCursorButton::mousePressEvent(event);
}

void CalendarScrollMenuButton::mouseDown()
{
    if (!m_isSelected) {
        m_isSelected = true;
        showDateControls(true, kSelectedDashStyle);
    }
    // mouseExited() returns early on a selected row and would leave this flag set; once another
    // row took the selection, mouseEntered() would then refuse to show the hover look here.
    m_inside = false;
    if (isCustomRow())
        m_dateTextField->setAttributedStringValue(FontManager::styledText(QStringLiteral("-"), kSelectedDashStyle));
    // Called on every press, even when the row was already selected.
    if (m_delegate)
        m_delegate->mouseDownInButton(this);
}

// Stores the day in the row and leaves the calendar open, so another click simply replaces it. The
// list sees the new date when its apply() reads the row.
void CalendarScrollMenuButton::selectedDate(const QDateTime& date)
{
    if (!m_openDateButton)
        return;
    // The calendar's day (read in UTC) becomes that day of the user's zone.
    const QDateTime picked = localNoonOf(date.toUTC().date(), m_dates.get());
    m_openDateButton->setAttributedTitle(
        FontManager::styledText(customRangeDateText(picked, m_dates.get()), kPickedDateStyle));
    if (m_openDateButton == m_firstDateButton)
        m_firstDate = picked;
    else
        m_secondDate = picked;
}
