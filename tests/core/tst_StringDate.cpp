/*
 * Runs StringDate::dateValue over texts that hold a date and compares the QDateTime it finds with
 * one built by utcDate or zoneDate. A text that carries a zone names a fixed instant, while one
 * without is read in the default time zone. The tests whose result hangs on that zone therefore
 * create a DefaultTimeZone before the first call.
 */
#include "DateTestSupport.h"

#include "core/DateManager.h"
#include "core/StringDate.h"

#include <gtest/gtest.h>

namespace {
const QTimeZone kParis("Europe/Paris");
}

TEST(StringDate, FormsTheServiceSends)
{
    // Paris is one hour ahead of UTC in March and two in July, so 10:05 becomes 09:05 UTC on 7
    // March but 08:05 UTC on 7 July.
    DefaultTimeZone zone(kParis);
    const struct
    {
        // A day without a time stands for noon. Day comes before month, unless that gives no real
        // date: 03/25/2015 is 25 March.
        const char* text;
        QDateTime date;
    } cases[] = {
        {"2015-03-07 09:05:03.250000Z", utcDate(2015, 3, 7, 9, 5, 3, 250)},
        {"2015-03-07 09:05:03.250Z", utcDate(2015, 3, 7, 9, 5, 3, 250)},
        {"2015-03-07T09:05:03Z", utcDate(2015, 3, 7, 9, 5, 3)},
        {"2015-03-07T10:05:03+01:00", utcDate(2015, 3, 7, 9, 5, 3)},
        {"2015-03-07 09:05:03 +0000", utcDate(2015, 3, 7, 9, 5, 3)},
        {"2015-03-07T04:05:03-0500", utcDate(2015, 3, 7, 9, 5, 3)},
        {"20150307T090503Z", utcDate(2015, 3, 7, 9, 5, 3)},
        {"20150307T100503+0100", utcDate(2015, 3, 7, 9, 5, 3)},
        // Without a zone: the default time zone.
        {"2015-03-07 10:05:03", utcDate(2015, 3, 7, 9, 5, 3)},
        {"2015-07-07 10:05", utcDate(2015, 7, 7, 8, 5)},
        {"07/03/2015 10:05", utcDate(2015, 3, 7, 9, 5)},
        {"7.3.2015", zoneDate(kParis, 2015, 3, 7, 12)},
        {"Sent on 07/03/2015 at 10h05.", utcDate(2015, 3, 7, 9, 5)},
        {"03/25/2015", zoneDate(kParis, 2015, 3, 25, 12)},
        {"2015/03/07", zoneDate(kParis, 2015, 3, 7, 12)},
        // The minimum date survives a trip through its text.
        {"0001-01-01 00:00:00.000000Z", DateManager::minDateValue()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringDate::dateValue(QString::fromUtf8(c.text)), c.date) << c.text;
}

TEST(StringDate, LastDateOfTheTextWins)
{
    DefaultTimeZone zone("UTC");
    EXPECT_EQ(StringDate::dateValue(QStringLiteral("from 2015-03-07 09:00 to 2015-03-08 18:30")),
              utcDate(2015, 3, 8, 18, 30));
    // 31 February does not exist, so the earlier 01/02/2015 is kept: 1 February at noon.
    EXPECT_EQ(StringDate::dateValue(QStringLiteral("01/02/2015 then 31/02/2015")), utcDate(2015, 2, 1, 12));
}

TEST(StringDate, TextsWithoutARealDateGiveNone)
{
    for (const char* text :
         {"", "no date here", "31/02/2015", "2015-13-01", "2015-02-29", "12345678", "1/2", "12/2015"})
        EXPECT_FALSE(StringDate::dateValue(QString::fromLatin1(text)).isValid()) << text;
}

TEST(StringDate, AnImpossibleTimeLeavesTheDayAlone)
{
    DefaultTimeZone zone(kParis);
    EXPECT_EQ(StringDate::dateValue(QStringLiteral("2015-03-07 25:61")), zoneDate(kParis, 2015, 3, 7, 12));
    EXPECT_EQ(StringDate::dateValue(QStringLiteral("07/03/2015 24:00")), zoneDate(kParis, 2015, 3, 7, 12));
}
