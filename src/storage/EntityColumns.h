/*
 * Each macro here expands to a getter and a setter that hold no data of their own: both go through
 * the row class's `value()` and `setValue()`, keyed by the column's name. The key is the macro
 * argument turned into text, so renaming an accessor also changes the column it addresses, and the
 * compiler does not check that such a column exists. Absence is an invalid QVariant. The optional,
 * text and date setters can write one, while the plain bool, integer and real setters store a
 * value on every call. The argument must not itself be a defined macro, because `Name()` would be
 * expanded while the key and the setter's name would not.
 */
#pragma once

#include "BaseEntity.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// Typed accessors of one column of a row class, named exactly like the column:
// `Name()` and `setName(…)`. An absent value reads as nothing (a null text, an invalid
// date, an empty optional). The key column "ID" is read and set through BaseEntity's
// ID() and setID(). Every database's rows (main, campaign, template, list, activity,
// index) declare their columns with these.
#define QV_COLUMN_OPTIONAL_BOOL(Name)                                                                                  \
    std::optional<bool> Name() const                                                                                   \
    {                                                                                                                  \
        const QVariant v = value(QStringLiteral(#Name));                                                               \
        return v.isValid() ? std::optional<bool>(v.toBool()) : std::nullopt;                                           \
    }                                                                                                                  \
    void set##Name(std::optional<bool> v)                                                                              \
    {                                                                                                                  \
        setValue(QStringLiteral(#Name), v ? QVariant(*v) : QVariant());                                                \
    }
// For columns where absent and false mean the same to the caller: an invalid variant converts to
// false. The setter stores false as a real value, so writing back what was read turns an absent
// column into a stored false. Use the optional form when that difference matters. A stored number
// reads as true unless it is 0, so 2 reads as true.
#define QV_COLUMN_BOOL(Name)                                                                                           \
    bool Name() const                                                                                                  \
    {                                                                                                                  \
        return value(QStringLiteral(#Name)).toBool();                                                                  \
    }                                                                                                                  \
    void set##Name(bool v)                                                                                             \
    {                                                                                                                  \
        setValue(QStringLiteral(#Name), v);                                                                            \
    }
// The setter tests for null, not for empty: a null QString clears the column, while an empty but
// non-null one is stored as an empty text. Testing with isEmpty() would merge the two and lose
// that distinction in the row. A stored number is converted on reading, so 42 reads as "42".
#define QV_COLUMN_TEXT(Name)                                                                                           \
    QString Name() const                                                                                               \
    {                                                                                                                  \
        return value(QStringLiteral(#Name)).toString();                                                                \
    }                                                                                                                  \
    void set##Name(const QString& v)                                                                                   \
    {                                                                                                                  \
        setValue(QStringLiteral(#Name), v.isNull() ? QVariant() : QVariant(v));                                        \
    }
// An absent column reads as 0, and so does a text that is not a number, since toLongLong() is
// called without its success flag. The setter cannot clear the column: passing 0 stores 0. Columns
// whose 0 must differ from "no value" need the optional form below.
#define QV_COLUMN_INTEGER(Name)                                                                                        \
    qint64 Name() const                                                                                                \
    {                                                                                                                  \
        return value(QStringLiteral(#Name)).toLongLong();                                                              \
    }                                                                                                                  \
    void set##Name(qint64 v)                                                                                           \
    {                                                                                                                  \
        setValue(QStringLiteral(#Name), v);                                                                            \
    }
// The getter checks isValid() before converting, because toLongLong() would turn an absent value
// into 0. Thus a stored 0 comes back as an optional holding 0, and std::nullopt written by the
// setter comes back empty. Only absence gives an empty optional: a stored text that is not a
// number still reads as 0.
#define QV_COLUMN_OPTIONAL_INTEGER(Name)                                                                               \
    std::optional<qint64> Name() const                                                                                 \
    {                                                                                                                  \
        const QVariant v = value(QStringLiteral(#Name));                                                               \
        return v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;                                     \
    }                                                                                                                  \
    void set##Name(std::optional<qint64> v)                                                                            \
    {                                                                                                                  \
        setValue(QStringLiteral(#Name), v ? QVariant(*v) : QVariant());                                                \
    }
// An invalid date is stored as an invalid QVariant, not as a valid variant wrapping an invalid
// QDateTime, so code that tests the variant's validity sees the column as absent. No zone shift
// takes place here; the date passes through as given. The minimum date that stands for "no date"
// in rows is a date like others to this setter and is stored, not cleared.
#define QV_COLUMN_DATE(Name)                                                                                           \
    QDateTime Name() const                                                                                             \
    {                                                                                                                  \
        return value(QStringLiteral(#Name)).toDateTime();                                                              \
    }                                                                                                                  \
    void set##Name(const QDateTime& v)                                                                                 \
    {                                                                                                                  \
        setValue(QStringLiteral(#Name), v.isValid() ? QVariant(v) : QVariant());                                       \
    }
// An absent column reads as 0.0, which cannot be told from a stored zero, and the setter always
// writes a value. A stored integer is converted to double, so whole numbers beyond 2^53 may lose
// their last digits when read through this accessor.
#define QV_COLUMN_REAL(Name)                                                                                           \
    double Name() const                                                                                                \
    {                                                                                                                  \
        return value(QStringLiteral(#Name)).toDouble();                                                                \
    }                                                                                                                  \
    void set##Name(double v)                                                                                           \
    {                                                                                                                  \
        setValue(QStringLiteral(#Name), v);                                                                            \
    }
