#pragma once

#include "DatabasePopinRequests.h"

#include <QString>

#include <functional>
#include <memory>

class Navigator;
class RememberedDatabaseConnections;

// The road from the connection popin to a chosen table, shared by the screens that
// import from a database: connect, list the tables off the main thread, let the user
// pick one (at once when there is only one), remember the parameters for the next time
// (the password protected by the local settings), then hand the table over. A failed
// connection shows its error; closing the message reopens the connection popin with
// what the user typed.
struct DatabaseImportRequest
{
    // Where the parameters are remembered; none: nothing is remembered.
    std::shared_ptr<RememberedDatabaseConnections> rememberedConnections;
    DatabaseConnector connector;
    // On the main thread: the chosen table of the open connection.
    std::function<void(const std::shared_ptr<DatabaseConnection>& connection, const QString& table,
                       const ImportDBParameters& parameters)>
        didChooseTable;
    std::function<void()> didCancel;
};

namespace databaseimportflow {

// Opens the connection popin; `typed` prefills it (after a failure).
void start(Navigator& navigator, const DatabaseImportRequest& request, const ImportDBParameters& typed = {});
// The failure message; its close button reopens the connection popin with `typed`.
void showFailure(Navigator& navigator, const DatabaseImportRequest& request, const QString& errorText,
                 const ImportDBParameters& typed);

} // namespace databaseimportflow
