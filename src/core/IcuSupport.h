#pragma once

// Glue between Qt values and ICU, for the date and number code of the core only:
// keep ICU headers out of public headers.

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace IcuSupport {

inline icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

inline QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

inline UDate toUDate(const QDateTime& date)
{
    return UDate(date.toMSecsSinceEpoch());
}

QDateTime fromUDate(UDate date);

// The ICU zone of a Qt zone; an invalid zone means the default time zone.
std::unique_ptr<icu::TimeZone> timeZone(const QTimeZone& zone);

// Locales always use the Gregorian calendar and Latin digits: dates are written for
// files, statements and people alike, and must not change calendar or digits with
// the machine's region settings.
icu::Locale locale(const QString& identifier);
// The user's current locale (the process's), see above.
icu::Locale currentLocale();

// A Gregorian calendar (Julian before October 1582) in the zone, weeks starting on
// Monday and numbered as in ISO 8601 (the first week holds at least four days).
std::unique_ptr<icu::Calendar> calendar(const QTimeZone& zone);

} // namespace IcuSupport
