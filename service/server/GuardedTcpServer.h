#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>

// The listening socket of the HTTP server. Qt's HTTP server reads a request's whole
// body before any handler sees it, so each connection is watched here first: its
// request heads are read the way the HTTP server reads them (a head it would read
// otherwise, such as a folded header line, is refused), a request whose headers
// announce a body above `maximumBodyBytes` (or a body of unknown length) is answered
// at once and closed without reading the body, and a connection whose request is not
// complete within `requestDeadlineMs` of its first byte is closed.
//
// Connections that wait idle are closed: one that sends nothing within `firstByteMs`
// of opening, or nothing within `idleAfterAnswerMs` of its last answer. At most
// `maximumConnections` stay open: a connection beyond it takes the place of the one
// idle the longest, or, when all are busy, is answered 503 and closed at once.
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
        int firstByteMs = 10'000;
        int idleAfterAnswerMs = 30'000;
        int maximumConnections = 1'024;
    };

    explicit GuardedTcpServer(Limits limits, QObject* parent = nullptr);
    ~GuardedTcpServer() override;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    class ConnectionWatch;

    // Closes the connection idle the longest; false when none is idle.
    bool closeLongestIdle();
    // A connection no longer open (a watch is gone with its socket).
    void forget(ConnectionWatch* watch);

    Limits m_limits;
    QList<ConnectionWatch*> m_open;
};
