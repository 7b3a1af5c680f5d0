#pragma once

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

inline QString missingParameterMessage(const QString& name)
{
    return QStringLiteral("no value for parameter :%1").arg(name);
}

// A row for log lines.
inline QString describe(const QVariantMap& row)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(row)).toJson(QJsonDocument::Compact));
}

} // namespace campaignstatements
