#pragma once

#include "Records.h"

#include <QJsonObject>
#include <QString>

class Database;

// The sign-in answer of a user: the user, the session token and every account record
// he may open, each with its customer account and the account's other users (guests).
namespace LoginRecord {

QJsonObject build(Database& database, const UserRow& user, const QString& token);
// The short form of a user inside a guest record: identity and names.
QJsonObject userSummary(const UserRow& user);

} // namespace LoginRecord
