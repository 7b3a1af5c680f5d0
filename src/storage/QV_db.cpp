/*
 * Builds SQL texts for entities and tables, and turns values into SQL literals, CSV fields and
 * dates. The insert, update and delete requests take table, column and key names from a BaseEntity
 * and contain no values, only ":name" parameters named after the columns, which the caller binds
 * afterwards. Filters, orderings and groupings are pieces of SQL put in as given. The date
 * functions pass their work on to DatabaseDates.
 */
#include "QV_db.h"

#include "BaseEntity.h"
#include "DatabaseDates.h"
#include "core/Log.h"
#include "core/UUIDShort.h"

#include <charconv>

namespace {

QStringList columnNames(const BaseEntity& object)
{
    QStringList names;
    const auto& columns = object.getDictionaryTypeFields();
    names.reserve(columns.size());
    for (const EntityColumn& column : columns)
        names.append(column.name);
    return names;
}

// Both lists come from the same names in the same order, which keeps each column paired with its
// parameter: id and name give "(`id`,`name`) VALUES (:id,:name)".
QString insertStatement(const char* verb, const BaseEntity& object)
{
    const QStringList names = columnNames(object);
    return QStringLiteral("%1 INTO %2 (%3) VALUES (%4);")
        .arg(QLatin1String(verb), object.getBaseName(), QV_db::makeFields(names, false),
             QV_db::makeFields(names, true));
}

// Without a precision, std::to_chars writes the shortest digits that read back as the same T, with
// a point whatever the locale. The type matters: the float 0.1 gives "0.1", but widened to double
// it would give "0.10000000149011612".
template <typename T> QString shortestText(T value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace

QString QV_db::buildRequestInsertObject(const BaseEntity& object)
{
    return insertStatement("INSERT", object);
}

QString QV_db::buildRequestInsertOrReplaceObject(const BaseEntity& object)
{
    return insertStatement("INSERT OR REPLACE", object);
}

// A column that is both assigned and part of the key uses the same ":name" in SET and WHERE, hence
// one parameter: the row is looked up by the very key value being written.
QString QV_db::buildRequestUpdateObject(const BaseEntity& object)
{
    return QStringLiteral("UPDATE %1 SET %2 %3;")
        .arg(object.getBaseName(), makeFieldsAssign(columnNames(object)), whereStatement(object));
}

QString QV_db::buildRequestDeleteObject(const BaseEntity& object)
{
    return QStringLiteral("DELETE FROM `%1` %2;").arg(object.getBaseName(), whereStatement(object));
}

// The filter is mandatory here, as WHERE is written in any case; a condition that holds for each
// row, such as "1", empties the table.
QString QV_db::buildRequestDeleteAllObject(const QString& table, const QString& withFiler)
{
    return QStringLiteral("DELETE FROM `%1` WHERE %2;").arg(table, withFiler);
}

QString QV_db::buildRequestGetAllObject(const QString& table, const QString& withFilter, const QString& withOrderBy,
                                        int withStart, int withNb)
{
    return buildRequestGetAllObject(table, withFilter, withOrderBy, QString(), withStart, withNb);
}

QString QV_db::buildRequestGetAllObject(const QString& table, const QString& withFilter, const QString& withOrderBy,
                                        const QString& withGroupBy, int withStart, int withNb)
{
    // Clauses are appended in the order SQL demands. Each is formatted by itself, so a "%1" inside
    // a filter, as in LIKE '%1', is not taken for a place marker.
    QString sql = QStringLiteral("SELECT * FROM `%1`").arg(table);
    if (!withFilter.isEmpty())
        sql += QStringLiteral(" WHERE %1").arg(withFilter);
    if (!withGroupBy.isEmpty())
        sql += QStringLiteral(" GROUP BY %1").arg(withGroupBy);
    // DESC is added once, after the whole text: "a,b" becomes "ORDER BY a,b DESC", which sorts a
    // upwards and only b downwards.
    if (!withOrderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY %1 DESC").arg(withOrderBy);
    // A count of zero or less means no limit, and the start is then ignored too. Start 20 and
    // count 10 give "LIMIT 20,10": skip 20 rows, return at most 10.
    if (withNb > 0) {
        if (withStart <= 0)
            sql += QStringLiteral(" LIMIT %1").arg(withNb);
        else
            sql += QStringLiteral(" LIMIT %1,%2").arg(withStart).arg(withNb);
    }
    return sql;
}

// For a and b the result is "`a`,`b`", or ":a,:b" with templating; an empty list gives an empty
// text.
QString QV_db::makeFields(const QStringList& fields, bool usingTemplating)
{
    QString text;
    for (const QString& field : fields) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        if (usingTemplating)
            text += QLatin1Char(':') + field;
        else
            text += QLatin1Char('`') + field + QLatin1Char('`');
    }
    return text;
}

QString QV_db::makeFieldsAssign(const QStringList& fields)
{
    QString text;
    for (const QString& field : fields) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += QStringLiteral("`%1` = :%1").arg(field);
    }
    return text;
}

QString QV_db::whereStatement(const BaseEntity& object)
{
    const QStringList keys = object.getPK();
    // Without keys the text stays a bare "WHERE ", which SQLite rejects as a syntax error. That
    // stops an update or delete of a keyless object from reaching every row, so the word must not
    // be dropped for an empty key list.
    if (keys.isEmpty())
        QV_LOG_ERROR("QV_db buildRequestUpdateObject NO PRIMARY KEY ERROR on object : %1", object.getBaseName());
    QString text = QStringLiteral("WHERE ");
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (i > 0)
            text += QLatin1String(" AND ");
        // Several keys must all match: a and b give "WHERE `a` = :a AND `b` = :b".
        text += QStringLiteral("`%1` = :%1").arg(keys.at(i));
    }
    return text;
}

// The argument is not looked at: each kind of value is declared as TEXT.
QString QV_db::get_sqlite_type(int)
{
    return QStringLiteral("TEXT");
}

QString QV_db::numberText(const QVariant& value)
{
    // Booleans are written out because QVariant would give "true" or "false". Float and double are
    // kept apart so that each gets the shortest digits of its own precision.
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Float:
        return shortestText(value.toFloat());
    case QMetaType::Double:
        return shortestText(value.toDouble());
    default:
        return value.toString();
    }
}

QString QV_db::db_escape(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (value.metaType().id()) {
    case QMetaType::QString: {
        QString text = value.toString();
        // Doubling is how SQL writes a quote inside a literal: O'Neil becomes 'O''Neil'.
        text.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + DatabaseDates::literalText(value.toDateTime()) + QLatin1Char('\'');
    default:
        return numberText(value);
    }
}

QString QV_db::csv_escape(const QVariant& value)
{
    // Written without quotes, so a missing value differs from the text nil, which comes out as
    // "nil" in quotes.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("nil");
    QString text;
    switch (value.metaType().id()) {
    case QMetaType::QString:
        text = value.toString();
        // Quotes are doubled, and line breaks become the two characters \n or \r, which keeps a
        // record on one line of the file.
        text.replace(QLatin1Char('"'), QLatin1String("\"\""));
        text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
        break;
    case QMetaType::QDateTime:
        text = DatabaseDates::csvText(value.toDateTime());
        break;
    default:
        text = numberText(value);
        break;
    }
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QDateTime QV_db::DateToUTC(const QDateTime& date)
{
    return DatabaseDates::toUTC(date);
}

QDateTime QV_db::UTCToDate(const QDateTime& date)
{
    return DatabaseDates::fromUTC(date);
}

QString QV_db::nsdateToSqlite(const QDateTime& date)
{
    return DatabaseDates::sqlText(date);
}

QDateTime QV_db::sqlite_to_nsdate(const QString& text)
{
    return DatabaseDates::fromLiteralText(text);
}

QString QV_db::getDateFormatForString(const QString& text)
{
    return DatabaseDates::literalPatternForText(text);
}

std::optional<qint64> QV_db::nsdateToMetadata(const QDateTime& date)
{
    return DatabaseDates::toEpochValue(date);
}

QDateTime QV_db::metadataToNSDate(const QVariant& value)
{
    // A missing value gives a null date, while a stored 0 is a number like the others and goes on
    // to fromEpochValue().
    if (!value.isValid() || value.isNull())
        return {};
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    // Text holding a whole number is accepted, as QVariant converts it; "abc" clears ok and gives
    // a null date.
    return ok ? DatabaseDates::fromEpochValue(number) : QDateTime();
}

std::optional<qint64> QV_db::nsdateToTimeIntervalInSecond(const QDateTime& date)
{
    return DatabaseDates::toEpochSeconds(date);
}

// Accepts 1 to 128 characters, all from the alphabet of UUIDShort.
bool QV_db::isPlainIdentifier(const QString& name)
{
    return !name.isEmpty() && name.size() <= 128 && UUIDShort::isInAlphabet(name);
}

// Only puts the quotes around the name; the name itself must not contain a double quote, which
// would end the identifier early.
QString QV_db::quoteIdentifier(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}
