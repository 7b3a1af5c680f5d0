/*
 * Runs the account service inside the test process and checks how it answers over HTTP, mostly by
 * status and by the Code in the JSON body. The fixture's post sends one request and waits for its
 * answer, so requests in a test follow one another strictly. Where HTTP would hide the detail,
 * tests read the service's database or build the login record directly. The last test does without
 * the service and creates the key files on a very small file system.
 */
#include "InProcessService.h"

#include "api/APIHeaders.h"
#include "api/APIHttpClient.h"
#include "crypto/ServiceKeys.h"
#include "model/LoginRecord.h"
#include "model/UserStore.h"

#include "SmallFileSystem.h"

#include <QDir>
#include <QFile>

using namespace accounttest;

namespace {

struct Answer
{
    // No HTTP answer has status -1, so it marks a request still unanswered; post waits for it to
    // change, and a caller sees it again if the wait times out.
    int status = -1;
    QJsonObject body;
};

class ServiceRequests : public InProcessServiceTest
{
protected:
    // Each call builds its own client, so headers given to one request never carry over to the
    // next.
    Answer post(const QString& path, const QJsonObject& body = {},
                const QList<QPair<QByteArray, QByteArray>>& headers = {})
    {
        APIHttpClient client(APIClient::serviceBaseURL());
        for (const auto& [name, value] : headers)
            client.setDefaultHeader(name, value);
        Answer answer;
        // The second parameter is generic so that the same lambda serves as success and as failure
        // callback. A 401 or 404 is therefore recorded with its body just like a 200.
        auto record = [&answer](const APIOperation& operation, const auto&) {
            answer.status = operation.statusCode;
            answer.body = objectOf(operation.body);
        };
        client.postPath(path, body, record, record);
        EXPECT_TRUE(waitUntil([&] { return answer.status != -1; }, NetworkWaitMs));
        return answer;
    }
};

} // namespace

TEST_F(ServiceRequests, EveryRequestNeedsTheApiCredential)
{
    // Replaces the stored credential before the first client is built, so all four requests are
    // sent after the change.
    UserDefaults::setValue(APIHeaders::CredentialKey, QStringLiteral("not-the-credential"));
    for (const char* path : {"users/login", "users/", "users/password", "users/logout"}) {
        const Answer answer = post(QString::fromLatin1(path), {{"Username", Seed::DemoUsername}});
        EXPECT_EQ(answer.status, 401) << path;
        EXPECT_EQ(answer.body.value("Code").toInt(), 5) << path;
    }
    // The refused users/password request must also leave nothing behind in the database.
    EXPECT_EQ(queryText("SELECT count(*) FROM password_resets"), "0");
}

TEST_F(ServiceRequests, UnknownPathsAndMethodsAreRefused)
{
    EXPECT_EQ(post(QStringLiteral("users/nothing")).status, 404);
    EXPECT_EQ(post(QStringLiteral("users")).status, 404); // sign-up is "users/", with its slash

    // post can only send POST, so this GET uses a client of its own. The path exists and only the
    // method is wrong, hence 405 instead of 404. No success callback is given: only a failure sets
    // the status and ends the wait.
    APIHttpClient client(APIClient::serviceBaseURL());
    int status = -1;
    client.getPath(QStringLiteral("users/login"), {}, nullptr,
                   [&](const APIOperation& operation, const Error&) { status = operation.statusCode; });
    ASSERT_TRUE(waitUntil([&] { return status != -1; }, NetworkWaitMs));
    EXPECT_EQ(status, 405);
}

TEST_F(ServiceRequests, MalformedRequestsAreInvalid)
{
    // Each body breaks one rule: no fields at all, a Token that is not Base64, a Token that
    // decodes well but holds 256 meaningless bytes, a Username without an at sign, and a reset
    // request naming no user. All must end in the same status and Code.
    const struct
    {
        const char* path;
        QJsonObject body;
    } cases[] = {
        {"users/login", {}},
        {"users/login", {{"Username", "demo@tarvonel.example"}, {"Token", "not base64 !"}}},
        {"users/login", {{"Username", "demo@tarvonel.example"}, {"Token", QString(QByteArray(256, 'x').toBase64())}}},
        {"users/", {{"Username", "no-at-sign"}}},
        {"users/password", {{"Language", "fr"}}},
    };
    for (const auto& c : cases) {
        const Answer answer = post(QString::fromLatin1(c.path), c.body);
        EXPECT_EQ(answer.status, 400) << c.path;
        EXPECT_EQ(answer.body.value("Code").toInt(), 4) << c.path;
    }
}

TEST_F(ServiceRequests, TheSignInHandsBackTheHoldersPostalAddress)
{
    UserStore users(m_service->database());
    const std::optional<UserRow> demo = users.findByUsername(Seed::DemoUsername);
    ASSERT_TRUE(demo);
    const QJsonObject login = LoginRecord::build(m_service->database(), *demo, QStringLiteral("token"));
    EXPECT_EQ(login.value("Address1").toString(), QStringLiteral("12 rue des Orfèvres"));
    EXPECT_EQ(login.value("ZipCode").toString(), QStringLiteral("69002"));
    EXPECT_EQ(login.value("City").toString(), QStringLiteral("Lyon"));
    // A user without one gets no such keys.
    const std::optional<UserRow> colleague = users.findByUsername(QStringLiteral("camille.martin@tarvonel.example"));
    ASSERT_TRUE(colleague);
    // The key itself must be absent; an empty City would fail here.
    EXPECT_FALSE(LoginRecord::build(m_service->database(), *colleague, QStringLiteral("token")).contains("City"));
}

// The account record carries its signature as the service sends it: markup in Base64,
// which the application decodes strictly before it appends it to a message.
TEST_F(ServiceRequests, TheSeededSignatureIsBase64Markup)
{
    UserStore users(m_service->database());
    const std::optional<UserRow> demo = users.findByUsername(Seed::DemoUsername);
    ASSERT_TRUE(demo);
    const QJsonObject login = LoginRecord::build(m_service->database(), *demo, QStringLiteral("token"));
    const QJsonArray licenses = login.value("licenses").toArray();
    ASSERT_FALSE(licenses.isEmpty());
    const QString signature = licenses.first().toObject().value("Account").toObject().value("Signature").toString();
    // By default Qt skips characters that are not Base64, which would let a damaged signature
    // through. With this option the decoding fails instead, and the result tests as false.
    const auto decoded = QByteArray::fromBase64Encoding(signature.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    ASSERT_TRUE(decoded) << signature.toStdString();
    EXPECT_EQ(*decoded, QByteArray("<p>Sent with Tarvonel</p>"));
}

TEST_F(ServiceRequests, SigningOutNeedsTheSessionOfThatUser)
{
    UserStore users(m_service->database());
    const std::optional<UserRow> demo = users.findByUsername(Seed::DemoUsername);
    ASSERT_TRUE(demo);
    // The session is opened in the store directly, so the test needs no sign-in request.
    const std::optional<QString> token = users.openSession(demo->id, {});
    ASSERT_TRUE(token);

    // The refused attempts come first because the successful one closes the session. An unknown
    // token and a valid token used with another UserID are both turned down, and neither may end
    // the real session, or the 200 below would not come.
    EXPECT_EQ(post(QStringLiteral("users/logout"), {{"UserID", demo->id}}, {{"Token", "unknown"}}).body.value("Code"),
              8);
    EXPECT_EQ(post(QStringLiteral("users/logout"), {{"UserID", "someone-else"}}, {{"Token", token->toUtf8()}}).status,
              401);
    EXPECT_EQ(
        post(QStringLiteral("users/logout"), {{"UserID", demo->id}, {"LicenseID", "lic"}}, {{"Token", token->toUtf8()}})
            .status,
        200);
    EXPECT_FALSE(users.sessionUser(*token)); // closed: a second sign-out is refused
    EXPECT_EQ(post(QStringLiteral("users/logout"), {{"UserID", demo->id}}, {{"Token", token->toUtf8()}}).status, 401);
}

TEST_F(ServiceRequests, TheServiceListensOnLoopbackOnly)
{
    QString error;
    // Port 0 lets the system pick a free port, so the refusal cannot come from a port already in
    // use. It has to come from the address.
    EXPECT_EQ(m_service->listen(QHostAddress::Any, 0, &error), 0);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(m_service->listen(QHostAddress(QStringLiteral("192.168.1.2")), 0, &error), 0);
}

TEST_F(ServiceRequests, ReopeningKeepsTheKeysAndSeedingAddsNothing)
{
    // The certificate is copied out first, since the reset destroys the service that holds it. The
    // reset also comes before the open, so that two services never share the data directory.
    const QByteArray certificate = m_service->keys().certificateDer();
    m_service.reset();
    QString error;
    m_service = Service::open({m_data.path(), QStringLiteral("quillomer7")}, &error);
    ASSERT_TRUE(m_service) << error.toStdString();
    EXPECT_EQ(m_service->keys().certificateDer(), certificate);
    // Seeding a second time must succeed and still leave the counts at 2 users and 3 licenses.
    ASSERT_TRUE(Seed::createDemoData(m_service->database(), Seed::DefaultDemoPassword, &error));
    EXPECT_EQ(queryText("SELECT count(*) FROM users"), "2");
    EXPECT_EQ(queryText("SELECT count(*) FROM licenses"), "3");
    EXPECT_EQ(queryText("PRAGMA user_version"), "7");
}

// The service's keys on a full disk: no start with keys that were never stored, and no
// key file cut short that every later start would fail to read.
TEST(ServiceKeys, AFullDiskStoresNoHalfKey)
{
    SmallFileSystem disk(256 * 1024);
    // Not every machine can mount such a file system; there the test is skipped, not failed.
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    ASSERT_TRUE(disk.fill());
    QString error;
    EXPECT_FALSE(ServiceKeys::loadOrCreate(disk.path(), &error));
    EXPECT_FALSE(error.isEmpty());
    // Only the file that fills the disk may remain. Hidden files are listed too, so a leftover
    // temporary file with a leading dot would also be noticed.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("filler")});

    // With the space freed, the same directory must work, which shows that the failed attempt left
    // nothing in the way.
    ASSERT_TRUE(QFile::remove(disk.path() + QStringLiteral("/filler")));
    const auto made = ServiceKeys::loadOrCreate(disk.path(), &error);
    ASSERT_TRUE(made) << error.toStdString();
    // The second call has to read what the first one stored: newly made keys would come with a
    // different certificate.
    const auto read = ServiceKeys::loadOrCreate(disk.path(), &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->certificateDer(), made->certificateDer());
}
