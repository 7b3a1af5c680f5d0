/*
 * Gives tests a time zone or an interface language for one scope, builds instants from calendar
 * dates and prints dates and texts in failure messages. Both guard classes change settings of the
 * whole process. defaultZoneDate() reads the zone at the moment of the call, so a DefaultTimeZone
 * has to be created before it.
 */
#pragma once

#include "core/Strings.h"
#include "core/TimeZones.h"

#include <QDateTime>
#include <QTimeZone>

#include <ostream>
#include <string>

// Sets the process's default time zone for the life of the object.
class DefaultTimeZone
{
public:
    explicit DefaultTimeZone(const QTimeZone& zone) { TimeZones::setDefaultTimeZone(zone); }
    explicit DefaultTimeZone(const char* ianaId)
        : DefaultTimeZone(QTimeZone(ianaId))
    {
    }
    // Sets an empty QTimeZone and not the zone that was in force before, so these objects are not
    // meant to be nested.
    ~DefaultTimeZone() { TimeZones::setDefaultTimeZone(QTimeZone()); }
    // A copy would run the destructor a second time and reset the zone too early.
    DefaultTimeZone(const DefaultTimeZone&) = delete;
    DefaultTimeZone& operator=(const DefaultTimeZone&) = delete;
};

// Uses an interface language for the life of the object.
class InterfaceLanguage
{
public:
    explicit InterfaceLanguage(const QString& language)
        : m_previous(Strings::language())
    {
        // The initialiser has saved the old language by now; in the opposite order the destructor
        // would restore the new one.
        Strings::setLanguage(language);
    }
    ~InterfaceLanguage() { Strings::setLanguage(m_previous); }
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;

private:
    QString m_previous;
};

inline QDateTime utcDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::UTC);
}

// A wall-clock time of the zone, as an instant.
inline QDateTime zoneDate(const QTimeZone& zone, int year, int month, int day, int hour = 0, int minute = 0,
                          int second = 0)
{
    // 14:30 in a zone two hours ahead of UTC becomes 12:30 UTC.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), zone).toUTC();
}

inline QDateTime defaultZoneDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return zoneDate(TimeZones::defaultTimeZone(), year, month, day, hour, minute, second);
}

// Lets gtest print dates readably.
inline void PrintTo(const QDateTime& date, std::ostream* os)
{
    *os << (date.isValid() ? date.toUTC().toString(Qt::ISODateWithMs).toStdString() : std::string("<no date>"));
}

// The quotes make empty texts and trailing spaces visible.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
