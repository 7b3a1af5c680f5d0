/*
 * Tests what the service offers to a signed-in user: the events websocket, domain checks, saved
 * domains and the store of change files. The fixture opens a session for the demo user and keeps
 * the ids of two of his accounts, and nearly every request carries that token and one of those
 * accounts. Requests under "standin/" steer the service from the test, pushing events, scripting
 * verdicts or adding changes; the tests then watch the effect through a websocket, the HTTP
 * answers or the database.
 */
#include "InProcessService.h"

#include "api/APIHttpClient.h"
#include "events/EventsHub.h"
#include "model/AccountStore.h"
#include "model/UserStore.h"

#include "core/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QWebSocket>

using namespace accounttest;

namespace {

// A websocket to the service, keeping what it received.
struct Listener
{
    // The connections made in open capture this, so a Listener must stay where it is while its
    // socket lives.
    QWebSocket socket;
    QStringList frames;
    // Kept apart from closed because a refused socket closes without ever having opened.
    bool opened = false;
    bool closed = false;

    // The handlers are connected before the socket opens, so that no early frame or close is
    // missed. Host and port come from the HTTP base URL; only the scheme and the path are
    // replaced.
    void open(const QString& baseURL, const QString& user, const QByteArray& token, const QByteArray& account)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [this](const QString& frame) { frames.append(frame); });
        QObject::connect(&socket, &QWebSocket::connected, [this] { opened = true; });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { closed = true; });
        QUrl url(baseURL);
        url.setScheme(QStringLiteral("ws"));
        url.setPath(QStringLiteral("/eventstore/0/%1/websocket").arg(user));
        QNetworkRequest request(url);
        request.setRawHeader("token", token);
        // The websocket names the account in "account-id", whereas the HTTP requests below use
        // "accountId".
        request.setRawHeader("account-id", account);
        socket.open(request);
    }
};

struct Answer
{
    // Stays at -1 until the answer arrives, which is what request waits for.
    int status = -1;
    QJsonObject body;
};

class ServiceSession : public InProcessServiceTest
{
protected:
    void SetUp() override
    {
        InProcessServiceTest::SetUp();
        UserStore users(m_service->database());
        // Relies on the seeded data: the demo user must exist before this line, as the result is
        // dereferenced unchecked.
        m_demo = *users.findByUsername(Seed::DemoUsername);
        m_token = users.openSession(m_demo.id, {})->toUtf8();
        // The user needs at least two licenses, and their order matters. The tests expect the
        // first account to hold news.atelier-lumiere.example and the second to hold
        // mail.lumiere-events.example.
        const QList<LicenseRow> licenses = AccountStore(m_service->database()).licensesOfUser(m_demo.id);
        m_shop = licenses.at(0).accountId.toUtf8();
        m_events = licenses.at(1).accountId.toUtf8();
    }

    // Sends one request and blocks until its answer is in. Token and account are left empty by the
    // calls that push events or changes, since those name their user or account in the body.
    Answer request(const QByteArray& method, const QString& path, const QJsonObject& body = {},
                   const QByteArray& token = {}, const QByteArray& account = {})
    {
        APIHttpClient client(APIClient::serviceBaseURL());
        client.setDefaultHeader("token", token);
        client.setDefaultHeader("accountId", account);
        Answer answer;
        // One lambda takes both outcomes, so refused requests report their status and body too.
        auto record = [&answer](const APIOperation& operation, const auto&) {
            answer.status = operation.statusCode;
            answer.body = objectOf(operation.body);
        };
        // Every method other than GET is sent as POST, and a GET ignores the body.
        if (method == "GET")
            client.getPath(path, {}, record, record);
        else
            client.postPath(path, body, record, record);
        EXPECT_TRUE(waitUntil([&] { return answer.status != -1; }, NetworkWaitMs));
        return answer;
    }

    UserRow m_demo;
    QByteArray m_token;
    QByteArray m_shop;
    QByteArray m_events;
};

} // namespace

TEST_F(ServiceSession, TheEventsWebsocketNeedsAnOpenSessionOfItsUser)
{
    // The first case is fully valid and each other case spoils exactly one part of it, so a
    // refusal can be traced to the token, the user in the path or the account.
    const struct
    {
        const char* name;
        QString user;
        QByteArray token;
        QByteArray account;
        bool accepted;
    } cases[] = {
        {"the user's session", m_demo.id, m_token, m_shop, true},
        {"an unknown token", m_demo.id, "not-a-token", m_shop, false},
        {"another user's address", QStringLiteral("someone-else"), m_token, m_shop, false},
        {"an account of nobody", m_demo.id, m_token, "acc-unknown", false},
    };
    for (const auto& c : cases) {
        Listener listener;
        listener.open(APIClient::serviceBaseURL(), c.user, c.token, c.account);
        // Either outcome ends the wait: an accepted socket receives the frame "o", a refused one
        // closes. Waiting for the frame alone would run into the timeout in the refused cases.
        ASSERT_TRUE(waitUntil([&] { return !listener.frames.isEmpty() || listener.closed; }, NetworkWaitMs)) << c.name;
        EXPECT_EQ(listener.frames, c.accepted ? QStringList{"o"} : QStringList{}) << c.name;
        EXPECT_EQ(listener.closed, !c.accepted) << c.name;
        // A refused websocket never completes its handshake.
        EXPECT_EQ(listener.opened, c.accepted) << c.name;
    }
}

TEST_F(ServiceSession, EventsPushedOnDemandReachTheUsersWebsockets)
{
    Listener listener;
    listener.open(APIClient::serviceBaseURL(), m_demo.id, m_token, m_shop);
    // The socket must be known to the service before anything is pushed, and the frame "o" is the
    // sign of that. Without this wait the push could find nobody and deliver 0.
    ASSERT_TRUE(waitUntil([&] { return listener.frames == QStringList{"o"}; }, NetworkWaitMs));

    Answer pushed =
        request("POST", QStringLiteral("standin/events"),
                {{"UserID", m_demo.id}, {"Events", QJsonArray{QJsonObject{{"c1", 4}}, QJsonObject{{"l1", 2}}}}});
    // Two events were pushed but Delivered is 1: they travel together in one frame to the one open
    // websocket.
    EXPECT_EQ(pushed.body.value("Delivered").toInt(), 1);
    pushed = request("POST", QStringLiteral("standin/events"), {{"UserID", m_demo.id}, {"Frame", "h"}});
    EXPECT_EQ(pushed.body.value("Delivered").toInt(), 1);
    // Three frames in order: the "o" of the opening, the events, then the raw "h".
    ASSERT_TRUE(waitUntil([&] { return listener.frames.size() == 3; }, NetworkWaitMs));
    // Each event is first written as JSON text and then placed in the array as a string, hence the
    // escaped quotes: the object with c1 set to 4 arrives as a string, not as an object.
    EXPECT_EQ(listener.frames.at(1), QStringLiteral(R"(a["{\"c1\":4}","{\"l1\":2}"])"));
    EXPECT_EQ(listener.frames.at(2), QStringLiteral("h"));

    // A user without a websocket is no error, the count is simply 0. Leaving out the UserID is
    // one.
    EXPECT_EQ(request("POST", QStringLiteral("standin/events"), {{"UserID", "nobody"}, {"Frame", "h"}})
                  .body.value("Delivered")
                  .toInt(),
              0);
    EXPECT_EQ(request("POST", QStringLiteral("standin/events"), {{"Frame", "h"}}).status, 400);
}

TEST_F(ServiceSession, DomainChecksNeedTheSessionAndAnswerForTheAccountsDomains)
{
    const QString configuration = QStringLiteral(
        "re/api/domains/news.atelier-lumiere.example/configuration/check?tkDomain=t.example&imgDomain=i.example");
    EXPECT_EQ(request("GET", configuration, {}, "not-a-token", m_shop).status, 401);
    // The session is valid here, but the account is not one of this user's, and that is refused
    // with the same status as a bad token.
    EXPECT_EQ(request("GET", configuration, {}, m_token, "acc-unknown").status, 401);

    // The account in the header decides: the same configuration path is accepted for the account
    // that holds the domain and refused for the other.
    const struct
    {
        const char* method;
        QString path;
        QByteArray account;
        const char* status;
    } cases[] = {
        {"GET", configuration, m_shop, "ACCEPTED"},
        {"GET", configuration, m_events, "REFUSED"}, // not that account's domain
        {"POST", QStringLiteral("re/api/domains/mail.lumiere-events.example/checker/delegation"), m_events, "ACCEPTED"},
        {"POST", QStringLiteral("re/api/domains/unknown.example/checker/delegation"), m_events, "REFUSED"},
    };
    for (const auto& c : cases) {
        const Answer answer = request(c.method, c.path, {}, m_token, c.account);
        // A refused domain is still a successful request; the verdict is in the body, not in the
        // HTTP status.
        EXPECT_EQ(answer.status, 200) << c.method << " " << c.path.toStdString();
        EXPECT_EQ(answer.body.value("status").toString(), QString::fromLatin1(c.status)) << c.path.toStdString();
    }
    // Four rows for the four cases: the two requests answered with 401 above were not recorded.
    EXPECT_EQ(queryText("SELECT count(*) FROM domain_checks"), "4");
    // Only the first case is both a configuration check and accepted, so the query finds a single
    // row, with the two domains taken from the query string.
    EXPECT_EQ(queryText("SELECT tracking_domain || '|' || image_domain FROM domain_checks WHERE accepted = 1 AND "
                        "kind = 'configuration'"),
              QStringLiteral("t.example|i.example"));
}

TEST_F(ServiceSession, DomainVerdictsAreScriptedPerDomainAndChecksAreRecordedAsReceived)
{
    const QString domain = QStringLiteral("news.atelier-lumiere.example");
    // The %26 is an encoded ampersand inside the value, but QString::arg could also take it for a
    // place marker. One arg call fills just the lowest number, %1, and leaves %26 alone; a second
    // call on the result would overwrite it.
    const QString check =
        QStringLiteral("re/api/domains/%1/configuration/check?tkDomain=t%26k.example&imgDomain=i.example");
    const QString delegation = QStringLiteral("re/api/domains/%1/checker/delegation").arg(domain);
    const auto verdict = [&](const QJsonObject& body) {
        return request("POST", QStringLiteral("standin/domains/verdicts"), body, m_token, m_shop).status;
    };
    // A verdict has to name its domain.
    EXPECT_EQ(verdict({{"Configuration", "refused"}}), 400);
    // The two verdicts are independent: the configuration may fail while the delegation is
    // accepted. A pending delegation answers REFUSED, "failed" gives a 500, and "garbled" a 200
    // whose body yields no status, so the expected text is empty.
    const struct
    {
        const char* configuration;
        const char* delegation;
        int status;
        const char* configurationStatus;
        const char* delegationStatus;
    } cases[] = {
        {"refused", "pending", 200, "REFUSED", "REFUSED"},
        {"accepted", "accepted", 200, "ACCEPTED", "ACCEPTED"},
        {"failed", "accepted", 500, "", "ACCEPTED"},
        {"garbled", "accepted", 200, "", "ACCEPTED"},
    };
    for (const auto& c : cases) {
        // Each round overwrites the verdicts of the round before for the same domain.
        ASSERT_EQ(verdict({{"Domain", domain}, {"Configuration", c.configuration}, {"Delegation", c.delegation}}), 200);
        const Answer configuration = request("GET", check.arg(domain), {}, m_token, m_shop);
        EXPECT_EQ(configuration.status, c.status) << c.configuration;
        EXPECT_EQ(configuration.body.value("status").toString(), QString::fromLatin1(c.configurationStatus))
            << c.configuration;
        EXPECT_EQ(request("POST", delegation, {}, m_token, m_shop).body.value("status").toString(),
                  QString::fromLatin1(c.delegationStatus))
            << c.delegation;
    }
    // Each check as it arrived: the query still encoded.
    const QJsonArray checks =
        request("GET", QStringLiteral("standin/domains/checks"), {}, m_token, m_shop).body.value("checks").toArray();
    // Four cases with two checks each make 8, so the failed and garbled ones are recorded as well.
    // Even positions hold configuration checks, odd ones delegation checks.
    ASSERT_EQ(checks.size(), 8);
    // The request path is relative, while the record holds it with its leading slash.
    EXPECT_EQ(checks.at(0).toObject().value("path").toString(), "/" + check.arg(domain));
    EXPECT_EQ(checks.at(1).toObject().value("kind").toString(), QStringLiteral("delegation"));
}

TEST_F(ServiceSession, ASavedDomainCannotClaimTheValidCodeWithoutAnAcceptedCheck)
{
    const QString domain = QStringLiteral("news.atelier-lumiere.example");
    // Sends the same domain each time and varies only the validity and the token, so a different
    // status can only come from those two or from the checks made in between.
    const auto save = [&](int validity, const QByteArray& token) {
        return request("POST", QStringLiteral("users/domains"),
                       {{"AccountID", QString::fromUtf8(m_shop)},
                        {"UserID", m_demo.id},
                        {"DomainName", domain},
                        {"TrackingDomain", "t.example"},
                        {"ImgDomain", "i.example"},
                        {"Validity", validity}},
                       token, m_shop)
            .status;
    };
    // Reads the stored account directly, to see what was really saved. The result -1 covers both a
    // domain that is not there and a Validity that is no number.
    const auto savedValidity = [&] {
        const QJsonArray domains =
            QJsonDocument::fromJson(
                queryText("SELECT details FROM accounts WHERE id = ?1", QString::fromUtf8(m_shop)).toUtf8())
                .object()
                .value("Domains")
                .toArray();
        for (const QJsonValue& value : domains) {
            if (value.toObject().value("Id").toString() == domain)
                return value.toObject().value("Validity").toInt(-1);
        }
        return -1;
    };
    EXPECT_EQ(save(2, "not-a-token"), 401);
    request("POST", QStringLiteral("standin/domains/verdicts"), {{"Domain", domain}, {"Configuration", "refused"}},
            m_token, m_shop);
    // The verdict only scripts the answer; this request is the check itself, which the service
    // then has on record as refused.
    request("GET", QStringLiteral("re/api/domains/%1/configuration/check").arg(domain), {}, m_token, m_shop);
    // The session is good, so this is 403 and not 401: claiming validity 1 is what is refused.
    // Validity 2 makes no such claim and is saved.
    EXPECT_EQ(save(1, m_token), 403);
    EXPECT_EQ(save(2, m_token), 200);
    EXPECT_EQ(savedValidity(), 2);
    request("POST", QStringLiteral("standin/domains/verdicts"), {{"Domain", domain}, {"Configuration", "accepted"}},
            m_token, m_shop);
    request("GET", QStringLiteral("re/api/domains/%1/configuration/check").arg(domain), {}, m_token, m_shop);
    // The same save that got 403 now passes, because an accepted check came in between.
    EXPECT_EQ(save(1, m_token), 200);
    EXPECT_EQ(savedValidity(), 1);
}

TEST_F(ServiceSession, ADomainIsRemovedOnlyByItsAccountAndOnlyWhenNotBought)
{
    const auto remove = [&](const QString& domain, const QByteArray& token) {
        return request("POST", QStringLiteral("users/domains/delete"),
                       {{"AccountID", QString::fromUtf8(m_shop)}, {"UserID", m_demo.id}, {"DomainName", domain}}, token,
                       m_shop)
            .status;
    };
    // Lists the domain names in their stored order, so the comparisons below check order as well
    // as content.
    const auto held = [&] {
        QStringList names;
        const QJsonArray domains =
            QJsonDocument::fromJson(
                queryText("SELECT details FROM accounts WHERE id = ?1", QString::fromUtf8(m_shop)).toUtf8())
                .object()
                .value("Domains")
                .toArray();
        for (const QJsonValue& value : domains)
            names.append(value.toObject().value("Id").toString());
        return names;
    };
    const QString own = QStringLiteral("news.atelier-lumiere.example");
    // A bought domain, as an order leaves it.
    request("POST", QStringLiteral("users/domains"),
            {{"AccountID", QString::fromUtf8(m_shop)}, {"DomainName", "bought.example"}, {"Validity", 0}}, m_token,
            m_shop);
    // The Purchased mark is written straight into the account's JSON, so the test does not depend
    // on an ordering request.
    QJsonObject details =
        QJsonDocument::fromJson(
            queryText("SELECT details FROM accounts WHERE id = ?1", QString::fromUtf8(m_shop)).toUtf8())
            .object();
    QJsonArray domains = details.value("Domains").toArray();
    for (qsizetype i = 0; i < domains.size(); ++i) {
        // Qt's JSON types are values, so this is a copy. The changed domain has to be put back
        // into the array, and the array back into details, or the mark would be lost.
        QJsonObject domain = domains.at(i).toObject();
        if (domain.value("Id").toString() != "bought.example")
            continue;
        domain.insert("Purchased", true);
        domains.replace(i, domain);
    }
    details.insert("Domains", domains);
    // Rewrites the whole details text of this one account, so everything else read above is stored
    // again unchanged.
    Database::Statement update(m_service->database(), "UPDATE accounts SET details = ?1 WHERE id = ?2");
    update.bind(1, QString::fromUtf8(QJsonDocument(details).toJson(QJsonDocument::Compact)))
        .bind(2, QString::fromUtf8(m_shop));
    ASSERT_TRUE(update.run());

    EXPECT_EQ(remove(own, "not-a-token"), 401);
    EXPECT_EQ(remove("bought.example", m_token), 403);
    EXPECT_EQ(remove("unknown.example", m_token), 404);
    // The three refusals, for the token, the bought domain and the unknown one, must have removed
    // nothing. The real removal comes last for that reason.
    EXPECT_EQ(held(), QStringList({own, "bought.example"}));
    EXPECT_EQ(remove(own, m_token), 200);
    EXPECT_EQ(held(), QStringList{"bought.example"});
}

TEST_F(ServiceSession, TheEventsStoreAnnouncesVersionsAndServesTheNewerChangeFiles)
{
    Listener listener;
    listener.open(APIClient::serviceBaseURL(), m_demo.id, m_token, m_shop);
    ASSERT_TRUE(waitUntil([&] { return listener.frames == QStringList{"o"}; }, NetworkWaitMs));

    const QJsonArray first{QJsonObject{{"email", "a@x.fr"}, {"action", "INSERT"}}};
    const QJsonArray second{QJsonObject{{"email", "b@x.fr"}, {"action", "DELETE"}}};
    // Changes can be posted in two shapes. A single ServerID with Events answers one Version; a
    // Changes object covers several lists at once and answers Versions by list.
    EXPECT_EQ(request("POST", "standin/events/changes",
                      {{"AccountID", QString(m_shop)}, {"ServerID", "l1"}, {"Events", first}})
                  .body.value("Version")
                  .toInt(),
              1);
    // Versions count per list: l1 already had version 1 and moves to 2, while s1 starts at 1.
    EXPECT_EQ(request("POST", "standin/events/changes",
                      {{"AccountID", QString(m_shop)}, {"Changes", QJsonObject{{"l1", second}, {"s1", first}}}})
                  .body.value("Versions")
                  .toObject(),
              (QJsonObject{{"l1", 2}, {"s1", 1}}));
    // Values the change-file grammar cannot carry are refused.
    for (const QString& value : {QStringLiteral("a;b"), QStringLiteral("a\"b"), QStringLiteral("a\nb")}) {
        // In a change file a semicolon ends each field and a newline ends each record, as the last
        // comparison of this test shows. A value containing either would be read back as something
        // else.
        EXPECT_EQ(request("POST", "standin/events/changes",
                          {{"AccountID", QString(m_shop)},
                           {"ServerID", "l1"},
                           {"Events", QJsonArray{QJsonObject{{"email", value}}}}})
                      .status,
                  400);
    }
    // The ServerID becomes a directory name in the archive, so one that contains a path is
    // refused.
    EXPECT_EQ(request("POST", "standin/events/changes",
                      {{"AccountID", QString(m_shop)}, {"ServerID", "../x"}, {"Events", first}})
                  .status,
              400);

    // Each version is announced on the account's websockets as it is made.
    ASSERT_TRUE(waitUntil([&] { return listener.frames.size() == 3; }, NetworkWaitMs));
    // The first version made is announced under the list's id followed by "/diffs", again as JSON
    // text inside a string.
    EXPECT_EQ(listener.frames.at(1), QStringLiteral(R"(a["{\"l1/diffs\":{\"version\":1}}"])"));

    // The versions: for the session of the path's user and an account of his only.
    const QString path = QStringLiteral("eventstore/data/%1").arg(m_demo.id);
    // The refused posts used up no version: l1 is still at 2 and s1 at 1.
    EXPECT_EQ(request("GET", path, {}, m_token, m_shop).body,
              (QJsonObject{{"l1/diffs", QJsonObject{{"version", 2}}}, {"s1/diffs", QJsonObject{{"version", 1}}}}));
    // An account without changes gets an empty object, not an error.
    EXPECT_EQ(request("GET", path, {}, m_token, m_events).body, QJsonObject());
    EXPECT_EQ(request("GET", path, {}, "not-a-token", m_shop).status, 401);
    EXPECT_EQ(request("GET", "eventstore/data/someone-else", {}, m_token, m_shop).status, 401);

    // The archive holds the change files newer than the versions asked, named by version.
    QNetworkAccessManager network;
    // Built by hand because request sends only GET and POST and keeps only a JSON body, while this
    // answer is an archive of raw bytes.
    QNetworkRequest put(QUrl(APIClient::serviceBaseURL() + path));
    // A bare QNetworkRequest carries no API credential, so the header is borrowed from a client,
    // which sets it by default.
    put.setRawHeader("Authorization", APIHttpClient(APIClient::serviceBaseURL()).defaultHeader("Authorization"));
    put.setRawHeader("Content-Type", "application/json");
    put.setRawHeader("token", m_token);
    put.setRawHeader("accountId", m_shop);
    // Says which versions the caller already has. With l1 at 1 and s1 at 1, only version 2 of l1
    // is newer, so the archive should hold that one file.
    QNetworkReply* reply = network.sendCustomRequest(
        put, "PUT",
        QJsonDocument(QJsonObject{{"l1", QJsonObject{{"version", 1}}}, {"s1", QJsonObject{{"version", 1}}}}).toJson());
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }, NetworkWaitMs));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QTemporaryDir unpacked;
    const QString archive = unpacked.filePath("events.zip");
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reply->readAll());
    // Closing flushes the buffered bytes; the archive must be complete on disk before it is
    // extracted.
    file.close();
    delete reply;
    ASSERT_TRUE(ZipArchive::extract(archive, unpacked.filePath("events"), {}));
    QDir diffs(unpacked.filePath("events/l1/diffs"));
    // Version 1 is missing because it equals the version asked for, and only newer ones are sent.
    // The name has twenty digits and ends in the version, here 2.
    EXPECT_EQ(diffs.entryList(QDir::Files), QStringList{"10000000000000000002.diff"});
    QFile change(diffs.filePath("10000000000000000002.diff"));
    ASSERT_TRUE(change.open(QIODevice::ReadOnly));
    // QJsonObject keeps its keys sorted, so action comes before email although the event was
    // written the other way round.
    EXPECT_EQ(change.readAll(), QByteArray("action=DELETE;email=b@x.fr;\n")); // keys in JSON order
    // s1 has nothing newer than version 1, so it gets no directory at all.
    EXPECT_FALSE(QFileInfo::exists(unpacked.filePath("events/s1")));
}
