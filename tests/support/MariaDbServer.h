#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A MariaDB server of the test's own: a fresh data folder made by mariadb-install-db,
// the server run with no option files on a free loopback port and a Unix socket in
// that folder, stopped at the end and killed by the kernel if the test process dies.
// It holds the database `Database` and the user `User` (password `Password`) with
// every right on it.
class MariaDbServer
{
public:
    static constexpr int WaitMs = 90'000;
    static inline const QString Database = QStringLiteral("fixture");
    static inline const QString User = QStringLiteral("importer");
    static inline const QString Password = QStringLiteral("s3cret-Pa55");

    MariaDbServer() = default;
    ~MariaDbServer() { stop(); }
    MariaDbServer(const MariaDbServer&) = delete;
    MariaDbServer& operator=(const MariaDbServer&) = delete;

    // Installs, starts and waits until the server answers; false (see error()) when
    // it could not.
    bool start();
    void stop();
    unsigned port() const { return m_port; }
    QString socketPath() const { return m_dir.path() + QStringLiteral("/mysqld.sock"); }
    QString error() const { return m_error; }

    // Runs statements as the administrator, in `Database`; false (see error()) at the
    // first refused one.
    bool execute(const QStringList& statements);

private:
    QTemporaryDir m_dir{QStringLiteral("/tmp/mdb-XXXXXX")};
    QProcess m_process;
    unsigned m_port = 0;
    QString m_error;
};
