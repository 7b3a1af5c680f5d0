/*
 * Draws a button titled with a date or date range and opens the calendar menu that changes it.
 * Opening copies the button's dates into the menu; apply() reads the choice back, retitles and
 * resizes the button and tells the delegate. While the menu is open, m_originPoint holds the
 * button's place in its window, and the paint, move and resize events compare against it to close
 * the menu once the button has shifted.
 */
#include "ui/widgets/DatePickerButton.h"

#include "core/Clock.h"
#include "core/DateManager.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "ui/kit/FontManager.h"
#include "ui/widgets/PredefinedDateRanges.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kTitleStyle = 240;
constexpr int kDarkTitleStyle = 242;
constexpr int kRowTitleStyle = 253;
constexpr int kTitleMargin = 35;

QString pickerText(const QDateTime& date, const DateManager* dates)
{
    return DateManager::dateStringFromDate(date, PredefinedDateRanges::datesOrDefault(dates).formatterDatePicker());
}

} // namespace

// --- DatePickerButtonCell ------------------------------------------------------------------

DatePickerButtonCell::DatePickerButtonCell() = default;

void DatePickerButtonCell::setBlackButton(bool black)
{
    m_blackButton = black;
    // A newly built cell supplies the default light colours, so switching back from black needs no
    // saved copy.
    const DatePickerButtonCell light;
    setMouseHoverGradientColorStart(black ? QColor(96, 96, 96) : light.mouseHoverGradientColorStart());
    setMouseHoverGradientColorEnd(black ? QColor(84, 84, 84) : light.mouseHoverGradientColorEnd());
    setHighlightGradientColorStart(black ? QColor(58, 58, 58) : light.highlightGradientColorStart());
    setHighlightGradientColorEnd(black ? QColor(58, 58, 58) : light.highlightGradientColorEnd());
}

// The triangle goes over the base drawing, 10 points from the right edge. In a 100 by 24 frame its
// corners are (82, 10), (90, 10) and (86, 16).
void DatePickerButtonCell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView)
{
    CustomButtonCell::drawInteriorWithFrame(painter, frame, controlView);
    const qreal w = frame.width();
    const qreal middle = frame.height() / 2;
    QPainterPath triangle;
    triangle.moveTo(w - 18, middle - 2);
    triangle.lineTo(w - 10, middle - 2);
    triangle.lineTo(w - 14, middle + 4);
    triangle.closeSubpath();
    // Keeps the antialiasing hint from affecting whatever is painted next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(triangle, m_blackButton ? QColor(Qt::white) : ColorSystem::greyColor());
    painter.restore();
}

// --- DatePickerButton ------------------------------------------------------------------------

DatePickerButton::DatePickerButton(std::shared_ptr<const DateManager> dates, QWidget* parent)
    : PointingHandCursorButton(parent)
    , DateRangeDates(std::move(dates))
{
    // The cell comes first because titleForDates() asks it for the colour style, and
    // initScrollMenu() must create the menu and dates before the rows and title are set below.
    setCell(std::make_unique<DatePickerButtonCell>());
    initScrollMenu();
    connect(this, &QAbstractButton::clicked, this, &DatePickerButton::actionOpenMenu);

    // The rows and the first title.
    setState(false);
    QMap<int, AttributedString> titles;
    const QList<int> keys = PredefinedDateRanges::orderedKeys();
    for (int key : keys)
        titles.insert(key, FontManager::styledText(Strings::text(PredefinedDateRanges::titleKey(key)), kRowTitleStyle));
    m_calendarMenuView->setMenuTitles(titles, keys);
    setAttributedTitle(titleForDates());
}

DatePickerButton::~DatePickerButton()
{
    // The menu was created without a parent, so this button has to delete it.
    delete m_calendarMenuView;
}

void DatePickerButton::initScrollMenu()
{
    m_autoresizing = 0;
    m_preselection = 0;
    m_beginingAllPeriodDate = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    // The clock is read once, so both ends are the same moment and the first title is a single
    // date.
    m_firstDate = Clock::now();
    m_secondDate = m_firstDate;
    m_calendarMenuView = new CalendarMenuView(m_dates);
    m_calendarMenuView->setDelegate(this);
    m_originPoint = QPoint(0, 0);
}

// The cast relies on the cell installed in the constructor; putting in a cell of another type
// would break it.
DatePickerButtonCell* DatePickerButton::pickerCell() const
{
    return static_cast<DatePickerButtonCell*>(cell());
}

void DatePickerButton::setBlackButton(bool black)
{
    pickerCell()->setBlackButton(black);
    // The title's style depends on the black setting, so the text must be built again.
    setAttributedTitle(titleForDates());
}

AttributedString DatePickerButton::titleForDates() const
{
    const int style = pickerCell()->blackButton() ? kDarkTitleStyle : kTitleStyle;
    const QTimeZone zone = userZone();
    QString text;
    // Days are compared in the user's zone, not as moments. 23:30 and 00:30 UTC of the next day
    // are 01:30 and 02:30 of one day at UTC+2, and give one date instead of a range.
    if (m_firstDate.toTimeZone(zone).date() == m_secondDate.toTimeZone(zone).date())
        text = pickerText(m_firstDate, m_dates.get());
    else
        text = QStringLiteral("%1 - %2").arg(pickerText(m_firstDate, m_dates.get()),
                                             pickerText(m_secondDate, m_dates.get()));
    return FontManager::styledText(text, style);
}

void DatePickerButton::initPreselection()
{
    // The menu needs the button's current dates before it marks the preselected row.
    m_calendarMenuView->takeDatesFrom(*this);
    m_calendarMenuView->initPreselection(m_preselection.toInt());
}

void DatePickerButton::actionOpenMenu()
{
    if (!m_calendarMenuView)
        return;
    // The button stays in its on state until menuIsClosing() resets it.
    setState(true);
    m_calendarMenuView->takeDatesFrom(*this);
    // Taken in window coordinates, so moving the whole window does not count as a move of the
    // button.
    m_originPoint = mapTo(window(), QPoint(0, 0));
    m_calendarMenuView->openMenuArroundNSButton(this);
}

void DatePickerButton::menuIsClosing()
{
    // A null origin turns closeWhenMoved() off until the next opening.
    m_originPoint = QPoint(0, 0);
    setState(false);
}

// Takes over the menu's choice. The title must be set before the width is measured, and the frame
// is final before the delegate hears of the new dates.
void DatePickerButton::apply()
{
    m_firstDate = m_calendarMenuView->firstDate();
    m_secondDate = m_calendarMenuView->secondDate();
    m_preselection = m_calendarMenuView->preselection();
    const qint64 number = m_preselection.isValid() ? m_preselection.toLongLong() : 0;
    // With neither a date nor a row number there is nothing to show, so title, frame and delegate
    // are left alone; a single valid value is enough to go on.
    if (!m_firstDate.isValid() && !m_secondDate.isValid() && !m_preselection.isValid()) {
        QV_LOG_ERROR("Selected Dates (FirstDate = %1 | SecondDate = %2 | DateRangePredefinedEnum = %3)",
                     QStringLiteral("(null)"), QStringLiteral("(null)"), number);
        return;
    }
    setAttributedTitle(titleForDates());

    // Frames are on whole points: the width is taken whole first so that the kept edge
    // (or centre) does not drift by the dropped fraction.
    const int newWidth = fittedWidth();
    const int growth = newWidth - width();
    float x = float(this->x());
    // Mode 2 keeps the right edge, other nonzero modes the centre, and 0 the left edge. Growing
    // from 150 to 180 at x 100 gives x 70 (right edge still 250), 85 (centre still 175) or 100.
    if (m_autoresizing == 2)
        x -= float(growth);
    else if (m_autoresizing != 0)
        x -= float(growth) / 2;
    setFrame(QRectF(x, y(), newWidth, height()));

    QV_LOG_DEBUG("Selected Dates (FirstDate = %1 | SecondDate = %2 | DateRangePredefinedEnum = %3)",
                 m_firstDate.toString(Qt::ISODate), m_secondDate.toString(Qt::ISODate), number);
    if (m_delegate) {
        // A range without row number (a stored number that matches no row) is reported
        // as 0: the screens read the entry as a number and keep the dates themselves.
        m_delegate->selectedDates({{QStringLiteral("FirstDate"), m_firstDate},
                                   {QStringLiteral("SecondDate"), m_secondDate},
                                   {QStringLiteral("DateRangePredefinedEnum"), number}});
    }
}

// Cuts the fraction: a title 120.6 wide gives 155. Both apply() and sizeHint() use it, so a layout
// and a direct resize agree on the width.
int DatePickerButton::fittedWidth() const
{
    return int(float(attributedTitle().size().width() + kTitleMargin));
}

QSize DatePickerButton::sizeHint() const
{
    // A layout gives the button the width it takes on its own: the title and the room of
    // the triangle at its right.
    return QSize(fittedWidth(), PointingHandCursorButton::sizeHint().height());
}

// Does nothing unless the menu is open and its origin was recorded. A resize that leaves the top
// left corner in place keeps the menu open.
void DatePickerButton::closeWhenMoved()
{
    if (!m_calendarMenuView || !m_calendarMenuView->isOpen() || m_originPoint.isNull())
        return;
    if (mapTo(window(), QPoint(0, 0)) != m_originPoint)
        m_calendarMenuView->close();
}

void DatePickerButton::paintEvent(QPaintEvent* event)
{
    // Scrolling or moving a parent sends this button no move event, so the check is made on
    // painting too.
    closeWhenMoved();
    PointingHandCursorButton::paintEvent(event);
}

void DatePickerButton::moveEvent(QMoveEvent* event)
{
    PointingHandCursorButton::moveEvent(event);
    closeWhenMoved();
}

void DatePickerButton::resizeEvent(QResizeEvent* event)
{
    PointingHandCursorButton::resizeEvent(event);
    closeWhenMoved();
}
