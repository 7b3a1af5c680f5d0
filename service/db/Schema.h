#pragma once

#include <QString>

class Database;

// Brings the service's database to the newest schema, one step per version
// (PRAGMA user_version), each in its own transaction. Later requests add steps at the
// end; a step never changes once released.
namespace Schema {

bool migrate(Database& database, QString* error);
int currentVersion(Database& database);

} // namespace Schema
