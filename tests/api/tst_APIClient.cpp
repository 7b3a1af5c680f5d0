/*
 * Checks APIClient from both ends: what its requests carry, as a recording server on this machine
 * sees them, and what its callbacks receive from prepared answers. The fixture writes the server's
 * address into the user defaults before a test body runs, and tests that need another address
 * write it before they build a client. Requests finish asynchronously, so a test polls with
 * waitUntil until a callback has changed a local variable, and then reads the recorded requests.
 * The last tests need no server and decode hand-made operations.
 */
#include "ApiTestSupport.h"
#include "LogCapture.h"
#include "RecordingServer.h"

#include "api/APIClient.h"
#include "api/APIHeaders.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <future>

using namespace apitest;

namespace {

class APIClientTest : public ApiTest
{
protected:
    void SetUp() override
    {
        // The base goes first: it checks that the temporary home gives usable paths, and the
        // service address is then stored in that home's user defaults.
        ApiTest::SetUp();
        useService(m_service.baseURL());
    }

    RecordingServer m_service;
};

// Collects the result of one sign-up. Both callbacks capture this, so the object must stay where
// it is and outlive the request; the tests call wait() before it leaves its scope.
struct SignUpOutcome
{
    int calls = 0;
    bool succeeded = false;
    APIClient::JSON answer;
    // -1 is neither a code nor a status these tests expect, so it shows that no callback has run.
    int number = -1; // the code on success, the status on failure

    APIClient::CodeSuccess success()
    {
        return [this](const APIClient::JSON& a, int code) {
            ++calls;
            succeeded = true;
            answer = a;
            number = code;
        };
    }
    APIClient::StatusFailure failure()
    {
        return [this](const APIClient::JSON& a, int status) {
            ++calls;
            answer = a;
            number = status;
        };
    }
    bool wait()
    {
        // Either callback ends the wait. A sign-up that fails when success was expected is
        // therefore reported by the checks at once and not by a timeout.
        return waitUntil([this] { return calls > 0; }, NetworkWaitMs);
    }
};

// Sends the same sign-up in three tests. The arguments reappear in the body under other names: the
// hash as "Password", "CREDS" as "Token" and "FR" as "Country".
void signUp(SignUpOutcome& outcome)
{
    APIClient::signUpWithUsername(QStringLiteral("new@example.com"), QStringLiteral("$2b$10$hash"),
                                  QStringLiteral("CREDS"), QStringLiteral("Léa"), QStringLiteral("Roux"),
                                  QStringLiteral("de"), QStringLiteral("FR"), QStringLiteral("+33 6"),
                                  outcome.success(), outcome.failure());
}

// Builds a finished operation with status 200 without any network, so that decoding depends on the
// body and the content type alone.
APIOperation answered(const QByteArray& body, const QByteArray& contentType = "application/json")
{
    APIOperation operation;
    operation.finished = true;
    operation.statusCode = 200;
    operation.body = body;
    operation.contentType = contentType;
    return operation;
}

} // namespace

TEST_F(APIClientTest, SessionClientsCarryTheSessionHeaders)
{
    const APIClient client(QStringLiteral("user-1"), QStringLiteral("tok-1"), QStringLiteral("acc-1"),
                           QStringLiteral("lic-1"), QStringLiteral("key-1"));
    int done = 0;
    // One generic lambda serves as success and as failure callback, because its second parameter
    // takes a byte array or an Error. The answers do not matter here, just that both requests are
    // over.
    auto count = [&done](const APIOperation&, const auto&) { ++done; };
    client.usersHttpClient().postPath(QStringLiteral("users/settings"), {}, count, count);
    client.apiHttpClient().postPath(QStringLiteral("re/api/send"), {}, count, count);
    ASSERT_TRUE(waitUntil([&] { return done == 2; }, NetworkWaitMs));

    const auto& requests = m_service.requests();
    ASSERT_EQ(requests.size(), 2);
    // The two requests run side by side and may arrive in either order, so they are told apart by
    // path. If "/re/api/send" came first, users is the second entry and api the first. Both are
    // references into the server's list, which is why no further request is made while they are
    // read.
    const auto& users = requests.at(0).path == u"/users/settings" ? requests.at(0) : requests.at(1);
    const auto& api = requests.at(0).path == u"/users/settings" ? requests.at(1) : requests.at(0);
    EXPECT_EQ(users.header("token"), "tok-1");
    EXPECT_FALSE(users.hasHeader("accountId"));
    EXPECT_FALSE(users.hasHeader("userId"));
    EXPECT_EQ(api.header("token"), "tok-1");
    EXPECT_EQ(api.header("accountId"), "acc-1");
    EXPECT_EQ(api.header("userId"), "user-1");
    EXPECT_EQ(api.header("licenseId"), "lic-1");
    EXPECT_EQ(api.header("licenseKey"), "key-1");

    // Without the two licence arguments the client still builds, and its licence headers read as
    // empty.
    const APIClient withoutRecord(QStringLiteral("user-1"), QStringLiteral("tok-1"), QStringLiteral("acc-1"));
    EXPECT_TRUE(withoutRecord.apiHttpClient().defaultHeader("licenseId").isEmpty());
    EXPECT_TRUE(withoutRecord.apiHttpClient().defaultHeader("licenseKey").isEmpty());
}

TEST_F(APIClientTest, TheApiAddressSettingMovesTheMainClientOnly)
{
    RecordingServer mainApi;
    UserDefaults::setValue(APIClient::ApiURLKey, mainApi.baseURL());
    LogCapture log;
    // The address setting takes effect while the client is built, so it has to be stored before
    // this line, and the capture must already exist to see the line logged about it.
    const APIClient client(QStringLiteral("u"), QStringLiteral("t"), QStringLiteral("a"));
    EXPECT_TRUE(log.has(QVLog::Info, QStringLiteral("Use a custom Api URL: ") + mainApi.baseURL()));
    EXPECT_EQ(client.apiHttpClient().baseURL().toString(), mainApi.baseURL());
    EXPECT_EQ(client.usersHttpClient().baseURL().toString(), m_service.baseURL());

    // Both callbacks set the same flag: the test is about which server gets the request, not about
    // how the sign-in ends.
    bool signedIn = false;
    APIClient::authenticateWithUsername(
        QStringLiteral("a@b.example"), QStringLiteral("c"), [&](const QByteArray&) { signedIn = true; },
        [&](const APIClient::JSON&, int) { signedIn = true; });
    ASSERT_TRUE(waitUntil([&] { return signedIn; }, NetworkWaitMs));
    EXPECT_EQ(m_service.requests().size(), 1); // the requests before a session use the service base
    EXPECT_TRUE(mainApi.requests().isEmpty());
}

TEST_F(APIClientTest, AnApiAddressThatIsNotSafeIsRefused)
{
    // Plain http to a host that is not the local machine is refused. The constructor still returns
    // a client, which keeps the error in baseURLError() and logs it.
    UserDefaults::setValue(APIClient::ApiURLKey, QStringLiteral("http://api.tarvonel.example/"));
    LogCapture log;
    const APIClient client(QStringLiteral("u"), QStringLiteral("t"), QStringLiteral("a"));
    EXPECT_EQ(client.apiHttpClient().baseURLError().code, APIHttpClient::RefusedAddress);
    EXPECT_FALSE(log.messages(QVLog::Error).isEmpty());
    int failures = 0;
    // A request on a refused address still reports back through its failure callback, with status
    // 0 because no HTTP answer exists. The success callback may be null.
    client.apiHttpClient().postPath(QStringLiteral("re/api/send"), {}, nullptr,
                                    [&](const APIOperation& operation, const Error&) {
                                        ++failures;
                                        EXPECT_EQ(operation.statusCode, 0);
                                    });
    EXPECT_TRUE(waitUntil([&] { return failures == 1; }));
    // The request does not fall back to the service address either.
    EXPECT_TRUE(m_service.requests().isEmpty());
}

TEST_F(APIClientTest, TheSignInRequestBody)
{
    // The version is sent without its dots, so "8.1.2" becomes "812" in the body. It belongs to
    // the whole application object, hence the reset below before other tests run.
    QCoreApplication::setApplicationVersion(QStringLiteral("8.1.2"));
    std::optional<QByteArray> received;
    bool done = false;
    const QByteArray answer = R"({"ID":"user-9","Username":"a@b.example","Token":"t"})";
    m_service.answer(QStringLiteral("/users/login"), 200, answer);
    APIClient::authenticateWithUsername(
        QStringLiteral("a@b.example"), QStringLiteral("CREDS"),
        [&](const QByteArray& body) {
            // The success callback gets the raw bytes of the answer, not parsed JSON, so they can
            // be compared byte for byte.
            received = body;
            done = true;
        },
        nullptr);
    ASSERT_TRUE(waitUntil([&] { return done; }, NetworkWaitMs));
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(received, answer); // the account layer reads it as its Login

    const QJsonObject body = objectOf(m_service.requests().first().body);
    EXPECT_EQ(body.value("Username").toString(), "a@b.example");
    EXPECT_EQ(body.value("Token").toString(), "CREDS");
    EXPECT_EQ(body.value("Version").toString(), "812");
    EXPECT_EQ(body.value("DeviceName").toString(), APIClient::deviceName());
    // Comparing with a QJsonValue checks the type too: the text "1" would not be equal to the
    // number 1.
    EXPECT_EQ(body.value("DeviceType"), QJsonValue(1));
    EXPECT_EQ(body.value("Language").toString(), APIClient::language());
    EXPECT_EQ(body.value("Soft").toString(), "ZK");
    EXPECT_EQ(body.value("IsNewStore"), QJsonValue(false));
    // The eight fields checked above are the complete body; a field added to the request has to be
    // added here.
    EXPECT_EQ(body.size(), 8);
}

TEST_F(APIClientTest, TheSignUpRequestBody)
{
    SignUpOutcome outcome;
    signUp(outcome);
    ASSERT_TRUE(outcome.wait());
    const QJsonObject body = objectOf(m_service.requests().first().body);
    const QJsonValue null(QJsonValue::Null);
    // The whole object is compared because a field that is null differs from one that is absent.
    // The empty fields must be sent as explicit nulls. "Soft" is the number 1 here, while the
    // sign-in sends the text "ZK".
    const QJsonObject expected{
        {"ID", null},
        {"Token", "CREDS"},
        {"Username", "new@example.com"},
        {"Password", "$2b$10$hash"},
        {"Firstname", "Léa"},
        {"Lastname", "Roux"},
        {"S3", 0},
        {"FirstConnection", 1},
        {"Country", "FR"},
        {"Licenses", null},
        {"Gender", null},
        {"Company", null},
        {"Phone", "+33 6"},
        {"Address1", null},
        {"Address2", null},
        {"State", null},
        {"City", null},
        {"ZipCode", null},
        {"Language", APIClient::language()},
        {"Soft", 1},
    };
    EXPECT_EQ(body, expected); // "Language" is the interface language, not the lang argument
}

TEST_F(APIClientTest, TheSignUpCodeIsReadFromTheAnswer)
{
    // "Code" is read first and "code" steps in when it is null or absent, so the first case gives
    // 3. An answer without either, one that is an array and one that is blank all give 0, and the
    // sign-up still counts as a success.
    const struct
    {
        QByteArray answer;
        int code;
    } cases[] = {{R"({"Code": null, "code": 3})", 3}, {R"({"Code": 5})", 5}, {R"({"code": 7})", 7},
                 {R"({"Message": "ok"})", 0},         {"[1, 2]", 0},         {" ", 0}};
    for (const auto& c : cases) {
        // A new answer for the same path replaces the previous one, so each round sees its own
        // case.
        m_service.answer(QStringLiteral("/users/"), 200, c.answer);
        SignUpOutcome outcome;
        signUp(outcome);
        ASSERT_TRUE(outcome.wait());
        EXPECT_TRUE(outcome.succeeded) << c.answer.toStdString();
        EXPECT_EQ(outcome.number, c.code) << c.answer.toStdString();
    }
}

TEST_F(APIClientTest, AFailedSignUpHandsOnTheAnswerAndTheStatus)
{
    // The status and the code differ on purpose: on failure the number handed on is the HTTP
    // status 409, not the 3 in the body.
    m_service.answer(QStringLiteral("/users/"), 409, R"({"Code":3,"Message":"taken"})");
    SignUpOutcome outcome;
    signUp(outcome);
    ASSERT_TRUE(outcome.wait());
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.number, 409);
    // The parsed answer comes along with the failure, so a caller can still read the code and the
    // message from it.
    ASSERT_TRUE(outcome.answer);
    EXPECT_EQ(outcome.answer->toObject().value("Message").toString(), "taken");
}

TEST_F(APIClientTest, ThePasswordResetSendsTheParametersUnchanged)
{
    bool succeeded = false;
    // The parameters already hold a language and a "Soft" value. The equality below shows that the
    // call neither replaces them nor adds fields of its own.
    const QJsonObject parameters{{"Username", "a@b.example"}, {"Language", "fr-FR"}, {"Soft", "ZK"}};
    APIClient::resetPasswordUsingParams(
        parameters, [&] { succeeded = true; }, nullptr);
    ASSERT_TRUE(waitUntil([&] { return succeeded; }, NetworkWaitMs));
    EXPECT_EQ(m_service.requests().first().path, "/users/password");
    EXPECT_EQ(objectOf(m_service.requests().first().body), parameters);

    // The second call swaps the roles: the success callback is null and the failure has to deliver
    // the status. Starting at -1 keeps "not called yet" apart from status 0, which stands for a
    // request without an answer.
    m_service.answer(QStringLiteral("/users/password"), 503, R"({"Code":1})");
    int status = -1;
    APIClient::resetPasswordUsingParams(parameters, nullptr, [&](const APIClient::JSON&, int s) { status = s; });
    ASSERT_TRUE(waitUntil([&] { return status != -1; }, NetworkWaitMs));
    EXPECT_EQ(status, 503);
}

TEST_F(APIClientTest, TheLogoutRequest)
{
    m_service.answer(QStringLiteral("/users/logout"), 200, "bye");
    // The request blocks its caller, and this server answers on the main thread.
    std::future<APIOperation> result = std::async(std::launch::async, [] {
        return APIClient::logoutWithToken(QStringLiteral("tok-1"), QStringLiteral("user-1"), QStringLiteral("lic-1"));
    });
    // Asking with a zero timeout just looks at the future, and waitUntil keeps the event loop
    // turning between looks. Calling get() right away would block the main thread, which the
    // server needs to answer, and neither side would get on.
    ASSERT_TRUE(waitUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                          NetworkWaitMs));
    const APIOperation operation = result.get();
    EXPECT_TRUE(operation.succeeded());
    EXPECT_EQ(operation.body, "bye");

    const RecordingServer::Request& request = m_service.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/users/logout");
    EXPECT_EQ(request.header("Token"), "tok-1");
    EXPECT_EQ(request.header("Authorization"), APIHeaders::authorization());
    const QJsonObject body = objectOf(request.body);
    EXPECT_EQ(body.value("UserID").toString(), "user-1");
    EXPECT_EQ(body.value("LicenseID").toString(), "lic-1");
    EXPECT_EQ(body.value("DeviceType"), QJsonValue(1));
    EXPECT_EQ(body.value("Soft").toString(), "ZK");
    // value(0) gives an empty string for an empty list, where first() would be invalid.
    EXPECT_EQ(body.value("Language").toString(), APIHeaders::preferredLanguages().value(0));
    EXPECT_TRUE(body.contains("Version"));
    EXPECT_TRUE(body.contains("DeviceName"));
    // Seven fields: the five compared by value and the two whose presence is checked.
    EXPECT_EQ(body.size(), 7);
}

TEST(APIClientResponseJSON, Decoding)
{
    LogCapture log;
    // A single space counts as no body, just like an empty one: no value and no error line.
    EXPECT_FALSE(APIClient::responseJSON(answered(" ")));
    EXPECT_FALSE(APIClient::responseJSON(answered("")));
    EXPECT_TRUE(log.messages(QVLog::Error).isEmpty()); // no body is not an error

    // A broken text gives no value and is logged with its content. "1, 2" fails too, since two
    // values are not one JSON text.
    EXPECT_FALSE(APIClient::responseJSON(answered("{not json")));
    EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("Unable to parse error : {not json")));
    EXPECT_FALSE(APIClient::responseJSON(answered("1, 2")));

    // The body is valid JSON, so the missing finished flag alone makes this one yield nothing.
    APIOperation unfinished = answered("{}");
    unfinished.finished = false;
    EXPECT_FALSE(APIClient::responseJSON(unfinished));

    // A bare number or string is accepted as a whole answer, although QJsonDocument takes just an
    // object or an array at the top level.
    EXPECT_EQ(APIClient::responseJSON(answered("5")), QJsonValue(5));
    EXPECT_EQ(APIClient::responseJSON(answered("\"texte\"")), QJsonValue("texte"));
    EXPECT_EQ(APIClient::responseJSON(answered(R"({"a":[1]})"))->toObject().value("a").toArray().size(), 1);
    // Text types without a charset are Latin-1; the charset named wins.
    EXPECT_EQ(APIClient::responseJSON(answered("\"caf\xe9\"", "text/plain")), QJsonValue("café"));
    // The letter é is the one byte E9 in Latin-1 and the two bytes C3 A9 in UTF-8. Read as
    // Latin-1, the two bytes would become two characters. The JSON type on the next line needs no
    // charset to be read as UTF-8.
    EXPECT_EQ(APIClient::responseJSON(answered("\"caf\xc3\xa9\"", "text/plain; charset=UTF-8")), QJsonValue("café"));
    EXPECT_EQ(APIClient::responseJSON(answered("\"caf\xc3\xa9\"")), QJsonValue("café"));
}

// U+FEFF written out in UTF-8.
#define NBSP "\xEF\xBB\xBF"

// The bytes EF BB BF also serve as the UTF-8 byte order mark, which a decoder may drop at the
// start of a text. Here they belong to the text: losing them would change a key, so that a later
// lookup misses it.
TEST(APIClientResponseJSON, TextsBeginningWithANoBreakSpaceReadWhole)
{
    // At the start of a key, of a value and of a plain text answer.
    const std::optional<QJsonValue> object =
        APIClient::responseJSON(answered("{\"" NBSP "Name\":\"" NBSP "Atelier\"}"));
    ASSERT_TRUE(object);
    const QString name = QChar(0xFEFF) + QStringLiteral("Name");
    EXPECT_EQ(object->toObject().keys(), QStringList{name});
    EXPECT_EQ(object->toObject().value(name).toString(), QChar(0xFEFF) + QStringLiteral("Atelier"));
    EXPECT_EQ(APIClient::responseJSON(answered("\"" NBSP "texte\""))->toString(),
              QChar(0xFEFF) + QStringLiteral("texte"));
}

TEST(APIClientAnswerCode, ReadsTheCodeOfAnAnswerAndNothingElse)
{
    struct Case
    {
        const char* body;
        int code;
    };
    // Numeric text is accepted, and a fraction is cut towards zero, so -3.9 gives -3. 2147483647
    // is the largest 32-bit int and still passes, while -2147483649 is one below the smallest and
    // gives 0. A code is looked up in an object, so the array and the bare 409 give 0 as well.
    const Case cases[] = {
        {R"({"Code":409})", 409},
        {R"({"code":"12"})", 12},
        {R"({"Code":null,"code":7})", 7},
        {R"({"Code":-3.9})", -3},
        {R"({"Code":2147483647})", 2147483647},
        // A number no int holds is no code (converting it would be undefined).
        {R"({"Code":1e300})", 0},
        {R"({"Code":-2147483649})", 0},
        {R"({"code":"99999999999"})", 0},
        {R"({"Code":true})", 0},
        {R"([409])", 0},
        {"409", 0},
    };
    for (const Case& c : cases) {
        // Names the body of the current case in a failure message.
        SCOPED_TRACE(c.body);
        EXPECT_EQ(APIClient::answerCode(APIClient::responseJSON(answered(c.body))), c.code);
    }
    // An answer that could not be decoded takes the same way out as one without a code.
    EXPECT_EQ(APIClient::answerCode(std::nullopt), 0);
}
