#include "TimeZoneOffset.h"

#include "StringAdditions.h"

#include <QDateTime>

#include <cstdlib>

namespace TimeZoneOffset {
namespace {

QTimeZone fixedZone(qint64 seconds)
{
    if (seconds < QTimeZone::MinUtcOffsetSecs || seconds > QTimeZone::MaxUtcOffsetSecs)
        return QTimeZone();
    return QTimeZone(int(seconds));
}

} // namespace

qint64 offsetTicks(const QTimeZone& zone)
{
    return qint64(zone.offsetFromUtc(QDateTime::currentDateTimeUtc())) * 10'000'000LL;
}

QTimeZone timeZoneFromTicksOffset(qint64 ticks)
{
    return fixedZone(ticks / 10'000'000LL);
}

QString offsetString(const QTimeZone& zone)
{
    const int offset = zone.offsetFromUtc(QDateTime::currentDateTimeUtc());
    const int magnitude = std::abs(offset);
    return QStringLiteral("%1%2%3")
        .arg(QChar(offset < 0 ? u'-' : u'+'))
        .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
        .arg((magnitude % 3600) / 60, 2, 10, QLatin1Char('0'));
}

QTimeZone timeZoneWithStringOffset(const QString& text)
{
    if (text.size() < 5)
        return QTimeZone();
    const qint64 hours = StringAdditions::leadingInteger(QStringView(text).sliced(1, 2));
    const qint64 minutes = StringAdditions::leadingInteger(QStringView(text).sliced(3, 2));
    const qint64 seconds = hours * 3600 + minutes * 60;
    return fixedZone(text[0] == u'-' ? -seconds : seconds);
}

} // namespace TimeZoneOffset
