#include "DateManager.h"

#include "Clock.h"
#include "DateFormatter.h"
#include "IcuSupport.h"
#include "StringAdditions.h"
#include "Strings.h"
#include "TimeZones.h"

#include <unicode/dtptngen.h>

#include <QLocale>
#include <QMutex>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>

struct DateManager::Formatters
{
    mutable QMutex mutex;
    std::array<Formatter, FormatterCount> items;
};

namespace {

// The system zone's offset from GMT at the instant, in seconds.
int systemOffset(const QDateTime& date)
{
    return TimeZones::systemTimeZone().offsetFromUtc(date);
}

// Seconds for 0 <= v < 10^10, milliseconds otherwise.
QDateTime instantFromEpochValue(qint64 value)
{
    const qint64 seconds = (value >= 0 && value < 10'000'000'000LL) ? value : value / 1000;
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// The value of an epoch text or number; nothing for no value.
std::optional<qint64> epochValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::QString:
        return StringAdditions::leadingInteger(value.toString());
    case QMetaType::QByteArray:
        return StringAdditions::leadingInteger(QString::fromUtf8(value.toByteArray()));
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return std::nullopt;
        return qint64(std::trunc(d));
    }
    default: {
        bool ok = false;
        const qint64 v = value.toLongLong(&ok);
        return ok ? std::optional<qint64>(v) : std::nullopt;
    }
    }
}

// Whole seconds times 1,000; but readers take 0 <= v < 10^10 as seconds and anything
// else as milliseconds, so the few instants whose milliseconds would read as seconds
// (before 26 April 1970) are written in seconds. Every text reads back to its second,
// the minimum date and other dates before 1970 included.
QString epochText(const QDateTime& shifted)
{
    const qint64 seconds = shifted.toMSecsSinceEpoch() / 1000; // cut toward zero
    const qint64 milliseconds = seconds * 1000;
    if (milliseconds >= 0 && milliseconds < 10'000'000'000LL)
        return QString::number(seconds);
    return QString::number(milliseconds);
}

QString key(const char* name)
{
    return Strings::text(QString::fromLatin1(name));
}

} // namespace

DateManager::DateManager(const QString& userTimeZoneName)
    : m_formatters(std::make_unique<Formatters>())
{
    if (userTimeZoneName.isEmpty())
        m_userTimeZone = TimeZones::systemTimeZone();
    else
        m_userTimeZone = QTimeZone(userTimeZoneName.toUtf8());
    build();
}

DateManager::DateManager(const QTimeZone& userTimeZone)
    : m_userTimeZone(userTimeZone)
    , m_formatters(std::make_unique<Formatters>())
{
    build();
}

DateManager::~DateManager() = default;

QString DateManager::applicationLocaleIdentifier()
{
    const QString interfaceLocale = key("DateFormatMac_LocalIdentifier");
    const QLocale user;
    if (user.language() != QLocale::C && user.language() == QLocale(interfaceLocale).language())
        return user.name();
    return interfaceLocale;
}

QString DateManager::localisedPattern(const QString& dateTemplate)
{
    const QString localeId = applicationLocaleIdentifier();
    // Pattern generators are costly to build: one per locale and thread.
    thread_local std::map<std::string, std::unique_ptr<icu::DateTimePatternGenerator>> generators;
    auto& generator = generators[localeId.toStdString()];
    if (!generator) {
        UErrorCode status = U_ZERO_ERROR;
        generator.reset(icu::DateTimePatternGenerator::createInstance(IcuSupport::locale(localeId), status));
        if (U_FAILURE(status))
            generator.reset();
    }
    if (!generator)
        return dateTemplate;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString best = generator->getBestPattern(IcuSupport::toIcu(dateTemplate), status);
    return U_SUCCESS(status) ? IcuSupport::fromIcu(best) : dateTemplate;
}

QString DateManager::shortDatePattern()
{
    return localisedPattern(key("DateFormatMac_dd_MM_yyyy"));
}

void DateManager::build()
{
    const QString application = applicationLocaleIdentifier();
    const QString current; // the user's current locale
    const QTimeZone utc = TimeZones::utc();
    const QTimeZone system = TimeZones::systemTimeZone();
    const QTimeZone byDefault;
    const QTimeZone user = m_userTimeZone; // invalid: follows the default time zone

    const QString ddMMyyyy = shortDatePattern();
    const QString hhmm = key("DateFormatMac_HH_mm");
    // One date-time form for every screen, export popin and table alike.
    const QString dateTime = ddMMyyyy + QStringLiteral(" ") + hhmm;
    auto make = [](const QString& pattern, const QTimeZone& zone, const QString& locale) {
        return std::make_shared<DateFormatter>(pattern, zone, locale);
    };

    auto& f = m_formatters->items;
    f[Locale] = make(QString(), byDefault, application);
    f[YMDH] = make(QStringLiteral("yyyy-MM-dd-HH"), utc, current);
    f[YM] = make(QStringLiteral("yyyy-MM"), utc, current);
    f[YMD] = make(QStringLiteral("yyyy-MM-dd"), utc, current);
    f[Hm] = make(hhmm, utc, current);
    f[SQL] = make(QStringLiteral("yyyy-MM-dd HH:mm:ss.SSSSSS'Z'"), utc, current);
    f[StatGraphHome] = make(key("UcStatAllMonitoring_DateSentFormat"), utc, current);
    f[HomeScatterPlot] = make(dateTime, user, current);
    f[DayScatterPlot] = make(ddMMyyyy, user, current);
    f[HourScatterPlot] = make(key("DateFormatMac_HH_00"), user, current);
    f[MonthScatterPlot] = make(key("DateFormatMac_MM_yyyy"), user, current);
    // The range button sits beside tables of short dates: its template is localised like
    // theirs, so that it shows the same form.
    f[DatePicker] = make(localisedPattern(key("DateFormatMac_DatePicker")), system, application);
    f[ExportStat] = make(dateTime, utc, current);
    f[ListCriterion] = make(dateTime, utc, current);
    f[Blacklist] = make(dateTime, utc, current);
    f[BlacklistShort] = make(ddMMyyyy, utc, current);
    f[ExportStatLogo] = make(QStringLiteral("yyyyMMdd_HHmmss"), utc, current);
    f[ExportStatUser] = make(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"), user, current);
    f[UTC] = make(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"), utc, current);
    f[FullLocale] =
        DateFormatter::withStyles(DateFormatter::Style::Full, DateFormatter::Style::None, byDefault, application);
    f[FullTimeLocale] =
        DateFormatter::withStyles(DateFormatter::Style::Full, DateFormatter::Style::Short, byDefault, application);
    f[ImportAddressBook] = make(key("DateFormatMac_d_MM_yyyy"), utc, current);
    f[ButtonThemeDefaultName] = make(QStringLiteral("HH_mm_ss"), system, current);
    f[CalendarPersonnalised] = make(ddMMyyyy, system, current);
}

DateManager::Formatter DateManager::formatter(FormatterId id) const
{
    if (id < 0 || id >= FormatterCount)
        return nullptr;
    QMutexLocker locker(&m_formatters->mutex);
    return m_formatters->items[id];
}

void DateManager::setFormatter(FormatterId id, Formatter formatter)
{
    if (id < 0 || id >= FormatterCount)
        return;
    QMutexLocker locker(&m_formatters->mutex);
    m_formatters->items[id] = std::move(formatter);
}

const DateManager& DateManager::defaultInstance()
{
    static const DateManager instance;
    return instance;
}

// --- Formatting and reading -------------------------------------------------------------

QString DateManager::dateStringFromDate(const QDateTime& date, const Formatter& andFormatter)
{
    return andFormatter ? andFormatter->stringFromDate(date) : QString();
}

QString DateManager::dateStringFromDate(const QDateTime& date, const Formatter& andFormatter, const QTimeZone& timezone)
{
    return andFormatter ? andFormatter->stringFromDate(date, timezone) : QString();
}

QString DateManager::stringDateWithDate(const QDateTime& date, const QTimeZone& timezone,
                                        const Formatter& dateFormatter)
{
    if (!date.isValid())
        return QStringLiteral("");
    return dateStringFromDate(date, dateFormatter, timezone);
}

QString DateManager::dateWithFormat(const QString& dateTemplate, const QDateTime& date)
{
    return dateWithFormatWithTimeZone(dateTemplate, QTimeZone(), date);
}

QString DateManager::dateWithFormatWithTimeZone(const QString& dateTemplate, const QTimeZone& zone,
                                                const QDateTime& date)
{
    DateFormatter formatter(localisedPattern(dateTemplate), zone.isValid() ? zone : TimeZones::defaultTimeZone(),
                            applicationLocaleIdentifier());
    return formatter.stringFromDate(date);
}

QString DateManager::formatFullDate(const QDateTime& date, const QTimeZone& withTimeZone)
{
    return dateStringFromDate(date, defaultInstance().formatterFullLocale(), withTimeZone);
}

QString DateManager::formatFullTimeDate(const QDateTime& date, const QTimeZone& withTimeZone)
{
    return dateStringFromDate(date, defaultInstance().formatterFullTimeLocale(), withTimeZone);
}

QString DateManager::UTCtoString(const QDateTime& date)
{
    return dateStringFromDate(date, defaultInstance().formatterUTC());
}

QDateTime DateManager::stringToUTC(const QString& text)
{
    const Formatter f = defaultInstance().formatterUTC();
    return f ? f->dateFromString(text) : QDateTime();
}

QString DateManager::UTCtoStringWithFormat(const QDateTime& date, const QString& format)
{
    return DateFormatter(format, TimeZones::utc()).stringFromDate(date);
}

QDateTime DateManager::stringDateToNSDate(const QString& text, const QString& withFormat)
{
    return DateFormatter(withFormat).dateFromString(text);
}

QDateTime DateManager::getDateFormDateStringEvent(const QString& text)
{
    return DateFormatter(QStringLiteral("yyyyMMdd'T'HHmmssZ")).dateFromString(text);
}

QString DateManager::getDateLog()
{
    const QString now = DateFormatter(QStringLiteral("HH:mm:ss.SSSSSSS"), TimeZones::utc())
                            .stringFromDate(QDateTime::currentDateTimeUtc());
    return QStringLiteral("[%1]").arg(now);
}

QString DateManager::stringDateLocaleShortFormat(const QDateTime& date)
{
    return DateFormatter::withStyles(DateFormatter::Style::Short, DateFormatter::Style::None)->stringFromDate(date);
}

// --- Shifts and epoch texts -------------------------------------------------------------

QDateTime DateManager::DateToUTC(const QDateTime& date)
{
    if (!date.isValid())
        return QDateTime();
    return date.toUTC().addSecs(-systemOffset(date));
}

QDateTime DateManager::UTCToDate(const QDateTime& date)
{
    if (!date.isValid())
        return QDateTime();
    return date.toUTC().addSecs(systemOffset(date));
}

QString DateManager::dateToLocal(const QDateTime& date)
{
    if (!date.isValid())
        return QString();
    return epochText(DateToUTC(date));
}

QDateTime DateManager::localToDate(const QVariant& value)
{
    const auto v = epochValue(value);
    if (!v)
        return QDateTime();
    return UTCToDate(instantFromEpochValue(*v));
}

QString DateManager::dateToTimeInterval(const QDateTime& date)
{
    return dateToLocal(date);
}

QString DateManager::dateToTimeIntervalInSecond(const QDateTime& date)
{
    if (!date.isValid())
        return QString();
    const qint64 milliseconds = date.toMSecsSinceEpoch() - qint64(systemOffset(date)) * 1000;
    return QString::number(milliseconds / 1000); // cut toward zero
}

QDateTime DateManager::timeIntervalToDate(const QVariant& value)
{
    const auto v = epochValue(value);
    if (!v)
        return QDateTime();
    const QDateTime instant = instantFromEpochValue(*v);
    return instant.addSecs(-systemOffset(instant));
}

QDateTime DateManager::getExactlyToday()
{
    const QDateTime now = Clock::now();
    return now.addSecs(systemOffset(now));
}

QDateTime DateManager::getDateGMTfromDate(const QDateTime& date)
{
    if (!date.isValid())
        return QDateTime();
    return date.toUTC().addSecs(-systemOffset(date));
}

QDateTime DateManager::minDateValue()
{
    // 0001-01-01 00:00:00 UTC in the Julian calendar, two days before the proleptic
    // Gregorian date of that name.
    return QDateTime::fromSecsSinceEpoch(-62135769600LL, Qt::UTC);
}
