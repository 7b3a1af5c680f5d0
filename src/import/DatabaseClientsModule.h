#pragma once

#include "DatabaseConnection.h"

class QString;

// The clients of MySQL and SQL Server (the MariaDB client library and FreeTDS, with the
// TLS and Kerberos libraries they bring) live in a module of their own, loaded on the
// first connection asked for: the program links none of them, whose loading would
// otherwise cost every start. A build that links the clients in (the tests) sets their
// opener itself and no module. Any thread.
namespace DatabaseClientsModule {

using Opener = std::unique_ptr<DatabaseConnection> (*)(ImportDBParameters& parameters, Error* error);

// The module's file; none (the default) when the clients are linked in.
void setPath(const QString& path);
QString path();

// The clients' opener, set by a build that links them in; the module's otherwise.
void setOpener(Opener opener);

// Opens a connection through the clients, loading their module first when needed. A
// module that cannot be loaded is logged, tells the person so in `error`, and is tried
// again at the next call.
std::unique_ptr<DatabaseConnection> open(ImportDBParameters& parameters, Error* error);

// The error of clients that cannot be loaded.
inline constexpr int ClientsMissing = 1;

} // namespace DatabaseClientsModule
