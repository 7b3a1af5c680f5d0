/*
 * Builds the menu's list of time zones from one cache for the whole process, filled under a mutex
 * by whichever comes first, the background read or a call to items(). items() copies the cache
 * while it holds the lock, adds the zone in use when it is absent, then labels and sorts its copy
 * with the lock released. The offsets are worked out at each call, since they depend on the moment
 * asked about.
 */
#include "TimeZoneChoices.h"

#include <QCollator>
#include <QTimeZone>

#include "core/Dispatch.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

namespace {

// Making a zone reads its file of the system's zone database: some 450 files, which the
// settings' first showing would otherwise read on the window's thread. They are read
// once, on a worker where the window asks for it early, and kept.
struct KnownTimeZones
{
    std::mutex mutex;
    // Empty until the first read. An empty list that was read still counts as read.
    std::optional<QList<std::pair<QByteArray, QTimeZone>>> zones;
};

KnownTimeZones& knownTimeZones()
{
    static KnownTimeZones known;
    return known;
}

// Called with the lock held.
const QList<std::pair<QByteArray, QTimeZone>>& readKnownTimeZones(KnownTimeZones& known)
{
    if (!known.zones) {
        QList<std::pair<QByteArray, QTimeZone>> zones;
        for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
            QTimeZone zone(id);
            if (zone.isValid())
                zones.append({id, std::move(zone)});
        }
        known.zones = std::move(zones);
    }
    return *known.zones;
}

} // namespace

namespace TimeZoneChoices {

void readInBackground()
{
    runInBackground([] {
        KnownTimeZones& known = knownTimeZones();
        // A call to items() made during the read waits here instead of reading the files a second
        // time.
        std::lock_guard lock(known.mutex);
        readKnownTimeZones(known);
    });
}

QString offsetText(int offsetSeconds)
{
    // Integer division drops the minutes: -12600 / 3600 gives -3, written as a sign and a
    // two-digit absolute value, "-03:00".
    const int hours = offsetSeconds / 3600;
    return QStringLiteral("%1%2:00")
        .arg(hours < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(std::abs(hours), 2, 10, QLatin1Char('0'));
}

QList<Item> items(const QDateTime& at, const QByteArray& inUse)
{
    QList<std::pair<QByteArray, QTimeZone>> zones;
    {
        KnownTimeZones& known = knownTimeZones();
        std::lock_guard lock(known.mutex);
        // A copy, so that the zone in use can be appended for this call without changing the
        // shared list.
        zones = readKnownTimeZones(known);
    }
    const bool listed =
        std::any_of(zones.cbegin(), zones.cend(), [&inUse](const auto& zone) { return zone.first == inUse; });
    if (!inUse.isEmpty() && !listed) {
        if (QTimeZone zone(inUse); zone.isValid())
            zones.append({inUse, std::move(zone)});
    }
    QList<Item> items;
    items.reserve(zones.size());
    for (const auto& [id, zone] : std::as_const(zones)) {
        const int offset = zone.offsetFromUtc(at);
        const QString name = QString::fromUtf8(id);
        items.append({name, QStringLiteral("(UTC %1) %2").arg(offsetText(offset), name), offset});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(items.begin(), items.end(), [&collator](const Item& a, const Item& b) {
        // Compares exact seconds, not the hours shown: 19800 (+05:30) sorts after 18000 (+05:00),
        // though both titles read "+05:00".
        if (a.offsetSeconds != b.offsetSeconds)
            return a.offsetSeconds < b.offsetSeconds;
        return collator.compare(a.name, b.name) < 0;
    });
    return items;
}

} // namespace TimeZoneChoices
