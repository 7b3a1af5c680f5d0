#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QVariant>

// Date and size texts for the screens, and the web-address tests of links.
class Functions
{
public:
    // The interface's one date-time form: its one short date (DateManager::
    // shortDatePattern), a blank, "DateFormatMac_HH_mm"; every screen that shows a day
    // and a time uses it, so one language never shows two orders.
    static QString dateTimePattern();
    // That form in the default time zone; an empty text for no date.
    static QString fancyDateWithDate(const QDateTime& date);
    // The same in the zone (the default time zone when the zone is invalid).
    static QString fancyDateWithDateWithTimeZone(const QDateTime& date, const QTimeZone& zone);
    // The day alone in the interface's one short date, in the zone (the default time zone
    // when invalid); an empty text for no date.
    static QString shortDateText(const QDateTime& date, const QTimeZone& zone);
    // "1 byte", "12 bytes", "1 KB" (from 1,024), "1 MB" (from 1,048,576), counts truncated.
    static QString fancyFilesizeWithSize(quint64 size);

    // True when the whole text is a web address of the kinds links accept: an http,
    // https or ftp address, a mailto address, or a host starting with "www.".
    // Case-sensitive; an empty text fails.
    static bool validateURL(const QString& text);
    static bool validateURL_1(const QString& text);
    // validateURL of the elements joined in order, texts as they are and every other
    // element (a merge-tag token) as "abc".
    static bool validateURLWithArray(const QVariantList& array);
    // Appends "key=value" per entry, after "?" when the address holds none yet and "&"
    // otherwise. Keys have the characters outside URL syntax escaped; values have every
    // non-ASCII or control character and each of !#$&'()*+,/:;=?@[]% escaped, blanks
    // kept.
    static QString addQueryStringToUrlString(const QString& url, const QVariantMap& dictionary);
    // The address pattern of validateURL (a full match is required).
    static QString urlPattern();
};
