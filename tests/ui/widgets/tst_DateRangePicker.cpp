/*
 * Drives the date range button, its drop-down menu, the calendar and the time picker as real
 * widgets, with simulated clicks and keys, and checks geometry, pixels and reported dates. In the
 * button tests the data runs one way: a moment pinned in Clock and a preselection number go in,
 * and initPreselection or the menu's apply button sends a map of dates to the delegate, where
 * Recorder keeps it. The clock is state shared by the whole process, so it is reset around each
 * case, and a test that depends on "now" pins it before applying a range. Expected dates are built
 * in the same zone the widgets are given, never in the system's.
 */
#include "ScreenGrab.h"
#include "core/Clock.h"
#include "core/DateManager.h"
#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "ui/kit/StyledLabel.h"
#include "ui/widgets/CalendarDatePicker.h"
#include "ui/widgets/CalendarMenuView.h"
#include "ui/widgets/DatePickerButton.h"
#include "ui/widgets/MonthGrid.h"
#include "ui/widgets/PredefinedDateRanges.h"
#include "ui/widgets/TimePicker.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTest>

using namespace PredefinedDateRanges;

namespace {

// The account's dates: a user zone apart from the zone of the run (the test runs under
// two TZ values), so that a widget reading the system zone fails.
const std::shared_ptr<const DateManager>& accountDates()
{
    // Built on the first call and then shared, so the widgets and the expected values draw on one
    // manager; being static, it also keeps the returned reference valid.
    static const auto dates = std::make_shared<const DateManager>(QStringLiteral("Europe/Paris"));
    return dates;
}

QTimeZone zone()
{
    // Taken from the manager handed to the buttons rather than spelled out again, so the expected
    // moments cannot drift away from the widgets' zone.
    return zoneOf(accountDates().get());
}

// A wall-clock moment in the account's zone, midnight when only the day is given. In May the zone
// is two hours ahead of UTC, so local(2024, 5, 12, 0, 30) is 22:30 UTC on 11 May.
QDateTime local(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), zone());
}

// Stands in as delegate for both the button, which reports a map, and the calendar, which reports
// one date. Calls are appended rather than overwritten, so a test can also prove that a report
// came exactly once or not at all.
struct Recorder : DatePickerButtonDelegate, CalendarDatePickerViewControllerDelegate
{
    QList<QVariantMap> reports;
    QList<QDateTime> picked;
    void selectedDates(const QVariantMap& dates) override { reports << dates; }
    void selectedDate(const QDateTime& date) override { picked << date; }
};

void clickCentre(QWidget* widget)
{
    // The point is in the widget's own coordinates, so the click follows the widget wherever the
    // layout or the menu has put it.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// Renders the widget afresh and reads one point of the picture. The picture is in device pixels,
// so x and y agree with widget coordinates at a scale factor of 1.
QColor pixel(QWidget* widget, int x, int y)
{
    return widget->grab().toImage().pixelColor(x, y);
}

// A shown window with a range button at (40, 20), the given range applied.
struct PickerWindow
{
    QWidget window;
    // Created with the window as its parent, which deletes it; nothing here may delete it by hand.
    DatePickerButton* button = nullptr;
    Recorder recorder;

    explicit PickerWindow(int preselection)
    {
        window.resize(900, 900);
        button = new DatePickerButton(accountDates(), &window);
        // The delegate must be in place before initPreselection, which reports at once. The
        // recorder therefore already holds one report when a test body starts, and tests read the
        // last one or compare counts.
        button->setDelegate(&recorder);
        button->setFrame(QRectF(40, 20, 160, 30));
        button->setPreselection(preselection);
        button->initPreselection();
        // Showing does not wait for the window system; a test that needs the window exposed or
        // active waits for that itself.
        window.show();
    }
};

} // namespace

class TestDateRangePicker : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this before each data row as well as each function, and cleanup after it even
    // when a check failed, so a pinned moment cannot leak into the next case.
    void init() { Clock::reset(); }
    void cleanup() { Clock::reset(); }

    void rangesInTheUsersZone_data();
    void rangesInTheUsersZone();
    void customRangeIsOrdered();
    void unknownNumberHasNoRange();

    void preselectionReportsAtOnce_data();
    void preselectionReportsAtOnce();
    void titleAndAutoresizing();
    void inABarsLayoutTheTitleAndTriangleShow_data();
    void inABarsLayoutTheTitleAndTriangleShow();
    void menuNearTheBottomStandsOnItAndScrolls();
    void menuNearTheRightEdgeEndsAtTheButton();
    void everyWayOfClosingResetsTheButton();
    void anOpenMenuIsIdleAndEscapeClosesIt();
    void customRowPicksDatesThroughTheCalendar();

    void monthGridColumns_data();
    void monthGridColumns();
    void gridMarksTodayAndOneSelection();
    void calendarPlacementAndPaging();

    void timePickerBorderFollowsFocus();
};

// --- The table of ranges ------------------------------------------------------------------------

void TestDateRangePicker::rangesInTheUsersZone_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("number");
    // Only the days are listed; the test adds the times, 00:00:00 to the first and 23:59:59 to the
    // second.
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("second");

    // Just after midnight and just before it: west of UTC these are other UTC days.
    for (const QTime time : {QTime(0, 30), QTime(23, 30)}) {
        const QString at = time.toString(QStringLiteral("HHmm"));
        // Each call adds one row whose "now" is the given day at the loop's time in the user's
        // zone. The time is part of the row's name, as in "today 0030" and "today 2330", which
        // keeps the names apart between the two passes.
        auto row = [&](const char* name, QDate day, int number, QDate first, QDate second) {
            QTest::addRow("%s %s", name, qPrintable(at)) << QDateTime(day, time, zone()) << number << first << second;
        };
        const QDate sunday(2024, 5, 12);
        const QDate monday(2024, 5, 13);
        row("today", sunday, Today, sunday, sunday);
        row("yesterday", sunday, Yesterday, QDate(2024, 5, 11), QDate(2024, 5, 11));
        // Weeks begin on Monday, so Sunday 12 May still belongs to the week of 6 May, while on
        // Monday 13 May the range is that single day.
        row("this week on Sunday", sunday, ThisWeek, QDate(2024, 5, 6), sunday);
        row("this week on Monday", monday, ThisWeek, monday, monday);
        // The current day counts as one of the days: 6 to 12 May is seven days, not seven days
        // before today.
        row("last 7 days", sunday, Last7Days, QDate(2024, 5, 6), sunday);
        // On a Sunday the week ending that very day already counts as the last one, so Sunday 12
        // May and Monday 13 May give the same 6 to 12 May.
        row("last week on Sunday", sunday, LastWeekMondaySunday, QDate(2024, 5, 6), sunday);
        row("last week on Monday", monday, LastWeekMondaySunday, QDate(2024, 5, 6), sunday);
        row("last working week on Monday", monday, LastWeekMondayFriday, QDate(2024, 5, 6), QDate(2024, 5, 10));
        // Two days of April and twelve of May make fourteen, today included. The 30, 90 and 180
        // day rows count the same way, the last two across the 29 days of February 2024.
        row("last 14 days", sunday, Last14Days, QDate(2024, 4, 29), sunday);
        row("this month", sunday, ThisMonth, QDate(2024, 5, 1), sunday);
        // February has no 31st, so going back a month must not spill over into March; the range
        // ends on the 29th because 2024 is a leap year.
        row("last month on 31 March", QDate(2024, 3, 31), LastMonth, QDate(2024, 2, 1), QDate(2024, 2, 29));
        row("last month in January", QDate(2023, 1, 15), LastMonth, QDate(2022, 12, 1), QDate(2022, 12, 31));
        row("last 30 days", sunday, Last30Days, QDate(2024, 4, 13), sunday);
        row("last 90 days", sunday, Last90Days, QDate(2024, 2, 13), sunday);
        row("last 180 days", sunday, Last180Days, QDate(2023, 11, 15), sunday);
        row("this year", sunday, ThisYear, QDate(2024, 1, 1), sunday);
        row("this year on 1 January", QDate(2024, 1, 1), ThisYear, QDate(2024, 1, 1), QDate(2024, 1, 1));
        // The day a year earlier does not exist, so the start falls back to 28 February 2023
        // instead of moving on to 1 March.
        row("a year up to now on 29 February", QDate(2024, 2, 29), CurrentYear, QDate(2023, 2, 28), QDate(2024, 2, 29));
        // The start is not worked out from "now": it is the beginning date the test gives the
        // button.
        row("no filter", sunday, NoFilter, QDate(2020, 3, 1), sunday);
    }
}

void TestDateRangePicker::rangesInTheUsersZone()
{
    QFETCH(QDateTime, now);
    QFETCH(int, number);
    QFETCH(QDate, first);
    QFETCH(QDate, second);

    // Through the button, as the screens use it: the clock is the only source of "now".
    Clock::set(now);
    DatePickerButton button(accountDates());
    Recorder recorder;
    button.setDelegate(&recorder);
    // Set at 14:00 on purpose of the check below: the "no filter" row expects the range to start
    // at midnight of that day.
    button.setBeginingAllPeriodDate(local(2020, 3, 1, 14, 0));
    button.setPreselection(number);
    button.initPreselection();

    // Setting the number and then applying it must give one report between them, not one each.
    QCOMPARE(recorder.reports.size(), 1);
    const QVariantMap report = recorder.reports.first();
    QCOMPARE(report.value(QStringLiteral("DateRangePredefinedEnum")).toInt(), number);
    // QDateTime compares moments, so this holds whatever zone the reported value is expressed in;
    // a midnight taken in another zone would be a different moment and fail.
    QCOMPARE(report.value(QStringLiteral("FirstDate")).toDateTime(), QDateTime(first, QTime(0, 0), zone()));
    QCOMPARE(report.value(QStringLiteral("SecondDate")).toDateTime(), QDateTime(second, QTime(23, 59, 59), zone()));
}

void TestDateRangePicker::customRangeIsOrdered()
{
    Inputs inputs;
    inputs.now = local(2024, 5, 12, 10);
    inputs.zone = zone();
    // The first date is later than the second, and both are at noon. The range must come back
    // swapped and stretched to whole days: 2 April 00:00:00 to 20 April 23:59:59.
    inputs.customFirst = local(2024, 4, 20, 12);
    inputs.customSecond = local(2024, 4, 2, 12);
    const auto range = bounds(Custom, inputs);
    QVERIFY(range);
    QCOMPARE(range->first, local(2024, 4, 2));
    QCOMPARE(range->second, local(2024, 4, 20, 23, 59, 59));
}

void TestDateRangePicker::unknownNumberHasNoRange()
{
    Inputs inputs;
    inputs.now = local(2024, 5, 12, 10);
    // None of these numbers is in the list of keys below, and each must give an empty result
    // rather than some default range.
    for (int number : {3, 6, 13, 16, 42})
        QVERIFY(!bounds(number, inputs));
    // The comparison covers the order as well as the set: 12 stands before 11, so sorting the keys
    // would break it.
    QCOMPARE(orderedKeys(), (QList<int>{0, 1, 2, 4, 5, 7, 8, 9, 10, 12, 11, 17, 18, 19, 20, 99}));
}

// --- The button --------------------------------------------------------------------------------

void TestDateRangePicker::preselectionReportsAtOnce_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("reported");
    QTest::addColumn<bool>("datesComputed");
    QTest::newRow("a row") << 18 << 18 << true;
    // No row of that number: the dates stay and the number is reported as 0, never absent.
    QTest::newRow("no such row") << 42 << 0 << false;
}

void TestDateRangePicker::preselectionReportsAtOnce()
{
    QFETCH(int, number);
    QFETCH(int, reported);
    QFETCH(bool, datesComputed);
    const QDateTime now = local(2024, 5, 12, 9, 15);
    Clock::set(now);
    DatePickerButton button(accountDates());
    Recorder recorder;
    button.setDelegate(&recorder);
    button.setPreselection(number);
    button.initPreselection();
    QCOMPARE(recorder.reports.size(), 1);
    const QVariantMap report = recorder.reports.first();
    QCOMPARE(report.size(), 3);
    // Checked apart from the value, because a missing key also reads as 0 through toInt and would
    // pass the next comparison in the "no such row" case.
    QVERIFY(report.contains(QStringLiteral("DateRangePredefinedEnum")));
    QCOMPARE(report.value(QStringLiteral("DateRangePredefinedEnum")).toInt(), reported);
    // With a row the end is computed as the last second of 12 May; without one the date stays at
    // the moment the clock gave, 09:15.
    QCOMPARE(report.value(QStringLiteral("SecondDate")).toDateTime(),
             datesComputed ? local(2024, 5, 12, 23, 59, 59) : now);
}

void TestDateRangePicker::titleAndAutoresizing()
{
    Clock::set(local(2024, 5, 12, 9));
    QWidget window;
    window.resize(900, 600);
    DatePickerButton button(accountDates(), &window);
    // The right edge is at 500 + 100 = 600, the number the checks below hold on to while the width
    // changes with the title.
    button.setFrame(QRectF(500, 20, 100, 30));
    button.setAutoresizing(2);
    button.setPreselection(Today);
    button.initPreselection();
    // A single day is written as one date, so the separator between two dates must be missing; the
    // 30 day range below must have it.
    QVERIFY2(!button.title().contains(QStringLiteral(" - ")), qPrintable(button.title()));
    const int todayWidth = button.width();
    // The width is the title's plus a fixed 35, cut down to a whole number.
    QCOMPARE(todayWidth, int(button.attributedTitle().size().width() + 35));
    QCOMPARE(button.x() + button.width(), 600); // the right edge stays

    button.setPreselection(Last30Days);
    button.initPreselection();
    QVERIFY(button.title().contains(QStringLiteral(" - ")));
    QCOMPARE(button.x() + button.width(), 600);

    button.setAutoresizing(1);
    // Twice the centre, which keeps the sum in whole numbers. A button at x 100 and 101 wide gives
    // 301; narrowed to 60 around the same centre it would start at 120.5, and starting at 120
    // gives 300, hence the tolerance of 1.
    const int centre2 = 2 * button.x() + button.width();
    button.setPreselection(Today);
    button.initPreselection();
    QVERIFY(std::abs(2 * button.x() + button.width() - centre2) <= 1);
    window.show();
    grabScreen(&window, QStringLiteral("date_range_button"));
}

void TestDateRangePicker::inABarsLayoutTheTitleAndTriangleShow_data()
{
    QTest::addColumn<bool>("black");
    QTest::addColumn<QColor>("bar");
    QTest::addColumn<QColor>("ink");
    QTest::newRow("light bar: grey") << false << QColor(245, 245, 245) << ColorSystem::greyColor();
    // The flag named black goes with the dark bar and asks for white ink; it does not make the ink
    // black.
    QTest::newRow("dark bar: white") << true << QColor(71, 71, 71) << QColor(Qt::white);
}

void TestDateRangePicker::inABarsLayoutTheTitleAndTriangleShow()
{
    QFETCH(bool, black);
    QFETCH(QColor, bar);
    QFETCH(QColor, ink);
    Clock::set(local(2024, 5, 12, 9));
    // As a report's top bar holds it: a row layout on a coloured bar, the look chosen
    // before the range is applied.
    QWidget window;
    window.resize(700, 40);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, bar);
    window.setPalette(palette);
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    row->addSpacing(200);
    auto* button = new DatePickerButton(accountDates(), &window);
    button->setBlackButton(black);
    button->setPreselection(Last180Days);
    button->initPreselection();
    row->addWidget(button);
    row->addStretch(1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    grabScreen(&window,
               black ? QStringLiteral("date_range_button_dark_bar") : QStringLiteral("date_range_button_light_bar"));

    // The layout leaves room for the whole title and the triangle after it.
    QCOMPARE(button->width(), button->fittedWidth());
    // The window is grabbed, not the button, so the bar's colour lies behind the ink as on screen.
    // Points inside the button therefore need its position added.
    const QImage picture = window.grab().toImage();
    const QPoint origin = button->pos();
    const QColor triangle = picture.pixelColor(origin + QPoint(button->width() - 14, button->height() / 2));
    QCOMPARE(triangle, ink);
    // The title's strokes are in the ink, not lost in the bar.
    int inked = 0;
    for (int y = 0; y < button->height(); ++y) {
        for (int x = 6; x < button->width() - 20; ++x) {
            const QColor pixel = picture.pixelColor(origin + QPoint(x, y));
            // Adds 1 for a pixel within 12 of the ink in all three channels, so the blended edges
            // of the letters mostly do not count and the total reflects solid strokes.
            inked += std::abs(pixel.red() - ink.red()) < 12 && std::abs(pixel.green() - ink.green()) < 12 &&
                     std::abs(pixel.blue() - ink.blue()) < 12;
        }
    }
    QVERIFY2(inked > 60, qPrintable(QString::number(inked)));
}

void TestDateRangePicker::menuNearTheBottomStandsOnItAndScrolls()
{
    Clock::set(local(2024, 5, 12, 9));
    QWidget window;
    window.resize(900, 1000);
    DatePickerButton button(accountDates(), &window);
    button.setFrame(QRectF(40, 670, 160, 30)); // bottom edge 300 points above the window's
    button.setPreselection(Last7Days);
    button.initPreselection();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    clickCentre(&button);
    CalendarMenuView* menu = button.calendarMenuView();
    QVERIFY(menu->isOpen() && menu->isVisible());
    QCOMPARE(button.state(), true);
    QCOMPARE(menu->calendarMenuScrollView()->listHeight(), 560);
    // The menu hangs from the button's bottom left corner at (40, 700) and takes just the 300 that
    // remain of the window's 1000. The list alone is 560 high, so it has to scroll.
    QCOMPARE(menu->geometry(), QRect(40, 700, menu->calendarMenuScrollView()->maxWidth(), 300));
    QScrollBar* scroller = menu->calendarMenuScrollView()->verticalScrollBar();
    QVERIFY(scroller->maximum() > 0);
    // QRect::bottom() is the last row inside, so 1 is added to get the edge. The apply button ends
    // 10 above the menu's bottom, which shows that it stays in view while the list scrolls.
    QCOMPARE(menu->applyButton()->geometry().bottom() + 1, 300 - 10);
    grabScreen(&window, QStringLiteral("date_range_menu_near_bottom"));
}

void TestDateRangePicker::menuNearTheRightEdgeEndsAtTheButton()
{
    QWidget window;
    window.resize(600, 900);
    DatePickerButton button(accountDates(), &window);
    // Starting at x 450, a menu would have 150 of room before the window ends at 600, so it is
    // lined up with the button's right edge instead.
    button.setFrame(QRectF(450, 20, 140, 30));
    window.show();
    clickCentre(&button);
    CalendarMenuView* menu = button.calendarMenuView();
    QCOMPARE(menu->geometry().right(), button.geometry().right());
    // The window leaves 850 below the button, so the menu has its full height: 560 of list and a
    // band of 50 under it. Nothing is left to scroll.
    QCOMPARE(menu->height(), 560 + 50);
    QCOMPARE(menu->calendarMenuScrollView()->verticalScrollBar()->maximum(), 0);
}

void TestDateRangePicker::everyWayOfClosingResetsTheButton()
{
    Clock::set(local(2024, 5, 12, 9));
    PickerWindow picker(Today);
    QWidget& window = picker.window;
    DatePickerButton& button = *picker.button;
    Recorder& recorder = picker.recorder;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CalendarMenuView* menu = button.calendarMenuView();
    // Closed means three things together: the menu is shut, the button is no longer pressed in,
    // and its stored origin point is cleared. A way of closing that forgets one of them would fail
    // here.
    auto closed = [&] { return !menu->isOpen() && !button.state() && button.originPoint().isNull(); };

    // Applying another row reports it and closes.
    clickCentre(&button);
    CalendarScrollMenuButton* row = menu->calendarMenuScrollView()->buttonWithKey(Last14Days);
    clickCentre(row);
    // Clicking a row only moves the selection inside the list; the report is sent when the apply
    // button is clicked.
    QCOMPARE(menu->calendarMenuScrollView()->preselection().toInt(), int(Last14Days));
    QVERIFY(!menu->calendarMenuScrollView()->buttonWithKey(Today)->isSelected());
    clickCentre(menu->applyButton());
    QVERIFY(closed());
    QCOMPARE(recorder.reports.last().value(QStringLiteral("DateRangePredefinedEnum")).toInt(), int(Last14Days));

    // A click outside closes without reporting.
    const qsizetype reports = recorder.reports.size();
    clickCentre(&button);
    QVERIFY(menu->isOpen());
    QTest::mouseClick(menu->closeMenuButton(), Qt::LeftButton, Qt::NoModifier, QPoint(800, 800));
    QVERIFY(closed());
    QCOMPARE(recorder.reports.size(), reports);

    // The button moving in its window closes the menu.
    clickCentre(&button);
    QVERIFY(menu->isOpen());
    // The check follows without waiting, so the menu must close during the move itself, not on a
    // later turn of the event loop.
    button.move(button.x(), button.y() + 40);
    QVERIFY(closed());
}

namespace {

// Counts the paints of every widget while it lives.
struct PaintCounter : QObject
{
    int paints = 0;
    // A filter on the application object sees the events of all widgets in its thread. Installing
    // it here and removing it in the destructor limits the count to the enclosing block.
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on; true would swallow the paints being counted.
        return false;
    }
};

} // namespace

void TestDateRangePicker::anOpenMenuIsIdleAndEscapeClosesIt()
{
    Clock::set(local(2024, 5, 12, 9));
    PickerWindow picker(Last7Days);
    DatePickerButton& button = *picker.button;
    // Keyboard focus exists only in the active window, and the Escape keys below are sent to
    // whichever widget has the focus.
    picker.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&picker.window));
    clickCentre(&button);
    CalendarMenuView* menu = button.calendarMenuView();
    QVERIFY(menu->isOpen());
    QTest::qWait(200); // the opening's own paints

    // Nothing moves: a second of an open menu with a selected row paints nothing more
    // than what the platform may ask for.
    {
        PaintCounter counter;
        QTest::qWait(1000);
        QVERIFY2(counter.paints < 10, qPrintable(QStringLiteral("%1 paints").arg(counter.paints)));
    }

    QVERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!menu->isOpen());
    QVERIFY(!button.state());

    // With the custom row's calendar open, Escape closes the calendar, then the menu.
    clickCentre(&button);
    CalendarScrollMenuButton* custom = menu->calendarMenuScrollView()->buttonWithKey(Custom);
    // The row's date buttons may still be hidden, in which case the row itself is clicked first.
    // If that did not open the calendar, the date button is clicked next, so both behaviours lead
    // to an open calendar.
    clickCentre(custom->firstDateButton()->isVisible() ? custom->firstDateButton() : custom);
    if (!custom->calendar())
        clickCentre(custom->firstDateButton());
    QVERIFY(custom->calendar());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The calendar may go away on a later turn of the event loop, so its pointer is polled. Only
    // then is the menu checked, which must have survived the first Escape.
    QTRY_VERIFY(!custom->calendar());
    QVERIFY(menu->isOpen());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!menu->isOpen());
}

void TestDateRangePicker::customRowPicksDatesThroughTheCalendar()
{
    Clock::set(local(2024, 5, 12, 9));
    PickerWindow picker(Last7Days);
    QWidget& window = picker.window;
    DatePickerButton& button = *picker.button;
    Recorder& recorder = picker.recorder;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    clickCentre(&button);
    CalendarMenuScrollView* list = button.calendarMenuView()->calendarMenuScrollView();
    CalendarScrollMenuButton* custom = list->buttonWithKey(Custom);
    QVERIFY(custom->firstDateButton()->isHidden());
    // Before it is chosen, the custom row already carries the applied range: seven days up to 12
    // May begin on 6 May.
    QCOMPARE(custom->firstDateButton()->title(), customRangeDateText(local(2024, 5, 6), accountDates().get()));

    // Pressing the second date of the unselected row selects it and opens the calendar.
    clickCentre(custom->secondDateButton());
    QVERIFY(custom->isSelected());
    QVERIFY(!list->buttonWithKey(Last7Days)->isSelected());
    QVERIFY(custom->calendar());
    QCOMPARE(custom->calendar()->monthHeaderView()->getMonthAndYear(), QStringLiteral("May 2024"));
    // Pick 2 May, earlier than the first date: the applied range is put in order.
    clickCentre(custom->calendar()->monthComponentView()->dayCell(2));
    // The row keeps the pair as picked, with the second date before the first; the swap shows only
    // in the applied report.
    QCOMPARE(custom->secondDate().toTimeZone(zone()).date(), QDate(2024, 5, 2));
    QVERIFY(custom->calendar()); // stays open
    grabScreen(&window, QStringLiteral("date_range_menu_custom_calendar"));

    // A click outside the calendar, on the menu too, closes only the calendar (here on
    // the menu's band beside its button: a click on a row would also choose the row).
    CalendarMenuView* menu = button.calendarMenuView();
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, QPoint(5, menu->height() - 5));
    QTRY_VERIFY(!custom->calendar());
    QVERIFY(button.calendarMenuView()->isOpen());

    clickCentre(button.calendarMenuView()->applyButton());
    const QVariantMap report = recorder.reports.last();
    // A custom range is reported as number 0. The first date was 6 May and the second 2 May, so
    // the report runs from the start of 2 May to the last second of 6 May.
    QCOMPARE(report.value(QStringLiteral("DateRangePredefinedEnum")).toInt(), 0);
    QCOMPARE(report.value(QStringLiteral("FirstDate")).toDateTime(), local(2024, 5, 2));
    QCOMPARE(report.value(QStringLiteral("SecondDate")).toDateTime(), local(2024, 5, 6, 23, 59, 59));
}

// --- Month grid and calendar ----------------------------------------------------------------------

void TestDateRangePicker::monthGridColumns_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QPoint>("cell"); // column, row from the top
    QTest::newRow("1st on a Monday") << 2024 << 7 << 1 << QPoint(0, 0);
    QTest::newRow("1st on a Saturday") << 2024 << 6 << 1 << QPoint(5, 0);
    QTest::newRow("1st on a Sunday") << 2024 << 9 << 1 << QPoint(6, 0);
    // December 2024 starts on a Sunday, six cells in, so the 31st is cell 6 + 30 = 36 counted from
    // 0: row 36 / 7 = 5 and column 1. This month needs the sixth row.
    QTest::newRow("31st of a month starting on Sunday") << 2024 << 12 << 31 << QPoint(1, 5);
    QTest::newRow("29 February") << 2024 << 2 << 29 << QPoint(3, 4);
}

void TestDateRangePicker::monthGridColumns()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QPoint, cell);
    MonthComponentView grid;
    grid.resize(170, 120);
    grid.setYear(year);
    grid.setMonth(month);
    grid.setMonthData(MonthComponentView::monthDataFor(year, month));
    // Builds the cells from the year, month and month data set above, so it comes after them.
    grid.configureView();
    DayComponentView* view = grid.dayCell(day);
    QVERIFY(view);
    // Columns are 25 apart with cells 20 wide, rows 20 apart without a gap. Seven columns take 6 *
    // 25 + 20 = 170 and six rows 120, the size given to the grid.
    QCOMPARE(view->geometry(), QRect(cell.x() * 25, cell.y() * 20, 20, 20));
    QCOMPARE(grid.days().size(), QDate(year, month, 1).daysInMonth());
}

void TestDateRangePicker::gridMarksTodayAndOneSelection()
{
    // This is 21:30 UTC, but already 15 June in a zone three hours or more ahead of UTC, so a grid
    // reading such a system zone would mark the wrong day.
    Clock::set(local(2024, 6, 14, 23, 30));
    Recorder recorder;
    MonthHeaderView header;
    MonthComponentView grid;
    grid.setUserZone(zone());
    grid.resize(170, 120);
    grid.setMonthHeaderView(&header);
    grid.setDelegate(nullptr);
    grid.setYear(2024);
    grid.setMonth(6);
    // The selected day, month and year are held apart from the month on show; that is why turning
    // to July below leaves no cell selected, although July has a 3rd too.
    grid.setSelectedDay(3);
    grid.setSelectedMonth(6);
    grid.setSelectedYear(2024);
    grid.setMonthData(MonthComponentView::monthDataFor(2024, 6));
    grid.configureView();
    QVERIFY(grid.currentMonth());
    QVERIFY(grid.dayCell(14)->isTodayCell()); // the user's day, whatever the UTC day
    QCOMPARE(grid.dayCell(3)->circleColor(), ColorSystem::orangeCorpColor());
    QCOMPARE(header.getMonthAndYear(), QStringLiteral("Jun 2024"));

    struct Picked : MonthComponentViewDelegate
    {
        QList<QDateTime> dates;
        void selectedDate(const QDateTime& date) override { dates << date; }
    } picked;
    grid.setDelegate(&picked);
    clickCentre(grid.dayCell(20));
    int orange = 0;
    for (DayComponentView* cell : grid.days())
        orange += cell->selected() ? 1 : 0;
    // The click on the 20th must also clear the 3rd; counting over all cells catches a selection
    // left behind.
    QCOMPARE(orange, 1);
    QCOMPARE(picked.dates.size(), 1);
    QCOMPARE(picked.dates.first().toUTC().date(), QDate(2024, 6, 20));

    // Another month: neither today nor the selection is marked.
    grid.setMonth(7);
    grid.setMonthData(MonthComponentView::monthDataFor(2024, 7));
    grid.configureView();
    QVERIFY(!grid.currentMonth());
    for (DayComponentView* cell : grid.days())
        QVERIFY(!cell->selected() && !cell->isTodayCell());
}

void TestDateRangePicker::calendarPlacementAndPaging()
{
    QWidget host;
    host.resize(600, 400);
    const QSize size = CalendarDatePickerViewController::viewSize();
    {
        CalendarDatePickerViewController calendar(QDateTime(), QRect(100, 100, 80, 23), &host, zone());
        // With room below, the calendar's top left corner meets the anchor's bottom left: 100 + 23
        // = 123.
        QCOMPARE(calendar.geometry(), QRect(QPoint(100, 123), size));
        // Opened without a date: today's month with today selected.
        QCOMPARE(calendar.monthComponentView()->selectedDay(), QDateTime::currentDateTimeUtc().date().day());
    }
    {
        CalendarDatePickerViewController calendar(QDateTime(), QRect(550, 350, 40, 23), &host, zone());
        // Only 27 remain under this anchor, so the calendar goes above it, its bottom at y 350.
        // Its right edge is held at the anchor's, 550 + 40 = 590, to stay inside the 600 wide
        // host.
        QCOMPARE(calendar.geometry(), QRect(QPoint(550 - (size.width() - 40), 350 - size.height()), size));
    }
    Recorder recorder;
    CalendarDatePickerViewController calendar(QDateTime(QDate(2024, 1, 31), QTime(0, 0), Qt::UTC),
                                              QRect(10, 10, 80, 23), &host, zone());
    calendar.setDelegate(&recorder);
    calendar.ActionNextMonth();
    // February has no 31st, so the day is cut back to the last one, the 29th in 2024.
    QCOMPARE(calendar.currentSelectedDate().toUTC().date(), QDate(2024, 2, 29));
    QCOMPARE(calendar.monthComponentView()->month(), 2);
    calendar.ActionPreviousMonth();
    QCOMPARE(calendar.monthComponentView()->month(), 1);
    // Paging back selects the 31st again, not the 29th, so the cut for February must not replace
    // the day first chosen.
    QVERIFY(calendar.monthComponentView()->dayCell(31)->selected());
    // Turning pages changes the selection on show but is not a pick; only a click on a day reaches
    // the delegate.
    QVERIFY(recorder.picked.isEmpty());
    host.show();
    clickCentre(calendar.monthComponentView()->dayCell(9));
    QCOMPARE(recorder.picked.size(), 1);
    QCOMPARE(recorder.picked.first().toUTC().date(), QDate(2024, 1, 9));
    grabScreen(&calendar, QStringLiteral("calendar_date_picker"));
}

// --- Time picker ------------------------------------------------------------------------------------

void TestDateRangePicker::timePickerBorderFollowsFocus()
{
    QWidget window;
    window.resize(300, 120);
    TimePicker picker(&window);
    picker.setDisplayFormat(QStringLiteral("HH:mm"));
    picker.setTime(QTime(14, 35));
    picker.setGeometry(20, 20, 120, 40);
    // A second field gives the focus somewhere else to go, so the first can be seen without it.
    TimePicker other(&window);
    other.setGeometry(160, 20, 120, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);

    // The content is centred vertically, 5 points in from each side.
    const QRect content = picker.drawingRectForBounds(picker.rect());
    QCOMPARE(content.left(), 5);
    QCOMPARE(content.width(), 110);
    // The gap above the content is compared with the gap below; bottom() is the last row inside,
    // hence the extra 1. A difference of 1 is allowed for a height that does not halve evenly.
    QVERIFY(std::abs((content.top()) - (40 - content.bottom() - 1)) <= 1);

    // Column 0 at this height lies on the left border, clear of the corners, so the same point
    // shows the border's colour in each state.
    const int midY = 18;
    other.setFocus();
    QTRY_VERIFY(other.hasFocus());
    QCOMPARE(pixel(&picker, 0, midY), QColor(164, 163, 163));
    grabScreen(&window, QStringLiteral("time_picker_unfocused"));

    picker.setFocus();
    QTRY_VERIFY(picker.hasFocus());
    QCOMPARE(pixel(&picker, 0, midY), ColorSystem::darkGreyColor());
    // The bottom band shades toward (216,216,216); the middle is the fill.
    QCOMPARE(pixel(&picker, 60, 2), QColor(255, 254, 254));
    QVERIFY(pixel(&picker, 60, 35).red() < 240);
    grabScreen(&window, QStringLiteral("time_picker_focused"));

    other.setFocus();
    picker.setEnabled(false);
    QCOMPARE(pixel(&picker, 0, midY), QColor(203, 203, 203));
    // The point that was shaded in the bottom band above must now show the plain fill.
    picker.setNoShadow(true);
    QCOMPARE(pixel(&picker, 60, 35), QColor(255, 254, 254));
}

// Supplies main with an application object and runs the slots. The moc file is included after it
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestDateRangePicker)
#include "tst_DateRangePicker.moc"
