#include "ServiceProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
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

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The value of one option in a sanitizer's options ("a=1:log_path=/x/report:b=2").
QString optionValue(const QString& options, const QString& name)
{
    QString value;
    for (const QString& option : options.split(u':')) {
        if (option.startsWith(name + u'='))
            value = option.mid(name.size() + 1); // the last one counts, as for the runtime
    }
    return value;
}

void printToTestOutput(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

ServiceProcess::ServiceProcess(QString dataFolder)
    : ServiceProcess(std::move(dataFolder), QStringLiteral(TARVONEL_SERVICE_EXECUTABLE))
{
}

ServiceProcess::ServiceProcess(QString dataFolder, QString executable)
    : m_dataFolder(std::move(dataFolder))
    , m_executable(std::move(executable))
{
}

QString ServiceProcess::reportPrefix() const
{
    return m_reports.filePath(QStringLiteral("sanitizer"));
}

void ServiceProcess::prepare(QProcess& process) const
{
    endWithParent(process);
    // The later of two options wins: the service's reports come here, whatever the run
    // set, where checkReports reads them. UndefinedBehaviorSanitizer reads its own
    // options, not AddressSanitizer's, and writes to the standard error without them.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString logPath = QStringLiteral("log_path=") + reportPrefix();
    for (const char* variable : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const QString name = QString::fromLatin1(variable);
        const QString options = environment.value(name);
        environment.insert(name, options.isEmpty() ? logPath : options + u':' + logPath);
    }
    process.setProcessEnvironment(environment);
}

QString ServiceProcess::sanitizerReports(const QString& output)
{
    static const QRegularExpression report(
        QStringLiteral(R"(^.*(==ERROR: (Address|Leak)Sanitizer|: runtime error: |WARNING: ThreadSanitizer).*$)"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = report.match(output);
    return match.hasMatch() ? output.mid(match.capturedStart()) : QString();
}

void ServiceProcess::checkReports(qint64 pid, const QString& standardError) const
{
    QString files;
    const QDir folder(m_reports.path());
    for (const QString& name : folder.entryList({QStringLiteral("sanitizer.*")}, QDir::Files, QDir::Name)) {
        const QString path = folder.filePath(name);
        files += sanitizerReports(readText(path));
        QFile::remove(path); // reported once
    }
    const QString found = sanitizerReports(standardError) + files;
    if (found.isEmpty())
        return;
    const QString program = QFileInfo(m_executable).fileName();
    // In the run's report folder too, where its summary lists every report.
    const QString runPrefix = optionValue(qEnvironmentVariable("ASAN_OPTIONS"), QStringLiteral("log_path"));
    if (!runPrefix.isEmpty()) {
        QFile copy(QStringLiteral("%1.%2.%3").arg(runPrefix, program).arg(pid));
        if (copy.open(QIODevice::Append))
            copy.write(found.toUtf8());
    }
    printToTestOutput(
        QStringLiteral("%1 (process %2) reported a fault.\n-- its standard error:\n%3\n-- its reports:\n%4")
            .arg(program)
            .arg(pid)
            .arg(standardError, files));
    // The test cannot pass with a fault in the service it drove; std::abort ends it
    // whatever its framework, and the output above is shown with its failure.
    std::abort();
}

std::optional<QByteArray> ServiceProcess::command(const QStringList& arguments) const
{
    QProcess process;
    prepare(process);
    process.start(m_executable, QStringList{"--data", m_dataFolder} + arguments);
    const bool finished = process.waitForFinished(WaitMs);
    const qint64 pid = process.processId();
    const QString standardError = QString::fromUtf8(process.readAllStandardError());
    checkReports(pid, standardError);
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        printToTestOutput(QStringLiteral("%1 %2 failed:\n%3").arg(m_executable, arguments.join(u' '), standardError));
        return std::nullopt;
    }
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
    // To a file: read at the end, and a pipe nobody reads would stop a talkative service.
    m_process.setStandardErrorFile(m_reports.filePath(QStringLiteral("stderr")));
    prepare(m_process);
    m_process.start(m_executable, arguments);
    if (!m_process.waitForStarted(WaitMs))
        return false;
    m_pid = m_process.processId();
    const auto notListening = [this] {
        stop();
        printToTestOutput(QStringLiteral("%1 did not start:\n%2").arg(m_executable, standardError()));
        return false;
    };
    static const QRegularExpression listening(QStringLiteral("^Listening on (http://\\S+/)$"));
    QByteArray output;
    while (m_process.waitForReadyRead(WaitMs)) {
        output += m_process.readAllStandardOutput();
        const qsizetype end = output.indexOf('\n');
        if (end < 0)
            continue;
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(output.left(end)).trimmed());
        if (!match.hasMatch())
            return notListening();
        m_baseURL = match.captured(1);
        return true;
    }
    return notListening();
}

QString ServiceProcess::standardError() const
{
    return readText(m_reports.filePath(QStringLiteral("stderr")));
}

void ServiceProcess::stop()
{
    if (m_pid == 0)
        return;
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(WaitMs))
            m_process.kill();
        m_process.waitForFinished(WaitMs);
    } else if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0) {
        // Ended before its test asked: why is in its standard error.
        printToTestOutput(QStringLiteral("%1 (process %2) ended by itself in failure:\n%3")
                              .arg(m_executable)
                              .arg(m_pid)
                              .arg(standardError()));
    }
    const qint64 pid = m_pid;
    m_pid = 0;
    checkReports(pid, standardError());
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
