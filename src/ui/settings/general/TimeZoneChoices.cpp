#include "TimeZoneChoices.h"

#include <QCollator>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>

namespace TimeZoneChoices {

QString offsetText(int offsetSeconds)
{
    const int hours = offsetSeconds / 3600;
    return QStringLiteral("%1%2:00")
        .arg(hours < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(std::abs(hours), 2, 10, QLatin1Char('0'));
}

QList<Item> items(const QDateTime& at, const QByteArray& inUse)
{
    QList<Item> items;
    QList<QByteArray> ids = QTimeZone::availableTimeZoneIds();
    if (!inUse.isEmpty() && !ids.contains(inUse))
        ids.append(inUse);
    for (const QByteArray& id : ids) {
        const QTimeZone zone(id);
        if (!zone.isValid())
            continue;
        const int offset = zone.offsetFromUtc(at);
        const QString name = QString::fromUtf8(id);
        items.append({name, QStringLiteral("(UTC %1) %2").arg(offsetText(offset), name), offset});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(items.begin(), items.end(), [&collator](const Item& a, const Item& b) {
        if (a.offsetSeconds != b.offsetSeconds)
            return a.offsetSeconds < b.offsetSeconds;
        return collator.compare(a.name, b.name) < 0;
    });
    return items;
}

} // namespace TimeZoneChoices
