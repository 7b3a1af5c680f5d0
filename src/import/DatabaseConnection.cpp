/*
 * Passes the opening of a connection on to the database clients' module.
 */
#include "DatabaseConnection.h"

#include "DatabaseClientsModule.h"

std::unique_ptr<DatabaseConnection> DatabaseConnection::open(ImportDBParameters& parameters, Error* error)
{
    return DatabaseClientsModule::open(parameters, error);
}
