/*
 * Turns import parameters into a connected DatabaseConnection. SQL Server parameters go to that
 * client as they are, while any other driver takes the MySQL path, where the server text is first
 * split into a host and a port. A client that fails to connect is destroyed here and null is
 * returned.
 */
#include "ClientConnections.h"

#include "MySqlConnection.h"
#include "SqlServerConnection.h"

namespace {

// Holds its client by value. A MySQL table keeps a reference to that client, so this object has to
// outlive the tables it hands out.
template <typename Connection> class Opened : public DatabaseConnection
{
public:
    std::optional<QStringList> tables(Error* error) override { return connection.tables(error); }
    std::unique_ptr<DatabaseTable> table(const QString& name, Error* error) override
    {
        return connection.table(name, error);
    }
    Connection connection;
};

} // namespace

namespace clientconnections {

std::unique_ptr<DatabaseConnection> open(ImportDBParameters& parameters, Error* error)
{
    if (parameters.driver == ImportDBParameters::SQLServer) {
        auto opened = std::make_unique<Opened<SqlServerConnection>>();
        if (!opened->connection.connect(parameters.serverName, parameters.authentification, parameters.user,
                                        parameters.password, error))
            return nullptr;
        return opened;
    }
    parameters.serverName = mysqlHost(parameters.serverName.trimmed());
    MySqlConnection::Endpoint endpoint{
        parameters.serverName, parameters.authentification, parameters.user, parameters.password, 0, {}};
    const qsizetype colon = endpoint.host.lastIndexOf(QLatin1Char(':'));
    bool isPort = false;
    const unsigned port = colon > 0 ? endpoint.host.mid(colon + 1).toUInt(&isPort) : 0;
    // "dbhost:3307" becomes host "dbhost" and port 3307. In "::1" the part before the last colon
    // still holds a colon, so the text stays whole as an IPv6 host, and port 0 leaves the choice
    // to connect().
    if (isPort && port > 0 && port < 65536 && !endpoint.host.left(colon).contains(QLatin1Char(':'))) {
        // The first mysqlHost() call saw the name with its port attached, so the bare name goes
        // through it again.
        endpoint.host = mysqlHost(endpoint.host.left(colon));
        endpoint.port = port;
    }
    auto opened = std::make_unique<Opened<MySqlConnection>>();
    if (!opened->connection.connect(endpoint, error))
        return nullptr;
    return opened;
}

} // namespace clientconnections
