#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class BaseEntity;

// Statement texts for entity rows, SQL literals and CSV cells, and the date forms of
// the local files. Stateless; callable from any thread.
//
// Column names are written in backquotes; named parameters are ":<column>", bound
// from the row by column name. Key columns are matched with "=", whatever their type:
// LIKE would treat "_" and "%" in identifiers as wildcards and reach other rows.
class QV_db
{
public:
    QV_db() = delete;

    static QString buildRequestInsertObject(const BaseEntity& object);
    static QString buildRequestInsertOrReplaceObject(const BaseEntity& object);
    static QString buildRequestUpdateObject(const BaseEntity& object);
    static QString buildRequestDeleteObject(const BaseEntity& object);
    static QString buildRequestDeleteAllObject(const QString& table, const QString& withFiler);
    // "SELECT * FROM `table`" [WHERE filter] [ORDER BY orderBy DESC] [LIMIT …]: a
    // count above 0 limits the rows, after skipping `start` rows when it is above 0.
    static QString buildRequestGetAllObject(const QString& table, const QString& withFilter, const QString& withOrderBy,
                                            int withStart, int withNb);
    // The same with [GROUP BY groupBy] before the ordering.
    static QString buildRequestGetAllObject(const QString& table, const QString& withFilter, const QString& withOrderBy,
                                            const QString& withGroupBy, int withStart, int withNb);

    // "`a`,`b`", or ":a,:b" with templating.
    static QString makeFields(const QStringList& fields, bool usingTemplating);
    // "`a` = :a,`b` = :b".
    static QString makeFieldsAssign(const QStringList& fields);
    // "WHERE `k1` = :k1 AND `k2` = :k2"; "WHERE " alone (and an error line) for a row
    // without key, which makes the statement fail.
    static QString whereStatement(const BaseEntity& object);
    // The SQL type of a contact or recipient field column: always "TEXT".
    static QString get_sqlite_type(int type);

    // An SQL literal: 'text' with quotes doubled, a date as '<literal text>', NULL for
    // nothing, numbers as plain text (booleans 1 and 0).
    static QString db_escape(const QVariant& value);
    // A CSV cell: "text" with quotes doubled and line breaks as \n and \r, a date as
    // "yyyy-MM-dd HH:mm:ss", nil for nothing, other values as "plain text".
    static QString csv_escape(const QVariant& value);
    // Plain text of a number: integers in decimal, floating numbers in their
    // shortest exact form, booleans 1 and 0.
    static QString numberText(const QVariant& value);

    // Dates: see DatabaseDates. Invalid in, invalid (or nothing) out.
    static QDateTime DateToUTC(const QDateTime& date);
    static QDateTime UTCToDate(const QDateTime& date);
    static QString nsdateToSqlite(const QDateTime& date);
    static QDateTime sqlite_to_nsdate(const QString& text);
    static QString getDateFormatForString(const QString& text);
    static std::optional<qint64> nsdateToMetadata(const QDateTime& date);
    static QDateTime metadataToNSDate(const QVariant& value);
    static std::optional<qint64> nsdateToTimeInterval(const QDateTime& date) { return nsdateToMetadata(date); }
    static QDateTime timeIntervalToNSDate(const QVariant& value) { return metadataToNSDate(value); }
    static std::optional<qint64> nsdateToTimeIntervalInSecond(const QDateTime& date);

    // Whether `name` may be written into a statement as a column or table name:
    // letters, digits, "_" and "-" (the alphabet of short identifiers), at most 128.
    static bool isPlainIdentifier(const QString& name);
    // The name in double quotes (SQL identifier quoting), for plain identifiers.
    static QString quoteIdentifier(const QString& name);
};
