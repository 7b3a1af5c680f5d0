/*
 * Checks how DateFormatter writes an instant as text and reads it back, for fixed patterns and for
 * locale styles. The instants are given in UTC through utcDate, so an expected text differs from
 * those numbers by the offset of the zone in force. That zone can come from the constructor, from
 * a call that passes one, or from the process's default zone when the formatter has none. A zone
 * passed with a date replaces the formatter's own, so the order of calls on one formatter matters.
 */
#include "DateTestSupport.h"

#include "core/DateFormatter.h"
#include "core/DateManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

const QTimeZone kUtc("UTC");
const QTimeZone kParis("Europe/Paris");
const QTimeZone kKolkata("Asia/Kolkata");
const QTimeZone kNewYork("America/New_York");

struct FormatCase
{
    // Both strings are plain char pointers, so a row can be written as literals; the loop turns
    // the pattern into a QString as Latin-1 and the text as UTF-8.
    const char* pattern;
    QTimeZone zone;
    QDateTime date;
    const char* text;
};

} // namespace

TEST(DateFormatter, WritesUnicodePatternsAsWritten)
{
    // The 250 ms feed the fraction rows: three S give 250, six give 250000 and seven give 2500000.
    const QDateTime march7 = utcDate(2015, 3, 7, 9, 5, 3, 250);
    // The zone rows start from 09:05 UTC: Paris adds 1 h for 10:05, Kolkata 5 h 30 for 14:35, and
    // -12600 s is -3 h 30, which gives 05:35. The New York row takes a July date to get the summer
    // offset, so 12:00 UTC is 08:00 -0400.
    const FormatCase cases[] = {
        // Fractions: milliseconds, then zeros.
        {"yyyy-MM-dd HH:mm:ss.SSSSSS'Z'", kUtc, march7, "2015-03-07 09:05:03.250000Z"},
        {"yyyy-MM-dd' 'HH:mm:ss.SSS'Z'", kUtc, march7, "2015-03-07 09:05:03.250Z"},
        {"HH:mm:ss.SSSSSSS", kUtc, march7, "09:05:03.2500000"},
        // Quoted text, including quotes inside quotes.
        {"yyyyMMdd'T'HHmmss'Z'", kUtc, march7, "20150307T090503Z"},
        {"'o''clock' H", kUtc, march7, "o'clock 9"},
        // Zones by name and by offset.
        {"HH:mm VV", kParis, march7, "10:05 Europe/Paris"},
        {"HH:mm ZZZZZ", kKolkata, march7, "14:35 +05:30"},
        {"yyyy-MM-dd HH:mm xx", kNewYork, utcDate(2015, 7, 1, 12), "2015-07-01 08:00 -0400"},
        {"HH:mm", QTimeZone(-12600), march7, "05:35"},
        // Year 1 is in the Julian calendar.
        {"yyyy-MM-dd HH:mm:ss.SSSSSS'Z'", kUtc, DateManager::minDateValue(), "0001-01-01 00:00:00.000000Z"},
    };
    for (const FormatCase& c : cases) {
        // The locale is named outright, so the texts don't rest on the one a formatter takes by
        // default.
        const DateFormatter formatter(QString::fromLatin1(c.pattern), c.zone, QStringLiteral("en_US"));
        EXPECT_EQ(formatter.stringFromDate(c.date), QString::fromUtf8(c.text)) << c.pattern;
    }
}

TEST(DateFormatter, ReadsOnlyTextsThatMatchTheWholePattern)
{
    // The quoted 'Z' is a plain letter the text must contain; the zone of the result comes from
    // the constructor.
    const DateFormatter sql(QStringLiteral("yyyy-MM-dd HH:mm:ss.SSSSSS'Z'"), kUtc);
    EXPECT_EQ(sql.dateFromString(QStringLiteral("2015-03-07 09:05:03.250000Z")), utcDate(2015, 3, 7, 9, 5, 3, 250));
    EXPECT_EQ(sql.dateFromString(QStringLiteral("0001-01-01 00:00:00.000000Z")), DateManager::minDateValue());

    // Unquoted, Z reads an offset, and that offset wins over the formatter's zone: 10:00 +0100 is
    // 09:00 UTC.
    const DateFormatter zoned(QStringLiteral("yyyy-MM-dd HH:mm Z"), kUtc);
    EXPECT_EQ(zoned.dateFromString(QStringLiteral("2015-03-07 10:00 +0100")), utcDate(2015, 3, 7, 9, 0));

    // One departure per text: something left over at the end, the closing Z missing, a T in place
    // of the space, no text, no date at all. Failure shows as an invalid QDateTime.
    for (const char* text : {"2015-03-07 09:05:03.250000Z trailing", "2015-03-07 09:05:03.250000",
                             "2015-03-07T09:05:03.250000Z", "", "garbage"})
        EXPECT_FALSE(sql.dateFromString(QString::fromLatin1(text)).isValid()) << text;
}

TEST(DateFormatter, AServersOverlongFractionIsRefusedRatherThanRead)
{
    // A garbled answer's fraction of a second, many digits long, once stopped the
    // process inside the date library; nine digits are still read.
    const DateFormatter service(QStringLiteral("yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'SSS'Z'"), kUtc);
    // The pattern has three S, yet nine digits are read as well: 250000000 gives 250 ms.
    EXPECT_EQ(service.dateFromString(QStringLiteral("2026-03-02T08:30:00.000Z")), utcDate(2026, 3, 2, 8, 30));
    EXPECT_EQ(service.dateFromString(QStringLiteral("2026-03-02T08:30:00.250000000Z")),
              utcDate(2026, 3, 2, 8, 30, 0, 250));
    // The digits are zeros, so the fraction's value is the same at 19, 40 and 200 digits, and its
    // length is what gets the text refused.
    for (const int digits : {19, 40, 200}) {
        const QString text = QStringLiteral("2026-03-02T08:30:00.") + QString(digits, u'0') + u'Z';
        EXPECT_FALSE(service.dateFromString(text).isValid()) << digits;
    }
}

TEST(DateFormatter, WithoutAZoneFollowsTheDefaultTimeZoneOfTheMoment)
{
    // Built before either default is set: the zone is looked up at each call, not at construction,
    // so one formatter gives 17:30 and then 13:00.
    const DateFormatter formatter(QStringLiteral("HH:mm"));
    const QDateTime noon = utcDate(2015, 1, 15, 12, 0);
    {
        DefaultTimeZone zone(kKolkata);
        EXPECT_EQ(formatter.stringFromDate(noon), QStringLiteral("17:30"));
        // The pattern has no day, so the time alone is compared. The result is expressed in UTC:
        // 17:30 in Kolkata reads as 12:00.
        EXPECT_EQ(formatter.dateFromString(QStringLiteral("17:30")).time(), QTime(12, 0));
    }
    {
        DefaultTimeZone zone(kParis);
        EXPECT_EQ(formatter.stringFromDate(noon), QStringLiteral("13:00"));
    }
    // Still invalid after use: following the default leaves no zone stored in the formatter.
    EXPECT_FALSE(formatter.timeZone().isValid());
}

TEST(DateFormatter, AZoneGivenWithADateIsKeptForLaterUses)
{
    // Not const, unlike the formatters above, because the call that takes a zone changes the
    // formatter.
    DateFormatter formatter(QStringLiteral("HH:mm"), kUtc);
    const QDateTime noon = utcDate(2015, 1, 15, 12, 0);
    EXPECT_EQ(formatter.stringFromDate(noon, kParis), QStringLiteral("13:00"));
    EXPECT_EQ(formatter.stringFromDate(noon), QStringLiteral("13:00"));
    EXPECT_EQ(formatter.timeZone(), kParis);

    // No zone: the default time zone of that moment, fixed from then on.
    {
        DefaultTimeZone zone(kKolkata);
        EXPECT_EQ(formatter.stringFromDate(noon, QTimeZone()), QStringLiteral("17:30"));
    }
    EXPECT_EQ(formatter.stringFromDate(noon), QStringLiteral("17:30"));
}

TEST(DateFormatter, NoDateGivesAnEmptyText)
{
    const DateFormatter formatter(QStringLiteral("yyyy"), kUtc);
    EXPECT_TRUE(formatter.stringFromDate(QDateTime()).isEmpty());
}

TEST(DateFormatter, StylesFollowTheLocale)
{
    const QDateTime date = utcDate(2015, 3, 7, 9, 5);
    auto english = DateFormatter::withStyles(DateFormatter::Style::Full, DateFormatter::Style::None, kUtc,
                                             QStringLiteral("en_US"));
    auto french = DateFormatter::withStyles(DateFormatter::Style::Full, DateFormatter::Style::Short, kParis,
                                            QStringLiteral("fr_FR"));
    EXPECT_EQ(english->stringFromDate(date), QStringLiteral("Saturday, March 7, 2015"));
    // The start and the end are checked apart, leaving open the words that join day and time,
    // which depend on the locale data.
    EXPECT_TRUE(french->stringFromDate(date).startsWith(QStringLiteral("samedi 7 mars 2015")))
        << french->stringFromDate(date).toStdString();
    EXPECT_TRUE(french->stringFromDate(date).endsWith(QStringLiteral("10:05")));
}

// A zone passed with a date is stored in the formatter, so both threads write the same state.
// Setting the zone and formatting must therefore act as one step; otherwise Paris could get
// Kolkata's 17:30.
TEST(DateFormatter, SharedFormatterGivesEachThreadTheZoneItAskedFor)
{
    DateFormatter formatter(QStringLiteral("HH:mm"), kUtc);
    const QDateTime noon = utcDate(2015, 1, 15, 12, 0);
    // Atomic because both threads count their mismatches here; it is read after both joins.
    std::atomic<int> wrong{0};
    auto run = [&](const QTimeZone& zone, const QString& expected) {
        for (int i = 0; i < 300; ++i)
            if (formatter.stringFromDate(noon, zone) != expected)
                ++wrong;
    };
    std::thread paris(run, kParis, QStringLiteral("13:00"));
    std::thread kolkata(run, kKolkata, QStringLiteral("17:30"));
    paris.join();
    kolkata.join();
    EXPECT_EQ(wrong.load(), 0);
}
