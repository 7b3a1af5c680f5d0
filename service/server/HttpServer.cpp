/*
 * Matches requests against a table of routes and answers them on their sockets, at once or through
 * a sink that a deferred handler calls later. A request passes from serve to dispatch, which picks
 * the route and checks the credential; an immediate answer is then logged and written whole, or
 * slowed by a trickle set for its path. An upgrade that takeWebSocket accepts goes to the
 * websocket server instead. Routes are tried in the order they were added, so an earlier pattern
 * hides a later one that fits the same method and path.
 */
#include "HttpServer.h"

#include "HttpReplyWriter.h"
#include "ServiceCodes.h"

#include <QDebug>
#include <QHash>
#include <QPointer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <openssl/crypto.h>

namespace {

QStringList segmentsOf(const QString& path)
{
    // "/a/b" gives {"a", "b"}. Empty parts are kept, so "/a/" gives {"a", ""} and does not match a
    // route added as "/a".
    return path.split(u'/', Qt::KeepEmptyParts).mid(1); // the path starts with "/"
}

bool matches(const QStringList& pattern, const QStringList& segments, QStringList* arguments)
{
    if (pattern.size() != segments.size())
        return false;
    // Collected apart, so that the caller's list changes only on a full match.
    QStringList captured;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // {"a", "*"} against {"a", "7"} captures "7". An empty segment under a "*" falls to the
        // comparison below and fails the match.
        if (pattern.at(i) == u"*" && !segments.at(i).isEmpty())
            captured.append(segments.at(i));
        else if (pattern.at(i) != segments.at(i))
            return false;
    }
    *arguments = captured;
    return true;
}

QHttpServerRequest::Method methodOf(const QByteArray& name)
{
    using Method = QHttpServerRequest::Method;
    static const QHash<QByteArray, Method> methods{
        {"GET", Method::Get},         {"POST", Method::Post},       {"PUT", Method::Put},
        {"DELETE", Method::Delete},   {"PATCH", Method::Patch},     {"HEAD", Method::Head},
        {"OPTIONS", Method::Options}, {"CONNECT", Method::Connect}, {"TRACE", Method::Trace},
    };
    // Names are compared with their case, so "get" is Unknown.
    return methods.value(name, Method::Unknown);
}

bool isWebSocketUpgrade(const ServiceRequest& request)
{
    return request.header(QByteArrayLiteral("upgrade")).compare(QByteArrayLiteral("websocket"), Qt::CaseInsensitive) ==
           0;
}

} // namespace

// The credential stands as both user name and password: "ab" becomes "ab:ab" and is expected as
// "Basic YWI6YWI=". It is encoded once here, so that a check only compares bytes.
HttpServer::HttpServer(const QString& apiCredential, QObject* parent)
    : QObject(parent)
    , m_expectedAuthorization(QByteArrayLiteral("Basic ") +
                              QStringLiteral("%1:%1").arg(apiCredential).toUtf8().toBase64())
    , m_webSockets(new QWebSocketServer(QStringLiteral("tarvonel-service"), QWebSocketServer::NonSecureMode, this))
{
    connect(m_webSockets, &QWebSocketServer::newConnection, this, &HttpServer::newWebSocketConnection);
}

HttpServer::~HttpServer() = default;

void HttpServer::addRoute(QHttpServerRequest::Method method, const QString& path, Handler handler)
{
    // The leading slash is optional for callers: "a/b" and "/a/b" make the same route.
    addAnyRoute({method, segmentsOf(path.startsWith(u'/') ? path : u'/' + path), std::move(handler), {}});
}

void HttpServer::addDeferredRoute(QHttpServerRequest::Method method, const QString& path, DeferredHandler handler)
{
    addAnyRoute({method, segmentsOf(path.startsWith(u'/') ? path : u'/' + path), {}, std::move(handler)});
}

void HttpServer::addPublicRoute(QHttpServerRequest::Method method, const QString& path, Handler handler)
{
    addAnyRoute({method, segmentsOf(path.startsWith(u'/') ? path : u'/' + path), std::move(handler), {}, true});
}

void HttpServer::addAnyRoute(Route route)
{
    if (!m_testRoutesEnabled && route.segments.value(0) == u"standin")
        return;
    m_routes.append(std::move(route));
}

bool HttpServer::isAuthorized(const ServiceRequest& request) const
{
    const QByteArray given = request.header("Authorization").trimmed();
    // The sizes must agree first, since the comparison reads that many bytes from both.
    // CRYPTO_memcmp takes a time that does not depend on where the bytes differ.
    return given.size() == m_expectedAuthorization.size() &&
           CRYPTO_memcmp(given.constData(), m_expectedAuthorization.constData(), static_cast<size_t>(given.size())) ==
               0;
}

std::optional<ServiceReply> HttpServer::dispatch(const ServiceRequest& request, QTcpSocket* socket)
{
    // Nothing follows a refused handshake on its connection (the reader closes it).
    if (isWebSocketUpgrade(request))
        return ServiceReply::error(401, ServiceCode::UnauthorizedClient, QStringLiteral("Unknown session"));
    const QStringList segments = segmentsOf(request.url.path());
    const QHttpServerRequest::Method method = methodOf(request.method);
    bool pathKnown = false;
    for (const Route& route : m_routes) {
        QStringList arguments;
        if (!matches(route.segments, segments, &arguments))
            continue;
        // Remembered while the search goes on: another route may have the same path with the right
        // method. If none does, the answer is 405 rather than 404.
        pathKnown = true;
        if (route.method != method)
            continue;
        // Copied because the request is const and the handler needs the segments captured by this
        // route's pattern.
        ServiceRequest routed = request;
        routed.arguments = arguments;
        if (!route.isPublic && !isAuthorized(routed))
            return ServiceReply::error(401, ServiceCode::UnauthorizedClient, QStringLiteral("Unauthorized client"));
        if (route.handler)
            return route.handler(routed);
        const QString path = request.url.path();
        // The sink may run after this call has returned, so it keeps its own copies of the method
        // and path. The QPointer turns null if the socket is deleted meanwhile, and the write then
        // does nothing.
        route.deferred(
            routed, [socket = QPointer<QTcpSocket>(socket), method = request.method, path](const ServiceReply& reply) {
                qInfo().noquote() << method << path << "->" << reply.status;
                HttpReplyWriter::write(socket, reply);
            });
        return std::nullopt;
    }
    if (pathKnown)
        return ServiceReply::error(405, ServiceCode::MethodNotAllowed, QStringLiteral("Method not allowed"));
    return ServiceReply::error(404, ServiceCode::NotFound, QStringLiteral("Not found"));
}

void HttpServer::serve(const ServiceRequest& request, QTcpSocket* socket)
{
    const std::optional<ServiceReply> reply = dispatch(request, socket);
    if (!reply)
        return;
    // One line per request; bodies and headers carry secrets and are never written.
    qInfo().noquote() << request.method << request.url.path() << "->" << reply->status;
    // Reached by immediate answers only; a deferred one has returned above and uses up no trickle.
    if (const std::optional<int> interval = takeTrickle(request.url.path()))
        return HttpReplyWriter::trickle(socket, *reply, *interval);
    HttpReplyWriter::write(socket, *reply);
}

void HttpServer::addTrickleRoute()
{
    addRoute(QHttpServerRequest::Method::Post, QStringLiteral("/standin/trickle"),
             [this](const ServiceRequest& request) {
                 const QJsonObject body = request.jsonObject().value_or(QJsonObject());
                 const QString path = body.value(QStringLiteral("path")).toString();
                 const int interval = body.value(QStringLiteral("intervalMs")).toInt();
                 const int count = body.value(QStringLiteral("count")).toInt(1);
                 // A missing "intervalMs" reads as 0 and is refused, while a missing "count" means
                 // 1. A count of 0 is accepted and ends the path's trickle, as the new entry
                 // replaces the old.
                 if (!path.startsWith(u'/') || interval <= 0 || count < 0)
                     return ServiceReply::error(
                         400, ServiceCode::InvalidRequest,
                         QStringLiteral("\"path\", a positive \"intervalMs\" and a \"count\" are expected"));
                 m_trickles.removeIf([&path](const Trickle& trickle) { return trickle.path == path; });
                 m_trickles.append({path, interval, count});
                 return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
             });
}

std::optional<int> HttpServer::takeTrickle(const QString& path)
{
    for (Trickle& trickle : m_trickles) {
        // With a count of 2, the next two answers are slowed and the third finds 0 and goes out
        // whole. The used entry stays until the path is set again.
        if (trickle.path == path && trickle.remaining > 0) {
            --trickle.remaining;
            return trickle.intervalMs;
        }
    }
    return std::nullopt;
}

bool HttpServer::takeWebSocket(const ServiceRequest& request, QTcpSocket* socket)
{
    if (!m_webSocketVerifier || !m_webSocketVerifier(request))
        return false;
    // The websocket server reads the handshake from the socket and owns it from now on.
    socket->disconnect();
    // Must follow the disconnect, which would otherwise also cut the signals connected here.
    m_webSockets->handleConnection(socket);
    // The handshake bytes have already arrived and may bring no further signal, so the websocket
    // server is prompted to read them.
    emit socket->readyRead();
    return true;
}

bool HttpServer::hasPendingWebSocketConnections() const
{
    return m_webSockets->hasPendingConnections();
}

std::unique_ptr<QWebSocket> HttpServer::nextPendingWebSocketConnection()
{
    // The caller owns the websocket from here on; the pointer is null when none is waiting.
    return std::unique_ptr<QWebSocket>(m_webSockets->nextPendingConnection());
}
