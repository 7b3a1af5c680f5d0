#include "InProcessService.h"

#include "account/Account.h"
#include "account/UserCredentials.h"
#include "api/APIHttpClient.h"
#include "crypto/PasswordHash.h"
#include "model/UserStore.h"

#include "CompressedZeros.h"
#include "OpenBodyFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QTcpSocket>

#include <algorithm>

using namespace accounttest;

namespace {

// What a raw connection receives for the bytes it sends, until the service closes it,
// a whole answer came (the service keeps connections open) or `waitMs` pass.
struct RawExchange
{
    QByteArray received;
    bool closedByService = false;

    bool answered() const
    {
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        qsizetype length = 0;
        for (const QByteArray& line : received.left(end).split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        return received.size() >= end + 4 + length;
    }
};

RawExchange exchange(quint16 port, const QByteArray& bytes, int waitMs = NetworkWaitMs, bool untilClosed = false)
{
    QTcpSocket socket;
    RawExchange result;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { result.received += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { result.closedByService = true; });
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, NetworkWaitMs));
    socket.write(bytes);
    waitUntil([&] { return result.closedByService || (!untilClosed && result.answered()); }, waitMs);
    socket.disconnect(); // our own close, when the socket goes, is not the service's
    return result;
}

QByteArray statusLine(const QByteArray& answer)
{
    return answer.left(answer.indexOf("\r\n"));
}

QByteArray basicAuthorization()
{
    return "Authorization: Basic " + QByteArrayLiteral("quillomer7:quillomer7").toBase64() + "\r\n";
}

// A sign-in of the demo user with a wrong password: refused (401) after a bcrypt check.
QByteArray wrongSignIn()
{
    const std::optional<QString> credentials =
        UserCredentials::createWithUsername(Seed::DemoUsername, QStringLiteral("wrong password"));
    EXPECT_TRUE(credentials);
    const QByteArray body =
        QJsonDocument(QJsonObject{{"Username", Seed::DemoUsername}, {"Token", credentials.value_or(QString())}})
            .toJson(QJsonDocument::Compact);
    return "POST /users/login HTTP/1.1\r\nHost: 127.0.0.1\r\n" + basicAuthorization() +
           "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

class ServiceLimits : public InProcessServiceTest
{
protected:
    quint16 port() const { return static_cast<quint16>(QUrl(APIClient::serviceBaseURL()).port()); }

    // POST support/upload of one "myfile" part; the answer's status.
    int upload(const QString& fileName, const QByteArray& content)
    {
        APIHttpClient client(APIClient::serviceBaseURL());
        int status = -1;
        auto record = [&status](const APIOperation& operation, const auto&) { status = operation.statusCode; };
        client.multipartPath(
            QStringLiteral("support/upload"), {},
            [fileName, content](QHttpMultiPart& body) {
                QHttpPart part;
                part.setHeader(QNetworkRequest::ContentDispositionHeader,
                               QStringLiteral("form-data; name=\"myfile\"; filename=\"%1\"").arg(fileName));
                part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/zip"));
                part.setBody(content);
                body.append(part);
            },
            record, record);
        EXPECT_TRUE(waitUntil([&] { return status != -1; }, NetworkWaitMs));
        return status;
    }

    // A second service with settings of its own, listening on a free port; its port, 0
    // when it could not start.
    quint16 startOther(const std::function<void(Service::Settings&)>& change)
    {
        Service::Settings settings{m_otherData.path()};
        change(settings);
        QString error;
        m_other = Service::open(settings, &error);
        EXPECT_TRUE(m_other) << error.toStdString();
        return m_other ? m_other->listen(QHostAddress::LocalHost, 0, &error) : 0;
    }

    void signInWithAWrongPassword(const QString& username)
    {
        SignInOutcome outcome;
        StoreManager::signInWithUsername(username, QStringLiteral("wrong password"), outcome.success(),
                                         outcome.failure());
        EXPECT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.failureCode, 1);
    }

    QTemporaryDir m_otherData;
    std::unique_ptr<Service> m_other;
};

} // namespace

TEST_F(ServiceLimits, ALogThatInflatesPastTheLimitIsRefusedAndNothingIsRecorded)
{
    // 256 MiB of zeros in about 256 KB: the service stops inflating at its limit.
    EXPECT_EQ(upload(QStringLiteral("tarvonel.log.zip"), compressedZeros(256LL * 1024 * 1024)), 413);
    EXPECT_EQ(queryText("SELECT count(*) FROM support_uploads"), "0");
    // A log of the largest size the application sends passes.
    EXPECT_EQ(upload(QStringLiteral("tarvonel.log.zip"), compressedZeros(4 * 1024 * 1024)), 200);
    EXPECT_EQ(queryText("SELECT inflated_size FROM support_uploads"), QString::number(4 * 1024 * 1024));
}

TEST_F(ServiceLimits, AnOversizeBodyIsRefusedFromItsHeadersAlone)
{
    const QByteArray head = "POST /support/upload HTTP/1.1\r\nHost: 127.0.0.1\r\n" + basicAuthorization() +
                            "Content-Type: multipart/form-data; boundary=x\r\nContent-Length: 52428800\r\n\r\n";
    const RawExchange refused = exchange(port(), head + QByteArray(64 * 1024, 'a'), NetworkWaitMs, true);
    EXPECT_EQ(statusLine(refused.received), "HTTP/1.1 413 Payload Too Large");
    EXPECT_TRUE(refused.closedByService);

    // A campaign upload carries up to a million recipients: the same size is read whole
    // (and then refused for its content, not its size).
    const QByteArray campaign = "POST /re/api/campaigns HTTP/1.1\r\nHost: 127.0.0.1\r\n" + basicAuthorization() +
                                "Content-Type: multipart/form-data; boundary=x\r\nContent-Length: 52428800\r\n\r\n";
    const RawExchange read = exchange(port(), campaign + QByteArray(52428800, 'a'), NetworkWaitMs, true);
    EXPECT_EQ(statusLine(read.received), "HTTP/1.1 401 Unauthorized");

    // A body of unknown length is refused too, and the service still answers afterwards.
    const RawExchange chunked = exchange(
        port(), "POST /users/login HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n");
    EXPECT_EQ(statusLine(chunked.received), "HTTP/1.1 411 Length Required");
    const RawExchange small = exchange(port(), "POST /users/nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                                                   basicAuthorization() + "Content-Length: 2\r\n\r\n{}");
    EXPECT_EQ(statusLine(small.received), "HTTP/1.1 404 Not Found");
}

TEST_F(ServiceLimits, AHalfSentRequestIsClosedAtItsDeadline)
{
    const quint16 port = startOther([](Service::Settings& settings) { settings.requestDeadlineMs = 300; });
    ASSERT_NE(port, 0u);
    for (const QByteArray& partial : {QByteArray("POST /users/login HTTP/1.1\r\nHost: 127.0.0.1\r\n"),
                                      QByteArray("POST /users/login HTTP/1.1\r\nContent-Length: 100\r\n\r\n{")}) {
        QElapsedTimer clock;
        clock.start();
        const RawExchange stalled = exchange(port, partial, 10'000);
        EXPECT_TRUE(stalled.closedByService) << partial.constData();
        EXPECT_LT(clock.elapsed(), 5'000) << partial.constData();
        EXPECT_TRUE(stalled.received.isEmpty()) << partial.constData();
    }
}

TEST_F(ServiceLimits, TestRoutesAnswerOnlyWhenTurnedOn)
{
    const quint16 port = startOther([](Service::Settings& settings) { settings.testRoutes = false; });
    ASSERT_NE(port, 0u);
    const QByteArray push = "POST /standin/events HTTP/1.1\r\nHost: 127.0.0.1\r\n" + basicAuthorization() +
                            "Content-Type: application/json\r\nContent-Length: 32\r\nConnection: close\r\n\r\n"
                            "{\"UserID\":\"someone\",\"Frame\":\"h\"}";
    EXPECT_EQ(statusLine(exchange(port, push).received), "HTTP/1.1 404 Not Found");
    // The test fixture's service runs with them.
    EXPECT_EQ(statusLine(exchange(this->port(), push).received), "HTTP/1.1 200 OK");
}

TEST_F(ServiceLimits, AWebsocketWithoutASessionIsRefusedBeforeTheHandshake)
{
    const UserRow demo = *UserStore(m_service->database()).findByUsername(Seed::DemoUsername);
    const QByteArray upgrade =
        "GET /eventstore/0/" + demo.id.toUtf8() +
        "/websocket HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\ntoken: forged\r\n"
        "account-id: whatever\r\n\r\n";
    const RawExchange refused = exchange(port(), upgrade);
    EXPECT_TRUE(statusLine(refused.received).startsWith("HTTP/1.1 401")) << refused.received.constData();
    EXPECT_FALSE(refused.received.contains("Sec-WebSocket-Accept"));
}

TEST_F(ServiceLimits, SessionTokensAreStoredAsDigestsInAnOwnerOnlyDatabase)
{
    const UserRow demo = *UserStore(m_service->database()).findByUsername(Seed::DemoUsername);
    const QString token = *UserStore(m_service->database()).openSession(demo.id, {});
    EXPECT_EQ(queryText("SELECT count(*) FROM sessions WHERE token = ?1", token), "0");
    EXPECT_EQ(UserStore(m_service->database()).sessionUser(token), demo.id);

    const QFileDevice::Permissions ownerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions all(0x7077); // owner, group, others
    EXPECT_EQ(QFileInfo(Service::databasePath(m_data.path())).permissions() & all, ownerReadWrite);
    EXPECT_EQ(QFileInfo(m_data.path()).permissions() & all, ownerReadWrite | QFileDevice::ExeOwner);
}

TEST_F(ServiceLimits, AnUnknownUserSignInCostsTheSameCheckAsAWrongPassword)
{
    // The answer's time must not tell which user names exist: an unknown user's password
    // is checked against a hash of the users' own cost, one full bcrypt check like a known
    // user's. Counted rather than timed, so a busy machine cannot blur it.
    const QString userHash = UserStore(m_service->database()).findByUsername(Seed::DemoUsername)->passwordHash;
    const QString dummy = PasswordHash::dummyHash();
    ASSERT_FALSE(dummy.isEmpty());
    EXPECT_EQ(dummy.left(7), userHash.left(7)) << "same scheme and cost";
    EXPECT_EQ(dummy.size(), userHash.size());

    for (const QString& username : {QString(Seed::DemoUsername), QStringLiteral("nobody@tarvonel.example")}) {
        SCOPED_TRACE(username.toStdString());
        const quint64 before = PasswordHash::checksRun();
        signInWithAWrongPassword(username);
        EXPECT_EQ(PasswordHash::checksRun() - before, 1u);
    }
}

TEST_F(ServiceLimits, ConnectionsCloseAfterTheAnswerWhenTheRequestAsksForIt)
{
    struct Case
    {
        const char* name;
        QByteArray requestLine;
        QByteArray connectionHeader;
        QByteArray expectedStatusLine;
        bool closed;
    };
    const Case cases[] = {
        {"HTTP/1.0", "GET /nothing HTTP/1.0", "", "HTTP/1.0 404 Not Found", true},
        {"HTTP/1.0 asking to keep alive", "GET /nothing HTTP/1.0", "Connection: keep-alive\r\n",
         "HTTP/1.0 404 Not Found", true},
        {"HTTP/1.1 asking to close", "GET /nothing HTTP/1.1", "Connection: close\r\n", "HTTP/1.1 404 Not Found", true},
        {"HTTP/1.1", "GET /nothing HTTP/1.1", "", "HTTP/1.1 404 Not Found", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QByteArray request =
            test.requestLine + "\r\nHost: 127.0.0.1\r\n" + basicAuthorization() + test.connectionHeader + "\r\n";
        // Waits for the close; a kept connection is given a while to show it stays open.
        const RawExchange answer = exchange(port(), request, test.closed ? NetworkWaitMs : 300, true);
        EXPECT_EQ(statusLine(answer.received), test.expectedStatusLine);
        EXPECT_EQ(answer.received.contains("\r\nConnection: close\r\n"), test.closed);
        EXPECT_EQ(answer.closedByService, test.closed);
    }
}

TEST_F(ServiceLimits, SignInsInFlightDoNotHoldUpOtherRequests)
{
    // Sixteen sign-ins each cost a bcrypt check; they are sent on connections of their
    // own, then one request that needs no password. It must be answered before the
    // sign-ins are all done: checked on the server thread, they would come first.
    const QByteArray signIn = wrongSignIn();

    std::vector<std::unique_ptr<QTcpSocket>> signIns;
    int signInsAnswered = 0;
    int signInsAnsweredBeforeTheProbe = -1;
    for (int i = 0; i < 16; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        QObject::connect(socket.get(), &QTcpSocket::readyRead, [&signInsAnswered, raw = socket.get()] {
            if (raw->readAll().startsWith("HTTP/1.1 401"))
                ++signInsAnswered;
        });
        socket->connectToHost(QHostAddress::LocalHost, port());
        signIns.push_back(std::move(socket));
    }
    ASSERT_TRUE(waitUntil(
        [&] {
            return std::all_of(signIns.begin(), signIns.end(),
                               [](const auto& socket) { return socket->state() == QAbstractSocket::ConnectedState; });
        },
        NetworkWaitMs));
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port());
    ASSERT_TRUE(waitUntil([&] { return probe.state() == QAbstractSocket::ConnectedState; }, NetworkWaitMs));
    QObject::connect(&probe, &QTcpSocket::readyRead, [&] { signInsAnsweredBeforeTheProbe = signInsAnswered; });

    for (const auto& socket : signIns)
        socket->write(signIn);
    for (const auto& socket : signIns)
        socket->flush();
    probe.write("GET /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n" + basicAuthorization() + "\r\n");

    ASSERT_TRUE(waitUntil([&] { return signInsAnswered == 16 && signInsAnsweredBeforeTheProbe >= 0; }, NetworkWaitMs));
    EXPECT_LT(signInsAnsweredBeforeTheProbe, 16);
}

TEST_F(ServiceLimits, AHeadTheServerWouldReadOtherwiseIsRefused)
{
    // The server joins a folded line to the header before it, reads one length only and
    // digits only: the guard counts the body the server reads, or refuses the request.
    const QByteArray start = "POST /users/nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n" + basicAuthorization();
    const QByteArray following = "POST /support/upload HTTP/1.1\r\nContent-Length: 314572800\r\n\r\n";
    struct Case
    {
        const char* name;
        QByteArray head;
    };
    const Case cases[] = {
        {"a folded line", "X-Note: a\r\n Content-Length: " + QByteArray::number(following.size()) + "\r\n\r\n"},
        {"a line folded with a tab", "X-Note: a\r\n\tmore\r\nContent-Length: 2\r\n\r\n"},
        {"two lengths", "Content-Length: 2\r\nContent-Length: 2\r\n\r\n"},
        {"a signed length", "Content-Length: +2\r\n\r\n"},
        {"a blank before the colon", "Content-Length : 2\r\n\r\n"},
        {"a line without a colon", "Content-Length 2\r\n\r\n"},
        {"a carriage return inside a line", "X-Note: a\rContent-Length: 2\r\n\r\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const RawExchange refused = exchange(port(), start + test.head + following, NetworkWaitMs, true);
        EXPECT_EQ(statusLine(refused.received), "HTTP/1.1 400 Bad Request");
        EXPECT_TRUE(refused.closedByService);
    }
    // Lines that end with a line feed alone are read as the server reads them.
    const RawExchange bare = exchange(port(), "POST /users/nothing HTTP/1.1\nHost: 127.0.0.1\n" +
                                                  basicAuthorization().replace("\r\n", "\n") +
                                                  "Content-Length: 2\n\n{}GET /nothing HTTP/1.1\r\n\r\n");
    EXPECT_EQ(statusLine(bare.received), "HTTP/1.1 404 Not Found");
}

TEST_F(ServiceLimits, IdleConnectionsAreClosed)
{
    const quint16 port = startOther([](Service::Settings& settings) {
        settings.firstByteMs = 200;
        settings.idleAfterAnswerMs = 300;
    });
    ASSERT_NE(port, 0u);
    struct Case
    {
        const char* name;
        QByteArray request;
        QByteArray statusLine;
    };
    const Case cases[] = {
        {"nothing sent", {}, {}},
        {"kept open after its answer", "GET /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n" + basicAuthorization() + "\r\n",
         "HTTP/1.1 404 Not Found"},
        {"only line ends sent", "\r\n\r\n", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const RawExchange idle = exchange(port, test.request, NetworkWaitMs, true);
        EXPECT_TRUE(idle.closedByService);
        EXPECT_EQ(statusLine(idle.received), test.statusLine);
    }
}

TEST_F(ServiceLimits, ManyIdleConnectionsLeaveRoomForARequest)
{
    // Twice the connection cap, all silent: each new one past the cap takes the place of
    // the one idle the longest, and a request that comes last is answered at once.
    constexpr int Cap = 1'024;
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    int closedByService = 0;
    for (int i = 0; i < 2 * Cap; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        QObject::connect(idle.back().get(), &QTcpSocket::disconnected, [&] { ++closedByService; });
        idle.back()->connectToHost(QHostAddress::LocalHost, port());
    }
    // Every connection past the cap closed one that waited.
    ASSERT_TRUE(waitUntil([&] { return closedByService >= Cap; }, NetworkWaitMs)) << closedByService;
    QElapsedTimer clock;
    clock.start();
    const RawExchange answer =
        exchange(port(), "GET /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n" + basicAuthorization() + "\r\n");
    EXPECT_EQ(statusLine(answer.received), "HTTP/1.1 404 Not Found");
    RecordProperty("answer_ms", int(clock.elapsed()));
}

TEST_F(ServiceLimits, AConnectionPastTheCapIsRefusedWhenNoneIsIdle)
{
    const quint16 port = startOther([](Service::Settings& settings) { settings.maximumConnections = 2; });
    ASSERT_NE(port, 0u);
    // Requests the HTTP server cannot read close their connections, which leave their places.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(exchange(port, "GET /not a path HTTP/1.1\r\n\r\n", NetworkWaitMs, true).closedByService);
    const QByteArray request = "GET /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n" + basicAuthorization() + "\r\n";
    EXPECT_EQ(statusLine(exchange(port, request).received), "HTTP/1.1 404 Not Found");
    // Two connections in the middle of their requests.
    std::vector<std::unique_ptr<QTcpSocket>> busy;
    for (int i = 0; i < 2; ++i) {
        busy.push_back(std::make_unique<QTcpSocket>());
        busy.back()->connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(waitUntil([&] { return busy.back()->state() == QAbstractSocket::ConnectedState; }, NetworkWaitMs));
        busy.back()->write("GET /nothing HTTP/1.1\r\n");
        ASSERT_TRUE(busy.back()->waitForBytesWritten(NetworkWaitMs));
    }
    waitUntil([] { return false; }, 200); // the service reads them
    // Answered and closed as soon as it opens, before it sends anything.
    QTcpSocket refused;
    QByteArray received;
    bool closed = false;
    QObject::connect(&refused, &QTcpSocket::readyRead, [&] { received += refused.readAll(); });
    QObject::connect(&refused, &QTcpSocket::disconnected, [&] { closed = true; });
    refused.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(waitUntil([&] { return closed; }, NetworkWaitMs));
    EXPECT_EQ(statusLine(received), "HTTP/1.1 503 Service Unavailable");
}

TEST_F(ServiceLimits, BodiesHeldInMemoryShareABudgetAcrossConnections)
{
    const quint16 port = startOther([](Service::Settings& settings) {
        settings.bodyInMemoryBytes = 1'000;
        settings.bodiesInMemoryBytes = 1'000;
    });
    ASSERT_NE(port, 0u);
    auto request = [](int length) {
        return "POST /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n" + basicAuthorization() +
               "Content-Length: " + QByteArray::number(length) + "\r\n\r\n" + QByteArray(length, 'x');
    };
    // A body under way holds its share until its request is done.
    QTcpSocket holding;
    QByteArray held;
    QObject::connect(&holding, &QTcpSocket::readyRead, [&] { held += holding.readAll(); });
    holding.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(waitUntil([&] { return holding.state() == QAbstractSocket::ConnectedState; }, NetworkWaitMs));
    const QByteArray first = request(600);
    holding.write(first.left(first.size() - 100));
    ASSERT_TRUE(holding.waitForBytesWritten(NetworkWaitMs));
    waitUntil([] { return false; }, 200); // the service reads it

    const RawExchange refused = exchange(port, request(600), NetworkWaitMs, true);
    EXPECT_EQ(statusLine(refused.received), "HTTP/1.1 503 Service Unavailable");
    EXPECT_TRUE(refused.closedByService);
    EXPECT_EQ(statusLine(exchange(port, request(400)).received), "HTTP/1.1 404 Not Found");

    holding.write(first.right(100));
    ASSERT_TRUE(waitUntil([&] { return held.contains("\r\n\r\n"); }, NetworkWaitMs));
    EXPECT_EQ(statusLine(held), "HTTP/1.1 404 Not Found");
    // Given back: the same request now fits, on the kept connection and a new one.
    held.clear();
    holding.write(request(600));
    ASSERT_TRUE(waitUntil([&] { return held.contains("\r\n\r\n"); }, NetworkWaitMs));
    EXPECT_EQ(statusLine(held), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(statusLine(exchange(port, request(600)).received), "HTTP/1.1 404 Not Found");
}

TEST_F(ServiceLimits, ALargeBodyGoesToAFileThatGoesWithItsRequest)
{
    const quint16 port = startOther([](Service::Settings& settings) { settings.bodyInMemoryBytes = 100; });
    ASSERT_NE(port, 0u);
    const QString folder = m_otherData.path();
    const QByteArray head =
        "POST /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n" + basicAuthorization() + "Content-Length: 100000\r\n\r\n";
    // Answered, then gone.
    EXPECT_EQ(statusLine(exchange(port, head + QByteArray(100'000, 'x')).received), "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(waitUntil([&] { return openBodyFiles(folder).isEmpty(); }, NetworkWaitMs));

    // A connection that drops in the middle of its body leaves nothing behind.
    QTcpSocket dropping;
    dropping.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(waitUntil([&] { return dropping.state() == QAbstractSocket::ConnectedState; }, NetworkWaitMs));
    dropping.write(head + QByteArray(50'000, 'x'));
    ASSERT_TRUE(waitUntil([&] { return openBodyFiles(folder).size() == 1; }, NetworkWaitMs));
    dropping.abort();
    EXPECT_TRUE(waitUntil([&] { return openBodyFiles(folder).isEmpty(); }, NetworkWaitMs));
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("request-body-*")}, QDir::Files).isEmpty());
}

TEST_F(ServiceLimits, RequestsSentTogetherAreAnsweredInTurn)
{
    // Each request is read once the one before is answered: the sign-in, answered from
    // the worker pool, comes before the request that follows it.
    const QByteArray auth = basicAuthorization();
    const QByteArray requests = "GET /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n" + auth + "\r\n" + wrongSignIn() +
                                "GET /other HTTP/1.1\r\nHost: 127.0.0.1\r\n" + auth + "\r\n";
    QTcpSocket socket;
    QByteArray received;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, port());
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, NetworkWaitMs));
    socket.write(requests);
    ASSERT_TRUE(waitUntil([&] { return received.count("HTTP/1.1 ") == 3; }, NetworkWaitMs)) << received.constData();
    QList<QByteArray> statuses;
    for (qsizetype at = received.indexOf("HTTP/1.1 "); at >= 0; at = received.indexOf("HTTP/1.1 ", at + 1))
        statuses.append(received.mid(at + 9, 3));
    EXPECT_EQ(statuses, (QList<QByteArray>{"404", "401", "404"}));
}
