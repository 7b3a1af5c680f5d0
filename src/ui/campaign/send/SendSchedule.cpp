/*
 * Lists the time zones with their offsets and converts between a zone, its offset in ticks and a
 * requested date. Offsets depend on the instant they are read at, because of daylight saving time,
 * so `zoneEntries` and `indexOfZone` need instants at which the zones have the same offsets.
 */
#include "SendSchedule.h"

#include <algorithm>

namespace SendSchedule {

QString formatOffset(int offsetSeconds)
{
    // The sign is dropped before dividing, so it is written once: -12600 seconds are 210 minutes,
    // giving "-03:30".
    const int total = std::abs(offsetSeconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(total / 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

QList<ZoneEntry> zoneEntries(const QDateTime& at)
{
    QList<ZoneEntry> entries;
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
        const QTimeZone zone(id);
        if (!zone.isValid())
            continue;
        ZoneEntry entry;
        entry.zoneId = id;
        entry.offsetSeconds = zone.offsetFromUtc(at);
        entry.title = QStringLiteral("(UTC %1)").arg(formatOffset(entry.offsetSeconds));
        entry.key = entry.title + QLatin1Char(' ') + QString::fromLatin1(id);
        entries.append(entry);
    }
    std::sort(entries.begin(), entries.end(), [](const ZoneEntry& a, const ZoneEntry& b) {
        if (a.offsetSeconds != b.offsetSeconds)
            return a.offsetSeconds < b.offsetSeconds;
        return QString::fromLatin1(a.zoneId).compare(QString::fromLatin1(b.zoneId), Qt::CaseInsensitive) < 0;
    });
    return entries;
}

qsizetype indexOfZone(const QList<ZoneEntry>& entries, const QTimeZone& zone, const QDateTime& at)
{
    const int offset = zone.offsetFromUtc(at);
    qsizetype found = -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // The offset is tested before the name, so a zone listed under another offset than the one
        // it has at `at` is not matched by name.
        if (entries[i].offsetSeconds != offset)
            continue;
        if (entries[i].zoneId == zone.id())
            return i;
        found = i;
    }
    return found;
}

qint64 offsetTicks(const QTimeZone& zone, const QDateTime& at)
{
    // Widened to 64 bits before multiplying: one hour is already 36,000,000,000 ticks.
    return qint64(zone.offsetFromUtc(at)) * TicksPerSecond;
}

QTimeZone userZone(std::optional<qint64> sendOffsetTicks, const QString& interfaceZoneName)
{
    // A stored offset of 0 is a choice too. When the stored offset makes no valid zone, the system
    // zone is used and the interface zone is not tried.
    if (sendOffsetTicks) {
        const QTimeZone zone = QTimeZone(int(*sendOffsetTicks / TicksPerSecond));
        if (zone.isValid())
            return zone;
    } else if (!interfaceZoneName.isEmpty()) {
        const QTimeZone zone(interfaceZoneName.toUtf8());
        if (zone.isValid())
            return zone;
    }
    return QTimeZone::systemTimeZone();
}

QDateTime keepWallClock(const QDateTime& date, const QTimeZone& from, const QTimeZone& to)
{
    // Example: 10:00 at +02:00 moved to -05:00 adds 7200 + 18000 = 25200 seconds, so 08:00 UTC
    // becomes 15:00 UTC, again 10:00 on the new zone's clock.
    return date.addSecs(qint64(from.offsetFromUtc(date)) - to.offsetFromUtc(date));
}

} // namespace SendSchedule
