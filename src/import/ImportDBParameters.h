#pragma once

#include "storage/MainLocal.h"

#include <QString>

// What the user typed in the database connection popin, handed on with the open
// connection: the kind of server, the server, the database, the user and the password,
// and the table chosen afterwards (in lower case).
struct ImportDBParameters
{
    enum Driver : qint64
    {
        MySQL = 0,
        SQLServer = 1
    };

    qint64 driver = MySQL;
    QString serverName;
    // The table last chosen, lower-cased.
    QString serverDB;
    // The database name.
    QString authentification;
    QString user;
    QString password;

    // The parameters remembered for a driver in the account's local settings.
    static ImportDBParameters fromRemembered(qint64 driver, const MainLocal::DatabaseImportParameters& remembered);
    MainLocal::DatabaseImportParameters remembered() const;
};

// The host a MySQL connection goes to: "localhost" in any case becomes "127.0.0.1", so
// that the client connects over TCP rather than looking for a local socket.
QString mysqlHost(const QString& serverName);
