// The bound on an answer's size: an answer beyond what its route may bring is cut off
// and fails with its own error, whether it announced its length or not, and a download
// written to a file as it arrives replaces the old file only when it came whole.
#include "ApiTestSupport.h"
#include "RecordingServer.h"

#include "api/APIHttpClient.h"
#include "api/NetworkQueue.h"
#include "api/ServiceFailure.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

using namespace apitest;

namespace {

// The end of one request.
struct Outcome
{
    // Both callbacks raise this count, so wait() ends on either one and a failure is not left to
    // run out the time limit.
    int calls = 0;
    bool succeeded = false;
    // Set by both callbacks, so a test can read the status, the error and the kept body however
    // the request ended. After a failure `body` stays empty and `succeeded` stays false.
    APIOperation operation;
    QByteArray body;

    // The callbacks of success() and failure() write through `this`, so an Outcome must stay where
    // it is until the request has ended. The tests keep it on the stack and wait before leaving
    // its scope.
    APIHttpClient::Success success()
    {
        return [this](const APIOperation& op, const QByteArray& b) {
            ++calls;
            succeeded = true;
            operation = op;
            body = b;
        };
    }
    APIHttpClient::Failure failure()
    {
        // The separate Error is ignored because the tests read the one inside the operation.
        return [this](const APIOperation& op, const Error&) {
            ++calls;
            operation = op;
        };
    }
    // Returns false when neither callback ran within NetworkWaitMs. The tests assert on it first,
    // since the other fields mean nothing before an end has been recorded.
    bool wait()
    {
        return waitUntil([this] { return calls > 0; }, NetworkWaitMs);
    }
};

// A server that answers every request with 200 and a body of no announced length,
// written in pieces and ended by closing the connection: how a streamed answer comes.
class UnannouncedServer : public QTcpServer
{
public:
    explicit UnannouncedServer(qint64 bytes)
        : m_bytes(bytes)
    {
        // Port 0 lets the system pick a free port, which baseURL() then reads back, so baseURL()
        // is meaningful only once the server listens.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    // A request may arrive in several reads, so nothing is sent until the blank
                    // line that ends its head has come. The gathered text is kept per server and
                    // not cleared, which suits one request per server: the test builds a new
                    // server for each round.
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    // There is no Content-Length here, so the client can learn where the body ends
                    // only from the closing of the connection.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
                    const QByteArray piece(64 * 1024, 'x');
                    // The last piece is cut to what is left. For 4097 bytes one piece of 4097 is
                    // written and the loop ends; for 2 MiB it writes 32 full pieces of 64 KiB.
                    for (qint64 sent = 0; sent < m_bytes; sent += piece.size())
                        socket->write(piece.left(int(std::min<qint64>(piece.size(), m_bytes - sent))));
                    // Qt closes the socket only after the pending bytes are written, so the body
                    // is not cut short by this call.
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString baseURL() const { return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()); }

private:
    qint64 m_bytes;
    QByteArray m_request;
};

class AnswerBound : public ApiTest
{
protected:
    // Builds a bare GET for enqueue(), which takes the bound explicitly. A path that gives no URL
    // turns into a request with an empty URL; the error is not looked at, and the test then fails
    // on its outcome.
    APIHttpClient::Request get(const APIHttpClient& client, const QString& path)
    {
        Error error;
        const std::optional<QUrl> url = client.urlForPath(path, &error);
        return {"GET", QNetworkRequest(url.value_or(QUrl())), {}};
    }

    RecordingServer m_server;
};

struct BoundCase
{
    const char* name;
    qint64 bytes;
    qint64 bound;
    // Whether the answer must fail. It also decides which expectations apply, since a refused
    // answer has an error to check and an accepted one has a size.
    bool refused;
};

} // namespace

TEST_F(AnswerBound, AnAnswerBeyondItsBoundFailsWithItsOwnError)
{
    // The bound is inclusive: 4096 bytes pass under a bound of 4096, and 4097 do not. The last
    // case exceeds it by many pieces, not just by the final byte.
    const BoundCase cases[] = {
        {"well below", 1000, 4096, false},
        {"exactly the bound", 4096, 4096, false},
        {"one byte beyond", 4097, 4096, true},
        {"far beyond", 2 * 1024 * 1024, 4096, true},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An announced length can give the excess away before the body comes, while an unannounced
        // one shows it only as the bytes are counted. Both ways must end in the same error.
        for (const bool announced : {true, false}) {
            SCOPED_TRACE(announced ? "length announced" : "length not announced");
            const QByteArray body(int(c.bytes), 'a');
            m_server.answer(QStringLiteral("/sized"), 200, body);
            // Built in both rounds but asked only in the unannounced one. It is declared before
            // the client, so it outlives it.
            UnannouncedServer streaming(c.bytes);
            const APIHttpClient client(announced ? m_server.baseURL() : streaming.baseURL());
            Outcome outcome;
            client.enqueue(get(client, QStringLiteral("sized")), outcome.success(), outcome.failure(),
                           NetworkQueue::Answer{c.bound, {}});
            ASSERT_TRUE(outcome.wait());
            EXPECT_EQ(outcome.succeeded, !c.refused);
            if (c.refused) {
                EXPECT_EQ(outcome.operation.error.domain, NetworkQueue::ErrorDomain);
                EXPECT_EQ(outcome.operation.error.code, NetworkQueue::AnswerTooLarge);
                EXPECT_TRUE(outcome.operation.error.description().contains(QStringLiteral("larger than")));
                // Part of an answer is handed to nobody.
                EXPECT_TRUE(outcome.operation.body.isEmpty());
            } else {
                EXPECT_EQ(outcome.body.size(), c.bytes);
            }
        }
    }
}

TEST_F(AnswerBound, AServiceAnswerIsBoundedAsJSONUnlessTheRouteSaysOtherwise)
{
    // One byte more than the JSON bound. getPath() is given no Answer, so the refusal below comes
    // from the bound the client applies by itself.
    const QByteArray huge(int(NetworkQueue::JSONAnswerLimit + 1), ' ');
    m_server.answer(QStringLiteral("/users/login"), 200, huge);
    const APIHttpClient client(m_server.baseURL());
    Outcome refused;
    client.getPath(QStringLiteral("users/login"), {}, refused.success(), refused.failure());
    ASSERT_TRUE(refused.wait());
    EXPECT_FALSE(refused.succeeded);
    EXPECT_EQ(refused.operation.error.code, NetworkQueue::AnswerTooLarge);
    // The status the server sent is kept although its body was refused, unlike an answer given up
    // for slowness, which reports 0.
    EXPECT_EQ(refused.operation.statusCode, 200);

    // The same route and the same body pass under the image bound, which shows that the first
    // refusal came from the size and not from the content.
    Outcome picture;
    client.enqueue(get(client, QStringLiteral("users/login")), picture.success(), picture.failure(),
                   NetworkQueue::Answer{NetworkQueue::ImageAnswerLimit, {}});
    ASSERT_TRUE(picture.wait());
    EXPECT_TRUE(picture.succeeded);
    EXPECT_EQ(picture.body.size(), huge.size());
}

TEST_F(AnswerBound, ADownloadReplacesItsFileOnlyWhenItCameWhole)
{
    struct DownloadCase
    {
        const char* name;
        int status;
        qint64 bytes;
        bool replaced;
    };
    // The bound below is 512 KiB, so 300 KiB pass and 600 KiB do not. An empty answer with status
    // 200 is still a whole one and must leave an empty file, not the old text. The refused case is
    // far below the bound, so only its status keeps the old file.
    const DownloadCase cases[] = {
        {"delivered", 200, 300 * 1024, true},
        {"empty report", 200, 0, true},
        {"refused", 500, 40, false},
        {"beyond its bound", 200, 600 * 1024, false},
    };
    const QString path = m_home.path() + QStringLiteral("/Report.pdf");
    for (const DownloadCase& c : cases) {
        // The old report is written anew in each round, because the round before may have replaced
        // it. The inner scope closes the file, so its text is on disk before the download starts.
        SCOPED_TRACE(c.name);
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("the previous report");
        }
        const QByteArray body(int(c.bytes), 'p');
        m_server.answer(QStringLiteral("/report"), c.status, body, "application/pdf");
        const APIHttpClient client(m_server.baseURL());
        Outcome outcome;
        client.enqueue(get(client, QStringLiteral("report")), outcome.success(), outcome.failure(),
                       NetworkQueue::Answer{512 * 1024, path});
        ASSERT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.succeeded, c.replaced);
        QFile stored(path);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_EQ(stored.readAll(), c.replaced ? body : QByteArray("the previous report"));
        // A delivered file is not held as well; a refusal's text is.
        if (c.replaced) {
            EXPECT_TRUE(outcome.body.isEmpty());
        }
        // Tests the status and not `replaced`: the answer beyond its bound also leaves the old
        // file, but it came with 200 and its body is no refusal text.
        if (c.status != 200) {
            EXPECT_EQ(outcome.operation.body, body);
        }
    }
}

TEST_F(AnswerBound, ADownloadThatCannotBeWrittenFailsAndSaysWhere)
{
    m_server.answer(QStringLiteral("/report"), 200, QByteArray(1000, 'p'), "application/pdf");
    const APIHttpClient client(m_server.baseURL());
    // This folder is never created, so the file has nowhere to go although the server answers 200
    // with a small body.
    const QString path = m_home.path() + QStringLiteral("/no such folder/Report.pdf");
    Outcome outcome;
    client.enqueue(get(client, QStringLiteral("report")), outcome.success(), outcome.failure(),
                   NetworkQueue::Answer{NetworkQueue::JSONAnswerLimit, path});
    ASSERT_TRUE(outcome.wait());
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.operation.error.code, NetworkQueue::AnswerNotStored);
    EXPECT_TRUE(outcome.operation.error.description().contains(path));
    EXPECT_FALSE(QFile::exists(path));
}

namespace {

// A server whose answer announces its length and then comes one byte every `interval`:
// never silent long enough for the silence limit, and slow to end.
class TricklingServer : public QTcpServer
{
public:
    TricklingServer(QByteArray body, int intervalMs)
        : m_body(std::move(body))
        , m_intervalMs(intervalMs)
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    // More data may arrive after the head is complete. The mark on the socket
                    // keeps that from sending a second head and starting a second timer; a socket
                    // without the mark reads as false.
                    if (!m_request.contains("\r\n\r\n") || socket->property("answering").toBool())
                        return;
                    socket->setProperty("answering", true);
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                  QByteArray::number(m_body.size()) + "\r\n\r\n");
                    // The timer is a child of the socket, so the trickle stops when the connection
                    // is deleted.
                    auto* timer = new QTimer(socket);
                    // The count must outlive this handler and be changed from the timer's lambda,
                    // so it is shared and not a local number. Each connection has its own.
                    auto sent = std::make_shared<qsizetype>(0);
                    connect(timer, &QTimer::timeout, socket, [this, socket, sent] {
                        // Once the body is sent the timer goes on without writing and the server
                        // leaves the connection open. The client knows the end from the announced
                        // length.
                        if (*sent < m_body.size())
                            socket->write(m_body.mid((*sent)++, 1));
                    });
                    timer->start(m_intervalMs);
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString baseURL() const { return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()); }

private:
    QByteArray m_body;
    int m_intervalMs;
    QByteArray m_request;
};

class NetworkQueueWholeTime : public AnswerBound
{};

struct TrickleCase
{
    const char* name;
    QByteArray body;
    int intervalMs;
    bool abandoned;
};

} // namespace

TEST_F(NetworkQueueWholeTime, AnAnswerThatTricklesBeyondItsWholeTimeIsAbandoned)
{
    constexpr int WholeTimeMs = 1500;
    // The first body has 7 bytes, one every 20 ms, so it is whole after about 140 ms. The second
    // has 47 bytes, one every 200 ms: it would need over 9 seconds, and only about 7 bytes have
    // come when the 1500 ms are over.
    const TrickleCase cases[] = {
        {"done well within", QByteArrayLiteral("{\"a\":1}"), 20, false},
        {"still coming at the limit", QByteArrayLiteral("{\"Code\":0,\"Token\":\"abcdefghijklmnopqrstuvwxyz\"}"), 200,
         true},
    };
    for (const TrickleCase& c : cases) {
        SCOPED_TRACE(c.name);
        TricklingServer server(c.body, c.intervalMs);
        const APIHttpClient client(server.baseURL());
        Outcome outcome;
        client.enqueue(get(client, QStringLiteral("login")), outcome.success(), outcome.failure(),
                       NetworkQueue::Answer{NetworkQueue::JSONAnswerLimit, {}, WholeTimeMs});
        ASSERT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.succeeded, !c.abandoned);
        if (!c.abandoned) {
            EXPECT_EQ(outcome.body, c.body);
            continue;
        }
        EXPECT_EQ(outcome.operation.error.domain, NetworkQueue::ErrorDomain);
        EXPECT_EQ(outcome.operation.error.code, NetworkQueue::AnswerTooSlow);
        // What came of it is no answer: the service counts as out of reach.
        EXPECT_EQ(outcome.operation.statusCode, 0);
        EXPECT_TRUE(outcome.operation.body.isEmpty());
        EXPECT_EQ(ServiceFailure::of(outcome.operation).cause(), ServiceFailure::Cause::Unreachable);
    }
}

TEST_F(NetworkQueueWholeTime, OnlyAnswersHeldInMemoryHaveAWholeTimeByDefault)
{
    EXPECT_EQ(NetworkQueue::Answer{}.effectiveWholeTimeMs(), NetworkQueue::JSONAnswerTimeMs);
    // Naming a file lifts the time limit even with the JSON bound. The extra parentheses keep the
    // commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ((NetworkQueue::Answer{NetworkQueue::JSONAnswerLimit, QStringLiteral("/tmp/x")}.effectiveWholeTimeMs()),
              NetworkQueue::NoAnswerTimeLimit);
    // The larger image bound lifts the limit too, though this answer is held in memory.
    EXPECT_EQ((NetworkQueue::Answer{NetworkQueue::ImageAnswerLimit, {}}.effectiveWholeTimeMs()),
              NetworkQueue::NoAnswerTimeLimit);
    // A time given explicitly wins over the default drawn from the bound.
    EXPECT_EQ((NetworkQueue::Answer{NetworkQueue::ImageAnswerLimit, {}, 5000}.effectiveWholeTimeMs()), 5000);
}
