#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

class DateManager;

// The periods that the date-range picker offers: their numbers (reported under
// "DateRangePredefinedEnum"), title keys, list order and bounds. Every bound is computed
// in the user's time zone: week, month and year starts are local midnights, the first
// bound is taken to 00:00:00 of its local day and the second to 23:59:59.
namespace PredefinedDateRanges {

enum Number
{
    Custom = 0,
    Today = 1,
    Yesterday = 2,
    ThisWeek = 4,
    Last7Days = 5,
    LastWeekMondaySunday = 7,
    LastWeekMondayFriday = 8,
    Last14Days = 9,
    ThisMonth = 10,
    Last30Days = 11,
    LastMonth = 12,
    Last90Days = 17,
    Last180Days = 18,
    ThisYear = 19,
    CurrentYear = 20,
    NoFilter = 99
};

// The rows of the list, top first.
QList<int> orderedKeys();
// The interface-text key of a row's title; empty for a number of no row.
QString titleKey(int number);

struct Bounds
{
    QDateTime first;
    QDateTime second;
};

struct Inputs
{
    QDateTime now;
    QTimeZone zone; // the user's zone; invalid: the default zone
    QDateTime customFirst; // number 0 (put in order when reversed)
    QDateTime customSecond;
    QDateTime periodStart; // number 99
};

// None for a number of no row.
std::optional<Bounds> bounds(int number, const Inputs& inputs);

// The account's user zone, else the default zone (also without an account).
QTimeZone zoneOf(const DateManager* dates);
// The account's date manager, else the one of the default zone.
const DateManager& datesOrDefault(const DateManager* dates);

} // namespace PredefinedDateRanges
