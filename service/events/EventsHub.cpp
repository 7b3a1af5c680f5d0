/*
 * Keeps a list of accepted event websockets and writes text frames to those of one user or one
 * account. An upgrade request first passes authorizedUser through the verifier set in the
 * constructor; accept then runs the same check on the finished socket and adds it to
 * m_connections. The heartbeat, the push methods and closeConnections all walk that list, so a
 * refused socket never gets a frame from them.
 */
#include "EventsHub.h"

#include "model/AccountStore.h"
#include "server/HttpServer.h"
#include "server/ServiceContext.h"
#include "server/ServiceRequest.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QTimer>
#include <QWebSocket>

namespace {

constexpr int HeartbeatMs = 25'000;

} // namespace

EventsHub::EventsHub(HttpServer& server, ServiceContext& context, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_context(context)
    , m_heartbeat(new QTimer(this))
{
    // The verifier can only answer yes or no, so the user id found here is dropped and accept
    // works it out again from the socket's own request.
    m_server.setWebSocketVerifier([this](const ServiceRequest& upgrade) {
        return !authorizedUser(upgrade.url.path(), QString::fromUtf8(upgrade.header("token")),
                               QString::fromUtf8(upgrade.header("account-id")))
                    .isEmpty();
    });
    connect(&m_server, &HttpServer::newWebSocketConnection, this, &EventsHub::accept);
    connect(m_heartbeat, &QTimer::timeout, this, [this] {
        for (const Connection& connection : std::as_const(m_connections))
            connection.socket->sendTextMessage(QStringLiteral("h"));
    });
    m_heartbeat->start(HeartbeatMs);
}

EventsHub::~EventsHub()
{
    for (const Connection& connection : std::as_const(m_connections)) {
        // abort can emit disconnected, and the handler set in accept removes entries from
        // m_connections. Cutting the socket's signals to the hub first keeps the list unchanged
        // while this loop walks it.
        connection.socket->disconnect(this);
        connection.socket->abort();
        delete connection.socket;
    }
}

QString EventsHub::authorizedUser(const QString& path, const QString& token, const QString& accountId) const
{
    // The leading slash gives an empty first segment: "/eventstore/0/42/websocket" splits into
    // five parts with "42" at index 3. A trailing slash would make six, which is refused.
    const QStringList segments = path.split(u'/');
    // "", "eventstore", "0", <user id>, "websocket"
    if (segments.size() != 5 || segments.at(1) != u"eventstore" || segments.at(2) != u"0" ||
        segments.at(4) != u"websocket" || segments.at(3).isEmpty())
        return QString();
    const QString userId = segments.at(3);
    const std::optional<QString> sessionUser = AccountStore(m_context.database).sessionUserOfAccount(token, accountId);
    // An empty optional never equals a QString, so a missing session is refused in the same way as
    // a session of another user.
    return sessionUser == userId ? userId : QString();
}

void EventsHub::accept()
{
    while (m_server.hasPendingWebSocketConnections()) {
        // release takes the socket out of its unique_ptr; from setParent on, the hub owns it.
        QWebSocket* socket = m_server.nextPendingWebSocketConnection().release();
        if (!socket)
            continue;
        socket->setParent(this);
        // Verified before the handshake; checked again in case the session closed since.
        const QString accountId = QString::fromUtf8(socket->request().rawHeader("account-id"));
        const QString userId = authorizedUser(socket->requestUrl().path(),
                                              QString::fromUtf8(socket->request().rawHeader("token")), accountId);
        qInfo().noquote() << "WEBSOCKET" << socket->requestUrl().path() << "->" << (userId.isEmpty() ? 401 : 101);
        if (userId.isEmpty()) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Unknown session"));
            socket->deleteLater();
            continue;
        }
        // The socket is listed and its disconnected handler is in place before the first frame
        // goes out, so a connection lost from here on is still removed.
        m_connections.append({userId, accountId, socket});
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            m_connections.removeIf([socket](const Connection& c) { return c.socket == socket; });
            // The socket is still emitting its signal here, so its deletion waits for the event
            // loop.
            socket->deleteLater();
        });
        socket->sendTextMessage(QStringLiteral("o"));
    }
}

// Each event is encoded twice, first as its own JSON text and then as a string in the array:
// {"x":1} becomes a["{\"x\":1}"]. A value that is not an object is sent as "{}".
QString EventsHub::messagesFrame(const QJsonArray& events)
{
    QJsonArray texts;
    for (const QJsonValue& event : events)
        texts.append(QString::fromUtf8(QJsonDocument(event.toObject()).toJson(QJsonDocument::Compact)));
    return QStringLiteral("a") + QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact));
}

int EventsHub::pushEvents(const QString& userId, const QJsonArray& events)
{
    return pushFrame(userId, messagesFrame(events));
}

int EventsHub::pushEventsToAccount(const QString& accountId, const QJsonArray& events)
{
    const QString frame = messagesFrame(events);
    int delivered = 0;
    for (const Connection& connection : std::as_const(m_connections)) {
        if (connection.accountId == accountId) {
            connection.socket->sendTextMessage(frame);
            ++delivered;
        }
    }
    return delivered;
}

int EventsHub::closeConnections(const QString& userId)
{
    int closed = 0;
    // Closing removes the connection from the list (disconnected): work on a copy.
    const QList<Connection> connections = m_connections;
    for (const Connection& connection : connections) {
        if (connection.userId == userId) {
            connection.socket->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("Closed by the service"));
            ++closed;
        }
    }
    return closed;
}

int EventsHub::pushFrame(const QString& userId, const QString& frame)
{
    int delivered = 0;
    for (const Connection& connection : std::as_const(m_connections)) {
        if (connection.userId == userId) {
            connection.socket->sendTextMessage(frame);
            ++delivered;
        }
    }
    return delivered;
}

int EventsHub::connectionCount(const QString& userId) const
{
    int count = 0;
    for (const Connection& connection : m_connections)
        count += connection.userId == userId ? 1 : 0;
    return count;
}
