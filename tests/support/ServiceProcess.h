#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

// The tarvonel-service executable run by a test: started on a free loopback port
// (the port is read from the line it prints once listening), stopped at the end,
// and killed by the kernel if the test process dies first.
class ServiceProcess
{
public:
    static constexpr int WaitMs = 60'000;

    explicit ServiceProcess(QString dataFolder)
        : m_dataFolder(std::move(dataFolder))
    {
    }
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
    QString databasePath() const { return m_dataFolder + QStringLiteral("/service.db"); }
    // The rows of a query of the service's database (read-only, beside the running
    // service), each row's columns joined by "|"; `argument` binds "?1" when given.
    QStringList queryRows(const char* sql, const QString& argument = {}) const;

private:
    QString m_dataFolder;
    QProcess m_process;
    QString m_baseURL;
};
