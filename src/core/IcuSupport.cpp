/*
 * Builds the ICU objects that match Qt's dates, zones and locale names. Each zone is looked up
 * once per id and thread, then handed out as a copy, which calendar() passes on to the calendar it
 * makes. The current locale goes through locale() too, so one place fixes calendar and digits.
 */
#include "IcuSupport.h"

#include "TimeZones.h"

#include <unicode/gregocal.h>
#include <unicode/simpletz.h>

#include <cmath>
#include <map>
#include <string>

namespace IcuSupport {

QDateTime fromUDate(UDate date)
{
    // ICU dates are doubles in milliseconds: floor takes -0.5 to -1, the millisecond it lies in,
    // where the cast alone would give 0.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(date)), Qt::UTC);
}

std::unique_ptr<icu::TimeZone> timeZone(const QTimeZone& requested)
{
    const QTimeZone zone = requested.isValid() ? requested : TimeZones::defaultTimeZone();
    const QByteArray id = zone.id();
    // Zone rules are loaded from ICU's data at each creation: keep one per id and thread.
    thread_local std::map<std::string, std::unique_ptr<icu::TimeZone>> cache;
    auto it = cache.find(id.toStdString());
    if (it == cache.end()) {
        std::unique_ptr<icu::TimeZone> created(
            icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id.toStdString())));
        if (!created || *created == icu::TimeZone::getUnknown()) {
            if (zone == QTimeZone::systemTimeZone())
                created.reset(icu::TimeZone::detectHostTimeZone());
            if (!created || *created == icu::TimeZone::getUnknown()) {
                // Fixed-offset zones ("UTC+01:00") and names unknown to ICU's data.
                const int offset = zone.offsetFromUtc(QDateTime::currentDateTimeUtc());
                // Qt gives the offset in seconds, ICU takes milliseconds: 3600 becomes 3600000. It
                // is the offset of this moment, cached without daylight saving rules.
                created = std::make_unique<icu::SimpleTimeZone>(offset * 1000,
                                                                icu::UnicodeString::fromUTF8(id.toStdString()));
            }
        }
        it = cache.emplace(id.toStdString(), std::move(created)).first;
    }
    return std::unique_ptr<icu::TimeZone>(it->second->clone());
}

icu::Locale locale(const QString& identifier)
{
    icu::Locale result(identifier.toUtf8().constData());
    if (result.isBogus())
        result = icu::Locale::getRoot();
    UErrorCode status = U_ZERO_ERROR;
    result.setKeywordValue("calendar", "gregorian", status);
    // ICU calls do nothing on a status that already failed, so the second keyword needs a fresh
    // one.
    status = U_ZERO_ERROR;
    result.setKeywordValue("numbers", "latn", status);
    return result;
}

icu::Locale currentLocale()
{
    return locale(QString::fromUtf8(icu::Locale::getDefault().getBaseName()));
}

std::unique_ptr<icu::Calendar> calendar(const QTimeZone& zone)
{
    UErrorCode status = U_ZERO_ERROR;
    // The calendar adopts the zone and deletes it, hence release().
    auto result = std::make_unique<icu::GregorianCalendar>(timeZone(zone).release(), icu::Locale::getRoot(), status);
    result->setFirstDayOfWeek(UCAL_MONDAY);
    result->setMinimalDaysInFirstWeek(4);
    return result;
}

} // namespace IcuSupport
