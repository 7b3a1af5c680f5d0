#pragma once

#include "ServiceRequest.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>

#include <functional>
#include <memory>

class BodyBudget;
class QTcpSocket;

// The listening socket of the HTTP server and the reader of its connections' requests.
// Each request's head is read and checked here (a head read otherwise by another
// reader, such as a folded header line, is refused), a request whose headers announce
// a body above `maximumBodyBytes` (or a body of unknown length) is answered at once and
// closed without reading the body, and a connection whose request is not complete
// within `requestDeadlineMs` of its first byte is closed.
//
// Bodies up to `bodyInMemoryBytes` are read into memory, within a budget shared by all
// connections (`bodiesInMemoryBytes`): a request beyond it is answered 503. Larger
// bodies are written as they arrive to a temporary file of `bodyFolder`, removed when
// the request is done or its connection drops. A complete request goes to the request
// handler, which answers it on its socket; the next request on the connection is read
// once the answer is out. A websocket upgrade is offered to the websocket handler, which
// takes the socket (its handshake unread) or leaves it to be answered as a request.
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
        qint64 bodyInMemoryBytes = 1024 * 1024;
        qint64 bodiesInMemoryBytes = 64 * 1024 * 1024;
        // Where large bodies are written; a folder readable by the service only.
        QString bodyFolder;
        int requestDeadlineMs = 30'000;
        int firstByteMs = 10'000;
        int idleAfterAnswerMs = 30'000;
        int maximumConnections = 1'024;
    };
    // Answers the request on the socket, now or later (a socket gone meanwhile is null
    // through a QPointer).
    using RequestHandler = std::function<void(ServiceRequest request, QTcpSocket* socket)>;
    // Takes the socket of an accepted websocket upgrade (true), or leaves it (false).
    using WebSocketHandler = std::function<bool(const ServiceRequest& request, QTcpSocket* socket)>;

    GuardedTcpServer(Limits limits, RequestHandler requests, WebSocketHandler webSockets, QObject* parent = nullptr);
    ~GuardedTcpServer() override;

    // Bytes of bodies held in memory now.
    qint64 bodiesInMemory() const;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    class ConnectionReader;

    // Closes the connection idle the longest; false when none is idle.
    bool closeLongestIdle();
    // A connection no longer open (a reader is gone with its socket).
    void forget(ConnectionReader* reader);

    Limits m_limits;
    RequestHandler m_requests;
    WebSocketHandler m_webSockets;
    std::shared_ptr<BodyBudget> m_budget;
    QList<ConnectionReader*> m_open;
};
