#pragma once

#include <QDateTime>

// The dates that the range button, its menu and its list hand each other: the range's
// first and second dates and the start of the period without filter.
class DateRangeDates
{
public:
    QDateTime firstDate() const { return m_firstDate; }
    void setFirstDate(const QDateTime& date) { m_firstDate = date; }
    QDateTime secondDate() const { return m_secondDate; }
    void setSecondDate(const QDateTime& date) { m_secondDate = date; }
    QDateTime beginingAllPeriodDate() const { return m_beginingAllPeriodDate; }
    void setBeginingAllPeriodDate(const QDateTime& date) { m_beginingAllPeriodDate = date; }

    void takeDatesFrom(const DateRangeDates& other) { *this = other; }

protected:
    QDateTime m_firstDate;
    QDateTime m_secondDate;
    QDateTime m_beginingAllPeriodDate;
};
