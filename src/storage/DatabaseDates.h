#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTimeZone>

#include <optional>

// Every date text and number that the storage layer writes or reads, in one place.
//
// - Column text: "yyyy-MM-dd HH:mm:ss.SSS'Z'", the instant in UTC to the millisecond,
//   written and read by the database connection for date parameters and columns.
// - Statement literal: "yyyy-MM-dd HH:mm:ss.SSSSSS'Z'", written after the date has
//   been moved back by the system zone's offset (see toUTC) and formatted in the
//   default zone, which gives the UTC wall clock while the default zone is the
//   system zone.
// - Days are named in the Gregorian calendar from 15 October 1582 and in the Julian
//   calendar before (as the platform's calendar does); the ten days left out in
//   October 1582 read as Julian days.
// - The minimum date ("no date") is "0001-01-01 00:00:00…" in every text, never
//   shifted by a zone, and every such text reads back as the minimum date.
// - Epoch values: milliseconds since 1970 (whole seconds × 1000); when read, a value
//   from 0 to below 10,000,000,000 counts seconds, any other milliseconds.
namespace DatabaseDates {

// 1 January of year 1, 00:00:00 UTC: stands for "no date" in rows.
QDateTime minDateValue();

// The zone that formatters without a zone of their own use.
QTimeZone defaultTimeZone();

QString columnText(const QDateTime& date);
// Null for a text that is not a column text (fraction and "Z" are required; any
// number of fraction digits is accepted).
QDateTime fromColumnText(QStringView text);
QDateTime fromColumnText(QLatin1StringView text);

// The date moved back (toUTC) or forward (fromUTC) by the system zone's offset from
// UTC at that date. Invalid stays invalid.
QDateTime toUTC(const QDateTime& date);
QDateTime fromUTC(const QDateTime& date);

// The statement literal's text, without quotes.
QString literalText(const QDateTime& date);
// "yyyy-MM-dd HH:mm:ss" of the moved-back date in the default zone (CSV cells).
QString csvText(const QDateTime& date);
// The moved-back date as "yyyy-MM-dd HH:mm:ss.SSSSSS'Z'" in UTC.
QString sqlText(const QDateTime& date);
// A literal text read back: the wall clock in the default zone, moved forward.
// Null for the empty text or a text that does not parse.
QDateTime fromLiteralText(const QString& text);
// The parse pattern historically used for a literal text of that length.
QString literalPatternForText(const QString& text);

// Epoch milliseconds of the moved-back date. Dates before 1970 give negative
// milliseconds, which fromEpochValue reads back to the same second.
std::optional<qint64> toEpochValue(const QDateTime& date);
QDateTime fromEpochValue(qint64 value);
// Whole seconds since 1970 of the moved-back date, cut towards zero.
std::optional<qint64> toEpochSeconds(const QDateTime& date);

} // namespace DatabaseDates
