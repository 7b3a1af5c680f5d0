#pragma once

#include <QDateTime>
#include <QString>

namespace StringDate {

// The last date found anywhere in a free text, or no date. Recognised forms:
// - year first: 2015-03-07, 2015/03/07, with an optional time 09:05, 09:05:03 or
//   09:05:03.250 after a blank or "T", and an optional zone (Z, UTC, GMT, +01:00,
//   +0100, +01), as in "2015-03-07 09:05:03.250000Z" or "2015-03-07T09:05:03+01:00";
// - compact: 20150307T090503Z, 20150307T090503+0100;
// - day first: 07/03/2015, 7.3.2015, 07-03-2015, with an optional time 09:05,
//   09h05, 09:05:03 (month first only when the second number cannot be a month,
//   as in 03/25/2015).
// A text without a zone is read in the default time zone; a date without a time
// stands at 12:00, so that its calendar day is the same in every zone.
QDateTime dateValue(const QString& text);

} // namespace StringDate
