#pragma once

#include <QByteArray>
#include <QHash>
#include <QTcpServer>

// The listening socket of the HTTP server. Qt's HTTP server reads a request's whole
// body before any handler sees it, so each connection is watched here first: a request
// whose headers announce a body above `maximumBodyBytes` (or a body of unknown length)
// is answered at once and closed without reading the body, and a connection whose
// request is not complete within `requestDeadlineMs` of its first byte is closed.
class GuardedTcpServer : public QTcpServer
{
    Q_OBJECT

public:
    struct Limits
    {
        qint64 maximumBodyBytes = 32 * 1024 * 1024;
        // Paths that take larger bodies (a campaign's recipients files), with their limit.
        QHash<QByteArray, qint64> maximumBodyBytesByPath;
        qint64 maximumHeaderBytes = 64 * 1024;
        int requestDeadlineMs = 30'000;
    };

    explicit GuardedTcpServer(Limits limits, QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    Limits m_limits;
};
