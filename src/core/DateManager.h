#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QVariant>

#include <memory>

class DateFormatter;

// The date formatters that the screens share, in the session's time zones, and the
// class-level operations on dates: formatting and reading texts, shifts between the
// system time zone and UTC, the epoch texts of local files, and calendar arithmetic.
//
// Dates are QDateTime instants; an invalid QDateTime stands for "no date". A zone
// argument may be an invalid QTimeZone, which means the default time zone (see
// TimeZones). Calendar fields are those of the Gregorian calendar (Julian before
// 15 October 1582), weeks start on Monday and are numbered as in ISO 8601.
class DateManager
{
public:
    using Formatter = std::shared_ptr<DateFormatter>;

    // The user time zone is the zone of that name; the system zone when the name is
    // empty. A name that names no zone leaves the user-zone formatters on the
    // default time zone.
    explicit DateManager(const QString& userTimeZoneName = QString());
    // An invalid zone leaves the user-zone formatters on the default time zone.
    explicit DateManager(const QTimeZone& userTimeZone);
    ~DateManager();
    DateManager(const DateManager&) = delete;
    DateManager& operator=(const DateManager&) = delete;

    // The user time zone; invalid when none was found.
    QTimeZone userTimeZone() const { return m_userTimeZone; }

    // The instance in the default zone that the class-level operations read their
    // zone-free formatters from (UTC texts, full dates in a given zone), and that a
    // caller without an account's instance uses.
    static const DateManager& defaultInstance();

    // The shared formatters (see the .cpp for their patterns, zones and locales).
    enum FormatterId
    {
        YMDH,
        YMD,
        YM,
        SQL,
        StatGraphHome,
        Hm,
        HourScatterPlot,
        DayScatterPlot,
        MonthScatterPlot,
        ExportStat,
        ExportStatLogo,
        ExportStatUser,
        ListCriterion,
        Blacklist,
        BlacklistShort,
        HomeScatterPlot,
        UTC,
        CalendarPersonnalised,
        Locale,
        DatePicker,
        FullLocale,
        FullTimeLocale,
        ImportAddressBook,
        ButtonThemeDefaultName,
        FormatterCount
    };
    Formatter formatter(FormatterId id) const;
    void setFormatter(FormatterId id, Formatter formatter);

    Formatter formatterYMDH() const { return formatter(YMDH); }
    Formatter formatterYMD() const { return formatter(YMD); }
    Formatter formatterYM() const { return formatter(YM); }
    Formatter formatterSQL() const { return formatter(SQL); }
    Formatter formatterStatGraphHome() const { return formatter(StatGraphHome); }
    Formatter formatterHm() const { return formatter(Hm); }
    Formatter formatterHourScatterPlot() const { return formatter(HourScatterPlot); }
    Formatter formatterDayScatterPlot() const { return formatter(DayScatterPlot); }
    Formatter formatterMonthScatterPlot() const { return formatter(MonthScatterPlot); }
    Formatter formatterExportStat() const { return formatter(ExportStat); }
    Formatter formatterExportStatLogo() const { return formatter(ExportStatLogo); }
    Formatter formatterExportStatUser() const { return formatter(ExportStatUser); }
    Formatter formatterListCriterion() const { return formatter(ListCriterion); }
    Formatter formatterBlacklist() const { return formatter(Blacklist); }
    Formatter formatterBlacklistShort() const { return formatter(BlacklistShort); }
    Formatter formatterHomeScatterPlot() const { return formatter(HomeScatterPlot); }
    Formatter formatterUTC() const { return formatter(UTC); }
    Formatter formatterCalendarPersonnalised() const { return formatter(CalendarPersonnalised); }
    Formatter formatterLocale() const { return formatter(Locale); }
    Formatter formatterDatePicker() const { return formatter(DatePicker); }
    Formatter formatterFullLocale() const { return formatter(FullLocale); }
    Formatter formatterFullTimeLocale() const { return formatter(FullTimeLocale); }
    Formatter formatterImportAddressBook() const { return formatter(ImportAddressBook); }
    Formatter formatterButtonThemeDefaultName() const { return formatter(ButtonThemeDefaultName); }

    void setFormatterYMDH(Formatter f) { setFormatter(YMDH, std::move(f)); }
    void setFormatterYMD(Formatter f) { setFormatter(YMD, std::move(f)); }
    void setFormatterYM(Formatter f) { setFormatter(YM, std::move(f)); }
    void setFormatterSQL(Formatter f) { setFormatter(SQL, std::move(f)); }
    void setFormatterStatGraphHome(Formatter f) { setFormatter(StatGraphHome, std::move(f)); }
    void setFormatterHm(Formatter f) { setFormatter(Hm, std::move(f)); }
    void setFormatterHourScatterPlot(Formatter f) { setFormatter(HourScatterPlot, std::move(f)); }
    void setFormatterDayScatterPlot(Formatter f) { setFormatter(DayScatterPlot, std::move(f)); }
    void setFormatterMonthScatterPlot(Formatter f) { setFormatter(MonthScatterPlot, std::move(f)); }
    void setFormatterExportStat(Formatter f) { setFormatter(ExportStat, std::move(f)); }
    void setFormatterExportStatLogo(Formatter f) { setFormatter(ExportStatLogo, std::move(f)); }
    void setFormatterExportStatUser(Formatter f) { setFormatter(ExportStatUser, std::move(f)); }
    void setFormatterListCriterion(Formatter f) { setFormatter(ListCriterion, std::move(f)); }
    void setFormatterBlacklist(Formatter f) { setFormatter(Blacklist, std::move(f)); }
    void setFormatterBlacklistShort(Formatter f) { setFormatter(BlacklistShort, std::move(f)); }
    void setFormatterHomeScatterPlot(Formatter f) { setFormatter(HomeScatterPlot, std::move(f)); }
    void setFormatterUTC(Formatter f) { setFormatter(UTC, std::move(f)); }
    void setFormatterCalendarPersonnalised(Formatter f) { setFormatter(CalendarPersonnalised, std::move(f)); }
    void setFormatterLocale(Formatter f) { setFormatter(Locale, std::move(f)); }
    void setFormatterDatePicker(Formatter f) { setFormatter(DatePicker, std::move(f)); }
    void setFormatterFullLocale(Formatter f) { setFormatter(FullLocale, std::move(f)); }
    void setFormatterFullTimeLocale(Formatter f) { setFormatter(FullTimeLocale, std::move(f)); }
    void setFormatterImportAddressBook(Formatter f) { setFormatter(ImportAddressBook, std::move(f)); }
    void setFormatterButtonThemeDefaultName(Formatter f) { setFormatter(ButtonThemeDefaultName, std::move(f)); }

    // The locale of the interface language: the user's own locale when it speaks that
    // language (day-first dates for a British user of the English interface), else the
    // strings table's ("DateFormatMac_LocalIdentifier").
    static QString applicationLocaleIdentifier();
    // The pattern that renders a template's fields in the application locale:
    // "dd/MM/yyyy" gives "MM/dd/yyyy" in American English.
    static QString localisedPattern(const QString& dateTemplate);
    // The interface's one short-date pattern: "DateFormatMac_dd_MM_yyyy" localised. Every
    // screen that shows a day as digits uses it, so one language never shows two orders.
    static QString shortDatePattern();

    // --- Formatting and reading ---------------------------------------------------
    // A formatter given a zone keeps it: later users of that formatter see it.
    static QString dateStringFromDate(const QDateTime& date, const Formatter& andFormatter);
    static QString dateStringFromDate(const QDateTime& date, const Formatter& andFormatter, const QTimeZone& timezone);
    // An empty text (not a null one) for no date.
    static QString stringDateWithDate(const QDateTime& date, const QTimeZone& timezone, const Formatter& dateFormatter);
    // The template ("dd/MM/yyyy") localised for the application locale.
    static QString dateWithFormat(const QString& dateTemplate, const QDateTime& date);
    static QString dateWithFormatWithTimeZone(const QString& dateTemplate, const QTimeZone& zone,
                                              const QDateTime& date);
    static QString formatFullDate(const QDateTime& date, const QTimeZone& withTimeZone);
    static QString formatFullTimeDate(const QDateTime& date, const QTimeZone& withTimeZone);
    // "yyyyMMdd'T'HHmmss'Z'" in UTC.
    static QString UTCtoString(const QDateTime& date);
    static QDateTime stringToUTC(const QString& text);
    static QString UTCtoStringWithFormat(const QDateTime& date, const QString& format);
    // Read in the default time zone; no date when the text does not match.
    static QDateTime stringDateToNSDate(const QString& text, const QString& withFormat);
    // "yyyyMMdd'T'HHmmssZ": the numeric offset of the text applies.
    static QDateTime getDateFormDateStringEvent(const QString& text);
    // "[HH:mm:ss.SSSSSSS]" of the present moment in UTC.
    static QString getDateLog();
    static QString stringDateLocaleShortFormat(const QDateTime& date);

    // --- Shifts by the system zone's offset, epoch texts -----------------------------
    static QDateTime DateToUTC(const QDateTime& date);
    static QDateTime UTCToDate(const QDateTime& date);
    // The epoch text of DateToUTC(date): milliseconds since 1970 (whole seconds times
    // 1,000), or seconds before 26 April 1970 (see localToDate). localToDate gives the
    // date back to the second.
    static QString dateToLocal(const QDateTime& date);
    // A text or a number: 0 <= v < 10^10 counts seconds, anything else milliseconds.
    static QDateTime localToDate(const QVariant& value);
    static QString dateToTimeInterval(const QDateTime& date);
    static QString dateToTimeIntervalInSecond(const QDateTime& date);
    static QDateTime timeIntervalToDate(const QVariant& value);
    static QDateTime getExactlyToday();
    static QDateTime getDateGMTfromDate(const QDateTime& date);
    // 1 January of year 1, 00:00:00 UTC (Julian calendar): stands for "no date" in rows.
    static QDateTime minDateValue();

    // --- Calendar arithmetic (default time zone) -----------------------------------
    static QDateTime dateMoreDays(const QDateTime& date, int count);
    static QDateTime dateMoreHours(const QDateTime& date, int count);
    static QDateTime dateMoreMinutes(const QDateTime& date, int count);
    static QDateTime dateMoreMonths(const QDateTime& date, int count);
    static QDateTime dateMoreYear(const QDateTime& date, int count);
    static QDateTime getPreviousYearFromDate(const QDateTime& date);
    // Back by |n| months, whatever the sign of n.
    static QDateTime getPreviousMonthFromDate(const QDateTime& date, int n);
    static QDateTime getPreviousDateFromDate(const QDateTime& date);
    static QDateTime getNextDateFromDate(const QDateTime& date);
    static QDateTime getNextMonthFromDate(const QDateTime& date);

    // --- Building dates (UTC) -------------------------------------------------------
    // Numbers, or texts read as integers.
    static QDateTime dateWithHour(const QVariant& hour, const QVariant& day, const QVariant& month,
                                  const QVariant& year);
    // The calendar day in UTC, at the present hour of the default zone taken as UTC hour.
    static QDateTime getDateWithDay(const QString& day, int withMonth, int withYear);
    static QDateTime dateWithDay(int day, int month, int year);
    static QDateTime getFirstDayOfMonthWithMonthNumber(int month, int inYear);
    static QDateTime getToday();
    static QDateTime dateAtBeginningOfDayForDate(const QDateTime& date);
    static QDateTime dateAtBeginningOfHourForDate(const QDateTime& date);
    static QDateTime dateAtBeginningOfMonthForDate(const QDateTime& date);
    static QDateTime firstDayOfYear(const QDateTime& date);
    static QDateTime firstDayOfMonth(const QDateTime& date);
    static QDateTime lastDayOfMonth(const QDateTime& date);
    // The Monday on or before the date, at 00:00 UTC.
    static QDateTime firstDayOfWeek(const QDateTime& date);
    // The Monday of the numbered week of that week-based year, at 00:00 UTC.
    static QDateTime getFirstDayOfWeekNumber(int week, int inYear);
    static QDateTime getLastDayOfWeekNumber(int week, int inYear);
    static QDateTime getNextWeekFromDate(const QDateTime& date);
    // Weekday 1 (Monday) to 7 (Sunday); no date for another number.
    static QDateTime getPreviousDayOfWeek(int weekday, const QDateTime& fromDate);
    static QDateTime getValideDateFrome(const QDateTime& date, const QDateTime& andTime);

    // --- Reading fields (UTC unless said) ---------------------------------------------
    static int getYearNumberOfDate(const QDateTime& date);
    static int getMonthNumberOfDate(const QDateTime& date);
    static int getDateNumberOfDate(const QDateTime& date);
    static int getDayNumberOfDate(const QDateTime& date);
    static int getHourNumberOfDate(const QDateTime& date);
    static int getMinuteNumberOfDate(const QDateTime& date);
    static int getLastDayNumberOfMonth(const QDateTime& date);
    static int countDaysInMonthFromDate(const QDateTime& date);
    // Default time zone: Monday 1 to Sunday 7.
    static int getDayOfWeek(const QDateTime& date);
    // Default time zone: the ISO 8601 week number.
    static int getNumberOfWeekFromDate(const QDateTime& date);
    static bool isYearWith53Weeks(int year);

    // --- Comparing (UTC fields, except the week) -------------------------------------
    static bool isSameWeekBetween(const QDateTime& a, const QDateTime& b);
    static bool isSameMonthBetween(const QDateTime& a, const QDateTime& b);
    static bool isSameMonthAndYearBetween(const QDateTime& a, const QDateTime& b);
    // 1 when a comes before b, 0 when equal, -1 when after.
    static int isSameMonthYearBetween(const QDateTime& a, const QDateTime& andDate);
    static int isSameDayMonthYearBetween(const QDateTime& a, const QDateTime& andDate);
    static int isSameMinuteHourDayMonthYearBetween(const QDateTime& a, const QDateTime& andDate);

    // --- Differences ------------------------------------------------------------------
    static qint64 nbMinutesBetweenTwoDate(const QDateTime& a, const QDateTime& b);
    static qint64 nbHoursBetweenTwoDate(const QDateTime& a, const QDateTime& b);
    static qint64 nbDayBetweenTwoDate(const QDateTime& a, const QDateTime& b);
    static qint64 nbWeeksBetweenTwoDate(const QDateTime& a, const QDateTime& b);
    // Signed: positive when a is later.
    static qint64 relativeNbDayBetweenTwoDate(const QDateTime& a, const QDateTime& b);
    static int nbMonthBetweenFromDate(const QDateTime& from, const QDateTime& toDate);
    static int nbYearsBetweenFromDate(const QDateTime& from, const QDateTime& to);

    // --- Names and texts ----------------------------------------------------------------
    // 1 Monday ... 6 Saturday, 0 or 7 Sunday, in the application locale.
    static QString getDayOfTheWeek(int n);
    static QString getDayOfTheWeekfordate(const QDateTime& date);
    static QString getMonthNameWithMonthNumber(int n);
    // How long ago the date was ("5 minutes ago"), relative to `now` (the present
    // moment when invalid).
    static QString relativeTimeFromDate(const QDateTime& date, const QDateTime& now = QDateTime());

private:
    void build();

    QTimeZone m_userTimeZone;
    struct Formatters;
    std::unique_ptr<Formatters> m_formatters;
};
