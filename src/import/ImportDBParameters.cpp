/*
 * Converts connection parameters to and from the map kept in the local settings, and picks the
 * host for a MySQL connection.
 */
#include "ImportDBParameters.h"

ImportDBParameters ImportDBParameters::fromRemembered(qint64 driver,
                                                      const MainLocal::DatabaseImportParameters& remembered)
{
    ImportDBParameters parameters;
    // The driver comes from the caller because the map does not hold it; a key absent from the map
    // gives an empty text.
    parameters.driver = driver;
    parameters.serverName = remembered.value(MainLocal::ServerName);
    parameters.serverDB = remembered.value(MainLocal::DatabaseName);
    parameters.authentification = remembered.value(MainLocal::Authentication);
    parameters.user = remembered.value(MainLocal::UserName);
    parameters.password = remembered.value(MainLocal::Password);
    return parameters;
}

MainLocal::DatabaseImportParameters ImportDBParameters::remembered() const
{
    // The keys must pair with the same members as in fromRemembered, or values would change places
    // on the next reading.
    return {{MainLocal::ServerName, serverName},
            {MainLocal::DatabaseName, serverDB},
            {MainLocal::Authentication, authentification},
            {MainLocal::UserName, user},
            {MainLocal::Password, password}};
}

QString mysqlHost(const QString& serverName)
{
    // Only the whole name is compared: "LocalHost" is replaced, "localhost.lan" is kept.
    return serverName.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ? QStringLiteral("127.0.0.1")
                                                                                    : serverName;
}
