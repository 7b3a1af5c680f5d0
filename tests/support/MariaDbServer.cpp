/*
 * Runs a private MariaDB server for tests. start() fills a data folder, launches mariadbd on it,
 * retries an administrator connection until one succeeds, then creates the database and its user.
 * execute() opens a connection of its own for each call, and stop() ends the process. Failures in
 * start() and execute() return false with the reason in m_error.
 */
#include "MariaDbServer.h"

#include <QDeadlineTimer>
#include <QThread>

#include <mysql.h>

#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Binding to port 0 lets the kernel choose a free port, which getsockname() then reads back. The
// answer is in network byte order: port 3306 is stored as the bytes 0C EA, which a little-endian
// machine would read as 59916 without ntohs(). Returns 0 when either call fails.
unsigned freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    unsigned port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// The server runs as the invoking user; as root it must be told so.
QStringList userOption()
{
    return geteuid() == 0 ? QStringList{QStringLiteral("--user=root")} : QStringList{};
}

// Connects through the Unix socket, as the host is null. The caller closes the connection; null
// means it could not be made. `database` may be null, which start() needs because the fixture
// database does not exist yet.
MYSQL* adminConnection(const QString& socket, const char* database)
{
    MYSQL* mysql = mysql_init(nullptr);
    const unsigned timeout = 5;
    mysql_options(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(mysql, nullptr, "root", "", database, 0, socket.toUtf8().constData(), 0)) {
        // The handle from mysql_init() has to be freed even when the connection failed.
        mysql_close(mysql);
        return nullptr;
    }
    return mysql;
}

} // namespace

bool MariaDbServer::start()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString data = m_dir.path() + QStringLiteral("/data");
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    // The "normal" authentication method gives root an empty password, which adminConnection()
    // relies on.
    install.start(QStringLiteral("mariadb-install-db"),
                  QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                              QStringLiteral("--auth-root-authentication-method=normal"),
                              QStringLiteral("--skip-test-db"), QStringLiteral("--tmpdir=") + m_dir.path()} +
                      userOption());
    if (!install.waitForFinished(WaitMs) || install.exitCode() != 0) {
        m_error = QStringLiteral("mariadb-install-db failed: ") + QString::fromLocal8Bit(install.readAll());
        return false;
    }
    m_port = freeLoopbackPort();
    // Taken before the fork, so that the child can compare it with its own parent.
    const pid_t parent = getpid();
    // Runs in the child before mariadbd replaces it; the death signal setting survives that exec.
    // If the parent died before prctl() took effect, no signal would come, so a changed parent id
    // ends the child at once. The kernel ties the signal to the thread that forked, so the thread
    // calling start() must outlive the server's use.
    m_process.setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
    });
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral("mariadbd"),
                    QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                                QStringLiteral("--socket=") + socketPath(), QStringLiteral("--port=%1").arg(m_port),
                                QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--skip-name-resolve"),
                                QStringLiteral("--skip-log-bin"),
                                QStringLiteral("--pid-file=") + m_dir.path() + QStringLiteral("/mysqld.pid"),
                                QStringLiteral("--innodb-buffer-pool-size=32M"),
                                QStringLiteral("--character-set-server=utf8mb4"),
                                QStringLiteral("--tmpdir=") + m_dir.path()} +
                        userOption());
    // Tells only that the program was launched; whether it accepts connections is found out by the
    // loop below.
    if (!m_process.waitForStarted(WaitMs)) {
        m_error = QStringLiteral("mariadbd did not start");
        return false;
    }
    // A fresh allowance of WaitMs, apart from those of the installation and the launch.
    const QDeadlineTimer deadline(WaitMs);
    MYSQL* admin = nullptr;
    while (!(admin = adminConnection(socketPath(), nullptr))) {
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("mariadbd did not answer: ") + QString::fromLocal8Bit(m_process.readAll());
            return false;
        }
        QThread::msleep(100);
    }
    const QList<QByteArray> setUp{"CREATE DATABASE " + Database.toUtf8() + " CHARACTER SET utf8mb4",
                                  "CREATE USER '" + User.toUtf8() + "'@'%' IDENTIFIED BY '" + Password.toUtf8() + "'",
                                  "GRANT ALL ON " + Database.toUtf8() + ".* TO '" + User.toUtf8() + "'@'%'"};
    for (const QByteArray& statement : setUp) {
        if (mysql_query(admin, statement.constData()) != 0) {
            // Copied before mysql_close(), which frees the text that mysql_error() points to.
            m_error = QString::fromUtf8(mysql_error(admin));
            mysql_close(admin);
            return false;
        }
    }
    mysql_close(admin);
    return true;
}

// Each string must hold a single statement that returns no rows: multiple statements are not
// enabled on the connection, and an unread result would make the next query fail as out of sync.
// Statements run before a refused one are not undone here.
bool MariaDbServer::execute(const QStringList& statements)
{
    MYSQL* admin = adminConnection(socketPath(), Database.toUtf8().constData());
    if (!admin) {
        m_error = QStringLiteral("no administrator connection");
        return false;
    }
    for (const QString& statement : statements) {
        const QByteArray sql = statement.toUtf8();
        // The length is passed along, so a statement may contain zero bytes.
        if (mysql_real_query(admin, sql.constData(), static_cast<unsigned long>(sql.size())) != 0) {
            m_error = QString::fromUtf8(mysql_error(admin)) + QStringLiteral(" in ") + statement.left(200);
            mysql_close(admin);
            return false;
        }
    }
    mysql_close(admin);
    return true;
}

void MariaDbServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // SIGTERM lets the server shut down in order; SIGKILL follows only after 30 seconds. The
    // destructor calls this before its members go, so the process is waited for while its
    // temporary folder still exists.
    m_process.terminate();
    if (!m_process.waitForFinished(30'000)) {
        m_process.kill();
        m_process.waitForFinished(10'000);
    }
}
