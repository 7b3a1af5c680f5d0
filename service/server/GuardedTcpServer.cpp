#include "GuardedTcpServer.h"

#include <QDebug>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

namespace {

// Follows the requests of one connection through the bytes it receives. Its slot runs
// before the HTTP server's on each arrival (it is connected first), when the socket's
// unread bytes are those that arrived since the server last read: the server reads all
// it is given.
class RequestWatch : public QObject
{
public:
    RequestWatch(QTcpSocket* socket, const GuardedTcpServer::Limits& limits)
        : QObject(socket), m_socket(socket), m_limits(limits), m_deadline(new QTimer(this))
    {
        m_deadline->setSingleShot(true);
        m_deadline->setInterval(limits.requestDeadlineMs);
        connect(m_deadline, &QTimer::timeout, this, [this] {
            qInfo().noquote() << "connection closed: request incomplete after" << m_limits.requestDeadlineMs << "ms";
            m_socket->abort();
        });
        connect(socket, &QTcpSocket::readyRead, this, &RequestWatch::inspect);
    }

private:
    enum class State { Headers, Body, Done };

    void inspect()
    {
        if (m_state == State::Done)
            return;
        const QByteArray fresh = m_socket->peek(m_socket->bytesAvailable());
        qsizetype position = 0;
        while (position < fresh.size() && m_state != State::Done) {
            if (!m_deadline->isActive())
                m_deadline->start();
            if (m_state == State::Body) {
                const qint64 taken = qMin<qint64>(m_bodyLeft, fresh.size() - position);
                m_bodyLeft -= taken;
                position += taken;
                if (m_bodyLeft == 0)
                    requestComplete();
                continue;
            }
            // Headers: up to the blank line, which may arrive in pieces.
            const qsizetype searchFrom = qMax<qsizetype>(0, m_head.size() - 3);
            m_head.append(fresh.constData() + position, fresh.size() - position);
            const qsizetype end = m_head.indexOf("\r\n\r\n", searchFrom);
            if (end < 0) {
                if (m_head.size() > m_limits.maximumHeaderBytes)
                    refuse(431, "Request Header Fields Too Large");
                return;
            }
            const qsizetype headLength = end + 4;
            position = fresh.size() - (m_head.size() - headLength);
            const QByteArray head = m_head.left(headLength);
            m_head.clear();
            readHeaders(head);
        }
    }

    void readHeaders(const QByteArray& head)
    {
        if (head.size() > m_limits.maximumHeaderBytes)
            return refuse(431, "Request Header Fields Too Large");
        qint64 length = 0;
        bool lengthSeen = false;
        for (const QByteArray& line : head.split('\n').mid(1)) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "upgrade") {
                // A websocket: the HTTP server hands the socket over; nothing more to follow.
                m_state = State::Done;
                m_deadline->stop();
                return;
            }
            if (name == "transfer-encoding")
                return refuse(411, "Length Required");
            if (name == "content-length") {
                bool valid = false;
                const qint64 announced = value.toLongLong(&valid);
                if (!valid || announced < 0 || (lengthSeen && announced != length))
                    return refuse(400, "Bad Request");
                length = announced;
                lengthSeen = true;
            }
        }
        if (length > bodyLimitFor(head))
            return refuse(413, "Payload Too Large");
        m_bodyLeft = length;
        if (length == 0)
            requestComplete();
        else
            m_state = State::Body;
    }

    // The limit of the request line's path ("POST /path?query HTTP/1.1").
    qint64 bodyLimitFor(const QByteArray& head) const
    {
        const QList<QByteArray> requestLine = head.left(head.indexOf('\n')).trimmed().split(' ');
        QByteArray path = requestLine.value(1);
        path = path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?'));
        return m_limits.maximumBodyBytesByPath.value(path, m_limits.maximumBodyBytes);
    }

    void requestComplete()
    {
        m_state = State::Headers;
        m_deadline->stop();
    }

    // Answers, then closes. The HTTP server no longer sees the connection's bytes: what
    // arrives is dropped as it comes until the client stops sending or DrainMs pass, so
    // that the answer is read before the connection closes (closing with unread bytes
    // would reset it and lose the answer).
    void refuse(int status, const char* reason)
    {
        static constexpr int DrainMs = 2'000;
        m_state = State::Done;
        m_head.clear();
        QObject::disconnect(m_socket, &QTcpSocket::readyRead, nullptr, nullptr);
        if (m_socket->isTransactionStarted())
            m_socket->commitTransaction();
        auto drain = [this] { m_socket->skip(m_socket->bytesAvailable()); };
        drain();
        connect(m_socket, &QTcpSocket::readyRead, this, drain);
        m_deadline->disconnect();
        m_deadline->setInterval(DrainMs);
        connect(m_deadline, &QTimer::timeout, m_socket, &QTcpSocket::abort);
        m_deadline->start();
        connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
            if (m_socket->bytesToWrite() == 0)
                ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
        });
        const QByteArray body = QByteArrayLiteral("{\"Code\":") + QByteArray::number(status)
            + QByteArrayLiteral(",\"Message\":\"") + reason + QByteArrayLiteral("\"}");
        m_socket->write(QByteArrayLiteral("HTTP/1.1 ") + QByteArray::number(status) + ' ' + reason
                        + QByteArrayLiteral("\r\nContent-Type: application/json\r\nContent-Length: ")
                        + QByteArray::number(body.size()) + QByteArrayLiteral("\r\nConnection: close\r\n\r\n") + body);
        qInfo().noquote() << "request refused before its body ->" << status;
    }

    QTcpSocket* m_socket;
    GuardedTcpServer::Limits m_limits;
    QTimer* m_deadline;
    State m_state = State::Headers;
    QByteArray m_head;
    qint64 m_bodyLeft = 0;
};

} // namespace

GuardedTcpServer::GuardedTcpServer(Limits limits, QObject* parent) : QTcpServer(parent), m_limits(limits)
{
}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    new RequestWatch(socket, m_limits);
    addPendingConnection(socket);
}
