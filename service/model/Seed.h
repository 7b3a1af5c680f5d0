#pragma once

#include <QString>

class Database;

// Demo data for running the application against the service: one user with two
// accounts (the first shared with a colleague), with realistic account records.
namespace Seed {

inline const QString DemoUsername = QStringLiteral("demo@tarvonel.example");
inline const QString DefaultDemoPassword = QStringLiteral("tarvonel-demo");

// Creates the demo data unless the demo user exists already. False on a database error.
bool createDemoData(Database& database, const QString& password, QString* error);

} // namespace Seed
