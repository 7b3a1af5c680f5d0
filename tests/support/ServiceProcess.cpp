#include "ServiceProcess.h"

#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Runs in the child before it executes the service: the kernel ends the service when
// the test process dies (crash, kill, timeout), so no service is left listening.
void endWithParent(QProcess& process)
{
    const pid_t parent = getpid();
    process.setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) // the test died before the signal was armed
            _exit(1);
    });
}

} // namespace

std::optional<QByteArray> ServiceProcess::command(const QStringList& arguments) const
{
    QProcess process;
    endWithParent(process);
    process.start(QStringLiteral(TARVONEL_SERVICE_EXECUTABLE), QStringList{"--data", m_dataFolder} + arguments);
    if (!process.waitForFinished(WaitMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

QString ServiceProcess::certificate() const
{
    return QString::fromLatin1(command({QStringLiteral("--print-certificate")}).value_or(QByteArray()).trimmed());
}

bool ServiceProcess::setUserState(const QString& username, int state) const
{
    return command({QStringLiteral("--set-user-state"), username, QString::number(state)}).has_value();
}

bool ServiceProcess::start()
{
    const QStringList arguments{"--data", m_dataFolder, "--port", "0", "--seed", "--configure-app", "--test-routes"};
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    endWithParent(m_process);
    m_process.start(QStringLiteral(TARVONEL_SERVICE_EXECUTABLE), arguments);
    if (!m_process.waitForStarted(WaitMs))
        return false;
    static const QRegularExpression listening(QStringLiteral("^Listening on (http://\\S+/)$"));
    QByteArray output;
    while (m_process.waitForReadyRead(WaitMs)) {
        output += m_process.readAllStandardOutput();
        const qsizetype end = output.indexOf('\n');
        if (end < 0)
            continue;
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(output.left(end)).trimmed());
        if (!match.hasMatch())
            return false;
        m_baseURL = match.captured(1);
        return true;
    }
    return false;
}

void ServiceProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(WaitMs))
        m_process.kill();
    m_process.waitForFinished(WaitMs);
}

QStringList ServiceProcess::queryRows(const char* sql, const QString& argument) const
{
    sqlite3* db = nullptr;
    QStringList rows;
    if (sqlite3_open_v2(QFile::encodeName(databasePath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            const QByteArray bound = argument.toUtf8();
            if (!argument.isNull())
                sqlite3_bind_text(statement, 1, bound.constData(), int(bound.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                QStringList columns;
                for (int i = 0; i < sqlite3_column_count(statement); ++i)
                    columns.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i))));
                rows.append(columns.join(u'|'));
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}
