#pragma once

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class HttpServer;
class QTimer;
class QWebSocket;
struct ServiceContext;

// The events websocket: "/eventstore/0/<user id>/websocket" on the HTTP port, opened
// with the headers "token" (an open session of that user) and "account-id" (an account
// the user may open). The service speaks SockJS frames: "o" once open, "h" every
// 25 s, "a" followed by a JSON array of event texts; it reads nothing from the client.
class EventsHub : public QObject
{
    Q_OBJECT

public:
    EventsHub(HttpServer& server, ServiceContext& context, QObject* parent = nullptr);
    ~EventsHub() override;

    // Sends one messages frame of the events (each an object, sent as its JSON text) to
    // every open websocket of the user; answers how many received it.
    int pushEvents(const QString& userId, const QJsonArray& events);
    // The same to every open websocket opened for the account.
    int pushEventsToAccount(const QString& accountId, const QJsonArray& events);
    // Sends a frame as it is.
    int pushFrame(const QString& userId, const QString& frame);
    // Closes the user's websockets from the service's side; answers how many.
    int closeConnections(const QString& userId);
    int connectionCount(const QString& userId) const;

private:
    struct Connection
    {
        QString userId;
        QString accountId;
        QWebSocket* socket = nullptr;
    };

    void accept();
    static QString messagesFrame(const QJsonArray& events);
    // The user of a websocket's address and headers ("token", "account-id"), or empty
    // when it must be refused. Checked on the upgrade request, before the handshake.
    QString authorizedUser(const QString& path, const QString& token, const QString& accountId) const;

    HttpServer& m_server;
    ServiceContext& m_context;
    QList<Connection> m_connections;
    QTimer* m_heartbeat = nullptr;
};
