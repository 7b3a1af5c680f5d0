#pragma once

#include <QTimeZone>

// The three time zones that dates are shown and computed in:
// - the system zone, the machine's;
// - the default zone, process-wide: the system zone until the general settings make
//   it the user's interface zone; formatters and calendars without a zone of their
//   own use it;
// - the user zone, the session's interface zone (held by DateManager).
// An invalid QTimeZone stands for "no zone" wherever a zone may be null.
namespace TimeZones {

QTimeZone systemTimeZone();
QTimeZone utc();

QTimeZone defaultTimeZone();
// An invalid zone puts the default back to the system zone.
void setDefaultTimeZone(const QTimeZone& zone);

} // namespace TimeZones
