#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// The tarvonel-service executable run by a test: started on a free loopback port
// (the port is read from the line it prints once listening), stopped at the end,
// and killed by the kernel if the test process dies first.
//
// The service's standard error is kept, and in a sanitizer build its reports
// (AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer) are written beside it
// rather than where the service's own options say. When the service stops (or a
// one-shot command ends), a report found there is printed with the test's output,
// copied to the run's report folder, and ends the test process in failure: a fault in
// the service fails the test that started it. The standard error of a service that
// would not start, or that ended on its own in failure, is printed too.
class ServiceProcess
{
public:
    static constexpr int WaitMs = 60'000;

    explicit ServiceProcess(QString dataFolder);
    // Another executable standing in for the service (the sanitizer set-up's check).
    ServiceProcess(QString dataFolder, QString executable);
    ~ServiceProcess() { stop(); }
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // Runs a one-shot command of the service on the data folder; its output, or none
    // when it failed.
    std::optional<QByteArray> command(const QStringList& arguments) const;
    // The Base64 certificate the application encrypts credentials with.
    QString certificate() const;
    bool setUserState(const QString& username, int state) const;

    // Starts the service with the demo data, and waits until it listens. The service
    // points the application (the user defaults under HOME) at itself.
    bool start();
    void stop();
    QString baseURL() const { return m_baseURL; }
    qint64 processId() const { return m_process.processId(); }
    // What the service wrote to its standard error so far.
    QString standardError() const;
    QString databasePath() const { return m_dataFolder + QStringLiteral("/service.db"); }
    // The rows of a query of the service's database (read-only, beside the running
    // service), each row's columns joined by "|"; `argument` binds "?1" when given.
    QStringList queryRows(const char* sql, const QString& argument = {}) const;

    // The sanitizer reports in `output` (a standard error or a report file), empty when
    // none: the lines from each report's first line on.
    static QString sanitizerReports(const QString& output);

private:
    QString reportPrefix() const;
    void prepare(QProcess& process) const;
    // Fails the test process on a report of the service (its report files under
    // reportPrefix(), and `standardError`).
    void checkReports(qint64 pid, const QString& standardError) const;

    QString m_dataFolder;
    QString m_executable;
    QTemporaryDir m_reports;
    QProcess m_process;
    qint64 m_pid = 0; // of the service started, until stopped
    QString m_baseURL;
};
