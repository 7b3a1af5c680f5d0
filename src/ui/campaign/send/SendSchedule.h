#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

// The send block's schedule: the time zones offered, their offset texts, and the moves
// of the requested date when the zone changes. The user's zone is stored as an offset
// from GMT in ticks of 100 nanoseconds.
namespace SendSchedule {

struct ZoneEntry
{
    // "(UTC +05:30) Asia/Kolkata": the menu's text and key.
    QString key;
    // "(UTC +05:30)": the button's title once chosen.
    QString title;
    QByteArray zoneId;
    int offsetSeconds = 0;
};

// "+05:30", "-03:00", "+00:00".
QString formatOffset(int offsetSeconds);
// Every zone the system knows, ordered by offset (now), then by name ignoring case.
QList<ZoneEntry> zoneEntries(const QDateTime& at = QDateTime::currentDateTimeUtc());
// The entry of the zone at that offset: the zone itself when listed, else the last one
// of that offset; -1 when no zone has it.
qsizetype indexOfZone(const QList<ZoneEntry>& entries, const QTimeZone& zone, const QDateTime& at);

constexpr qint64 TicksPerSecond = 10'000'000;
qint64 offsetTicks(const QTimeZone& zone, const QDateTime& at);
// The zone the user chose last, else the named interface zone, else the system zone.
QTimeZone userZone(std::optional<qint64> sendOffsetTicks, const QString& interfaceZoneName);

// The same wall-clock time in the new zone: the absolute date moves by the difference
// of the two offsets.
QDateTime keepWallClock(const QDateTime& date, const QTimeZone& from, const QTimeZone& to);

} // namespace SendSchedule
