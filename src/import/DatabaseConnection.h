#pragma once

#include "DatabaseTable.h"
#include "ImportDBParameters.h"
#include "core/Error.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// An open connection to the database the user named, whatever its kind. Used by one
// thread at a time; the tables it gives read through it and must not outlive it.
class DatabaseConnection
{
public:
    virtual ~DatabaseConnection() = default;
    virtual std::optional<QStringList> tables(Error* error) = 0;
    // A table the database lists; any other name is refused.
    virtual std::unique_ptr<DatabaseTable> table(const QString& name, Error* error) = 0;

    // Opens a connection of the parameters' driver, through the database clients'
    // module (DatabaseClientsModule). For MySQL the server may end with ":port", and
    // "localhost" becomes 127.0.0.1 in `parameters` too. Nothing (and `error`) when the
    // server refused or the clients cannot be loaded; the error never holds the password.
    static std::unique_ptr<DatabaseConnection> open(ImportDBParameters& parameters, Error* error);
};

// How a connection is opened (replaced in tests).
using DatabaseConnector = std::function<std::unique_ptr<DatabaseConnection>(ImportDBParameters&, Error*)>;
