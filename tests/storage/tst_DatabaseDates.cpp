// Date texts and numbers of the storage layer. These suites also run with TZ set to
// UTC, Europe/Paris and Asia/Kolkata, so the system-zone shift is exercised.
#include "StorageTestSupport.h"
#include "core/DateManager.h"
#include "storage/DatabaseDates.h"
#include "storage/QV_db.h"

#include <QTimeZone>

using namespace storagetest;

namespace {

// Gives the offset in seconds in force at that instant, daylight saving included, so expectations
// are worked out for whichever zone the run has. With TZ set to Europe/Paris a January date gives
// 3600 and a July date 7200; Asia/Kolkata gives 19800.
int systemOffset(const QDateTime& date)
{
    return QTimeZone::systemTimeZone().offsetFromUtc(date);
}

} // namespace

TEST(DatabaseDatesColumn, WritesTheUtcInstantToTheMillisecond)
{
    // Fixed zones, independent of TZ: the text depends on the instant and not on the zone the
    // QDateTime carries. Noon in Paris in May is 10:00 UTC, and 03:00 on 1 January in Kolkata is 5
    // h 30 min earlier in UTC, which falls in the previous year.
    const QTimeZone paris("Europe/Paris");
    const QTimeZone kolkata("Asia/Kolkata");
    const std::pair<QDateTime, QString> cases[] = {
        {utc(2024, 5, 1, 10, 0, 0, 250), QStringLiteral("2024-05-01 10:00:00.250Z")},
        {QDateTime(QDate(2024, 5, 1), QTime(12, 0, 0, 250), paris), QStringLiteral("2024-05-01 10:00:00.250Z")},
        {QDateTime(QDate(2024, 1, 1), QTime(3, 0, 0, 5), kolkata), QStringLiteral("2023-12-31 21:30:00.005Z")},
        {utc(1999, 12, 31, 23, 59, 59, 999), QStringLiteral("1999-12-31 23:59:59.999Z")},
        {DatabaseDates::minDateValue(), QStringLiteral("0001-01-01 00:00:00.000Z")},
        {QDateTime(), QString()},
    };
    for (const auto& [date, text] : cases)
        EXPECT_EQ(DatabaseDates::columnText(date), text) << text.toStdString();
}

TEST(DatabaseDatesColumn, ReadsOnlyTextsOfItsFormat)
{
    // The reader wants a space between day and time, a fraction of at least one digit and a
    // closing Z. Digits after the third are cut (.250123 gives 250 ms), and a short fraction
    // counts as a decimal (.5 gives 500 ms, not 5). Refused texts are paired with an invalid date.
    const std::pair<QString, QDateTime> cases[] = {
        {QStringLiteral("2024-05-01 10:00:00.250Z"), utc(2024, 5, 1, 10, 0, 0, 250)},
        {QStringLiteral("2024-05-01 10:00:00.250123Z"), utc(2024, 5, 1, 10, 0, 0, 250)},
        {QStringLiteral("2024-05-01 10:00:00.5Z"), utc(2024, 5, 1, 10, 0, 0, 500)},
        {QStringLiteral("0001-01-01 00:00:00.000Z"), DatabaseDates::minDateValue()},
        {QStringLiteral("2024-05-01 10:00:00"), QDateTime()},
        {QStringLiteral("2024-05-01 10:00:00Z"), QDateTime()},
        {QStringLiteral("2024-05-01 10:00:00.250"), QDateTime()},
        {QStringLiteral("2024-05-01T10:00:00.250Z"), QDateTime()},
        {QStringLiteral("2024-13-01 10:00:00.250Z"), QDateTime()},
        {QStringLiteral("2024-05-01 10:00:00.Z"), QDateTime()},
        {QStringLiteral("2024-05-01 10:00:00.2x0Z"), QDateTime()},
        {QString(), QDateTime()},
    };
    for (const auto& [text, date] : cases) {
        const QDateTime read = DatabaseDates::fromColumnText(text);
        EXPECT_EQ(read.isValid(), date.isValid()) << text.toStdString();
        // Read from the column's bytes as well.
        const QByteArray bytes = text.toLatin1();
        // Compared for refused texts too, so both overloads must accept and refuse the same input.
        // The view does not own its characters, which is why the bytes are held in a named
        // variable.
        EXPECT_EQ(DatabaseDates::fromColumnText(QLatin1StringView(bytes)), read) << text.toStdString();
        if (date.isValid()) {
            EXPECT_EQ(read, date) << text.toStdString();
        }
    }
}

TEST(DatabaseDatesShift, MovesBySystemOffsetAndBack)
{
    // Winter, summer and an older date, because the offset has to be looked up for the date being
    // moved and not for today. In Paris the January date moves from 12:00 to 11:00, the July one
    // from 12:00 to 10:00.
    for (const QDateTime& date : {utc(2024, 1, 15, 12), utc(2024, 7, 15, 12), utc(1985, 3, 2, 8, 30)}) {
        const QDateTime moved = DatabaseDates::toUTC(date);
        // Despite its name, toUTC changes the instant: the date is already UTC and still has the
        // system offset subtracted. A value moved once must therefore be moved back exactly once.
        EXPECT_EQ(moved, date.addSecs(-systemOffset(date)));
        EXPECT_EQ(DatabaseDates::fromUTC(moved), date);
        EXPECT_EQ(QV_db::DateToUTC(date), moved);
        EXPECT_EQ(QV_db::UTCToDate(moved), date);
    }
    // An invalid date has no offset to apply and has to come out invalid, in either direction.
    EXPECT_FALSE(DatabaseDates::toUTC(QDateTime()).isValid());
    EXPECT_FALSE(QV_db::UTCToDate(QDateTime()).isValid());
}

TEST(DatabaseDatesLiteral, IsTheUtcWallClockWithSixFractionDigits)
{
    // Moved back by the system offset, then formatted in the default (system) zone:
    // the two shifts cancel out.
    const QDateTime date = utc(2024, 5, 1, 10, 0, 0, 250);
    // In Paris 10:00Z is moved to 08:00Z, which the system zone shows as 10:00 again. The six
    // digits are the three of the milliseconds followed by 000.
    EXPECT_EQ(DatabaseDates::literalText(date), QStringLiteral("2024-05-01 10:00:00.250000Z"));
    EXPECT_EQ(QV_db::db_escape(date), QStringLiteral("'2024-05-01 10:00:00.250000Z'"));
    // The CSV form uses double quotes and drops both the fraction and the Z.
    EXPECT_EQ(QV_db::csv_escape(date), QStringLiteral("\"2024-05-01 10:00:00\""));
}

TEST(DatabaseDatesLiteral, SqlTextKeepsTheShiftInUtc)
{
    const QDateTime date = utc(2024, 5, 1, 10, 0, 0, 250);
    // Here the moved value is formatted in UTC, so nothing cancels the shift and the text depends
    // on the zone: in Kolkata 10:00 becomes 04:30:00.250000Z, where literalText gives
    // 10:00:00.250000Z.
    const QDateTime moved = date.addSecs(-systemOffset(date));
    const QString expected = moved.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QStringLiteral("000Z");
    EXPECT_EQ(QV_db::nsdateToSqlite(date), expected);
}

TEST(DatabaseDatesLiteral, ReadsBackToTheSameInstant)
{
    for (const QDateTime& date : {utc(2024, 5, 1, 10, 0, 0, 250), utc(2024, 12, 24, 23, 59, 59), utc(1970, 1, 2)}) {
        EXPECT_EQ(QV_db::sqlite_to_nsdate(DatabaseDates::literalText(date)), date);
        // Without a fraction too.
        EXPECT_EQ(QV_db::sqlite_to_nsdate(date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('Z')),
                  date.addMSecs(-date.time().msec()));
    }
    // Null, empty and wordy texts are refused, and so is a well-formed time that lacks the closing
    // Z.
    for (const QString& text :
         {QString(), QStringLiteral(""), QStringLiteral("yesterday"), QStringLiteral("2024-05-01 10:00:00")})
        EXPECT_FALSE(QV_db::sqlite_to_nsdate(text).isValid()) << text.toStdString();
}

TEST(DatabaseDatesLiteral, PatternGrowsWithTheFraction)
{
    // The pattern is chosen by the length of the fraction: one digit gets the pattern without a
    // fraction, three digits get SS and six get SSSSS.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("2024-05-01 10:00:00Z"), QStringLiteral("yyyy-MM-dd HH:mm:ss'Z'")},
        {QStringLiteral("2024-05-01 10:00:00.2Z"), QStringLiteral("yyyy-MM-dd HH:mm:ss'Z'")},
        {QStringLiteral("2024-05-01 10:00:00.250Z"), QStringLiteral("yyyy-MM-dd HH:mm:ss.SS'Z'")},
        {QStringLiteral("2024-05-01 10:00:00.250000Z"), QStringLiteral("yyyy-MM-dd HH:mm:ss.SSSSS'Z'")},
    };
    for (const auto& [text, pattern] : cases)
        EXPECT_EQ(QV_db::getDateFormatForString(text), pattern) << text.toStdString();
}

TEST(DatabaseDatesEpoch, WritesWholeSecondsAsMilliseconds)
{
    // A date whose moved-back value is 1,700,000,000.75 s.
    const QDateTime movedBack = QDateTime::fromMSecsSinceEpoch(1'700'000'000'750LL, Qt::UTC);
    // The functions under test subtract the offset before counting. Starting from the moved-back
    // value and adding the offset here makes the expected epoch number the same in every system
    // zone.
    const QDateTime date = QV_db::UTCToDate(movedBack);
    ASSERT_EQ(QV_db::DateToUTC(date), movedBack);
    // The 750 ms are dropped although the unit is milliseconds: 1'700'000'000'750 is written as
    // 1'700'000'000'000.
    EXPECT_EQ(QV_db::nsdateToMetadata(date), std::optional<qint64>(1'700'000'000'000LL));
    EXPECT_EQ(QV_db::nsdateToTimeInterval(date), std::optional<qint64>(1'700'000'000'000LL));
    EXPECT_EQ(QV_db::nsdateToTimeIntervalInSecond(date), std::optional<qint64>(1'700'000'000LL));
    // A missing date yields no value; a 0 would be read back as a date in 1970.
    EXPECT_EQ(QV_db::nsdateToMetadata(QDateTime()), std::nullopt);
    EXPECT_EQ(QV_db::nsdateToTimeIntervalInSecond(QDateTime()), std::nullopt);
}

TEST(DatabaseDatesEpoch, ReadsSecondsOrMillisecondsByMagnitude)
{
    // The same moment given in both units. The number alone decides how it is read, as the column
    // does not record its unit.
    const QDateTime fromMs = QV_db::metadataToNSDate(QVariant(qint64(1'700'000'000'000LL)));
    const QDateTime fromS = QV_db::metadataToNSDate(QVariant(qint64(1'700'000'000LL)));
    EXPECT_EQ(fromMs, fromS);
    EXPECT_EQ(QV_db::DateToUTC(fromS).toSecsSinceEpoch(), 1'700'000'000LL);
    // Both sides of the limit: 9'999'999'999 is the largest number read as seconds and lands in
    // 2286, while the next one counts as milliseconds, that is 10'000'000 s, in April 1970.
    EXPECT_EQ(QV_db::timeIntervalToNSDate(QVariant(qint64(9'999'999'999LL))),
              QV_db::UTCToDate(QDateTime::fromSecsSinceEpoch(9'999'999'999LL, Qt::UTC)));
    EXPECT_EQ(QV_db::metadataToNSDate(QVariant(qint64(10'000'000'000LL))),
              QV_db::UTCToDate(QDateTime::fromSecsSinceEpoch(10'000'000LL, Qt::UTC)));
    EXPECT_FALSE(QV_db::metadataToNSDate(QVariant()).isValid());
}

TEST(DatabaseDatesEpoch, RoundTripsToTheSecondBeyondTheUsualRange)
{
    // Before 1970 (negative) and after 2286 (beyond the seconds range) included.
    for (const QDateTime& date : {utc(2024, 5, 1, 10, 0, 0, 999), utc(1969, 7, 20, 20, 17, 40), utc(1900, 1, 1),
                                  utc(2300, 1, 1, 12), utc(4001, 1, 1)}) {
        // With TZ at UTC the 1969 date gives -14'182'940'000. It has to be read as milliseconds
        // although it is negative, so the limit applies to the size of the number without its
        // sign.
        const auto value = QV_db::nsdateToMetadata(date);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value % 1000, 0);
        EXPECT_EQ(QV_db::metadataToNSDate(QVariant(*value)), date.addMSecs(-date.time().msec()))
            << date.toString(Qt::ISODate).toStdString();
    }
}

TEST(DatabaseDatesEpoch, SecondsAreCutTowardsZero)
{
    // -1.5 s gives -1; rounding down would give -2.
    const QDateTime movedBack = QDateTime::fromMSecsSinceEpoch(-1'500, Qt::UTC);
    EXPECT_EQ(QV_db::nsdateToTimeIntervalInSecond(QV_db::UTCToDate(movedBack)), std::optional<qint64>(-1));
}

TEST(DatabaseDatesColumn, TheMissingDateIsTheSessionsMinimumDate)
{
    // Rows, sends and the campaign index compare with the date manager's minimum date.
    EXPECT_EQ(DatabaseDates::minDateValue(), DateManager::minDateValue());
    EXPECT_EQ(DatabaseDates::fromColumnText(DatabaseDates::columnText(DateManager::minDateValue())),
              DateManager::minDateValue());
}

// Both directions of every date text over the minimum date, the Julian/Gregorian
// change and ordinary dates. Away from daylight-saving changes the statement literal
// is the column text with six fraction digits, in every system zone.
TEST(DatabaseDatesCalendar, TextsNameTheDayOfThePlatformsCalendar)
{
    const QDateTime min = DateManager::minDateValue();
    // The dates are built in Qt's calendar, which is Gregorian throughout, while the texts use
    // Julian days before 15 October 1582. So the QDate 1500-03-10 is written 1500-02-29, and
    // 1582-10-14 is written 1582-10-04, ten days lower.
    const struct
    {
        const char* name;
        QDateTime date;
        QString column;
    } cases[] = {
        {"minimum date", min, QStringLiteral("0001-01-01 00:00:00.000Z")},
        {"after the minimum date", min.addSecs(36 * 3600 + 1800), QStringLiteral("0001-01-02 12:30:00.000Z")},
        {"Julian leap day of a century", utc(1500, 3, 10, 8), QStringLiteral("1500-02-29 08:00:00.000Z")},
        {"last Julian day", utc(1582, 10, 14, 23, 59, 59, 999), QStringLiteral("1582-10-04 23:59:59.999Z")},
        {"first Gregorian day", utc(1582, 10, 15), QStringLiteral("1582-10-15 00:00:00.000Z")},
        {"before 1970", utc(1969, 12, 31, 23, 59, 59), QStringLiteral("1969-12-31 23:59:59.000Z")},
        {"Gregorian leap day", utc(2000, 2, 29, 6, 7, 8, 9), QStringLiteral("2000-02-29 06:07:08.009Z")},
        {"ordinary", utc(2024, 5, 1, 10, 0, 0, 250), QStringLiteral("2024-05-01 10:00:00.250Z")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cuts the Z and appends three zeros: "10:00:00.250Z" becomes "10:00:00.250000Z".
        const QString literal = c.column.chopped(1) + QStringLiteral("000Z");
        EXPECT_EQ(DatabaseDates::columnText(c.date), c.column);
        EXPECT_EQ(DatabaseDates::fromColumnText(c.column), c.date);
        EXPECT_EQ(DatabaseDates::literalText(c.date), literal);
        EXPECT_EQ(QV_db::db_escape(c.date), QLatin1Char('\'') + literal + QLatin1Char('\''));
        EXPECT_EQ(QV_db::sqlite_to_nsdate(literal), c.date);
        // A column text read as statement text names the same instant.
        EXPECT_EQ(DatabaseDates::fromLiteralText(c.column), c.date);
    }
}

TEST(DatabaseDatesCalendar, TheMinimumDateIsNeverShiftedByTheZone)
{
    const QDateTime min = DateManager::minDateValue();
    // For other dates nsdateToSqlite leaves the system offset in the text. Here it must not: in a
    // zone ahead of UTC the shift would carry the first midnight of year 1 into the year before.
    EXPECT_EQ(QV_db::nsdateToSqlite(min), QStringLiteral("0001-01-01 00:00:00.000000Z"));
    EXPECT_EQ(QV_db::db_escape(min), QStringLiteral("'0001-01-01 00:00:00.000000Z'"));
    EXPECT_EQ(QV_db::csv_escape(min), QStringLiteral("\"0001-01-01 00:00:00\""));
    // No fraction, three digits and six digits all have to give the same minimum date, since code
    // compares with it for equality.
    for (const QString& text : {QStringLiteral("0001-01-01 00:00:00Z"), QStringLiteral("0001-01-01 00:00:00.000Z"),
                                QStringLiteral("0001-01-01 00:00:00.000000Z")})
        EXPECT_EQ(QV_db::sqlite_to_nsdate(text), min) << text.toStdString();
}

TEST(DatabaseDatesCalendar, ReadsDaysByTheCalendarOfTheirDate)
{
    // Reading is not one-to-one: 1582-10-05 and 1582-10-15 name the same day, and writing that day
    // gives the second text. The refused texts name days that do not exist: 1301 is not a fourth
    // year, and 1900 is a Gregorian century not divisible by 400.
    const std::pair<QString, QDateTime> cases[] = {
        // The ten days left out in October 1582 read as Julian days.
        {QStringLiteral("1582-10-05 00:00:00.000Z"), utc(1582, 10, 15)},
        {QStringLiteral("1582-10-14 12:00:00.000Z"), utc(1582, 10, 24, 12)},
        // Julian February 29 exists in every fourth year, centuries included.
        {QStringLiteral("1300-02-29 00:00:00.000Z"), utc(1300, 3, 8)},
        {QStringLiteral("1301-02-29 00:00:00.000Z"), QDateTime()},
        {QStringLiteral("1582-02-30 00:00:00.000Z"), QDateTime()},
        {QStringLiteral("1582-00-10 00:00:00.000Z"), QDateTime()},
        {QStringLiteral("1900-02-29 00:00:00.000Z"), QDateTime()},
    };
    for (const auto& [text, date] : cases) {
        EXPECT_EQ(DatabaseDates::fromColumnText(text), date) << text.toStdString();
        EXPECT_EQ(DatabaseDates::fromColumnText(text).isValid(), date.isValid()) << text.toStdString();
    }
}
