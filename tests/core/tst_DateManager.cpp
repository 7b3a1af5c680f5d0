/*
 * Checks the formatters a DateManager hands out, its static conversions, the epoch texts and the
 * offsets of TimeZoneOffset. Results rest on the zone given to the manager and on process-wide
 * state: the default and system time zones, the interface language and the default QLocale. Tests
 * that compare localised texts set the language, and where needed the locale, before they build a
 * manager or call a static method. The shifts follow the machine's own zone, so their expected
 * values are worked out through systemOffset instead of being written as literals.
 */
#include "DateTestSupport.h"

#include "core/DateFormatter.h"
#include "core/DateManager.h"
#include "core/Functions.h"
#include "core/TimeZoneOffset.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QTimeZone kUtc("UTC");
const QTimeZone kParis("Europe/Paris");
// Summer time began there on 8 March 2015, so on 7 March the offset is still -05:00.
const QTimeZone kNewYork("America/New_York");

// Seconds to add to UTC for the system zone's local time at that instant, summer time included. It
// asks for the system zone and not the default one, which other tests change.
int systemOffset(const QDateTime& date)
{
    return QTimeZone::systemTimeZone().offsetFromUtc(date);
}

} // namespace

// --- Shared formatters ----------------------------------------------------------------

TEST(DateManagerFormatters, SqlTextIsUtcWhateverTheDefaultAndUserZones)
{
    // Neither zone is UTC, so a formatter that took one of them would show it: 09:05 UTC would
    // read 14:35 in Kolkata or 04:05 in New York.
    DefaultTimeZone zone("Asia/Kolkata");
    const DateManager manager(QStringLiteral("America/New_York"));
    const auto sql = manager.formatterSQL();
    EXPECT_EQ(sql->stringFromDate(utcDate(2015, 3, 7, 9, 5, 3, 250)), QStringLiteral("2015-03-07 09:05:03.250000Z"));
    EXPECT_EQ(sql->stringFromDate(DateManager::minDateValue()), QStringLiteral("0001-01-01 00:00:00.000000Z"));
    EXPECT_EQ(manager.formatterUTC()->stringFromDate(utcDate(2015, 3, 7, 9, 5, 3)), QStringLiteral("20150307T090503Z"));
    EXPECT_EQ(manager.formatterExportStatLogo()->stringFromDate(utcDate(2015, 3, 7, 9, 5, 3)),
              QStringLiteral("20150307_090503"));
    // At 23:05 UTC it is already 8 March in Kolkata and 18:05 in New York, so both the day and the
    // hour tell which zone was used.
    EXPECT_EQ(manager.formatterYMDH()->stringFromDate(utcDate(2015, 3, 7, 23, 5)), QStringLiteral("2015-03-07-23"));
}

TEST(DateManagerFormatters, UserZoneFormattersUseTheNamedZone)
{
    const DateManager manager(QStringLiteral("America/New_York"));
    EXPECT_EQ(manager.userTimeZone(), kNewYork);
    const QDateTime date = utcDate(2015, 3, 7, 9, 5);
    // 09:05 UTC is 04:05 in New York; the text ends in 00 because this formatter shows the hour
    // and not the minutes.
    EXPECT_EQ(manager.formatterHourScatterPlot()->stringFromDate(date), QStringLiteral("04:00"));
    // The closing Z is plain text here: the hour written is New York's 04, not 09 as formatterUTC
    // would give.
    EXPECT_EQ(manager.formatterExportStatUser()->stringFromDate(date), QStringLiteral("20150307T040500Z"));
    EXPECT_EQ(manager.formatterDayScatterPlot()->timeZone(), kNewYork);
    EXPECT_EQ(manager.formatterMonthScatterPlot()->timeZone(), kNewYork);
    EXPECT_EQ(manager.formatterHomeScatterPlot()->timeZone(), kNewYork);
    // UTC ones stay in UTC.
    EXPECT_EQ(manager.formatterBlacklist()->timeZone(), kUtc);
    // 01:00 UTC is still 6 March in New York, so the 7th shows that this formatter stays in UTC.
    EXPECT_EQ(manager.formatterYMD()->stringFromDate(utcDate(2015, 3, 7, 1)), QStringLiteral("2015-03-07"));
}

TEST(DateManagerFormatters, EmptyZoneNameMeansTheSystemZone)
{
    // Both managers are created before the first turn, and each is deleted at the end of its own.
    // The checks are EXPECT and not ASSERT, since returning from inside the loop would skip the
    // delete.
    for (const DateManager* manager : {new DateManager(), new DateManager(QStringLiteral(""))}) {
        EXPECT_EQ(manager->userTimeZone(), QTimeZone::systemTimeZone());
        for (auto f : {manager->formatterHomeScatterPlot(), manager->formatterDayScatterPlot(),
                       manager->formatterHourScatterPlot(), manager->formatterMonthScatterPlot(),
                       manager->formatterExportStatUser()})
            EXPECT_EQ(f->timeZone(), QTimeZone::systemTimeZone());
        delete manager;
    }
}

TEST(DateManagerFormatters, UnknownZoneNameLeavesUserFormattersOnTheDefaultZone)
{
    // An unknown name is not replaced by the system zone, as an empty one is: the zone stays
    // invalid, and the formatters follow the default zone.
    const DateManager manager(QStringLiteral("Nowhere/Atlantis"));
    EXPECT_FALSE(manager.userTimeZone().isValid());
    EXPECT_FALSE(manager.formatterDayScatterPlot()->timeZone().isValid());
    // Set after the manager was built, and still followed: 09:05 UTC is 10:05 in Paris, written
    // 10:00 because the minutes are not shown.
    DefaultTimeZone zone(kParis);
    EXPECT_EQ(manager.formatterHourScatterPlot()->stringFromDate(utcDate(2015, 3, 7, 9, 5)), QStringLiteral("10:00"));
}

TEST(DateManagerFormatters, ZonesAndLocalesOfTheTable)
{
    // Comes before the manager: the language fr is what gives the formatters below the locale
    // fr_FR.
    InterfaceLanguage language(QStringLiteral("fr"));
    const DateManager manager(kParis);
    const QTimeZone system = QTimeZone::systemTimeZone();
    // The manager was given Paris, yet the date picker, the theme name and the custom calendar
    // range take the system zone. The two locale formatters have no zone of their own, so they
    // follow the default one.
    EXPECT_EQ(manager.formatterDatePicker()->timeZone(), system);
    EXPECT_EQ(manager.formatterDatePicker()->localeIdentifier(), QStringLiteral("fr_FR"));
    EXPECT_EQ(manager.formatterButtonThemeDefaultName()->timeZone(), system);
    EXPECT_EQ(manager.formatterCalendarPersonnalised()->timeZone(), system);
    EXPECT_FALSE(manager.formatterLocale()->timeZone().isValid());
    EXPECT_FALSE(manager.formatterFullLocale()->timeZone().isValid());
    EXPECT_EQ(manager.formatterFullLocale()->localeIdentifier(), QStringLiteral("fr_FR"));
    EXPECT_EQ(manager.formatterSQL()->dateFormat(), QStringLiteral("yyyy-MM-dd HH:mm:ss.SSSSSS'Z'"));
    // Built from the same localised texts, a day pattern, a space and a time pattern, so the
    // expectation follows the interface language.
    EXPECT_EQ(manager.formatterExportStat()->dateFormat(), Strings::text(QStringLiteral("DateFormatMac_dd_MM_yyyy")) +
                                                               QStringLiteral(" ") +
                                                               Strings::text(QStringLiteral("DateFormatMac_HH_mm")));
    // Day first comes from the French interface; 09:05 instead of Paris's 10:05 shows that the
    // zone is UTC.
    EXPECT_EQ(manager.formatterBlacklist()->stringFromDate(utcDate(2015, 3, 7, 9, 5)),
              QStringLiteral("07/03/2015 09:05"));
}

// One language never shows a day in two orders: the shared formatters, the localised
// templates and the short-date pattern agree, and follow the user's locale when it speaks
// the interface's language.
TEST(DateManagerFormatters, OneShortDateOrderPerLanguageAndUserLocale)
{
    struct Case
    {
        const char* language;
        const char* userLocale;
        const char* day; // 7 March 2015
    };
    // C matches neither interface language, so the language's own order applies, as it does for
    // English with fr_FR. English with en_GB turns to day first because the languages match.
    // French with fr_CA puts the year first, so the locale's whole form is taken and not just the
    // order of day and month.
    const Case cases[] = {
        {"en", "C", "03/07/2015"},     {"en", "en_US", "03/07/2015"}, {"en", "en_GB", "07/03/2015"},
        {"en", "fr_FR", "03/07/2015"}, {"fr", "C", "07/03/2015"},     {"fr", "fr_CA", "2015-03-07"},
        {"fr", "en_GB", "07/03/2015"},
    };
    const QDateTime date = utcDate(2015, 3, 7, 9, 5);
    // A QLocale built without arguments is a copy of the current default, which the last line of
    // the test puts back. An ASSERT in the loop could return before that line and leave a case's
    // locale to later tests.
    const QLocale previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " / " + c.userLocale);
        InterfaceLanguage language(QString::fromLatin1(c.language));
        QLocale::setDefault(QLocale(QString::fromLatin1(c.userLocale)));
        // A new manager per turn, built once the language and the locale are set, so no formatter
        // made for an earlier case is compared.
        const DateManager manager(kUtc);
        const QString day = QString::fromLatin1(c.day);
        EXPECT_EQ(DateFormatter(DateManager::shortDatePattern(), kUtc).stringFromDate(date), day);
        EXPECT_EQ(DateManager::dateWithFormatWithTimeZone(Strings::text(QStringLiteral("DateFormatMac_dd_MM_yyyy")),
                                                          kUtc, date),
                  day);
        EXPECT_EQ(manager.formatterBlacklistShort()->stringFromDate(date), day);
        // This text and the next carry the time after the day, so only their start is compared.
        EXPECT_TRUE(manager.formatterExportStat()->stringFromDate(date).startsWith(day));
        EXPECT_TRUE(Functions::fancyDateWithDateWithTimeZone(date, kUtc).startsWith(day));
    }
    QLocale::setDefault(previous);
}

// The report screens put the range button, the chart, the campaigns table and the export
// popin side by side, the sends tables and the test-and-send page their dates and times:
// every formatter they use speaks one day form and one day-and-time form per language.
TEST(DateManagerFormatters, OneDayFormAndOneDayAndTimeFormPerLanguage)
{
    struct Case
    {
        const char* language;
        const char* day; // 7 March 2015, 09:05 UTC
        const char* dayAndTime;
    };
    const Case cases[] = {
        {"en", "03/07/2015", "03/07/2015 09:05"},
        {"fr", "07/03/2015", "07/03/2015 09:05"},
    };
    const QDateTime date = utcDate(2015, 3, 7, 9, 5);
    const QLocale previous;
    // With the C locale as the default, the order of day and month comes from the interface
    // language alone.
    QLocale::setDefault(QLocale::c());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        InterfaceLanguage language(QString::fromLatin1(c.language));
        DateManager manager(kUtc);
        const QString day = QString::fromLatin1(c.day);
        const QString dayAndTime = QString::fromLatin1(c.dayAndTime);
        // The name is there to tell in a failure message which screen's formatter differed, as the
        // loops run the same check on them all.
        const struct
        {
            const char* name;
            DateManager::Formatter formatter;
        } days[] = {{"date picker", manager.formatterDatePicker()},
                    {"custom range", manager.formatterCalendarPersonnalised()},
                    {"chart days", manager.formatterDayScatterPlot()},
                    {"short blacklist", manager.formatterBlacklistShort()}},
          dayAndTimes[] = {{"chart annotation", manager.formatterHomeScatterPlot()},
                           {"export popin", manager.formatterExportStat()},
                           {"campaigns table", manager.formatterListCriterion()},
                           {"blacklists table", manager.formatterBlacklist()}};
        // UTC is passed with the date because some of these formatters, such as the date picker,
        // are in the system zone and would otherwise give a text that depends on the machine.
        // Passing it also changes their zone for good, which is harmless as the manager lasts for
        // one turn.
        for (const auto& entry : days)
            EXPECT_EQ(entry.formatter->stringFromDate(date, kUtc), day) << entry.name;
        for (const auto& entry : dayAndTimes)
            EXPECT_EQ(entry.formatter->stringFromDate(date, kUtc), dayAndTime) << entry.name;
        EXPECT_EQ(Functions::shortDateText(date, kUtc), day);
        EXPECT_EQ(DateManager::dateWithFormatWithTimeZone(Strings::text(QStringLiteral("DateFormatMac_dd_MM_yyyy")),
                                                          kUtc, date),
                  day);
        EXPECT_EQ(Functions::fancyDateWithDateWithTimeZone(date, kUtc), dayAndTime);
        // Functions gives the pattern itself here, so it must be usable as it stands in a
        // DateFormatter and agree with the texts above.
        EXPECT_EQ(DateFormatter(Functions::dateTimePattern(), kUtc).stringFromDate(date), dayAndTime);
    }
    QLocale::setDefault(previous);
}

TEST(DateManagerFormatters, FormattersCanBeReplaced)
{
    DateManager manager(kUtc);
    auto replacement = std::make_shared<DateFormatter>(QStringLiteral("yyyy"), kUtc);
    manager.setFormatterYM(replacement);
    // Compares pointers: the getter must return the very object that was set, not an equal copy.
    EXPECT_EQ(manager.formatterYM(), replacement);
}

// --- Class-level formatting -------------------------------------------------------------

TEST(DateManagerFormatting, ZoneGivenToASharedFormatterStays)
{
    // The calls below depend on their order. The first sees UTC, the second stores Paris in the
    // formatter, and the third, without a zone, still gets 13:00.
    auto formatter = std::make_shared<DateFormatter>(QStringLiteral("HH:mm"), kUtc);
    const QDateTime noon = utcDate(2015, 1, 15, 12);
    EXPECT_EQ(DateManager::dateStringFromDate(noon, formatter), QStringLiteral("12:00"));
    EXPECT_EQ(DateManager::dateStringFromDate(noon, formatter, kParis), QStringLiteral("13:00"));
    EXPECT_EQ(DateManager::dateStringFromDate(noon, formatter), QStringLiteral("13:00"));
    {
        DefaultTimeZone zone("Asia/Kolkata");
        // Passing an invalid zone differs from passing none: it takes the default zone of the
        // moment, so noon UTC becomes 17:30 instead of staying at Paris's 13:00.
        EXPECT_EQ(DateManager::dateStringFromDate(noon, formatter, QTimeZone()), QStringLiteral("17:30"));
    }
    // A missing formatter gives an empty text, so callers need not test the pointer first.
    EXPECT_TRUE(DateManager::dateStringFromDate(noon, nullptr).isEmpty());
}

TEST(DateManagerFormatting, NoDateGivesAnEmptyTextNotANullOne)
{
    auto formatter = std::make_shared<DateFormatter>(QStringLiteral("HH:mm"), kUtc);
    // Zone and formatter are both given, so the missing date is the one reason for an empty text.
    // Both checks below are needed, because isEmpty is also true of a null QString.
    const QString text = DateManager::stringDateWithDate(QDateTime(), kParis, formatter);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(text.isNull());
    EXPECT_EQ(DateManager::stringDateWithDate(utcDate(2015, 1, 15, 12), kParis, formatter), QStringLiteral("13:00"));
}

// The template says which fields to show, and the language decides their order: dd/MM/yyyy gives
// 03/07/2015 in English and 07/03/2015 in French. With MM/yyyy, English keeps the order as
// written.
TEST(DateManagerFormatting, TemplatesAreLocalisedForTheInterfaceLanguage)
{
    const QDateTime date = utcDate(2015, 3, 7, 12);
    {
        InterfaceLanguage language(QStringLiteral("en"));
        EXPECT_EQ(DateManager::dateWithFormatWithTimeZone(QStringLiteral("dd/MM/yyyy"), kUtc, date),
                  QStringLiteral("03/07/2015"));
        EXPECT_EQ(DateManager::dateWithFormatWithTimeZone(QStringLiteral("MM/yyyy"), kUtc, date),
                  QStringLiteral("03/2015"));
    }
    {
        InterfaceLanguage language(QStringLiteral("fr"));
        EXPECT_EQ(DateManager::dateWithFormatWithTimeZone(QStringLiteral("dd/MM/yyyy"), kUtc, date),
                  QStringLiteral("07/03/2015"));
        // dateWithFormat takes no zone and uses the default one: 02:00 UTC on the 7th is 21:00 on
        // the 6th in New York.
        DefaultTimeZone zone(kNewYork);
        EXPECT_EQ(DateManager::dateWithFormat(QStringLiteral("dd/MM/yyyy"), utcDate(2015, 3, 7, 2)),
                  QStringLiteral("06/03/2015"));
    }
}

TEST(DateManagerFormatting, FullDatesInTheGivenZone)
{
    InterfaceLanguage language(QStringLiteral("en"));
    // Half an hour before midnight UTC, so Paris is already at 00:30 on Sunday the 8th; the day of
    // the week and the date must change together.
    const QDateTime lateEvening = utcDate(2015, 3, 7, 23, 30);
    EXPECT_EQ(DateManager::formatFullDate(lateEvening, kUtc), QStringLiteral("Saturday, March 7, 2015"));
    EXPECT_EQ(DateManager::formatFullDate(lateEvening, kParis), QStringLiteral("Sunday, March 8, 2015"));
    // 00:30 is 12:30 on the 12-hour clock of the English format. The rest of the text is left
    // open.
    EXPECT_TRUE(DateManager::formatFullTimeDate(lateEvening, kParis).contains(QStringLiteral("12:30")));
}

TEST(DateManagerFormatting, UtcTextsRoundTrip)
{
    const QDateTime date = utcDate(2015, 3, 7, 9, 5, 3);
    EXPECT_EQ(DateManager::UTCtoString(date), QStringLiteral("20150307T090503Z"));
    EXPECT_EQ(DateManager::stringToUTC(QStringLiteral("20150307T090503Z")), date);
    // A text in another form gives an invalid date, not a partly read one.
    EXPECT_FALSE(DateManager::stringToUTC(QStringLiteral("2015-03-07")).isValid());
    // The pattern is used as written, unlike the templates above: the year stays first whatever
    // the language, and the quoted h is plain text.
    EXPECT_EQ(DateManager::UTCtoStringWithFormat(date, QStringLiteral("yyyy/MM/dd HH'h'mm")),
              QStringLiteral("2015/03/07 09h05"));
}

TEST(DateManagerFormatting, EventDatesCarryTheirOffset)
{
    // Both texts name one instant: 10:05:03 less 1 h, and 04:05:03 plus 5 h, are 09:05:03 UTC.
    // Without an offset the text is refused, and no default zone is put in its place.
    EXPECT_EQ(DateManager::getDateFormDateStringEvent(QStringLiteral("20150307T100503+0100")),
              utcDate(2015, 3, 7, 9, 5, 3));
    EXPECT_EQ(DateManager::getDateFormDateStringEvent(QStringLiteral("20150307T040503-0500")),
              utcDate(2015, 3, 7, 9, 5, 3));
    EXPECT_FALSE(DateManager::getDateFormDateStringEvent(QStringLiteral("20150307T100503")).isValid());
}

TEST(DateManagerFormatting, TextsReadInTheDefaultZone)
{
    DefaultTimeZone zone(kParis);
    // The text carries no zone, so 10:00 is taken as Paris time, which is 09:00 UTC.
    EXPECT_EQ(DateManager::stringDateToNSDate(QStringLiteral("07/03/2015 10:00"), QStringLiteral("dd/MM/yyyy HH:mm")),
              utcDate(2015, 3, 7, 9));
    // A missing time makes the date invalid; it is not read as midnight.
    EXPECT_FALSE(
        DateManager::stringDateToNSDate(QStringLiteral("07/03/2015"), QStringLiteral("dd/MM/yyyy HH:mm")).isValid());
}

TEST(DateManagerFormatting, LogDateHasSevenFractionDigits)
{
    // The text is made from the current time, so its shape can be checked but not its value.
    static const QRegularExpression shape(QStringLiteral(R"(^\[\d\d:\d\d:\d\d\.\d{7}\]$)"));
    EXPECT_TRUE(shape.match(DateManager::getDateLog()).hasMatch()) << DateManager::getDateLog().toStdString();
    EXPECT_FALSE(DateManager::stringDateLocaleShortFormat(utcDate(2015, 3, 7)).isEmpty());
}

// --- Shifts and epoch texts -------------------------------------------------------------

TEST(DateManagerShifts, MoveBySystemOffsetAtTheDate)
{
    // A winter date, a summer date and one before 1970, so that the offset must be looked up at
    // the date itself. The methods move the instant and do not just relabel it: with a system
    // offset of +1 h, DateToUTC turns 00:00 UTC into 23:00 UTC of the day before, and UTCToDate
    // turns it into 01:00.
    for (const QDateTime& date : {utcDate(2015, 1, 1), utcDate(2015, 7, 1, 12), utcDate(1969, 12, 31, 23)}) {
        EXPECT_EQ(DateManager::DateToUTC(date), date.addSecs(-systemOffset(date)));
        EXPECT_EQ(DateManager::UTCToDate(date), date.addSecs(systemOffset(date)));
        EXPECT_EQ(DateManager::getDateGMTfromDate(date), date.addSecs(-systemOffset(date)));
    }
    EXPECT_FALSE(DateManager::DateToUTC(QDateTime()).isValid());
    EXPECT_FALSE(DateManager::UTCToDate(QDateTime()).isValid());

    // The clock moves on during the call, so the result is held between two readings, both shifted
    // by the system offset as getExactlyToday does.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QDateTime today = DateManager::getExactlyToday();
    const QDateTime after = QDateTime::currentDateTimeUtc();
    EXPECT_GE(today, before.addSecs(systemOffset(before)));
    EXPECT_LE(today, after.addSecs(systemOffset(after)));
}

TEST(DateManagerShifts, MinimumDateIsYearOneOfTheJulianCalendar)
{
    // Two days, or 172800 s, before 1 January of year 1 in the Gregorian calendar carried
    // backwards, which is -62135596800.
    EXPECT_EQ(DateManager::minDateValue().toSecsSinceEpoch(), -62135769600LL);
}

TEST(DateManagerEpoch, WrittenTextsAreMillisecondsThatReadBackAsWritten)
{
    struct Case
    {
        qint64 shiftedSeconds; // seconds since 1970 after the shift to UTC
        qint64 millisecondsPart;
        const char* text;
    };
    // Readers take a number from 0 up to 9999999999 as seconds. 10000000 s gives 10000000000 ms,
    // the first value past that range, while 9999999 s would give 9999999000 and be misread, so it
    // is written in seconds. In the row with -1 and -500 the instant is -1.5 s, cut toward zero to
    // -1 before the 000 is added.
    const Case cases[] = {
        {1420070400, 0, "1420070400000"},
        {1420070400, 999, "1420070400000"}, // milliseconds are dropped, then "000"
        {10000000, 0, "10000000000"},
        {9999999999, 0, "9999999999000"},
        {10000000000, 0, "10000000000000"},
        // Before 26 April 1970 milliseconds would read as seconds: seconds are written.
        {0, 0, "0"},
        {9999999, 0, "9999999"},
        // Before 1970: negative milliseconds, which read as milliseconds.
        {-86400, 0, "-86400000"},
        {-1, -500, "-1000"},
        {-62135769600, 0, "-62135769600000"},
    };
    for (const Case& c : cases) {
        // Works backwards: the row fixes the instant after the shift, and the date to pass in is
        // found by adding the offset that DateToUTC takes away.
        const QDateTime shifted = QDateTime::fromMSecsSinceEpoch(c.shiftedSeconds * 1000 + c.millisecondsPart, Qt::UTC);
        // The date whose shift gives `shifted` (offsets do not change near these dates).
        const QDateTime date = shifted.addSecs(systemOffset(shifted));
        // Confirms the worked-out date before the texts are compared, since the two offsets are
        // taken at different instants and could differ near a clock change.
        ASSERT_EQ(DateManager::DateToUTC(date), shifted);
        EXPECT_EQ(DateManager::dateToLocal(date), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(DateManager::dateToTimeInterval(date), QString::fromLatin1(c.text));
    }
    // No date gives a null text here, whereas stringDateWithDate gives an empty one that is not
    // null.
    EXPECT_TRUE(DateManager::dateToLocal(QDateTime()).isNull());
}

TEST(DateManagerEpoch, ReadTextsAreSecondsBelowTenBillionElseMilliseconds)
{
    struct Case
    {
        QVariant value;
        qint64 seconds; // the instant read, before the shift
    };
    // The limit applies to numbers from zero up: negative ones are milliseconds, so -1500 is -1.5
    // s, cut to -1. In a text, leading spaces and whatever follows the digits are ignored, and a
    // text without a number reads as 0, which is 1970 and not an invalid date.
    const Case cases[] = {
        {QStringLiteral("1420070400000"), 1420070400},
        {QStringLiteral("1420070400"), 1420070400},
        {QStringLiteral("9999999999"), 9999999999},
        {QStringLiteral("10000000000"), 10000000}, // 26 April 1970, 17:46:40 UTC
        {QStringLiteral("-86400000"), -86400},
        {QStringLiteral("-1500"), -1},
        {QStringLiteral("1420070400999"), 1420070400},
        {QStringLiteral("  1420070400abc"), 1420070400},
        {QStringLiteral("abc"), 0},
        {QVariant::fromValue<qint64>(1420070400000), 1420070400},
        {QVariant(1420070400.9), 1420070400},
        {QVariant(0), 0},
    };
    for (const Case& c : cases) {
        const QDateTime instant = QDateTime::fromSecsSinceEpoch(c.seconds, Qt::UTC);
        // localToDate adds the offset and timeIntervalToDate takes it away. As dateToLocal takes
        // it away when writing, localToDate is the one that undoes it.
        EXPECT_EQ(DateManager::localToDate(c.value), instant.addSecs(systemOffset(instant)))
            << c.value.toString().toStdString();
        EXPECT_EQ(DateManager::timeIntervalToDate(c.value), instant.addSecs(-systemOffset(instant)));
    }
    // An empty QVariant and one holding nullptr both mean no date, unlike the number 0 in the
    // table.
    EXPECT_FALSE(DateManager::localToDate(QVariant()).isValid());
    EXPECT_FALSE(DateManager::localToDate(QVariant::fromValue(nullptr)).isValid());
    EXPECT_FALSE(DateManager::timeIntervalToDate(QVariant::fromValue(nullptr)).isValid());
}

TEST(DateManagerEpoch, WrittenThenReadGivesTheDateToTheSecond)
{
    // Chosen to pass through the different ways of writing: whole seconds, a date with 345 ms to
    // lose, negative values, early 1970 where seconds are written, and both far ends.
    const QDateTime dates[] = {utcDate(2015, 1, 1),     utcDate(2016, 7, 14, 18, 30, 12, 345),
                               utcDate(1965, 5, 1, 3),  utcDate(1970, 2, 1, 10),
                               utcDate(2300, 6, 1, 12), DateManager::minDateValue()};
    for (const QDateTime& date : dates) {
        const QString text = DateManager::dateToLocal(date);
        // Takes away the part below one second, 345 ms for the 2016 date and nothing for the
        // others, since the text does not carry it.
        EXPECT_EQ(DateManager::localToDate(text), date.addMSecs(-(date.toMSecsSinceEpoch() % 1000)))
            << text.toStdString();
    }
    // On a machine in UTC: 1 January 2015 is 1420070400000, and both forms read back.
    const QDateTime newYear = DateManager::UTCToDate(utcDate(2015, 1, 1));
    // UTCToDate has added the offset that dateToLocal takes away, so the two cancel out.
    EXPECT_EQ(DateManager::dateToLocal(newYear), QStringLiteral("1420070400000"));
    EXPECT_EQ(DateManager::localToDate(QStringLiteral("1420070400000")), newYear);
    EXPECT_EQ(DateManager::localToDate(QStringLiteral("1420070400")), newYear);
}

TEST(DateManagerEpoch, SecondsTextTruncatesTowardZero)
{
    // -1500 ms is -1.5 s: cutting toward zero gives -1, where rounding down would give -2. For the
    // later date, 900 ms are dropped without rounding up.
    const QDateTime shifted = QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC);
    const QDateTime date = shifted.addSecs(systemOffset(shifted));
    EXPECT_EQ(DateManager::dateToTimeIntervalInSecond(date), QStringLiteral("-1"));
    const QDateTime later = QDateTime::fromMSecsSinceEpoch(1420070400900, Qt::UTC);
    EXPECT_EQ(DateManager::dateToTimeIntervalInSecond(later.addSecs(systemOffset(later))),
              QStringLiteral("1420070400"));
    EXPECT_TRUE(DateManager::dateToTimeIntervalInSecond(QDateTime()).isNull());
}

// --- Offsets ----------------------------------------------------------------------------

TEST(TimeZoneOffset, TicksAreHundredNanoseconds)
{
    // One second is 10,000,000 ticks, so 3600 s are 36,000,000,000. The other way,
    // -180,000,000,000 ticks are -18000 s, or -5 h.
    EXPECT_EQ(TimeZoneOffset::offsetTicks(QTimeZone(3600)), 36'000'000'000LL);
    EXPECT_EQ(TimeZoneOffset::offsetTicks(QTimeZone(-12600)), -126'000'000'000LL);
    EXPECT_EQ(
        TimeZoneOffset::timeZoneFromTicksOffset(-180'000'000'000LL).offsetFromUtc(QDateTime::currentDateTimeUtc()),
        -18000);
    // Truncated toward zero: -1.5 s is -1 s.
    EXPECT_EQ(TimeZoneOffset::timeZoneFromTicksOffset(-15'000'000LL).offsetFromUtc(QDateTime::currentDateTimeUtc()),
              -1);
    // 19 hours is more than a QTimeZone accepts as an offset, so the zone is invalid. The LL keeps
    // the product in 64 bits.
    EXPECT_FALSE(TimeZoneOffset::timeZoneFromTicksOffset(19 * 3600 * 10'000'000LL).isValid());
}

TEST(TimeZoneOffset, TextsAreSignHoursMinutes)
{
    const struct
    {
        int seconds;
        const char* text;
    } cases[] = {{-12600, "-0330"}, {0, "+0000"}, {19800, "+0530"}, {3600, "+0100"}, {-18000, "-0500"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TimeZoneOffset::offsetString(QTimeZone(c.seconds)), QString::fromLatin1(c.text));
        // Reading the offset at the current time is enough, because a zone made from a fixed
        // offset has the same one at all dates.
        EXPECT_EQ(TimeZoneOffset::timeZoneWithStringOffset(QString::fromLatin1(c.text))
                      .offsetFromUtc(QDateTime::currentDateTimeUtc()),
                  c.seconds)
            << c.text;
    }
    // Any first character but "-" is positive.
    EXPECT_EQ(TimeZoneOffset::timeZoneWithStringOffset(QStringLiteral("x0200"))
                  .offsetFromUtc(QDateTime::currentDateTimeUtc()),
              7200);
    // Hours without minutes are refused, not completed with 00.
    EXPECT_FALSE(TimeZoneOffset::timeZoneWithStringOffset(QStringLiteral("+01")).isValid());
}
