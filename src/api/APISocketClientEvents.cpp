/*
 * Listens on a websocket for events and passes them on as maps. open() goes to the main thread,
 * where the old socket is dropped, the address is built and a new socket's signals are wired to
 * the handlers. A text frame is sorted by its first letter, and an "a" frame is unpacked into
 * background tasks that call the receiver. Opening, failure and closing go to the weakly held
 * delegate instead. The socket belongs to the main thread, while the delegate pointer may be
 * reached from others and has a mutex.
 */
#include "APISocketClientEvents.h"

#include "APIClient.h"
#include "APIEventsSocketClientDelegate.h"
#include "APIHttpClient.h"

#include "core/Dispatch.h"
#include "core/Error.h"
#include "core/JsonText.h"
#include "core/Log.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QThread>
#include <QWebSocket>

namespace {

// Event texts carry contact addresses: the log keeps only their beginning.
constexpr qsizetype LoggedMessageLength = 80;

QString shortened(const QString& message)
{
    if (message.size() <= LoggedMessageLength)
        return message;
    return QStringLiteral("%1… (%2 characters)").arg(message.left(LoggedMessageLength)).arg(message.size());
}

// The body is JSON within JSON: an array of strings, each the text of an object. From
// ["{\"n\":1}",5] one event with n = 1 is handed on and the 5 is skipped. A body that is no array
// is dropped without a report.
void pushEvents(const QString& frameBody, const APISocketClientEvents::EventReceiver& receiver)
{
    const QJsonDocument frame = JsonText::read(frameBody.toUtf8());
    if (!frame.isArray())
        return;
    for (const QJsonValue& element : frame.array()) {
        if (!element.isString())
            continue;
        const QJsonDocument event = JsonText::read(element.toString().toUtf8());
        if (!event.isObject())
            continue;
        // One task per event: events of a frame may reach the queue in any order.
        runInBackground([receiver, event = event.object().toVariantMap()] {
            if (receiver)
                receiver(event);
        });
    }
}

} // namespace

// The deleter carries the thread rule: the last reference may be released on any thread, and
// deleteLater then leaves the deletion to the main thread's event loop. Without an application
// object there is no such loop to wait for, so the client is deleted on the spot.
std::shared_ptr<APISocketClientEvents> APISocketClientEvents::make(const QString& token, const QString& accountID,
                                                                   const QString& loginID, EventReceiver receiver)
{
    auto* client = new APISocketClientEvents(token, accountID, loginID, std::move(receiver));
    QCoreApplication* app = QCoreApplication::instance();
    if (app && client->thread() != app->thread())
        client->moveToThread(app->thread());
    return std::shared_ptr<APISocketClientEvents>(client, [](APISocketClientEvents* object) {
        const QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() == app->thread())
            delete object;
        else
            object->deleteLater();
    });
}

APISocketClientEvents::APISocketClientEvents(const QString& token, const QString& accountID, const QString& loginID,
                                             EventReceiver receiver)
    : m_token(token)
    , m_accountID(accountID)
    , m_loginID(loginID)
    , m_eventReceiver(std::move(receiver))
{
}

APISocketClientEvents::~APISocketClientEvents()
{
    if (m_webSocket) {
        // A socket going away with its client reports nothing more.
        m_webSocket->disconnect(this);
        m_webSocket->abort();
    }
}

// Returns a strong reference, so the observer cannot vanish during a call to it. The mutex is
// released on return, which lets the observer call setDelegate from within its callback without
// blocking itself.
std::shared_ptr<APIEventsSocketClientDelegate> APISocketClientEvents::delegate() const
{
    std::lock_guard lock(m_delegateMutex);
    return m_delegate.lock();
}

void APISocketClientEvents::setDelegate(const std::weak_ptr<APIEventsSocketClientDelegate>& delegate)
{
    std::lock_guard lock(m_delegateMutex);
    m_delegate = delegate;
}

std::optional<QUrl> APISocketClientEvents::eventsURL(const QString& loginID, Error* error)
{
    // Percent-encoding leaves dots as they are, so "." and ".." would act as steps in the path and
    // are refused here.
    const bool oneSegment = !loginID.isEmpty() && loginID != u"." && loginID != u".." && !loginID.contains(u'/') &&
                            !loginID.contains(u'\\');
    if (!oneSegment) {
        if (error)
            *error = Error::withDescription(QStringLiteral("APISocketClientEvents"), 1,
                                            QStringLiteral("the user identifier is not a path segment"));
        return std::nullopt;
    }
    // The same rule as the API: the websocket carries the session token.
    std::optional<QUrl> url = APIHttpClient::checkedBaseURL(APIClient::serviceBaseURL(), error);
    if (!url)
        return std::nullopt;
    url->setScheme(url->scheme() == u"https" ? QStringLiteral("wss") : QStringLiteral("ws"));
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(loginID));
    // The base path is joined as it stands and must end in a slash: "/v1/" and the identifier "a
    // b" give "/v1/eventstore/0/a%20b/websocket". StrictMode takes the text as already encoded;
    // the default mode would turn "%20" into "%2520".
    url->setPath(url->path(QUrl::FullyEncoded) + QStringLiteral("eventstore/0/") + segment +
                     QStringLiteral("/websocket"),
                 QUrl::StrictMode);
    url->setQuery(QString());
    url->setFragment(QString());
    return url;
}

void APISocketClientEvents::open()
{
    // The client may be gone before the task runs. The pointer is tested on the main thread, where
    // the client is also deleted, so it cannot disappear between the test and the call.
    runOnMainThreadAsync([self = QPointer<APISocketClientEvents>(this)] {
        if (self)
            self->openOnMainThread();
    });
}

void APISocketClientEvents::connect()
{
    open();
}

void APISocketClientEvents::close()
{
    // Unlike the dropping of a socket in openOnMainThread, the signals stay connected here, so the
    // end is still reported through didCloseWithCode.
    runOnMainThreadAsync([self = QPointer<APISocketClientEvents>(this)] {
        if (self && self->m_webSocket)
            self->m_webSocket->close();
    });
}

void APISocketClientEvents::openOnMainThread()
{
    if (m_webSocket) {
        // Disconnected before the abort, or the observer would be told of a close that belongs to
        // the old socket while a new one is being opened.
        m_webSocket->disconnect(this);
        m_webSocket->abort();
        m_webSocket->deleteLater();
    }
    Error error;
    const std::optional<QUrl> url = eventsURL(m_loginID, &error);
    if (!url) {
        didFailWithError(error.description());
        return;
    }
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_webSocket = socket;
    // Qualified because this class's own connect() hides QObject's. The signals are wired before
    // the socket opens, so no report is missed.
    QObject::connect(socket, &QWebSocket::connected, this, &APISocketClientEvents::webSocketDidOpen);
    QObject::connect(socket, &QWebSocket::textMessageReceived, this, &APISocketClientEvents::didReceiveMessage);
    QObject::connect(socket, &QWebSocket::binaryMessageReceived, this, &APISocketClientEvents::didReceiveBinaryMessage);
    QObject::connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
                     [this, socket](QAbstractSocket::SocketError) { didFailWithError(socket->errorString()); });
    QObject::connect(socket, &QWebSocket::disconnected, this,
                     [this, socket] { didCloseWithCode(socket->closeCode(), socket->closeReason()); });
    QNetworkRequest request(*url);
    request.setRawHeader("token", m_token.toUtf8());
    request.setRawHeader("account-id", m_accountID.toUtf8());
    socket->open(request);
}

void APISocketClientEvents::webSocketDidOpen()
{
    QV_LOG_INFO("WebSocket Events is open");
    if (const std::shared_ptr<APIEventsSocketClientDelegate> observer = delegate())
        observer->connectionOpen();
}

// Only logged, never handed to the receiver. Hex doubles the length: 100 bytes become 200 digits,
// of which the log shows 80, the first 40 bytes.
void APISocketClientEvents::didReceiveBinaryMessage(const QByteArray& message)
{
    QV_LOG_ERROR("Unable to process this message : %1", shortened(QString::fromLatin1(message.toHex())));
}

void APISocketClientEvents::didReceiveMessage(const QString& message)
{
    QV_LOG_DEBUG("[aid:%1-lid:%2|EVENTS] message -> %3", m_accountID, m_loginID, shortened(message));
    if (message.isEmpty()) {
        QV_LOG_ERROR("Unable to recoginze the frame letter into this message : %1", message);
        return;
    }
    switch (message.at(0).unicode()) {
    case u'a':
        pushEvents(message.mid(1), m_eventReceiver);
        break;
    // The frame alone tells the observer nothing; connectionClose follows from the socket's
    // disconnected signal.
    case u'c':
        QV_LOG_INFO("INFO : WebSocket events is close");
        break;
    default: // "o", "h" and letters of no use here
        break;
    }
}

// Also called directly by openOnMainThread for a refused address, so connectionFail can come
// without a socket having been made.
void APISocketClientEvents::didFailWithError(const QString& error)
{
    QV_LOG_ERROR("WebSocket Events didFailWithError : %1", error);
    if (const std::shared_ptr<APIEventsSocketClientDelegate> observer = delegate())
        observer->connectionFail();
}

void APISocketClientEvents::didCloseWithCode(int code, const QString& reason)
{
    // 1000 is a normal close (every sign-out ends the socket so).
    if (code == 1000)
        QV_LOG_INFO("WebSocket Events didCloseWithCode - code : %1 - reason : %2", code, reason);
    else
        QV_LOG_ERROR("WebSocket Events didCloseWithCode - code : %1 - reason : %2", code, reason);
    // The observer hears of normal and abnormal closes alike, and the code is not passed to it.
    if (const std::shared_ptr<APIEventsSocketClientDelegate> observer = delegate())
        observer->connectionClose();
}
