#include "GuardedTcpServer.h"

#include "HttpReplyWriter.h"
#include "RequestBody.h"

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

// A method is a token of letters; a target a path from the root.
bool isMethod(const QByteArray& text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool isOriginTarget(const QByteArray& text)
{
    return text.startsWith('/') && std::all_of(text.cbegin(), text.cend(), [](char c) { return c > ' ' && c < 127; });
}

// A host name, an IPv4 address or a bracketed IPv6 one, with an optional port.
bool isAuthority(const QByteArray& text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == ':' || c == '[' || c == ']';
    });
}

// Bytes read from a socket at a time while a body arrives.
constexpr qint64 BodyChunkBytes = 256 * 1024;
// What a socket holds unread at most: the kernel holds the rest until it is read.
constexpr qint64 SocketReadBufferBytes = 1024 * 1024;

} // namespace

// Reads the requests of one connection, one at a time: the next is read once the
// answer to the one before is out.
class GuardedTcpServer::ConnectionReader : public QObject
{
public:
    ConnectionReader(QTcpSocket* socket, GuardedTcpServer* server)
        : QObject(socket)
        , m_socket(socket)
        , m_server(server)
        , m_limits(server->m_limits)
        , m_budget(server->m_budget)
        , m_requests(server->m_requests)
        , m_webSockets(server->m_webSockets)
        , m_deadline(new QTimer(this))
        , m_idle(new QTimer(this))
    {
        m_socket->setReadBufferSize(SocketReadBufferBytes);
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
        connect(socket, &QTcpSocket::readyRead, this, &ConnectionReader::read);
        connect(socket, &QTcpSocket::bytesWritten, this, [this] {
            if (m_state == State::Answering && m_socket->bytesToWrite() == 0)
                answered();
        });
        becomeIdle(m_limits.firstByteMs);
    }
    // Goes with its socket, however the socket goes.
    ~ConnectionReader() override
    {
        if (m_server)
            m_server->forget(this);
    }

    QTcpSocket* socket() const { return m_socket; }
    void leaveServer() { m_server = nullptr; }

    // Waiting for a request: none under way, none being answered.
    bool isIdle() const { return m_state == State::Head && m_searched == 0; }
    qint64 idleMs() const { return isIdle() ? m_idleSince.elapsed() : -1; }

private:
    enum class State
    {
        Head,
        Body,
        // A whole request was read; its answer is not all written yet.
        Answering,
        // Refused, or handed over as a websocket: nothing more is read here.
        Done
    };

    void becomeIdle(int timeoutMs)
    {
        m_idleSince.start();
        m_idle->start(timeoutMs);
    }

    void read()
    {
        if (m_state == State::Answering || m_state == State::Done)
            return;
        m_idle->stop();
        while (m_state == State::Head || m_state == State::Body) {
            if (m_state == State::Body) {
                if (!readBody())
                    return;
                continue;
            }
            if (!readHead())
                break;
        }
        // Only line ends between requests: still idle, on the same clock.
        if (isIdle())
            m_idle->start();
    }

    // False when the head is not all here yet.
    bool readHead()
    {
        // Line ends between requests are skipped.
        if (m_searched == 0) {
            char next = 0;
            while (m_socket->peek(&next, 1) == 1 && (next == '\r' || next == '\n'))
                m_socket->skip(1);
        }
        if (m_socket->bytesAvailable() == 0)
            return false;
        if (!m_deadline->isActive())
            m_deadline->start();
        // Headers: up to the blank line, which may arrive in pieces. Lines end with
        // "\r\n" or "\n".
        const QByteArray bytes = m_socket->peek(m_limits.maximumHeaderBytes + 3);
        const qsizetype searchFrom = qMax<qsizetype>(0, m_searched - 3);
        const qsizetype bare = bytes.indexOf("\n\n", searchFrom);
        const qsizetype crlf = bytes.indexOf("\n\r\n", searchFrom);
        if (bare < 0 && crlf < 0) {
            m_searched = bytes.size();
            if (m_searched > m_limits.maximumHeaderBytes)
                refuse(431, "Request Header Fields Too Large");
            return false;
        }
        m_searched = 0;
        const qsizetype headLength = (crlf < 0 || (bare >= 0 && bare < crlf)) ? bare + 2 : crlf + 3;
        readHeaders(bytes.left(headLength));
        return true;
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
        // "METHOD /target HTTP/1.x"
        const QList<QByteArray> requestLine = lines.value(0).split(' ');
        if (requestLine.size() != 3 || !isMethod(requestLine.at(0)) || !isOriginTarget(requestLine.at(1)) ||
            (requestLine.at(2) != "HTTP/1.1" && requestLine.at(2) != "HTTP/1.0"))
            return refuse(400, "Bad Request");
        ServiceRequest request;
        request.method = requestLine.at(0);
        const QByteArray target = requestLine.at(1);
        HttpReplyWriter::RequestShape shape;
        shape.http10 = requestLine.at(2) == "HTTP/1.0";
        // An HTTP/1.0 client is answered and closed even when it asks to keep the
        // connection alive: the service does not speak that extension.
        shape.closeAfterReply = shape.http10;
        qint64 length = 0;
        bool lengthSeen = false;
        bool upgradeToWebSocket = false;
        bool connectionUpgrade = false;
        for (qsizetype i = 1; i < lines.size() && !lines.at(i).isEmpty(); ++i) {
            const QByteArray& line = lines.at(i);
            // A line that continues the one before (obsolete folding) is refused.
            if (isBlank(line.front()))
                return refuse(400, "Bad Request");
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = line.left(colon).toLower();
            if (colon <= 0 || std::any_of(name.cbegin(), name.cend(), isBlank))
                return refuse(400, "Bad Request");
            const QByteArray value = withoutBlanks(line.mid(colon + 1));
            request.headers.append({line.left(colon), value});
            if (name == "upgrade" && value.toLower() == "websocket")
                upgradeToWebSocket = true;
            if (name == "connection") {
                shape.closeAfterReply = shape.closeAfterReply || hasToken(value, "close");
                connectionUpgrade = connectionUpgrade || hasToken(value, "upgrade");
            }
            if (name == "transfer-encoding")
                return refuse(411, "Length Required");
            if (name == "content-length") {
                // Digits only, once.
                if (lengthSeen || !isDigits(value) || value.size() > 18)
                    return refuse(400, "Bad Request");
                length = value.toLongLong();
                lengthSeen = true;
            }
        }
        const QByteArray host = request.header("host");
        const QByteArray authority = isAuthority(host) ? host
                                                       : m_socket->localAddress().toString().toLatin1() + ':' +
                                                             QByteArray::number(m_socket->localPort());
        request.url = QUrl::fromEncoded("http://" + authority + target, QUrl::TolerantMode);
        if (!request.url.isValid())
            return refuse(400, "Bad Request");
        const qsizetype query = target.indexOf('?');
        if (length > bodyLimitFor(query < 0 ? target : target.left(query)))
            return refuse(413, "Payload Too Large");
        // A websocket handshake: its socket is handed over with the head unread, or the
        // request is answered (refused) and the connection closed.
        if (upgradeToWebSocket && connectionUpgrade) {
            if (length > 0)
                return refuse(400, "Bad Request");
            request.body = RequestBody::empty();
            m_state = State::Done;
            m_deadline->stop();
            m_idle->stop();
            if (m_webSockets && m_webSockets(request, m_socket))
                return; // the socket is no longer this reader's
            shape.closeAfterReply = true;
        }
        m_socket->skip(head.size());
        HttpReplyWriter::setRequestShape(m_socket, shape);
        m_request = std::move(request);
        if (length <= m_limits.bodyInMemoryBytes) {
            m_body = RequestBody::inMemory(length, m_budget);
            if (!m_body)
                return refuse(503, "Service Unavailable");
        } else {
            m_body = RequestBody::inFile(length, m_limits.bodyFolder);
            if (!m_body)
                return refuse(507, "Insufficient Storage");
        }
        m_state = State::Body;
    }

    // False when the body is not all here yet, or the request was refused.
    bool readBody()
    {
        while (!m_body->isComplete()) {
            const qint64 wanted = qMin(BodyChunkBytes, m_body->size() - m_body->received());
            const QByteArray chunk = m_socket->read(qMin(wanted, m_socket->bytesAvailable()));
            if (chunk.isEmpty())
                return false;
            if (!m_body->append(chunk.constData(), chunk.size())) {
                refuse(507, "Insufficient Storage");
                return false;
            }
        }
        m_state = State::Answering;
        m_deadline->stop();
        m_request.body = std::move(m_body);
        m_requests(std::exchange(m_request, ServiceRequest()), m_socket);
        return true;
    }

    // The answer is out: the next request, already here or still to come.
    void answered()
    {
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            return;
        m_state = State::Head;
        becomeIdle(m_limits.idleAfterAnswerMs);
        if (m_socket->bytesAvailable() > 0)
            read();
    }

    // The limit of the request target's path.
    qint64 bodyLimitFor(const QByteArray& path) const
    {
        return m_limits.maximumBodyBytesByPath.value(path, m_limits.maximumBodyBytes);
    }

    // Answers, then closes. What arrives is dropped as it comes until the client stops
    // sending or DrainMs pass, so that the answer is read before the connection closes
    // (closing with unread bytes would reset it and lose the answer).
    void refuse(int status, const char* reason)
    {
        static constexpr int DrainMs = 2'000;
        m_state = State::Done;
        m_body.reset();
        m_idle->stop();
        QObject::disconnect(m_socket, &QTcpSocket::readyRead, nullptr, nullptr);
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
    // Copies: a socket handed over as a websocket may outlive the server.
    const GuardedTcpServer::Limits m_limits;
    std::shared_ptr<BodyBudget> m_budget;
    const RequestHandler m_requests;
    const WebSocketHandler m_webSockets;
    QTimer* m_deadline;
    QTimer* m_idle;
    QElapsedTimer m_idleSince;
    State m_state = State::Head;
    // How much of the head under way was searched for its end.
    qsizetype m_searched = 0;
    ServiceRequest m_request;
    std::unique_ptr<RequestBody> m_body;
};

GuardedTcpServer::GuardedTcpServer(Limits limits, RequestHandler requests, WebSocketHandler webSockets, QObject* parent)
    : QTcpServer(parent)
    , m_limits(std::move(limits))
    , m_requests(std::move(requests))
    , m_webSockets(std::move(webSockets))
    , m_budget(std::make_shared<BodyBudget>(m_limits.bodiesInMemoryBytes))
{
    // A burst of connections is taken from the kernel at once and held to the cap here,
    // rather than left half-open in a short kernel queue.
    setListenBacklogSize(m_limits.maximumConnections);
}

GuardedTcpServer::~GuardedTcpServer()
{
    for (ConnectionReader* reader : std::as_const(m_open))
        reader->leaveServer();
}

qint64 GuardedTcpServer::bodiesInMemory() const
{
    return m_budget->used();
}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    m_open.removeIf(
        [](const ConnectionReader* reader) { return reader->socket()->state() != QAbstractSocket::ConnectedState; });
    if (m_open.size() >= m_limits.maximumConnections && !closeLongestIdle()) {
        qInfo().noquote() << "connection refused: already" << m_open.size() << "open -> 503";
        QTimer::singleShot(2'000, socket, &QTcpSocket::abort);
        socket->write(refusal(503, "Service Unavailable"));
        socket->disconnectFromHost();
        return;
    }
    auto* reader = new ConnectionReader(socket, this);
    m_open.append(reader);
    // Connected to this server: a server being destroyed is disconnected first.
    connect(socket, &QTcpSocket::disconnected, this, [this, reader] { forget(reader); });
}

void GuardedTcpServer::forget(ConnectionReader* reader)
{
    m_open.removeOne(reader);
}

bool GuardedTcpServer::closeLongestIdle()
{
    ConnectionReader* longest = nullptr;
    for (ConnectionReader* reader : std::as_const(m_open)) {
        if (reader->idleMs() >= 0 && (!longest || reader->idleMs() > longest->idleMs()))
            longest = reader;
    }
    if (!longest)
        return false;
    m_open.removeOne(longest);
    qInfo().noquote() << "connection closed: idle, making room for a new one";
    longest->socket()->abort();
    return true;
}
