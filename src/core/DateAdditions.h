#pragma once

#include <QDateTime>

namespace DateAdditions {

// Strictly after `first` and strictly before `andDate`.
bool isBetweenDate(const QDateTime& date, const QDateTime& first, const QDateTime& andDate);
// The date's calendar day (default time zone) at 00:00:00 and at 23:59:59.
QDateTime dateOfBeginningDay(const QDateTime& date);
QDateTime dateOfEndingDay(const QDateTime& date);

} // namespace DateAdditions
