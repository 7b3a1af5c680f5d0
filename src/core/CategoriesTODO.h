#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Values written straight into SQL statement texts, and French byte-size texts.
// Statements that can bind their values should bind them instead.
class CategoriesTODO
{
public:
    // "%li" of the number; "0" for no value.
    static QString getStringIntegerNullableFormNumber(const QVariant& number);
    // "%li" of the number; a null text for no value.
    static QString getStringIntegerFormNumber(const QVariant& number);
    // "0" or "1"; a null text for no value.
    static QString getStringBooleanNullableFormNumber(const QVariant& number);
    // "0" or "1"; "0" for no value.
    static QString getStringBooleanFormNumber(const QVariant& number);
    // The number as a literal; "NULL" for no value. A value that is not a number is
    // written as a text literal.
    static QString sqlValueFromNumber(const QVariant& number);
    // The text between single quotes, its own quotes doubled; "NULL" for a null text.
    static QString sqlValueFromString(const QString& text);
    // "'yyyy-MM-dd HH:mm:ss +0000'" (UTC); "NULL" for no date.
    static QString sqlValueFromDate(const QDateTime& date);
    // "0 Ko", "%1 Octet" below 1,024 (and for negative counts), then Ko, Mo and Go
    // (1,024-based), with up to two decimals in the current locale.
    static QString verboseOctet(qint64 count);
};
