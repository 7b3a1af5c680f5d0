/*
 * Drives the sign-in from the client side against a recording server that gives whatever answer a
 * test sets. Two sources can sign a user in: the service, or the record stored by an earlier
 * sign-in when the service gives no usable answer. The tests fix where one gives way to the other,
 * which failure code comes out, what is written to disk and on which thread the callbacks run.
 * Most tests start with rememberUser when they need a stored record, then sign in, wait for the
 * outcome and look at the manager or the code. The last ones turn failure codes into texts.
 */
#include "AccountTestSupport.h"
#include "LogCapture.h"
#include "RecordingServer.h"

#include "account/BCrypt.h"
#include "account/UserCredentials.h"
#include "api/APIHeaders.h"
#include "core/Dispatch.h"
#include "core/Strings.h"

#include <QTcpServer>

using namespace accounttest;

namespace {

// Serves both as the service's answer and as the login of the stored record. It has two licenses,
// so the tests can tell an account that was remembered, lic-2, from the first in the list.
const QByteArray LoginAnswer = R"({"ID":"user-1","Token":"fresh-token","Username":"claire@example.com",
    "licenses":[{"Id":"lic-1","Credits":10,"IsAdmin":true,"State":1,"IsLimited":false,"CanSendCampaigns":true,
                 "YearCreditsUsed":0,"MonthCreditsUsed":0},
                {"Id":"lic-2","Credits":0,"IsAdmin":false,"State":1,"IsLimited":false,"CanSendCampaigns":true,
                 "YearCreditsUsed":0,"MonthCreditsUsed":0}]})";

class SignIn : public AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        // Runs after the shared setup, so this server's address is the one in force when the test
        // begins.
        useService(m_service.baseURL());
    }

    // A record of an earlier sign-in of the user, whose account lic-2 was opened last.
    Store rememberUser(const QString& password)
    {
        // Fills in all that an offline sign-in needs: the hash to check a typed password, the
        // encrypted credentials for an automatic one, and the account opened last. The credentials
        // need the certificate of the setting, so call this before removing it. The store is
        // returned so that tests can compare it with what comes out later.
        Store store;
        store.login = *Login::fromJson(LoginAnswer);
        store.licenseId = QStringLiteral("lic-2");
        store.username = QStringLiteral("claire@example.com");
        store.uhash = BCrypt::hashPassword(password);
        store.credentials = UserCredentials::createWithUsername(*store.username, password);
        EXPECT_TRUE(StoreManager(store).save());
        return store;
    }

    // GoogleTest makes a new fixture object for each test, so the list of recorded requests starts
    // empty each time.
    RecordingServer m_service;
};

} // namespace

TEST_F(SignIn, AMissingUserNameOrCredentialsFailsAtOnceWithoutARequest)
{
    // This form takes a hash and credentials already made; the call after the loop takes a
    // password and makes them. A null and an empty credentials text are refused alike.
    const struct
    {
        QString username;
        std::optional<QString> credentials;
    } cases[] = {{QString(), QStringLiteral("CREDS")},
                 {QStringLiteral("a@b.example"), std::nullopt},
                 {QStringLiteral("a@b.example"), QString()}};
    for (const auto& c : cases) {
        SignInOutcome outcome;
        StoreManager::signInWithUsername(c.username, QStringLiteral("hash"), c.credentials, outcome.success(),
                                         outcome.failure());
        // There is no wait here: the failure callback has to run inside the call.
        EXPECT_EQ(outcome.calls, 1); // before returning
        EXPECT_EQ(outcome.failureCode, AccountSignIn::MissingCredentials);
    }
    // No certificate: the password cannot be encrypted, so nothing is sent.
    UserDefaults::remove(PublicRSA::CertificateKey);
    SignInOutcome outcome;
    StoreManager::signInWithUsername(QStringLiteral("a@b.example"), QStringLiteral("pw"), outcome.success(),
                                     outcome.failure());
    EXPECT_EQ(outcome.failureCode, AccountSignIn::MissingCredentials);
    // Covers the three cases of the loop as well as the missing certificate.
    EXPECT_TRUE(m_service.requests().isEmpty());
}

TEST_F(SignIn, AnOnlineSignInRewritesTheFileAndKeepsTheAccountOpenedLast)
{
    const Store earlier = rememberUser(QStringLiteral("right"));
    m_service.answer(QStringLiteral("/users/login"), 200, LoginAnswer);
    SignInOutcome outcome;
    StoreManager::signInWithUsername(QStringLiteral("claire@example.com"), QStringLiteral("right"), outcome.success(),
                                     outcome.failure());
    ASSERT_TRUE(outcome.wait());
    ASSERT_TRUE(outcome.manager);
    const Store& store = outcome.manager->store();
    EXPECT_EQ(store.login.token, "fresh-token");
    // The service's answer does not say which account was open; lic-2 can only come from the
    // earlier record of the same user.
    EXPECT_EQ(store.licenseId, "lic-2");
    EXPECT_EQ(store.username, "claire@example.com");
    ASSERT_TRUE(store.uhash && store.credentials);
    // bcrypt salts each hash and the encryption pads each block at random, so the same password
    // gives new values. Equal ones would mean that the old record had been reused.
    EXPECT_NE(store.uhash, earlier.uhash); // a fresh hash and fresh credentials at each sign-in
    EXPECT_NE(store.credentials, earlier.credentials);
    EXPECT_TRUE(BCrypt::verifyPassword(QStringLiteral("right"), *store.uhash));
    // The hash never travels.
    EXPECT_FALSE(m_service.requests().first().body.contains(store.uhash->toUtf8()));

    const std::optional<Store> saved = AccountSignIn::loadWithLoginId(QStringLiteral("user-1"));
    ASSERT_TRUE(saved);
    // The file must hold exactly what the manager holds, new token included, or an offline sign-in
    // would later bring back older data.
    EXPECT_EQ(*saved, store);
}

// The sign-in screen's: the password's hash is made away from the window's thread, so
// no answer, not even an immediate refusal, comes before the call returns; each comes on
// the main thread, as the plain sign-in's would.
TEST_F(SignIn, ATypedPasswordAnswersOnTheMainThreadAfterTheCallReturns)
{
    const struct
    {
        const char* name;
        bool withCertificate;
        // No value stands for a successful sign-in, so the outcome's optional code can be compared
        // with it directly.
        std::optional<int> failure;
    } cases[] = {{"an online sign-in", true, std::nullopt},
                 {"no certificate to encrypt the password with", false, AccountSignIn::MissingCredentials}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_service.answer(QStringLiteral("/users/login"), 200, LoginAnswer);
        // Nothing puts the certificate back within the loop, so the case without one has to stay
        // last.
        if (!c.withCertificate)
            UserDefaults::remove(PublicRSA::CertificateKey);
        SignInOutcome outcome;
        bool onMainThread = false;
        // The outcome's callbacks are wrapped, so that the thread is noted before the outcome is
        // marked as answered and the wait ends.
        const auto success = outcome.success();
        const auto failure = outcome.failure();
        StoreManager::signInWithTypedPassword(
            QStringLiteral("claire@example.com"), QStringLiteral("right"),
            [&](const std::shared_ptr<StoreManager>& manager) {
                onMainThread = isOnMainThread();
                success(manager);
            },
            [&](int code) {
                onMainThread = isOnMainThread();
                failure(code);
            });
        // Still unanswered just after the call, even without a certificate, where the plain
        // sign-in has already failed by the time it returns.
        EXPECT_EQ(outcome.calls, 0);
        ASSERT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_TRUE(onMainThread);
        EXPECT_EQ(outcome.failureCode, c.failure);
        if (!c.failure) {
            ASSERT_TRUE(outcome.manager && outcome.manager->store().uhash);
            // Checks that the hash made on the other thread belongs to the typed password and
            // reached the store.
            EXPECT_TRUE(BCrypt::verifyPassword(QStringLiteral("right"), *outcome.manager->store().uhash));
        }
    }
}

TEST_F(SignIn, AFirstSignInWritesARecordThatWaitsForAnAccount)
{
    m_service.answer(QStringLiteral("/users/login"), 200, LoginAnswer);
    SignInOutcome outcome;
    StoreManager::signInWithUsername(QStringLiteral("claire@example.com"), QStringLiteral("pw"), outcome.success(),
                                     outcome.failure());
    ASSERT_TRUE(outcome.wait());
    ASSERT_TRUE(outcome.manager);
    EXPECT_FALSE(outcome.manager->store().licenseId);
    // The file is there, but loadWithLoginId gives nothing for it until an account has been
    // chosen.
    EXPECT_TRUE(AccountSignIn::someStoreExists());
    EXPECT_FALSE(AccountSignIn::loadWithLoginId(QStringLiteral("user-1")));
}

TEST_F(SignIn, WhenTheMonitorSaysUnreachableOnlyTheStoredRecordsAnswer)
{
    const Store earlier = rememberUser(QStringLiteral("right"));
    // With this flag off no request is attempted, so each outcome below is complete when its call
    // returns and nothing waits.
    ServiceReachability::setInternetConnectionOK(false);

    SignInOutcome automatic;
    StoreManager::signInWithLoginId(QStringLiteral("user-1"), automatic.success(), automatic.failure());
    ASSERT_EQ(automatic.calls, 1);
    ASSERT_TRUE(automatic.manager);
    // The stored record comes back unchanged: same token, hash and credentials, with nothing made
    // anew.
    EXPECT_EQ(automatic.manager->store(), earlier);

    SignInOutcome typedRight;
    // The record holds the address in lower case; the comparison ignores case, so the typed
    // capitals still find it.
    StoreManager::signInWithUsername(QStringLiteral("Claire@Example.com"), QStringLiteral("right"),
                                     typedRight.success(), typedRight.failure());
    ASSERT_EQ(typedRight.calls, 1);
    ASSERT_TRUE(typedRight.manager);
    EXPECT_EQ(typedRight.manager->store().licenseId, "lic-2");

    SignInOutcome typedWrong;
    StoreManager::signInWithUsername(QStringLiteral("claire@example.com"), QStringLiteral("wrong"),
                                     typedWrong.success(), typedWrong.failure());
    ASSERT_EQ(typedWrong.calls, 1);
    // Offline, a password that does not match the stored hash is not reported as wrong: it may
    // have been changed on the service since, so the failure speaks of the connection.
    EXPECT_EQ(typedWrong.failureCode, AccountSignIn::ServiceUnreachable);

    SignInOutcome unknown;
    StoreManager::signInWithLoginId(QStringLiteral("user-2"), unknown.success(), unknown.failure());
    EXPECT_EQ(unknown.failureCode, AccountSignIn::NoStoredSignIn);
    EXPECT_TRUE(m_service.requests().isEmpty());
}

TEST_F(SignIn, OnlyAnAbsentAnswerLetsTheStoredRecordSignIn)
{
    rememberUser(QStringLiteral("right"));
    const struct
    {
        int status;
        QByteArray answer;
        // Status 500 with code 9 signs in from the record, and the code is ignored. Status 403
        // with code 6 is a refusal and fails with 6, although the same record would match. A 401
        // with no code, or a 200 that cannot be read, is also an answer: it fails with 0. When
        // "Code" is null, the lower-case "code" is read instead, giving 7.
        std::optional<int> failure; // none: signed in offline
    } cases[] = {
        {403, R"({"Code":6,"Message":"Inactive account"})", 6},
        {403, R"({"Code":null,"code":7})", 7},
        {401, R"({"Code":1})", 1},
        {401, "", 0},
        {200, "<html>a portal page</html>", 0},
        {500, R"({"Code":9})", std::nullopt},
        {503, "", std::nullopt},
    };
    for (const auto& c : cases) {
        m_service.answer(QStringLiteral("/users/login"), c.status, c.answer);
        SignInOutcome outcome;
        StoreManager::signInWithLoginId(QStringLiteral("user-1"), outcome.success(), outcome.failure());
        ASSERT_TRUE(outcome.wait()) << c.status;
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.failureCode, c.failure) << c.status << " " << c.answer.toStdString();
        // Exactly one of the two must be there: a manager or a failure code.
        EXPECT_EQ(outcome.manager != nullptr, !c.failure.has_value());
    }
    // The refusals wrote nothing: the record of the earlier sign-in is still there.
    EXPECT_EQ(AccountSignIn::loadWithLoginId(QStringLiteral("user-1"))->licenseId, "lic-2");
}

TEST_F(SignIn, AnUnreadableSignInAnswerOpensNothingAndIsLogged)
{
    LogCapture log;
    // A success status with a page in place of JSON, as a network's portal may send, must not
    // count as a sign-in.
    m_service.answer(QStringLiteral("/users/login"), 200, "<html>portal</html>", "text/html");
    SignInOutcome outcome;
    StoreManager::signInWithUsername(QStringLiteral("claire@example.com"), QStringLiteral("pw"), outcome.success(),
                                     outcome.failure());
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.failureCode, 0);
    EXPECT_FALSE(outcome.manager);
    EXPECT_FALSE(log.messages(QVLog::Error).isEmpty());
}

TEST_F(SignIn, WithoutAMatchingRecordTheFailureCarriesTheServiceCode)
{
    // The same kind of server error as in the stored-record test, but no record can step in here,
    // so the code of the body comes through: 9 for the 500, and 0 when the body is empty.
    const struct
    {
        int status;
        QByteArray answer;
        int failure;
    } cases[] = {{500, R"({"Code":9})", 9}, {502, "", 0}, {403, R"({"Code":6})", 6}};
    for (const auto& c : cases) {
        m_service.answer(QStringLiteral("/users/login"), c.status, c.answer);
        SignInOutcome outcome;
        StoreManager::signInWithUsername(QStringLiteral("a@b.example"), QStringLiteral("pw"), outcome.success(),
                                         outcome.failure());
        ASSERT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.failureCode, c.failure) << c.status;
    }
}

TEST_F(SignIn, NoAnswerAtAllIsANoConnectionFailure)
{
    QTcpServer closed;
    // Port 0 lets the system choose a free one. Once closed, nothing listens there and connections
    // are refused. The address has to be built before close(), while serverPort() still gives the
    // port.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    useService(QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort()));
    closed.close();
    const Store earlier = rememberUser(QStringLiteral("right"));

    SignInOutcome wrong;
    StoreManager::signInWithUsername(QStringLiteral("claire@example.com"), QStringLiteral("wrong"), wrong.success(),
                                     wrong.failure());
    ASSERT_TRUE(wrong.wait());
    // This time a request was sent and failed, hence the wait, but the result is the same as when
    // the monitor reports no connection.
    EXPECT_EQ(wrong.failureCode, AccountSignIn::ServiceUnreachable);

    SignInOutcome automatic;
    // Passes the stored hash and credentials as they are, the way a sign-in without typing does;
    // they match the record, so it signs in offline.
    StoreManager::signInWithUsername(*earlier.username, earlier.uhash, earlier.credentials, automatic.success(),
                                     automatic.failure());
    ASSERT_TRUE(automatic.wait());
    EXPECT_TRUE(automatic.manager);
}

TEST_F(SignIn, ThePasswordResetRequest)
{
    bool succeeded = false;
    // Either callback may be null; here the failure one is, and further down the success one.
    AccountSignIn::resetPassordForEmail(
        QStringLiteral("claire@example.com"), [&] { succeeded = true; }, nullptr);
    ASSERT_TRUE(waitUntil([&] { return succeeded; }, NetworkWaitMs));
    const QJsonObject body = objectOf(m_service.requests().first().body);
    EXPECT_EQ(body.value("Username").toString(), "claire@example.com");
    EXPECT_EQ(body.value("Language").toString(), APIHeaders::preferredLanguages().value(0));
    EXPECT_EQ(body.value("Soft").toString(), "ZK");

    LogCapture log;
    m_service.answer(QStringLiteral("/users/password"), 500, R"({"Code":1})");
    bool failed = false;
    AccountSignIn::resetPassordForEmail(QStringLiteral("claire@example.com"), nullptr, [&] { failed = true; });
    ASSERT_TRUE(waitUntil([&] { return failed; }, NetworkWaitMs));
    // The number logged is the HTTP status 500, not the code 1 of the body.
    EXPECT_TRUE(log.has(QVLog::Debug, QStringLiteral("ERROR code : 500")));
}

TEST(SignInFailureTexts, KeysOfTheCodes)
{
    EXPECT_EQ(AccountSignIn::failureTextKey(1), "UcSignInConnection_BadAccount");
    EXPECT_EQ(AccountSignIn::failureTextKey(6), "UcSignInConnection_Inactive");
    EXPECT_EQ(AccountSignIn::failureTextKey(7), "UcSignInConnection_Inactive");
    EXPECT_EQ(AccountSignIn::failureTextKey(10), "UcSignInNoConnection");
    // An empty key means that the code has no text of its own; the general refusal text is then
    // used, as the next test shows.
    EXPECT_TRUE(AccountSignIn::failureTextKey(0).isEmpty());
    EXPECT_TRUE(AccountSignIn::failureTextKey(2).isEmpty());
}

// A refusal without a text of its own still tells the person what happened, in the
// interface's language, with the service's code when there is one.
TEST(SignInFailureTexts, ARefusalSaysMoreThanError)
{
    struct Case
    {
        // Both the language and the code choose the text. Code 0 means that the service gave none,
        // so the text has no bracketed code, while 2 and 401 appear in theirs. Code 1 has its own
        // text and does not use the general one.
        const char* language;
        int code;
        const char* expected;
    };
    const Case cases[] = {
        {"en", 0, "The service refused the sign-in. Try again later; if it goes on, contact support."},
        {"en", 401, "The service refused the sign-in (code 401). Try again later; if it goes on, contact support."},
        {"fr", 2,
         "Le service a refusé la connexion (code 2). Réessayez plus tard ; si cela continue, contactez le support."},
        {"en", 1, "Incorrect e-mail address or password."},
    };
    for (const Case& c : cases) {
        Strings::setLanguage(QString::fromLatin1(c.language));
        EXPECT_EQ(AccountSignIn::failureText(c.code), QString::fromUtf8(c.expected)) << c.language << " " << c.code;
    }
    // The language is set for the whole process, so it is put back to English for the tests that
    // follow.
    Strings::setLanguage(QStringLiteral("en"));
}
