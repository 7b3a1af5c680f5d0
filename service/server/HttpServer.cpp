#include "HttpServer.h"

#include "HttpReplyWriter.h"
#include "ServiceCodes.h"

#include <QDebug>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QUrl>

#include <openssl/crypto.h>

namespace {

QStringList segmentsOf(const QString& path)
{
    return path.split(u'/', Qt::KeepEmptyParts).mid(1); // the path starts with "/"
}

bool matches(const QStringList& pattern, const QStringList& segments, QStringList* arguments)
{
    if (pattern.size() != segments.size())
        return false;
    QStringList captured;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == u"*" && !segments.at(i).isEmpty())
            captured.append(segments.at(i));
        else if (pattern.at(i) != segments.at(i))
            return false;
    }
    *arguments = captured;
    return true;
}

const char* methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "OTHER";
    }
}

bool isWebSocketUpgrade(const QHttpServerRequest& request)
{
    return request.value(QByteArrayLiteral("upgrade")).compare(QByteArrayLiteral("websocket"), Qt::CaseInsensitive) ==
           0;
}

} // namespace

HttpServer::HttpServer(const QString& apiCredential, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_expectedAuthorization(QByteArrayLiteral("Basic ") +
                              QStringLiteral("%1:%1").arg(apiCredential).toUtf8().toBase64())
{
}

void HttpServer::addRoute(QHttpServerRequest::Method method, const QString& path, Handler handler)
{
    addAnyRoute({method, segmentsOf(path.startsWith(u'/') ? path : u'/' + path), std::move(handler), {}});
}

void HttpServer::addDeferredRoute(QHttpServerRequest::Method method, const QString& path, DeferredHandler handler)
{
    addAnyRoute({method, segmentsOf(path.startsWith(u'/') ? path : u'/' + path), {}, std::move(handler)});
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
    return given.size() == m_expectedAuthorization.size() &&
           CRYPTO_memcmp(given.constData(), m_expectedAuthorization.constData(), static_cast<size_t>(given.size())) ==
               0;
}

std::optional<ServiceReply> HttpServer::dispatch(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QStringList segments = segmentsOf(request.url().path());
    bool pathKnown = false;
    for (const Route& route : m_routes) {
        QStringList arguments;
        if (!matches(route.segments, segments, &arguments))
            continue;
        pathKnown = true;
        if (route.method != request.method())
            continue;
        ServiceRequest serviceRequest{request, arguments};
        if (!isAuthorized(serviceRequest))
            return ServiceReply::error(401, ServiceCode::UnauthorizedClient, QStringLiteral("Unauthorized client"));
        if (route.handler)
            return route.handler(serviceRequest);
        const QByteArray method = methodName(request.method());
        const QString path = request.url().path();
        route.deferred(serviceRequest,
                       [socket = QPointer<QTcpSocket>(socket), method, path](const ServiceReply& reply) {
                           qInfo().noquote() << method << path << "->" << reply.status;
                           HttpReplyWriter::write(socket, reply);
                       });
        return std::nullopt;
    }
    if (pathKnown)
        return ServiceReply::error(405, ServiceCode::MethodNotAllowed, QStringLiteral("Method not allowed"));
    return ServiceReply::error(404, ServiceCode::NotFound, QStringLiteral("Not found"));
}

bool HttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Qt 6.4 hands a websocket upgrade here before giving the socket to its websocket
    // server (newWebSocketConnection), and only when this answers true: an answer written
    // here would reach the client ahead of the handshake and break it. A refused upgrade
    // goes to missingHandler, which answers it.
    if (isWebSocketUpgrade(request))
        return m_webSocketVerifier && m_webSocketVerifier(request);
    const std::optional<ServiceReply> reply = dispatch(request, socket);
    if (!reply)
        return true;
    // One line per request; bodies and headers carry secrets and are never written.
    qInfo().noquote() << methodName(request.method()) << request.url().path() << "->" << reply->status;
    HttpReplyWriter::write(socket, *reply);
    return true;
}

void HttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    if (isWebSocketUpgrade(request)) {
        qInfo().noquote() << "WEBSOCKET" << request.url().path() << "-> 401";
        const ServiceReply reply =
            ServiceReply::error(401, ServiceCode::UnauthorizedClient, QStringLiteral("Unknown session"));
        makeResponder(request, socket).write(reply.body, QHttpServerResponder::StatusCode::Unauthorized);
        // Nothing follows a refused handshake on its connection.
        socket->disconnectFromHost();
        return;
    }
    const ServiceReply reply = ServiceReply::error(404, ServiceCode::NotFound, QStringLiteral("Not found"));
    makeResponder(request, socket).write(reply.body, static_cast<QHttpServerResponder::StatusCode>(reply.status));
}
