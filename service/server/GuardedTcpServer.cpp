#include "GuardedTcpServer.h"

#include "HttpReplyWriter.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

#include <algorithm>

namespace {

QByteArray refusal(int status, const char* reason)
{
    const QByteArray body = QByteArrayLiteral("{\"Code\":") + QByteArray::number(status) +
                            QByteArrayLiteral(",\"Message\":\"") + reason + QByteArrayLiteral("\"}");
    return QByteArrayLiteral("HTTP/1.1 ") + QByteArray::number(status) + ' ' + reason +
           QByteArrayLiteral("\r\nContent-Type: application/json\r\nContent-Length: ") +
           QByteArray::number(body.size()) + QByteArrayLiteral("\r\nConnection: close\r\n\r\n") + body;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray withoutBlanks(QByteArray text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// Whether a comma-separated header value holds the token (compared without case).
bool hasToken(const QByteArray& value, const QByteArray& token)
{
    const QList<QByteArray> items = value.toLower().split(',');
    return std::any_of(items.cbegin(), items.cend(),
                       [&](const QByteArray& item) { return withoutBlanks(item) == token; });
}

bool isDigits(const QByteArray& text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// Follows the requests of one connection through the bytes it receives. Its slot runs
// before the HTTP server's on each arrival (it is connected first), when the socket's
// unread bytes are those that arrived since the server last read: the server reads all
// it is given.
class GuardedTcpServer::ConnectionWatch : public QObject
{
public:
    ConnectionWatch(QTcpSocket* socket, GuardedTcpServer* server)
        : QObject(socket)
        , m_socket(socket)
        , m_server(server)
        , m_limits(server->m_limits)
        , m_deadline(new QTimer(this))
        , m_idle(new QTimer(this))
    {
        m_deadline->setSingleShot(true);
        m_deadline->setInterval(m_limits.requestDeadlineMs);
        connect(m_deadline, &QTimer::timeout, this, [this] {
            qInfo().noquote() << "connection closed: request incomplete after" << m_limits.requestDeadlineMs << "ms";
            m_socket->abort();
        });
        m_idle->setSingleShot(true);
        connect(m_idle, &QTimer::timeout, this, [this] {
            qInfo().noquote() << "connection closed: idle after" << m_idle->interval() << "ms";
            m_socket->abort();
        });
        connect(socket, &QTcpSocket::readyRead, this, &ConnectionWatch::inspect);
        connect(socket, &QTcpSocket::bytesWritten, this, [this] {
            if (m_awaitingAnswer && m_socket->bytesToWrite() == 0) {
                m_awaitingAnswer = false;
                if (isIdle())
                    becomeIdle(m_limits.idleAfterAnswerMs);
            }
        });
        becomeIdle(m_limits.firstByteMs);
    }
    // Goes with its socket, however the socket goes (the HTTP server may drop every
    // connection of a socket's signals before it closes it).
    ~ConnectionWatch() override
    {
        if (m_server)
            m_server->forget(this);
    }

    QTcpSocket* socket() const { return m_socket; }
    void leaveServer() { m_server = nullptr; }

    // Waiting for a request: none under way, none being answered.
    bool isIdle() const { return m_state == State::Headers && m_head.isEmpty() && !m_awaitingAnswer; }
    qint64 idleMs() const { return isIdle() ? m_idleSince.elapsed() : -1; }

private:
    enum class State
    {
        Headers,
        Body,
        Done
    };

    void becomeIdle(int timeoutMs)
    {
        m_idleSince.start();
        m_idle->start(timeoutMs);
    }

    void inspect()
    {
        if (m_state == State::Done)
            return;
        m_idle->stop();
        const QByteArray fresh = m_socket->peek(m_socket->bytesAvailable());
        qsizetype position = 0;
        while (position < fresh.size() && m_state != State::Done) {
            if (m_state == State::Body) {
                const qint64 taken = qMin<qint64>(m_bodyLeft, fresh.size() - position);
                m_bodyLeft -= taken;
                position += taken;
                if (m_bodyLeft == 0)
                    requestComplete();
                continue;
            }
            // Line ends between requests are skipped, as the HTTP server does.
            if (m_head.isEmpty()) {
                while (position < fresh.size() && (fresh.at(position) == '\r' || fresh.at(position) == '\n'))
                    ++position;
                if (position == fresh.size())
                    break;
            }
            if (!m_deadline->isActive())
                m_deadline->start();
            // Headers: up to the blank line, which may arrive in pieces. Lines end with
            // "\r\n" or, as the HTTP server also takes it, "\n".
            const qsizetype searchFrom = qMax<qsizetype>(0, m_head.size() - 3);
            m_head.append(fresh.constData() + position, fresh.size() - position);
            const qsizetype bare = m_head.indexOf("\n\n", searchFrom);
            const qsizetype crlf = m_head.indexOf("\n\r\n", searchFrom);
            if (bare < 0 && crlf < 0) {
                if (m_head.size() > m_limits.maximumHeaderBytes)
                    refuse(431, "Request Header Fields Too Large");
                return;
            }
            const qsizetype headLength = (crlf < 0 || (bare >= 0 && bare < crlf)) ? bare + 2 : crlf + 3;
            position = fresh.size() - (m_head.size() - headLength);
            const QByteArray head = m_head.left(headLength);
            m_head.clear();
            readHeaders(head);
        }
        // Only line ends between requests: still idle, on the same clock.
        if (isIdle())
            m_idle->start();
    }

    void readHeaders(const QByteArray& head)
    {
        if (head.size() > m_limits.maximumHeaderBytes)
            return refuse(431, "Request Header Fields Too Large");
        // A carriage return ends a line or nothing.
        for (qsizetype cr = head.indexOf('\r'); cr >= 0; cr = head.indexOf('\r', cr + 1)) {
            if (cr + 1 >= head.size() || head.at(cr + 1) != '\n')
                return refuse(400, "Bad Request");
        }
        QList<QByteArray> lines = head.split('\n');
        for (QByteArray& line : lines) {
            if (line.endsWith('\r'))
                line.chop(1);
        }
        const QByteArray requestLine = lines.value(0);
        HttpReplyWriter::RequestShape shape;
        shape.http10 = requestLine.endsWith("HTTP/1.0");
        // An HTTP/1.0 client is answered and closed even when it asks to keep the
        // connection alive: the service does not speak that extension.
        shape.closeAfterReply = shape.http10;
        qint64 length = 0;
        bool lengthSeen = false;
        bool upgradeToWebSocket = false;
        bool connectionUpgrade = false;
        for (qsizetype i = 1; i < lines.size() && !lines.at(i).isEmpty(); ++i) {
            const QByteArray& line = lines.at(i);
            // A line that continues the one before (obsolete folding) is refused: the
            // HTTP server would join it to that header.
            if (isBlank(line.front()))
                return refuse(400, "Bad Request");
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = line.left(colon).toLower();
            if (colon <= 0 || std::any_of(name.cbegin(), name.cend(), isBlank))
                return refuse(400, "Bad Request");
            const QByteArray value = withoutBlanks(line.mid(colon + 1));
            if (name == "upgrade" && value.toLower() == "websocket")
                upgradeToWebSocket = true;
            if (name == "connection") {
                shape.closeAfterReply = shape.closeAfterReply || hasToken(value, "close");
                connectionUpgrade = connectionUpgrade || hasToken(value, "upgrade");
            }
            if (name == "transfer-encoding")
                return refuse(411, "Length Required");
            if (name == "content-length") {
                // Digits only, once: the HTTP server refuses anything else.
                if (lengthSeen || !isDigits(value) || value.size() > 18)
                    return refuse(400, "Bad Request");
                length = value.toLongLong();
                lengthSeen = true;
            }
        }
        // A websocket handshake, as the HTTP server recognises one.
        if (upgradeToWebSocket && connectionUpgrade) {
            if (length > 0)
                return refuse(400, "Bad Request");
            // The HTTP server hands the socket over; nothing more to follow.
            m_state = State::Done;
            m_deadline->stop();
            m_idle->stop();
            return;
        }
        HttpReplyWriter::setRequestShape(m_socket, shape);
        if (length > bodyLimitFor(requestLine))
            return refuse(413, "Payload Too Large");
        m_bodyLeft = length;
        if (length == 0)
            requestComplete();
        else
            m_state = State::Body;
    }

    // The limit of the request line's path ("POST /path?query HTTP/1.1").
    qint64 bodyLimitFor(const QByteArray& requestLine) const
    {
        QByteArray path = requestLine.split(' ').value(1);
        path = path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?'));
        return m_limits.maximumBodyBytesByPath.value(path, m_limits.maximumBodyBytes);
    }

    void requestComplete()
    {
        m_state = State::Headers;
        m_awaitingAnswer = true;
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
        m_idle->stop();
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
        m_socket->write(refusal(status, reason));
        qInfo().noquote() << "request refused before its body ->" << status;
    }

    QTcpSocket* m_socket;
    GuardedTcpServer* m_server;
    GuardedTcpServer::Limits m_limits;
    QTimer* m_deadline;
    QTimer* m_idle;
    QElapsedTimer m_idleSince;
    State m_state = State::Headers;
    QByteArray m_head;
    qint64 m_bodyLeft = 0;
    // A whole request was read; its answer is not all written yet.
    bool m_awaitingAnswer = false;
};

GuardedTcpServer::GuardedTcpServer(Limits limits, QObject* parent)
    : QTcpServer(parent)
    , m_limits(limits)
{
    // A burst of connections is taken from the kernel at once and held to the cap here,
    // rather than left half-open in a short kernel queue.
    setListenBacklogSize(m_limits.maximumConnections);
}

GuardedTcpServer::~GuardedTcpServer()
{
    for (ConnectionWatch* watch : std::as_const(m_open))
        watch->leaveServer();
}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // A socket the HTTP server closed (after a request it could not read) no longer counts.
    m_open.removeIf(
        [](const ConnectionWatch* watch) { return watch->socket()->state() != QAbstractSocket::ConnectedState; });
    if (m_open.size() >= m_limits.maximumConnections && !closeLongestIdle()) {
        qInfo().noquote() << "connection refused: already" << m_open.size() << "open -> 503";
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(2'000, socket, &QTcpSocket::abort);
        socket->write(refusal(503, "Service Unavailable"));
        socket->disconnectFromHost();
        return;
    }
    auto* watch = new ConnectionWatch(socket, this);
    m_open.append(watch);
    // Connected to this server: a server being destroyed is disconnected first.
    connect(socket, &QTcpSocket::disconnected, this, [this, watch] { forget(watch); });
    addPendingConnection(socket);
}

void GuardedTcpServer::forget(ConnectionWatch* watch)
{
    m_open.removeOne(watch);
}

bool GuardedTcpServer::closeLongestIdle()
{
    ConnectionWatch* longest = nullptr;
    for (ConnectionWatch* watch : std::as_const(m_open)) {
        if (watch->idleMs() >= 0 && (!longest || watch->idleMs() > longest->idleMs()))
            longest = watch;
    }
    if (!longest)
        return false;
    m_open.removeOne(longest);
    qInfo().noquote() << "connection closed: idle, making room for a new one";
    longest->socket()->abort();
    return true;
}
