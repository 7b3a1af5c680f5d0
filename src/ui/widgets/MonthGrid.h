#pragma once

#include "ui/kit/AttributedString.h"
#include "ui/kit/CustomColoredView.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>
#include <QWidget>

class DayComponentView;
class MonthHeaderView;

class DayComponentViewDelegate
{
public:
    virtual ~DayComponentViewDelegate() = default;
    virtual void isSelected(DayComponentView* cell) = 0;
};

class MonthComponentViewDelegate
{
public:
    virtual ~MonthComponentViewDelegate() = default;
    virtual void selectedDate(const QDateTime& date) = 0;
};

// One day of the month grid: a 20-point circle with the day number, white, or orange
// with a white number while selected; today's number in orange.
class DayComponentView : public QWidget
{
    Q_OBJECT

public:
    DayComponentView(const QRect& frame, int dayNumber, QWidget* parent = nullptr);

    int dayNumber() const { return m_dayNumber; }
    bool isTodayCell() const { return m_isToday; }
    bool selected() const { return m_selected; }
    // The number as drawn, in its current text style.
    AttributedString title() const { return m_title; }
    QColor circleColor() const;

    void isToday();
    void refreshScreen();
    void selectDay(bool selected);

    DayComponentViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(DayComponentViewDelegate* delegate) { m_delegate = delegate; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle(int style);

    AttributedString m_title;
    bool m_isToday = false;
    bool m_selected = false;
    int m_dayNumber = 0;
    DayComponentViewDelegate* m_delegate = nullptr;
};

// The month and year over the grid ("June 2024"; year first in Chinese).
class MonthHeaderView : public CustomColoredView
{
    Q_OBJECT

public:
    explicit MonthHeaderView(QWidget* parent = nullptr);
    void configureHeadWithName(const QString& name, int year);
    QString getMonthAndYear() const { return m_title.string(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AttributedString m_title;
};

// The weekday initials over the grid's columns, Monday first, 25 points apart.
class WeekHeaderView : public CustomColoredView
{
    Q_OBJECT

public:
    explicit WeekHeaderView(QWidget* parent = nullptr);
    void configureView();
    QList<AttributedString> initials() const { return m_initials; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<AttributedString> m_initials;
};

// The days of one month in seven columns (Monday first) and six rows, 25 and 20 points
// apart, the first week at the top; marks today and the selected day and reports a
// clicked day. Days are read as calendar days of the shown month, whatever the zone.
class MonthComponentView : public QWidget, public DayComponentViewDelegate
{
    Q_OBJECT

public:
    explicit MonthComponentView(QWidget* parent = nullptr);

    // Blank cells (0) before the 1st, then the days 1 to the month's length.
    static QList<int> monthDataFor(int year, int month);

    // The first of the shown month.
    QDateTime getDate() const;
    void configureView();
    void isSelected(DayComponentView* cell) override;

    const QList<DayComponentView*>& days() const { return m_days; }
    DayComponentView* dayCell(int day) const;

    bool currentMonth() const { return m_currentMonth; }
    int year() const { return m_year; }
    void setYear(int year) { m_year = year; }
    int month() const { return m_month; }
    void setMonth(int month) { m_month = month; }
    int selectedDay() const { return m_selectedDay; }
    void setSelectedDay(int day) { m_selectedDay = day; }
    int selectedMonth() const { return m_selectedMonth; }
    void setSelectedMonth(int month) { m_selectedMonth = month; }
    int selectedYear() const { return m_selectedYear; }
    void setSelectedYear(int year) { m_selectedYear = year; }
    QList<int> monthData() const { return m_monthData; }
    void setMonthData(const QList<int>& data) { m_monthData = data; }
    MonthHeaderView* monthHeaderView() const { return m_monthHeaderView; }
    void setMonthHeaderView(MonthHeaderView* view) { m_monthHeaderView = view; }
    MonthComponentViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(MonthComponentViewDelegate* delegate) { m_delegate = delegate; }
    // The zone whose day is today's (an invalid zone: the default zone).
    void setUserZone(const QTimeZone& zone) { m_userZone = zone; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimeZone m_userZone;
    bool m_currentMonth = false;
    int m_year = 0;
    int m_month = 0;
    int m_selectedDay = -1;
    int m_selectedMonth = -1;
    int m_selectedYear = -1;
    QList<int> m_monthData;
    QList<DayComponentView*> m_days;
    MonthHeaderView* m_monthHeaderView = nullptr;
    MonthComponentViewDelegate* m_delegate = nullptr;
};
