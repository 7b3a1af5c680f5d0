/*
 * Checks APIHttpClient, from the choice of a base address to the bytes of a request and the
 * handling of its answer. A client is built on the address of a local recording server, a request
 * is started with the callbacks of an Outcome, and after wait() the test compares what the server
 * saw with what the callbacks got. Addresses, paths and redirections that are refused end in the
 * failure callback like network errors do, so the same wait serves them. Settings a request
 * depends on are stored before the client is built.
 */
#include "ApiTestSupport.h"
#include "LogCapture.h"
#include "RecordingServer.h"

#include "api/APIHeaders.h"
#include "api/APIHttpClient.h"
#include "api/NetworkQueue.h"
#include "core/Gzip.h"

#include <QHttpMultiPart>
#include <QTcpServer>

using namespace apitest;

namespace {

// The outcome of one request, filled by its callbacks.
struct Outcome
{
    // Counts both callbacks and is what wait() watches; succeeded tells which of the two ran.
    int calls = 0;
    bool succeeded = false;
    APIOperation operation;
    QByteArray body;

    // The returned function writes through this, so the Outcome has to outlive the request and
    // must not be moved meanwhile.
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
        // The body member stays empty on a failure; what the server answered is in operation.body.
        return [this](const APIOperation& op, const Error&) {
            ++calls;
            operation = op;
        };
    }
    bool wait()
    {
        return waitUntil([this] { return calls > 0; }, NetworkWaitMs);
    }
};

// Stores no service address, unlike the fixture for APIClient: these tests pass the server's
// address to the client's constructor.
class HttpClient : public ApiTest
{
protected:
    RecordingServer m_server;
};

} // namespace

TEST(APIHeaders, AcceptLanguageQualitiesStopAtOneHalf)
{
    EXPECT_EQ(APIHeaders::acceptLanguage({"fr-FR", "fr", "en"}), "fr-FR;q=1, fr;q=0.9, en;q=0.8");
    // The quality starts at 1 and drops by 0.1 for each further language. The sixth, "f", gets
    // 0.5; "g" would get 0.4, so it and "h" are left out.
    EXPECT_EQ(APIHeaders::acceptLanguage({"a", "b", "c", "d", "e", "f", "g", "h"}),
              "a;q=1, b;q=0.9, c;q=0.8, d;q=0.7, e;q=0.6, f;q=0.5");
    EXPECT_EQ(APIHeaders::acceptLanguage({}), "");
}

TEST(APIHttpClientAddress, HttpsOrLoopbackHttpOnly)
{
    const struct
    {
        const char* text;
        const char* accepted; // the base address, or null when refused
    } cases[] = {
        {"https://api.tarvonel.example", "https://api.tarvonel.example/"},
        {"https://api.tarvonel.example/v2", "https://api.tarvonel.example/v2/"},
        {"http://127.0.0.1:8420/", "http://127.0.0.1:8420/"},
        {"http://127.8.9.10/", "http://127.8.9.10/"},
        {"http://localhost:99/api/", "http://localhost:99/api/"},
        {"http://[::1]:8420/", "http://[::1]:8420/"},
        {"http://api.tarvonel.example/", nullptr},
        {"http://192.168.1.20:8420/", nullptr},
        {"http://127.0.0.1.evil.example/", nullptr},
        {"ftp://127.0.0.1/", nullptr},
        {"https://user:pw@api.tarvonel.example/", nullptr},
        {"not an address", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        Error error;
        const std::optional<QUrl> url = APIHttpClient::checkedBaseURL(QString::fromLatin1(c.text), &error);
        if (c.accepted) {
            ASSERT_TRUE(url) << c.text;
            EXPECT_EQ(url->toString(), QLatin1String(c.accepted));
        } else {
            EXPECT_FALSE(url) << c.text;
            EXPECT_EQ(error.code, APIHttpClient::RefusedAddress);
        }
    }
}

TEST_F(HttpClient, EveryRequestCarriesTheDefaultHeaders)
{
    // The setting supplies both halves of the Basic credential, which is why the expected header
    // encodes "s3cret:s3cret".
    UserDefaults::setValue(APIHeaders::CredentialKey, QStringLiteral("s3cret"));
    const APIHttpClient client(m_server.baseURL());
    Outcome outcome;
    client.postPath(QStringLiteral("users/login"), {{"Username", "é@example.com"}}, outcome.success(),
                    outcome.failure());
    ASSERT_TRUE(outcome.wait());
    EXPECT_TRUE(outcome.succeeded);
    ASSERT_EQ(m_server.requests().size(), 1);
    const RecordingServer::Request& request = m_server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/users/login");
    EXPECT_EQ(request.header("Authorization"), "Basic " + QByteArray("s3cret:s3cret").toBase64());
    EXPECT_EQ(request.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(request.header("Accept-Language"), APIHeaders::acceptLanguage(APIHeaders::preferredLanguages()));
    const QByteArray agent = request.header("User-Agent");
    EXPECT_FALSE(agent.isEmpty());
    // Header values have to be plain printable ASCII, 0x20 to 0x7E, even if the application or
    // system name behind the agent text holds other characters.
    for (const char c : agent)
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << agent.toStdString();
    // The accented letter shows that the body is UTF-8, as its content type says.
    EXPECT_EQ(objectOf(request.body).value("Username").toString(), QStringLiteral("é@example.com"));
}

TEST_F(HttpClient, TheCredentialOfTheSettingIsNeverLogged)
{
    UserDefaults::setValue(APIHeaders::CredentialKey, QStringLiteral("s3cret"));
    LogCapture log;
    const APIHttpClient client(m_server.baseURL());
    Outcome outcome;
    // A status of 500 leads through the failure path, so the lines logged about a failed request
    // are searched as well.
    m_server.answer(QStringLiteral("/x"), 500, "{}");
    client.postPath(QStringLiteral("x"), {}, outcome.success(), outcome.failure());
    ASSERT_TRUE(outcome.wait());
    // The header carries the credential in Base64, where a search for the plain text would not
    // find it. Both forms are looked for, at the five log levels.
    const QByteArray encoded = QByteArray("s3cret:s3cret").toBase64();
    for (const int level : {QVLog::Error, QVLog::Warn, QVLog::Info, QVLog::Debug, QVLog::Verbose}) {
        for (const QString& line : log.messages(level))
            EXPECT_FALSE(line.contains(u"s3cret") || line.contains(QString::fromLatin1(encoded))) << line.toStdString();
    }
}

TEST_F(HttpClient, GetPutsParametersInTheQueryAndHeadersReplaceDefaults)
{
    // The base has a path of its own and no slash at its end. The request must still arrive below
    // "/re/api/", not beside it.
    const APIHttpClient client(m_server.baseURL() + QStringLiteral("re/api"));
    Outcome outcome;
    client.getPath(QStringLiteral("domains/d1/check"), {{"tracking", "t.example"}, {"image", "img example"}},
                   {{"Accept-Language", "de"}, {"X-Extra", "1"}}, outcome.success(), outcome.failure());
    ASSERT_TRUE(outcome.wait());
    const RecordingServer::Request& request = m_server.requests().first();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/re/api/domains/d1/check");
    EXPECT_EQ(request.query.queryItemValue("tracking"), "t.example");
    // The space travels percent-encoded, so the value is fully decoded before it is compared.
    EXPECT_EQ(request.query.queryItemValue("image", QUrl::FullyDecoded), "img example");
    // A header given with the request replaces the default of the same name; the remaining
    // defaults, such as Authorization, are still sent.
    EXPECT_EQ(request.header("Accept-Language"), "de");
    EXPECT_EQ(request.header("X-Extra"), "1");
    EXPECT_FALSE(request.header("Authorization").isEmpty());
}

TEST_F(HttpClient, CompressedPostsCarryAGzipStreamOfTheJson)
{
    const APIHttpClient client(m_server.baseURL());
    const QJsonObject parameters{{"Campaign", "Soldes d'été"}, {"Count", 3}};
    // Prepares the request without sending it, so its headers can be read directly. The content
    // type still names JSON, because compression is declared by Content-Encoding.
    const APIHttpClient::Request prepared = client.gzipRequestWitPath(QStringLiteral("send"), parameters);
    EXPECT_EQ(prepared.request.rawHeader("Content-Encoding"), "gzip");
    EXPECT_EQ(prepared.request.rawHeader("Content-Type"), "application/json; charset=utf-8");
    EXPECT_FALSE(prepared.request.rawHeader("Authorization").isEmpty());
    // Without parameters the body is empty, not a gzip stream of nothing.
    EXPECT_TRUE(client.gzipRequestWitPath(QStringLiteral("send"), std::nullopt).body.isEmpty());

    Outcome outcome;
    // The last argument, true, selects the compressed form.
    client.postPath(QStringLiteral("send"), parameters, outcome.success(), outcome.failure(), true);
    ASSERT_TRUE(outcome.wait());
    const RecordingServer::Request& request = m_server.requests().first();
    EXPECT_EQ(request.header("Content-Encoding"), "gzip");
    const std::optional<QByteArray> json = Gzip::decompress(request.body);
    ASSERT_TRUE(json);
    // Parsed objects are compared, so the order of the keys and the spacing of the JSON text are
    // free to change.
    EXPECT_EQ(objectOf(*json), parameters);
}

TEST_F(HttpClient, MultipartPostsCarryTheParametersAndTheBuiltParts)
{
    LogCapture log;
    const APIHttpClient client(m_server.baseURL());
    Outcome outcome;
    // The parameters become form parts of their own, and the function then appends the file part
    // to the same body before it is sent.
    client.multipartPath(
        QStringLiteral("upload"), {{"name", "report"}},
        [](QHttpMultiPart& body) {
            QHttpPart file;
            file.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"file\"; filename=\"a.txt\"");
            file.setBody("file content");
            body.append(file);
        },
        outcome.success(), outcome.failure());
    ASSERT_TRUE(outcome.wait());
    const RecordingServer::Request& request = m_server.requests().first();
    EXPECT_TRUE(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
    // In a multipart body an empty line ends the headers of a part, so the content follows two
    // line breaks. The text searched for ties the name to its value, which a search for each alone
    // would not.
    EXPECT_TRUE(request.body.contains("name=\"name\"\r\n\r\nreport\r\n"));
    EXPECT_TRUE(request.body.contains("filename=\"a.txt\"\r\n\r\nfile content\r\n"));
    // The upload progress is logged at DEBUG.
    EXPECT_TRUE(log.has(QVLog::Debug, QStringLiteral("Wrote ")));
}

TEST_F(HttpClient, AnswersOutsideTwoHundredFailWithTheirStatusAndBody)
{
    m_server.answer(QStringLiteral("/gone"), 410, R"({"Code":9})");
    const APIHttpClient client(m_server.baseURL());
    Outcome outcome;
    client.postPath(QStringLiteral("gone"), {}, outcome.success(), outcome.failure());
    ASSERT_TRUE(outcome.wait());
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.operation.statusCode, 410);
    EXPECT_EQ(outcome.operation.body, R"({"Code":9})");
}

TEST_F(HttpClient, ARequestWithoutAnAnswerFailsWithStatusZero)
{
    // Port 0 lets the system pick a free port. Closing the server again leaves a port number at
    // which nothing listens, so the connection is refused quickly and no outside host is needed.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    const APIHttpClient client(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    Outcome outcome;
    client.postPath(QStringLiteral("users/login"), {}, outcome.success(), outcome.failure());
    ASSERT_TRUE(outcome.wait());
    EXPECT_FALSE(outcome.succeeded);
    // Status 0 means that no HTTP answer came; the reason is in the operation's error.
    EXPECT_EQ(outcome.operation.statusCode, 0);
    EXPECT_FALSE(outcome.operation.error.isNull());
}

TEST_F(HttpClient, NothingIsSentToARefusedAddressOrOutsideTheBase)
{
    // Building the client does not fail on a refused address. The error is kept, and a request
    // made later hands it to its failure callback, so callers need no check of their own before
    // sending.
    const APIHttpClient refused(QStringLiteral("http://api.tarvonel.example/"));
    EXPECT_EQ(refused.baseURLError().code, APIHttpClient::RefusedAddress);
    Outcome outcome;
    refused.postPath(QStringLiteral("users/login"), {}, outcome.success(), outcome.failure());
    ASSERT_TRUE(outcome.wait());
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.operation.statusCode, 0);
    EXPECT_EQ(outcome.operation.error.code, APIHttpClient::RefusedAddress);

    const APIHttpClient client(m_server.baseURL());
    // Resolved against the base, "//host/path" keeps the scheme and replaces the host, and a full
    // address replaces everything. The last one names the server's own host but another scheme and
    // port, and is refused too.
    for (const char* path : {"//evil.example/steal", "http://evil.example/", "https://127.0.0.1/x"}) {
        Error error;
        EXPECT_FALSE(client.urlForPath(QString::fromLatin1(path), &error)) << path;
        EXPECT_EQ(error.code, APIHttpClient::UnsafePath);
    }
    Outcome leaving;
    // The same refusal seen through a request: it ends in the failure callback and the server
    // records nothing.
    client.getPath(QStringLiteral("//evil.example/steal"), {}, leaving.success(), leaving.failure());
    ASSERT_TRUE(leaving.wait());
    EXPECT_FALSE(leaving.succeeded);
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(HttpClient, RedirectionsAreFollowedOnlyWithinTheServiceAddress)
{
    // The other server is another port of the same host: another origin all the same.
    RecordingServer elsewhere;
    // With 307 and 308 a client repeats the method and the body at the new address, so the
    // password in the body would travel along with the session token. The four statuses must be
    // stopped alike.
    for (const int status : {301, 302, 307, 308}) {
        const QString path = QStringLiteral("/moved-%1").arg(status);
        m_server.redirect(path, status, elsewhere.baseURL().toUtf8() + "collect");
        APIHttpClient client(m_server.baseURL());
        client.setDefaultHeader("token", "session-token");
        Outcome outcome;
        // The server registers "/moved-301", while the client takes a path relative to its base,
        // hence the leading slash is cut off.
        client.postPath(path.mid(1), {{"Password", "secret"}}, outcome.success(), outcome.failure());
        ASSERT_TRUE(outcome.wait());
        EXPECT_FALSE(outcome.succeeded) << status;
        // The domain and the code show that the redirection itself was refused; a failed
        // connection would end in the failure callback as well.
        EXPECT_EQ(outcome.operation.error.domain, NetworkQueue::ErrorDomain) << status;
        EXPECT_EQ(outcome.operation.error.code, NetworkQueue::RefusedRedirect) << status;
    }
    // Gives a request that might still be on its way to the other server a chance to be recorded
    // before the list is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(elsewhere.requests().isEmpty());

    // Within the same address the redirection is followed, headers along. (A GET: Qt
    // 6.4's resending of a body after a 307 fails now and then, service or not.)
    m_server.redirect(QStringLiteral("/old"), 302, m_server.baseURL().toUtf8() + "new");
    m_server.answer(QStringLiteral("/new"), 200, R"({"Code":0})");
    APIHttpClient client(m_server.baseURL());
    client.setDefaultHeader("token", "session-token");
    Outcome followed;
    client.getPath(QStringLiteral("old"), {}, followed.success(), followed.failure());
    ASSERT_TRUE(followed.wait());
    EXPECT_TRUE(followed.succeeded) << followed.operation.error.description().toStdString();
    ASSERT_FALSE(m_server.requests().isEmpty());
    // The server has recorded the earlier requests as well, so the last entry is the one that
    // followed the redirection.
    EXPECT_EQ(m_server.requests().last().path, "/new");
    EXPECT_EQ(m_server.requests().last().header("token"), "session-token");

    // A 3xx answer that is not a redirection to follow fails.
    m_server.answer(QStringLiteral("/choices"), 300, "{}");
    Outcome multiple;
    client.getPath(QStringLiteral("choices"), {}, multiple.success(), multiple.failure());
    ASSERT_TRUE(multiple.wait());
    EXPECT_FALSE(multiple.succeeded);
    EXPECT_EQ(multiple.operation.statusCode, 300);
}
