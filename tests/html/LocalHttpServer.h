/*
 * Collects each request up to its blank line, records its path, and then answers it, redirects it
 * or parks its socket. Both immediate and released answers go through `respond`, which also closes
 * the connection, so one connection carries one request. Counters of open requests let a test see
 * how many a client runs at once. Answers have to be set before the request arrives, because the
 * tables are read at that moment.
 */
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP/1.1 server on a free loopback port, run by the test's event loop.
// Answers each request by its path: a status from the table (404 for an unknown path),
// a redirection, or no answer at all until `releaseHeld` for the paths that hold.
class LocalHttpServer : public QObject
{
public:
    LocalHttpServer()
    {
        // Port 0 lets the system choose a free port, which `port()` then reports.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    }

    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path); }

    void answer(const QString& path, int status) { m_statuses.insert(path, status); }
    void redirect(const QString& path, const QString& target) { m_redirects.insert(path, target); }
    void hold(const QString& path) { m_held.append(path); }

    // Paths (as sent, still escaped) in the order the requests arrived.
    QStringList requests() const { return m_requests; }
    int heldCount() const { return int(m_waiting.size()); }
    int maxOpenRequests() const { return m_maxOpen; }

    void releaseHeld(int status)
    {
        // Emptied before answering, so requests held later form a new list.
        const auto waiting = m_waiting;
        m_waiting.clear();
        for (const QPointer<QTcpSocket>& socket : waiting) {
            // The pointer is null once a disconnected socket has been deleted.
            if (socket)
                respond(socket, status, {});
        }
    }

private:
    void accept()
    {
        // One signal may stand for several waiting connections.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        // TCP may deliver a request in pieces; they gather per socket until the headers end.
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        // This invalidates `buffer`; `requestLine` has its own copies. For "GET /a HTTP/1.1" its
        // element 1 is "/a".
        m_buffers.remove(socket);
        const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
        m_requests.append(path);
        ++m_open;
        m_maxOpen = qMax(m_maxOpen, m_open);
        // Holding takes precedence over a redirection, and that over a status.
        if (m_held.contains(path)) {
            m_waiting.append(socket);
            return;
        }
        if (m_redirects.contains(path)) {
            respond(socket, 302, "Location: " + url(m_redirects.value(path)).toLatin1() + "\r\n");
            return;
        }
        respond(socket, m_statuses.value(path, 404), {});
    }

    void respond(QTcpSocket* socket, int status, const QByteArray& extraHeaders)
    {
        --m_open;
        // Content-Length 2 is the length of "ok".
        socket->write("HTTP/1.1 " + QByteArray::number(status) + " Answer\r\n" + extraHeaders +
                      "Content-Length: 2\r\nConnection: close\r\n\r\nok");
        // Pending bytes are still sent before the socket closes.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, int> m_statuses;
    QHash<QString, QString> m_redirects;
    QStringList m_held;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<QPointer<QTcpSocket>> m_waiting;
    QStringList m_requests;
    int m_open = 0;
    int m_maxOpen = 0;
};

// A loopback port with nothing listening on it.
inline quint16 closedLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
