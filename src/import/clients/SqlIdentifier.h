#pragma once

#include <QString>
#include <QStringList>

// Names of tables and columns put into statements: quoted so that whatever the name
// holds, it stays one identifier.
namespace sqlidentifier {

// Between back-quotes, a back-quote doubled.
QString mysqlQuoted(const QString& name);
// Between brackets, a closing bracket doubled.
QString sqlServerQuoted(const QString& name);
// Whether the server listed this exact name.
bool isListed(const QString& name, const QStringList& listed);

} // namespace sqlidentifier
