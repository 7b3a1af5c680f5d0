#pragma once

#include "ServiceRequest.h"

#include <QHttpServerRequest>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

// The service's HTTP front: a table of routes, each a method, a path (a "*" segment
// matches any one segment) and a handler. Every request must carry the API
// credential as HTTP Basic authorization; answers are JSON. The requests come from the
// connections' reader (GuardedTcpServer); websocket upgrades that the verifier accepts
// are handed to a websocket server of its own.
class HttpServer : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<ServiceReply(const ServiceRequest&)>;
    // A handler whose answer comes later (work done off the server thread): it calls
    // the sink once, on the server's thread. A connection closed meanwhile drops it.
    using DeferredHandler = std::function<void(const ServiceRequest&, ReplySink)>;

    explicit HttpServer(const QString& apiCredential, QObject* parent = nullptr);
    ~HttpServer() override;

    // Adds a route. A route only tests use (its path under "standin/") is left out unless
    // test routes are on: anyone on the machine could call it for any user.
    void addRoute(QHttpServerRequest::Method method, const QString& path, Handler handler);
    void addDeferredRoute(QHttpServerRequest::Method method, const QString& path, DeferredHandler handler);
    // A route that needs no API credential: the files of the accounts' image domains,
    // which anyone reading a message loads.
    void addPublicRoute(QHttpServerRequest::Method method, const QString& path, Handler handler);
    // Off unless the service is started with --test-routes; set before adding routes.
    void setTestRoutesEnabled(bool enabled) { m_testRoutesEnabled = enabled; }
    // The test route "standin/trickle": the next `count` answers of a path come one byte
    // of their body every `intervalMs` (a slow network that never falls silent).
    void addTrickleRoute();
    // Decides, from the upgrade request, whether a websocket may open. A refused one is
    // answered 401 and closed before the handshake; without a verifier all are refused.
    using WebSocketVerifier = std::function<bool(const ServiceRequest& request)>;
    void setWebSocketVerifier(WebSocketVerifier verifier) { m_webSocketVerifier = std::move(verifier); }

    // Answers a request on its socket.
    void serve(const ServiceRequest& request, QTcpSocket* socket);
    // Takes the socket of a websocket upgrade that the verifier accepts, its handshake
    // unread; false (the socket untouched) when refused.
    bool takeWebSocket(const ServiceRequest& request, QTcpSocket* socket);

    bool hasPendingWebSocketConnections() const;
    std::unique_ptr<QWebSocket> nextPendingWebSocketConnection();

signals:
    void newWebSocketConnection();

private:
    struct Route
    {
        QHttpServerRequest::Method method;
        QStringList segments;
        Handler handler;
        DeferredHandler deferred;
        bool isPublic = false;
    };

    void addAnyRoute(Route route);
    // Answers now, or none when a deferred handler took the request.
    std::optional<ServiceReply> dispatch(const ServiceRequest& request, QTcpSocket* socket);
    bool isAuthorized(const ServiceRequest& request) const;

    struct Trickle
    {
        QString path;
        int intervalMs = 0;
        int remaining = 0;
    };
    // The interval of the trickle the answer of the path takes, taken from its count.
    std::optional<int> takeTrickle(const QString& path);

    QList<Trickle> m_trickles;
    QByteArray m_expectedAuthorization;
    QList<Route> m_routes;
    WebSocketVerifier m_webSocketVerifier;
    QWebSocketServer* m_webSockets;
    bool m_testRoutesEnabled = false;
};
