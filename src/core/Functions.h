#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

// Date and size texts for the screens.
class Functions
{
public:
    // "DateFormatMac_dd_MM_yyyy" + " " + "DateFormatMac_HH_mm" in the default time zone;
    // an empty text for no date.
    static QString fancyDateWithDate(const QDateTime& date);
    // The same in the zone (the default time zone when the zone is invalid).
    static QString fancyDateWithDateWithTimeZone(const QDateTime& date, const QTimeZone& zone);
    // "1 byte", "12 bytes", "1 KB" (from 1,024), "1 MB" (from 1,048,576), counts truncated.
    static QString fancyFilesizeWithSize(quint64 size);
};
