/*
 * Quotes strings and byte arrays but joins a list's items unquoted, so the one-item list "a, b"
 * prints like the two items "a" and "b".
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable GoogleTest failure messages for Qt values.
inline void PrintTo(const QString& value, std::ostream* os)
{
    *os << '"' << value.toStdString() << '"';
}
inline void PrintTo(const QByteArray& value, std::ostream* os)
{
    *os << '"' << value.toStdString() << '"';
}
inline void PrintTo(const QStringList& value, std::ostream* os)
{
    *os << '(' << value.join(QStringLiteral(", ")).toStdString() << ')';
}
