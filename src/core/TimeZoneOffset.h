#pragma once

#include <QString>
#include <QTimeZone>

// Time-zone offsets as the service writes them: 100-nanosecond ticks, and "+hhmm".
namespace TimeZoneOffset {

// The zone's present offset from GMT in ticks of 100 ns, signed.
qint64 offsetTicks(const QTimeZone& zone);
// The fixed-offset zone of ticks / 10^7 seconds (truncated toward zero); an invalid
// zone for an offset that QTimeZone refuses (beyond 14 hours either way).
QTimeZone timeZoneFromTicksOffset(qint64 ticks);
// "-0330", "+0100": the sign of the present offset, whole hours, remaining minutes.
QString offsetString(const QTimeZone& zone);
// The fixed-offset zone of "shhmm": s is "-" for negative, anything else positive.
// An invalid zone for a text shorter than five characters.
QTimeZone timeZoneWithStringOffset(const QString& text);

} // namespace TimeZoneOffset
