/*
 * Turns dates and byte counts into texts for the screens. Both date forms check the date first,
 * then hand a pattern and a zone to a DateFormatter.
 */
#include "Functions.h"

#include "DateFormatter.h"
#include "DateManager.h"
#include "Strings.h"

QString Functions::fancyDateWithDate(const QDateTime& date)
{
    return fancyDateWithDateWithTimeZone(date, QTimeZone());
}

QString Functions::dateTimePattern()
{
    return DateManager::shortDatePattern() + QStringLiteral(" ") + Strings::text(QStringLiteral("DateFormatMac_HH_mm"));
}

QString Functions::fancyDateWithDateWithTimeZone(const QDateTime& date, const QTimeZone& zone)
{
    if (!date.isValid())
        return QStringLiteral("");
    return DateFormatter(dateTimePattern(), zone).stringFromDate(date);
}

QString Functions::shortDateText(const QDateTime& date, const QTimeZone& zone)
{
    if (!date.isValid())
        return QStringLiteral("");
    return DateFormatter(DateManager::shortDatePattern(), zone).stringFromDate(date);
}

QString Functions::fancyFilesizeWithSize(quint64 size)
{
    const char* unit = nullptr;
    quint64 count = size;
    if (size < 1024) {
        unit = size <= 1 ? "Byte" : "Bytes";
    } else if (size < 1048576) {
        // Integer division drops the remainder: 2047 gives 1, and 1048575 still gives 1023.
        count = size / 1024;
        unit = "KiloByte";
    } else {
        // The largest unit, so counts go on growing: 5368709120 bytes give 5120.
        count = size / 1048576;
        unit = "MegaByte";
    }
    // The unit is a key for Strings::text, not the text shown.
    return QStringLiteral("%1 %2").arg(count).arg(Strings::text(QString::fromLatin1(unit)));
}
