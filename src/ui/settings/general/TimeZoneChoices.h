#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The time zones the general settings offer, as their menu lists them.
namespace TimeZoneChoices {

struct Item
{
    QString name; // "Europe/Paris"
    QString title; // "(UTC +01:00) Europe/Paris"
    int offsetSeconds = 0;
};

// The zone's offset at `at` in whole hours, truncated toward zero: "+05:00" for +05:45,
// "+00:00" for -00:30, "-03:00" for -03:30.
QString offsetText(int offsetSeconds);
// Every zone the system knows, by offset at `at` (west first), then by name without
// regard to case. `inUse` is listed too when the system's list lacks it (a machine whose
// own zone is not among the known ones), so the menu can always show the zone in use.
QList<Item> items(const QDateTime& at, const QByteArray& inUse = {});
// Reads the system's zones on a worker, once, so that the first items() finds them read.
void readInBackground();

} // namespace TimeZoneChoices
