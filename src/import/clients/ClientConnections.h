#pragma once

#include "import/DatabaseConnection.h"

// The connections the clients open: MySQL through the MariaDB client, SQL Server through
// FreeTDS. Part of the database clients' module, and of the builds that link the clients
// in (they hand open() to DatabaseClientsModule::setOpener).
namespace clientconnections {

// Opens a connection of the parameters' driver. For MySQL the server may end with
// ":port", and "localhost" becomes 127.0.0.1 in `parameters` too.
std::unique_ptr<DatabaseConnection> open(ImportDBParameters& parameters, Error* error);

} // namespace clientconnections
