#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

struct Error;
class APIEventsSocketClientDelegate;
class QWebSocket;

// The events websocket of a session: "eventstore/0/<user id>/websocket" on the
// service's host, opened with the headers "token" and "account-id". It reads the
// service's framed messages ("o" open, "h" heartbeat, "a" followed by a JSON array of
// event texts, "c" close) and hands each event object to its receiver, from a
// background task of its own (the session's events manager pushes it into the events
// queue). It never sends anything and never reconnects by itself:
// its observer decides.
//
// The client lives on the main thread, where it reports; open, connect and close may
// be called from any thread. Made by `make`, which destroys it on the main thread.
class APISocketClientEvents : public QObject
{
    Q_OBJECT

public:
    // Called on a background thread, once for each event object.
    using EventReceiver = std::function<void(const QVariantMap& event)>;

    static std::shared_ptr<APISocketClientEvents> make(const QString& token, const QString& accountID,
                                                       const QString& loginID, EventReceiver receiver);
    ~APISocketClientEvents() override;

    const QString& loginID() const { return m_loginID; }
    const QString& token() const { return m_token; }
    const QString& accountID() const { return m_accountID; }
    const EventReceiver& eventReceiver() const { return m_eventReceiver; }

    // Held weakly.
    std::shared_ptr<APIEventsSocketClientDelegate> delegate() const;
    void setDelegate(const std::weak_ptr<APIEventsSocketClientDelegate>& delegate);

    // A new websocket for the address (dropping the previous one), connecting. The
    // outcome comes through the observer.
    void open();
    void connect();
    // Asks the current websocket to close.
    void close();

    // The websocket address: the service's address (QVServiceURL) with "wss", or "ws"
    // on this computer only, followed by "eventstore/0/<user id>/websocket". None (with
    // the reason) for an address that is refused or a user id that is not one segment.
    static std::optional<QUrl> eventsURL(const QString& loginID, Error* error);

    // What the websocket reports (public for the tests that feed frames directly).
    void webSocketDidOpen();
    void didReceiveMessage(const QString& message);
    void didReceiveBinaryMessage(const QByteArray& message);
    void didFailWithError(const QString& error);
    void didCloseWithCode(int code, const QString& reason);

private:
    APISocketClientEvents(const QString& token, const QString& accountID, const QString& loginID,
                          EventReceiver receiver);
    void openOnMainThread();

    QString m_token;
    QString m_accountID;
    QString m_loginID;
    EventReceiver m_eventReceiver;

    mutable std::mutex m_delegateMutex;
    std::weak_ptr<APIEventsSocketClientDelegate> m_delegate;
    // Main thread only.
    QPointer<QWebSocket> m_webSocket;
};
