#pragma once

#include "ui/kit/ButtonCell.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/widgets/MonthGrid.h"

#include <QDateTime>
#include <QWidget>

class Button;

class CalendarDatePickerViewControllerDelegate
{
public:
    virtual ~CalendarDatePickerViewControllerDelegate() = default;
    virtual void selectedDate(const QDateTime& date) = 0;
};

// The paging chevron of the calendar: two grey 2-point strokes with round caps, right-
// pointing at the left edge, or left-pointing at the right edge. No bezel.
class CalendarNavigationButtonCell : public ButtonCell
{
public:
    bool isRightArrow() const { return m_isRightArrow; }
    void setIsRightArrow(bool right) { m_isRightArrow = right; }
    void drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;

private:
    bool m_isRightArrow = false;
};

// A one-month calendar that hangs under an anchor (or stands on it near the window's
// bottom), pages month by month and reports the clicked day. Its host adds it to the
// window's content together with a click catcher and removes both; it never closes
// itself. The day, month and year of its dates are read in UTC.
class CalendarDatePickerViewController : public QWidget, public MonthComponentViewDelegate
{
    Q_OBJECT

public:
    // The anchor is a rectangle of the host's coordinates (the window's content); an
    // invalid date shows today's month with today selected. Today is the day of
    // `userZone`.
    CalendarDatePickerViewController(const QDateTime& date, const QRect& anchor, QWidget* host,
                                     const QTimeZone& userZone);

    static QSize viewSize() { return QSize(186, 190); }
    static QList<int> buildMonthDataFromDate(const QDateTime& date);

    void updateMonth();
    void selectedDate(const QDateTime& date) override;

    MonthComponentView* monthComponentView() const { return m_monthComponentView; }
    MonthHeaderView* monthHeaderView() const { return m_monthHeaderView; }
    Button* previousButton() const { return m_previousButton; }
    Button* nextButton() const { return m_nextButton; }
    CalendarDatePickerViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(CalendarDatePickerViewControllerDelegate* delegate) { m_delegate = delegate; }
    QDateTime currentSelectedDate() const { return m_currentSelectedDate; }
    void setCurrentSelectedDate(const QDateTime& date) { m_currentSelectedDate = date; }

public slots:
    void ActionPreviousMonth();
    void ActionNextMonth();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initMonthView();
    void showMonthOf(const QDateTime& date);

    MonthComponentView* m_monthComponentView = nullptr;
    MonthHeaderView* m_monthHeaderView = nullptr;
    WeekHeaderView* m_weekHeaderView = nullptr;
    Button* m_previousButton = nullptr;
    Button* m_nextButton = nullptr;
    CalendarDatePickerViewControllerDelegate* m_delegate = nullptr;
    QDateTime m_currentSelectedDate;
};

// A push button whose title takes text style 591 under the mouse and 581 otherwise.
class LightCalendarButton : public PointingHandCursorButton
{
    Q_OBJECT

public:
    explicit LightCalendarButton(QWidget* parent = nullptr);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
