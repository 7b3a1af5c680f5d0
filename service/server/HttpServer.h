#pragma once

#include "ServiceRequest.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The service's HTTP front: a table of routes, each a method, a path (a "*" segment
// matches any one segment) and a handler. Every request must carry the API
// credential as HTTP Basic authorization; answers are JSON.
//
// Built on QAbstractHttpServer rather than QHttpServer so that the events websocket
// can be taken over here (newWebSocketConnection) instead of being answered 404.
class HttpServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    using Handler = std::function<ServiceReply(const ServiceRequest&)>;
    // A handler whose answer comes later (work done off the server thread): it calls
    // the sink once, on the server's thread. A connection closed meanwhile drops it.
    using DeferredHandler = std::function<void(const ServiceRequest&, ReplySink)>;

    explicit HttpServer(const QString& apiCredential, QObject* parent = nullptr);

    // Adds a route. A route only tests use (its path under "standin/") is left out unless
    // test routes are on: anyone on the machine could call it for any user.
    void addRoute(QHttpServerRequest::Method method, const QString& path, Handler handler);
    void addDeferredRoute(QHttpServerRequest::Method method, const QString& path, DeferredHandler handler);
    // Off unless the service is started with --test-routes; set before adding routes.
    void setTestRoutesEnabled(bool enabled) { m_testRoutesEnabled = enabled; }
    // Decides, from the upgrade request, whether a websocket may open. A refused one is
    // answered 401 and closed before the handshake; without a verifier all are refused.
    using WebSocketVerifier = std::function<bool(const QHttpServerRequest& request)>;
    void setWebSocketVerifier(WebSocketVerifier verifier) { m_webSocketVerifier = std::move(verifier); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Route
    {
        QHttpServerRequest::Method method;
        QStringList segments;
        Handler handler;
        DeferredHandler deferred;
    };

    void addAnyRoute(Route route);
    // Answers now, or none when a deferred handler took the request.
    std::optional<ServiceReply> dispatch(const QHttpServerRequest& request, QTcpSocket* socket);
    bool isAuthorized(const ServiceRequest& request) const;

    QByteArray m_expectedAuthorization;
    QList<Route> m_routes;
    WebSocketVerifier m_webSocketVerifier;
    bool m_testRoutesEnabled = false;
};
