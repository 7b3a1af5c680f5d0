/*
 * Quotes table and column names for MySQL and SQL Server statements, and tests a name against the
 * server's own list.
 */
#include "SqlIdentifier.h"

namespace sqlidentifier {

QString mysqlQuoted(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

QString sqlServerQuoted(const QString& name)
{
    QString quoted = name;
    // The name a]b becomes [a]]b].
    quoted.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + quoted + QLatin1Char(']');
}

bool isListed(const QString& name, const QStringList& listed)
{
    return !name.isEmpty() && listed.contains(name, Qt::CaseSensitive);
}

} // namespace sqlidentifier
