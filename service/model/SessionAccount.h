#pragma once

#include "Records.h"

#include <QString>

#include <optional>

class Database;
class QJsonObject;
struct ServiceRequest;

// The account a request's session may work on: the session of its "token" header must
// be open and its user must hold an account record of the "accountId" header. None
// otherwise.
std::optional<AccountRow> sessionAccount(const ServiceRequest& request, Database& database);

// The user of the open session of the request's "token" header; none otherwise.
std::optional<QString> sessionUser(const ServiceRequest& request, Database& database);

// The account of a body's "AccountID" when the session of the request's "token" header
// is open, its user is the body's "UserID" and holds an account record of it. None
// otherwise.
std::optional<AccountRow> sessionAccountNamed(const ServiceRequest& request, const QJsonObject& body,
                                              Database& database);
