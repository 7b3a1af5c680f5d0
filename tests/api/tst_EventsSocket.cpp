/*
 * Checks the client of the service's event socket: how it reads frames, which address it opens and
 * what it tells its observer. Most frame tests hand a text straight to didReceiveMessage(); the
 * connection tests let it talk to a websocket server on this machine. Events reach the receiver
 * from background tasks, which merge them into a map guarded by a mutex. pushed() waits for those
 * tasks, then takes the map and leaves it empty for the next check.
 */
#include "ApiTestSupport.h"
#include "LogCapture.h"

#include "api/APIEventsSocketClientDelegate.h"
#include "api/APISocketClientEvents.h"
#include "core/Dispatch.h"
#include "core/Error.h"

#include <QThreadPool>
#include <QVariantMap>
#include <QWebSocket>
#include <QWebSocketServer>

using namespace apitest;

namespace {

// The counters are atomic, so the test can poll them even if a callback comes from another thread.
class RecordingObserver : public APIEventsSocketClientDelegate
{
public:
    void connectionOpen() override { ++opened; }
    void connectionFail() override { ++failed; }
    void connectionClose() override { ++closed; }

    std::atomic<int> opened = 0;
    std::atomic<int> failed = 0;
    std::atomic<int> closed = 0;
};

// A websocket server on a free loopback port, standing for the service's events end.
class EventsEnd
{
public:
    EventsEnd()
    {
        // Port 0 asks for a free port; serviceURL() reads the number that was given.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QWebSocketServer::newConnection, [this] {
            // Takes over whatever is pending, since several connections may be waiting when the
            // signal is handled.
            while (QWebSocket* socket = m_server.nextPendingConnection())
                m_sockets.append(socket);
        });
    }
    // The server hands its sockets over: they are ours to delete.
    ~EventsEnd() { qDeleteAll(m_sockets); }
    // A copy would delete the same sockets a second time, and the connection above keeps pointing
    // at the original object.
    EventsEnd(const EventsEnd&) = delete;
    EventsEnd& operator=(const EventsEnd&) = delete;
    QString serviceURL() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    const QList<QWebSocket*>& sockets() const { return m_sockets; }
    // Null until a connection has been accepted, so tests wait for it before they use it.
    QWebSocket* last() const { return m_sockets.isEmpty() ? nullptr : m_sockets.last(); }
    void stop() { m_server.close(); }

private:
    QWebSocketServer m_server{QStringLiteral("events"), QWebSocketServer::NonSecureMode};
    QList<QWebSocket*> m_sockets;
};

class EventsSocket : public ApiTest
{
protected:
    std::shared_ptr<APISocketClientEvents> client()
    {
        // The receiver holds its own share of the Received object and not the fixture. A
        // background task that ends late still writes to live memory.
        return APISocketClientEvents::make(QStringLiteral("tok-1"), QStringLiteral("acc-1"), QStringLiteral("user-1"),
                                           [received = m_received](const QVariantMap& event) {
                                               std::lock_guard lock(received->mutex);
                                               received->events.insert(event);
                                           });
    }
    // The events received so far, merged (each one arrives from a background task of
    // its own), and forgotten.
    QVariantMap pushed()
    {
        // Without this wait the map could be read before the tasks of the last frame have stored
        // their events.
        backgroundPool()->waitForDone();
        std::lock_guard lock(m_received->mutex);
        return std::exchange(m_received->events, {});
    }

    struct Received
    {
        std::mutex mutex;
        QVariantMap events;
    };
    std::shared_ptr<Received> m_received = std::make_shared<Received>();
};

} // namespace

TEST_F(EventsSocket, OnlyTheEventObjectsOfMessagesFramesReachTheReceiver)
{
    // An "a" frame is a JSON array whose strings are JSON texts themselves, so they are decoded
    // twice: a["{\"c1\":3}"] gives the string {"c1":3} and then the event c1 = 3. Parts that are
    // not objects are passed over. The letter decides as well: the same content after "x" delivers
    // nothing.
    const struct
    {
        const char* name;
        QString frame;
        QVariantMap expected;
    } cases[] = {
        {"two events", QStringLiteral(R"(a["{\"c1\":3}","{\"l1\":7}"])"), {{"c1", 3}, {"l1", 7}}},
        {"no objects", QStringLiteral(R"(a["[1,2]","not json",3,"\"text\""])"), {}},
        {"not an array", QStringLiteral(R"(a{"c1":3})"), {}},
        {"open", QStringLiteral("o"), {}},
        {"heartbeat", QStringLiteral("h"), {}},
        {"close", QStringLiteral(R"(c[3000,"Go away!"])"), {}},
        {"unknown letter", QStringLiteral(R"(x["{\"c1\":3}"])"), {}},
    };
    const std::shared_ptr<APISocketClientEvents> events = client();
    for (const auto& c : cases) {
        events->didReceiveMessage(c.frame);
        EXPECT_EQ(pushed(), c.expected) << c.name;
    }

    // Two events of one frame with the same key leave one entry.
    events->didReceiveMessage(QStringLiteral(R"(a["{\"c1\":1}","{\"c1\":2}"])"));
    // Each event comes from a task of its own and the two may finish in either order. The test
    // therefore checks the key and not which value stays.
    const QVariantMap same = pushed();
    EXPECT_EQ(same.keys(), QStringList{"c1"});
}

TEST_F(EventsSocket, AnEventWhoseKeyAndTextBeginWithANoBreakSpaceArrivesWhole)
{
    const QString key = QChar(0xFEFF) + QStringLiteral("c1");
    const QString text = QChar(0xFEFF) + QStringLiteral("ouvert");
    const std::shared_ptr<APISocketClientEvents> events = client();
    events->didReceiveMessage(QStringLiteral(R"(a["{\"%1\":\"%2\"}"])").arg(key, text));
    const QVariantMap event = pushed();
    EXPECT_EQ(event.keys(), QStringList{key});
    EXPECT_EQ(event.value(key).toString(), text);
}

TEST_F(EventsSocket, EmptyBinaryAndCloseFramesAreLogged)
{
    const std::shared_ptr<APISocketClientEvents> events = client();
    LogCapture log;
    events->didReceiveMessage(QString());
    // A binary frame is not decoded; its bytes are logged in hexadecimal, here 0102.
    events->didReceiveBinaryMessage(QByteArray("\x01\x02", 2));
    events->didReceiveMessage(QStringLiteral(R"(c[3000,"Go away!"])"));
    EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("Unable to recoginze the frame letter into this message : ")));
    EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("Unable to process this message : 0102")));
    EXPECT_EQ(log.messages(QVLog::Info), QStringList{"INFO : WebSocket events is close"});
    EXPECT_TRUE(pushed().isEmpty());

    // Event texts carry contact addresses: only their beginning is logged, at DEBUG.
    const QString address = QStringLiteral("someone.with.a.long.address@example.com");
    QString frame = QStringLiteral("a[");
    for (int i = 0; i < 5; ++i)
        frame += QStringLiteral(R"("{\"contact%1\":\"%2\"}",)").arg(i).arg(address);
    // Removes the comma after the fifth event, which would make the array invalid JSON.
    frame.chop(1);
    frame += u']';
    events->didReceiveMessage(frame);
    const QStringList debug = log.messages(QVLog::Debug);
    ASSERT_EQ(debug.size(), 3); // the empty message, the close frame, the events frame
    EXPECT_TRUE(debug.last().startsWith(QStringLiteral("[aid:acc-1-lid:user-1|EVENTS] message -> a[")));
    EXPECT_LT(debug.last().size(), frame.size());
    // contact4 is the last event of the frame, so its absence shows that the end was cut off.
    EXPECT_FALSE(debug.last().contains(QStringLiteral("contact4")));
    // Shortening concerns the log line alone: the five events are delivered whole.
    EXPECT_EQ(pushed().size(), 5);
}

TEST_F(EventsSocket, TheAddressFollowsTheServiceAndItsSafetyRule)
{
    // The scheme follows the service, https to wss and http to ws, and a path in the base is kept.
    // The login becomes one segment of the path: a space is encoded as %20, while a slash, a ".."
    // or an empty login would change the path's structure and is refused.
    const struct
    {
        const char* service;
        const char* login;
        const char* expected; // empty: refused
    } cases[] = {
        {"https://api.example.com/base/", "u1", "wss://api.example.com/base/eventstore/0/u1/websocket"},
        {"http://127.0.0.1:8420/", "u1", "ws://127.0.0.1:8420/eventstore/0/u1/websocket"},
        {"http://localhost:9/", "a b", "ws://localhost:9/eventstore/0/a%20b/websocket"},
        {"http://api.example.com/", "u1", ""},
        {"https://api.example.com/", "../admin", ""},
        {"https://api.example.com/", "a/b", ""},
        {"https://api.example.com/", "", ""},
    };
    for (const auto& c : cases) {
        // The address is looked up again at each call of eventsURL(), so every case can store its
        // own service.
        useService(QString::fromLatin1(c.service));
        Error error;
        const std::optional<QUrl> url = APISocketClientEvents::eventsURL(QString::fromLatin1(c.login), &error);
        if (*c.expected) {
            ASSERT_TRUE(url) << c.service << " " << c.login;
            EXPECT_EQ(url->toString(QUrl::FullyEncoded), QString::fromLatin1(c.expected));
        } else {
            EXPECT_FALSE(url) << c.service << " " << c.login;
            EXPECT_FALSE(error.isNull());
        }
    }
}

TEST_F(EventsSocket, ItOpensWithTheSessionHeadersAndTellsItsObserver)
{
    EventsEnd end;
    // The port is known once the server listens, and the address must be stored before the client
    // opens its connection.
    useService(end.serviceURL());
    const std::shared_ptr<APISocketClientEvents> events = client();
    auto observer = std::make_shared<RecordingObserver>();
    events->setDelegate(observer);

    events->open();
    // The client may report the open connection before the server has handed over its socket, or
    // the other way round, so both are awaited.
    ASSERT_TRUE(waitUntil([&] { return observer->opened == 1 && end.last(); }, NetworkWaitMs));
    const QWebSocket* socket = end.last();
    EXPECT_EQ(socket->requestUrl().path(), QStringLiteral("/eventstore/0/user-1/websocket"));
    EXPECT_EQ(socket->request().rawHeader("token"), QByteArray("tok-1"));
    EXPECT_EQ(socket->request().rawHeader("account-id"), QByteArray("acc-1"));

    end.last()->sendTextMessage(QStringLiteral(R"(a["{\"c1\":5}"])"));
    // pushed() empties the map at each look. That loses nothing here, because a single event is
    // sent and the look that finds it ends the wait.
    ASSERT_TRUE(waitUntil([&] { return pushed() == QVariantMap{{"c1", 5}}; }, NetworkWaitMs));

    end.last()->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("bye"));
    EXPECT_TRUE(waitUntil([&] { return observer->closed >= 1; }, NetworkWaitMs));
    // A connection that was open and is then closed by the service counts as closed, not as
    // failed.
    EXPECT_EQ(observer->failed, 0);
}

TEST_F(EventsSocket, AConnectionThatFailsIsReportedAndNotRetriedByTheClient)
{
    EventsEnd end;
    // The address is taken before stop(), because a server that no longer listens has no port to
    // report.
    useService(end.serviceURL());
    end.stop();
    const std::shared_ptr<APISocketClientEvents> events = client();
    auto observer = std::make_shared<RecordingObserver>();
    events->setDelegate(observer);
    events->open();
    // Either report is accepted for a connection that never opened; what matters is that the
    // observer hears of it and that opened stays 0.
    ASSERT_TRUE(waitUntil([&] { return observer->failed + observer->closed > 0; }, NetworkWaitMs));
    EXPECT_EQ(observer->opened, 0);
}
