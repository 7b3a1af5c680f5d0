#pragma once

#include "storage/LargePageCache.h"
#include "storage/QVDatabase.h"
#include "storage/QVStatement.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

// Helpers of the campaign repository's statements, shared by its source files.
namespace campaignstatements {

// The first parameter the statement names that the map lacks; null when the map has
// them all. A map that lacks a column must fail rather than store NULL in it.
inline QString missingParameter(const QVStatement& statement, const QVariantMap& parameters)
{
    for (int p = 1; p <= statement.parameterCount(); ++p) {
        if (!parameters.contains(statement.parameterName(p)))
            return statement.parameterName(p);
    }
    return QString();
}

// Runs the statement with the map's named values. A map that lacks one fails without
// running, rather than storing NULL in that column; `why` then tells which.
inline bool executeWithMap(QVDatabase& db, QVStatement& statement, const QVariantMap& map, QString* why)
{
    const QString missing = missingParameter(statement, map);
    if (!missing.isNull()) {
        *why = QStringLiteral("no value for parameter :%1").arg(missing);
        return false;
    }
    statement.bindParameters(map);
    if (statement.isValid() && statement.execute())
        return true;
    *why = db.lastErrorMessage();
    return false;
}

// A row for log lines.
inline QString describe(const QVariantMap& row)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(row)).toJson(QJsonDocument::Compact));
}

using ::LargePageCache;

} // namespace campaignstatements
