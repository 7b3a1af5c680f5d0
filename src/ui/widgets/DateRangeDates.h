#pragma once

#include "ui/widgets/PredefinedDateRanges.h"

#include <QDateTime>
#include <QTimeZone>

#include <memory>

// The dates that the range button, its menu and its list hand each other: the range's
// first and second dates and the start of the period without filter, with the account's
// date manager that gives their zone and formats.
class DateRangeDates
{
public:
    explicit DateRangeDates(std::shared_ptr<const DateManager> dates)
        : m_dates(std::move(dates))
    {
    }

    // Null: the default zone and formats.
    const std::shared_ptr<const DateManager>& dateManager() const { return m_dates; }
    QTimeZone userZone() const { return PredefinedDateRanges::zoneOf(m_dates.get()); }

    QDateTime firstDate() const { return m_firstDate; }
    void setFirstDate(const QDateTime& date) { m_firstDate = date; }
    QDateTime secondDate() const { return m_secondDate; }
    void setSecondDate(const QDateTime& date) { m_secondDate = date; }
    QDateTime beginingAllPeriodDate() const { return m_beginingAllPeriodDate; }
    void setBeginingAllPeriodDate(const QDateTime& date) { m_beginingAllPeriodDate = date; }

    void takeDatesFrom(const DateRangeDates& other)
    {
        m_firstDate = other.m_firstDate;
        m_secondDate = other.m_secondDate;
        m_beginingAllPeriodDate = other.m_beginingAllPeriodDate;
    }

protected:
    std::shared_ptr<const DateManager> m_dates;
    QDateTime m_firstDate;
    QDateTime m_secondDate;
    QDateTime m_beginingAllPeriodDate;
};
