/*
 * Sends campaign uploads over HTTP to a service running in the test's own process, then checks the
 * answer's status and the rows left in the service's database. An upload starts out valid in
 * Upload; a test changes some of its fields, parts() turns the result into an ordered list of
 * parts, upload() packs them as a multipart form and call() sends it and waits. The fixture opens
 * the demo user's session directly through the stores, so tests start with a token and two account
 * identifiers. Expected statuses tell the refusals apart: 400 for content that does not hold
 * together, 401 for a session that does not cover the account, 403, 404 and 409 for documents or
 * identifiers that belong elsewhere.
 */
#include "InProcessService.h"

#include "api/APIHeaders.h"
#include "api/APIHttpClient.h"
#include "api/MultipartFormData.h"
#include "core/Gzip.h"
#include "model/AccountStore.h"
#include "model/UserStore.h"

#include "CompressedZeros.h"
#include "OpenBodyFiles.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

using namespace accounttest;

namespace {

struct Part
{
    QString name;
    QByteArray content;
};

QByteArray gzipJSON(const QJsonObject& object)
{
    return Gzip::compress(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Joins the four values with "|¤|" in this fixed order and gives the Base64 of the SHA-1 of the
// UTF-8 bytes. An empty value keeps its separators: the default upload hashes
// "Hello|¤|<p>Hi</p>|¤||¤|12". The size goes in as decimal text although the send holds it as a
// number.
QString checksum(const QString& subject, const QString& html, const QString& text, const QString& size)
{
    const QString joined = subject + QStringLiteral("|\u00A4|") + html + QStringLiteral("|\u00A4|") + text +
                           QStringLiteral("|\u00A4|") + size;
    return QString::fromLatin1(QCryptographicHash::hash(joined.toUtf8(), QCryptographicHash::Sha1).toBase64());
}

// A campaign "c1" with one send "s1" of two recipients and one embedded image, each
// case changing one thing.
struct Upload
{
    // Holds no "sends" by default; parts() adds the single send below unless a test has inserted a
    // list of its own, even an empty one.
    QJsonObject campaign;
    QJsonObject send;
    QList<Part> extraParts;
    // Already compressed, one JSON object per line, so a test can also put in damaged or truncated
    // gzip data.
    QByteArray recipients;
    bool withRecipients = true;
    bool withImage = true;
    // Null means that parts() builds the campaign part from the fields above; other bytes are sent
    // just as they are, without compression.
    QByteArray campaignPart;

    Upload()
    {
        // The checksum is computed here, once, from the default content. A test that changes the
        // subject, the body or the size afterwards must insert a new checksum, unless the mismatch
        // is what it tests.
        send = {{"id", "s1"},
                {"kind", 1},
                {"subject", "Hello"},
                {"to", QJsonObject{{"email", "{{recipient.email}}"}}},
                {"body", QJsonObject{{"html", QJsonObject{{"content", "<p>Hi</p>"}}}, {"text", QJsonObject{}}}},
                {"bodySize", 12},
                {"checksum", checksum("Hello", "<p>Hi</p>", "", "12")},
                {"embeddedImages", QJsonArray{"image.embedded.o1"}}};
        campaign = {{"id", "c1"}, {"displayName", "Spring"}, {"infos", QJsonObject{{"software", "ZK_MAC"}}}};
        // The second recipient has no email and still counts, hence the 2 expected from an
        // unchanged upload.
        recipients = Gzip::compress("{\"id\":\"r1\",\"email\":\"a@b.org\",\"fields\":{\"F\":\"x\"}}\n"
                                    "{\"id\":\"r2\",\"fields\":{}}\n");
    }
    // Builds the list from the fields as they stand at the call, so changes must come first. The
    // name of the recipients part follows the send's identifier: with "s2" it becomes
    // "recipients-s2". The campaign part comes last, an order that the stored positions are
    // compared with.
    QList<Part> parts() const
    {
        QList<Part> parts;
        if (withRecipients)
            parts.append(Part{"recipients-" + send.value("id").toString(), recipients});
        if (withImage)
            parts.append(Part{"image.embedded.o1", "png bytes"});
        parts += extraParts;
        // Works on a copy, which leaves `campaign` without sends and lets the same Upload be
        // changed and asked for its parts again.
        QJsonObject document = campaign;
        if (!document.contains("sends"))
            document.insert("sends", QJsonArray{send});
        parts.append(Part{"campaign", campaignPart.isNull() ? gzipJSON(document) : campaignPart});
        return parts;
    }
};

// Fixture of the routing tests. The session belongs to the demo user, and requests name their
// token and account explicitly so that a test can combine one user's session with another account.
class ServiceRouting : public InProcessServiceTest
{
protected:
    void SetUp() override
    {
        InProcessServiceTest::SetUp();
        UserStore users(m_service->database());
        const auto demo = *users.findByUsername(Seed::DemoUsername);
        m_demoId = demo.id;
        m_token = users.openSession(demo.id, {})->toUtf8();
        // The order of the licenses decides which account is which, and at least two are needed.
        // The tests rely on the colleague having a license on the first and none on the second.
        const QList<LicenseRow> licenses = AccountStore(m_service->database()).licensesOfUser(demo.id);
        m_account = licenses.at(0).accountId.toUtf8();
        m_otherAccount = licenses.at(1).accountId.toUtf8();
    }

    // Uploads into the first account. Passing a pointer as third argument selects this overload,
    // passing an account the next one.
    int upload(const QList<Part>& parts, const QByteArray& token, QJsonObject* body = nullptr)
    {
        return upload(parts, token, m_account, body);
    }
    int upload(const QList<Part>& parts, const QByteArray& token, const QByteArray& account,
               QJsonObject* body = nullptr)
    {
        MultipartFormData form;
        for (const Part& part : parts)
            form.addFile(part.name, part.name, "application/octet-stream", part.content);
        return call("POST", "re/api/campaigns", form.body(), form.contentType(), token, account, body);
    }

    // The answer's status of a request with a session's headers.
    int call(const QByteArray& method, const QString& path, const QByteArray& content, const QByteArray& contentType,
             const QByteArray& token, const QByteArray& account, QJsonObject* body = nullptr)
    {
        // Turns the asynchronous request into a blocking one: the callback stores the status and
        // the wait ends when it is no longer -1. After a timeout the test fails at the wait and -1
        // is returned, which equals none of the expected statuses.
        APIHttpClient client(APIClient::serviceBaseURL());
        Error error;
        APIHttpClient::Request request{method, QNetworkRequest(*client.urlForPath(path, &error)), content};
        request.request.setRawHeader("Authorization", APIHeaders::authorization());
        if (!contentType.isEmpty())
            request.request.setRawHeader("Content-Type", contentType);
        request.request.setRawHeader("token", token);
        request.request.setRawHeader("accountId", account);
        int status = -1;
        // One callback serves success and failure, whose second arguments differ in type, hence
        // the generic parameter. A refusal therefore fills `body` too, which is how tests read its
        // message.
        auto record = [&](const APIOperation& operation, const auto&) {
            status = operation.statusCode;
            if (body)
                *body = objectOf(operation.body);
        };
        client.enqueue(request, record, record);
        EXPECT_TRUE(waitUntil([&] { return status != -1; }, NetworkWaitMs));
        return status;
    }

    QString m_demoId;
    QByteArray m_token;
    // The demo user's two accounts: the first is shared with a colleague.
    QByteArray m_account;
    QByteArray m_otherAccount;
};

} // namespace

// Reads the result twice, from the answer and from the tables, so an answer that reports success
// without storing the send would be noticed.
TEST_F(ServiceRouting, AWholeUploadIsKeptWithItsSendsAndParts)
{
    QJsonObject answer;
    ASSERT_EQ(upload(Upload().parts(), m_token, &answer), 200);
    EXPECT_EQ(answer.value("sends").toArray().at(0).toObject().value("recipients").toInt(), 2);
    EXPECT_EQ(
        queryText("SELECT campaign_id || '|' || kind || '|' || state || '|' || recipient_count FROM routing_sends "
                  "WHERE send_id = ?",
                  "s1"),
        QStringLiteral("c1|1|RECEIVED|2"));
    // The inner query sorts before the names are joined, so this checks the order of the parts as
    // well as their presence.
    EXPECT_EQ(queryText("SELECT group_concat(name, ',') FROM (SELECT name FROM routing_parts WHERE campaign_id = ? "
                        "ORDER BY position)",
                        "c1"),
              QStringLiteral("recipients-s1,image.embedded.o1,campaign"));
    // The same send uploaded again (after a failed attempt) replaces its row.
    EXPECT_EQ(upload(Upload().parts(), m_token), 200);
    // One row after two uploads: the send's identifier is the key, and a repeated upload does not
    // add a second row.
    EXPECT_EQ(queryText("SELECT count(*) FROM routing_sends"), "1");
}

TEST_F(ServiceRouting, AnUploadThatIsNotWholeOrNotOfTheSessionIsRefusedAndNothingIsKept)
{
    struct Case
    {
        const char* name;
        int status;
        // Changes a fresh, valid Upload, so the expected status can only come from this one
        // difference.
        std::function<void(Upload&)> change;
        // Null stands for the demo user's own session; only the first case sets another.
        QByteArray token = {};
    };
    // The case cut short by 6 bytes loses part of the 8-byte gzip trailer, which holds the CRC-32
    // and the length. Its recipient lines still inflate completely, so the damage shows only at
    // the end of the stream. The identifier cases cover values that would act as a path, such as
    // "..", and one whose line end is easily missed by a pattern anchored with "$".
    const QList<Case> cases{
        {"no session", 401, [](Upload&) {}, "unknown-token"},
        {"campaign part not gzip", 400, [](Upload& u) { u.campaignPart = "{}"; }},
        {"no send", 400, [](Upload& u) { u.campaign.insert("sends", QJsonArray{}); }},
        {"recipients part missing", 400, [](Upload& u) { u.withRecipients = false; }},
        {"a recipient line that is not one", 400,
         [](Upload& u) { u.recipients = Gzip::compress("{\"id\":\"r1\",\"fields\":{}}\nnot json\n"); }},
        {"a recipient without identifier", 400, [](Upload& u) { u.recipients = Gzip::compress("{\"fields\":{}}\n"); }},
        {"recipients file cut short", 400, [](Upload& u) { u.recipients.chop(6); }},
        {"named image missing", 400, [](Upload& u) { u.withImage = false; }},
        {"part named by no send", 400,
         [](Upload& u) {
             // The part itself is well formed; what is wrong is that neither the send's recipients
             // nor its embedded images refer to it.
             u.extraParts.append(Part{"attached-x", "x"});
         }},
        {"checksum of other content", 400, [](Upload& u) { u.send.insert("subject", "Changed"); }},
        {"document of another account", 403, [](Upload& u) { u.campaign.insert("accountId", "someone-else"); }},
        {"send identifier that leaves its name", 400, [](Upload& u) { u.send.insert("id", "../s1"); }},
        {"campaign identifier \".\"", 400, [](Upload& u) { u.campaign.insert("id", "."); }},
        {"send identifier \"..\"", 400, [](Upload& u) { u.send.insert("id", ".."); }},
        {"identifier ending with a line end", 400, [](Upload& u) { u.send.insert("id", "s1\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Upload u;
        c.change(u);
        EXPECT_EQ(upload(u.parts(), c.token.isNull() ? m_token : c.token), c.status);
        // Checked after each case, as the tables start empty: a row written before the refusal and
        // not rolled back would be counted here and again in the cases that follow.
        EXPECT_EQ(queryText("SELECT count(*) FROM routing_sends"), "0");
        EXPECT_EQ(queryText("SELECT count(*) FROM routing_campaigns"), "0");
    }
}

// A send identifier belongs to the campaign that first brought it. The second upload keeps "s1"
// but names campaign "c2", so the refusal must also leave no "c2" row behind.
TEST_F(ServiceRouting, ASendOfAnotherCampaignIsRefused)
{
    ASSERT_EQ(upload(Upload().parts(), m_token), 200);
    Upload other;
    other.campaign.insert("id", "c2");
    EXPECT_EQ(upload(other.parts(), m_token), 409);
    EXPECT_EQ(queryText("SELECT campaign_id FROM routing_sends WHERE send_id = ?", "s1"), "c1");
    EXPECT_EQ(queryText("SELECT count(*) FROM routing_campaigns"), "1");
}

TEST_F(ServiceRouting, ASessionOnAnotherAccountChangesNothingOfThisOne)
{
    // The demo user's campaign in its second account; the colleague's session is on the
    // first account only.
    ASSERT_EQ(upload(Upload().parts(), m_token, m_otherAccount), 200);
    UserStore users(m_service->database());
    const QByteArray colleague =
        users.openSession(users.findByUsername(QStringLiteral("camille.martin@tarvonel.example"))->id, {})->toUtf8();
    // Takes a snapshot of the tables as one text, to be compared before and after each request. In
    // SQLite, joining with NULL gives NULL and group_concat skips it, so a column added here must
    // not be nullable or its row would vanish from the snapshot. The upload count and the update
    // time are included so that a row rewritten with the same content can still be noticed.
    auto stored = [this] {
        return queryText("SELECT group_concat(row, ';') FROM (SELECT campaign_id || account_id || display_name || "
                         "document || upload_count || updated_at AS row FROM routing_campaigns)") +
               queryText("SELECT group_concat(row, ';') FROM (SELECT send_id || campaign_id || account_id || state || "
                         "recipient_count || updated_at AS row FROM routing_sends)") +
               queryText("SELECT group_concat(campaign_id || name || size, ';') FROM routing_parts") +
               queryText("SELECT count(*) FROM report_requests") + queryText("SELECT count(*) FROM domain_checks");
    };
    const QString before = stored();

    // Two ways to collide with the stored c1/s1: a new send in the same campaign, and the same
    // send in a new campaign.
    Upload sameCampaign;
    sameCampaign.send.insert("id", "s2");
    Upload sameSend;
    sameSend.campaign.insert("id", "c2");
    // The body names the second account while the request's header will name the first, which the
    // colleague's session does cover.
    const QByteArray report =
        QJsonDocument(QJsonObject{{"accountid", QString::fromUtf8(m_otherAccount)},
                                  {"userid", "u1"},
                                  {"report", QJsonObject{{"kind", "EMAIL"}, {"email_recipient_emailadr", "a@b.org"}}}})
            .toJson(QJsonDocument::Compact);
    struct Case
    {
        const char* name;
        // A function and not a result, so that the request runs inside the loop, under its trace
        // and just before its own comparison.
        std::function<int()> request;
        int status;
    };
    // Where the account header names the second account the session itself is refused, 401. Where
    // it names the shared one the session passes, and the send is simply not found in that
    // account, 404. The upload collisions give 409 although the colleague uploads into a different
    // account, as identifiers are unique across accounts. The events path carries the demo user's
    // identifier, which does not match the colleague's session.
    const QList<Case> cases{
        {"a campaign of the same identifier", [&] { return upload(sameCampaign.parts(), colleague); }, 409},
        {"a send of the same identifier", [&] { return upload(sameSend.parts(), colleague); }, 409},
        {"an upload in the other account", [&] { return upload(sameCampaign.parts(), colleague, m_otherAccount); },
         401},
        {"its send cancelled", [&] { return call("POST", "re/api/sends/s1/cancel", {}, {}, colleague, m_account); },
         404},
        {"its split winner chosen",
         [&] { return call("GET", "re/api/splitWinner/c1/send/s1", {}, {}, colleague, m_account); }, 404},
        {"its user's events",
         [&] { return call("PUT", "eventstore/data/" + m_demoId, "{}", "application/json", colleague, m_account); },
         401},
        {"a report of it",
         [&] { return call("POST", "users/stats/report", report, "application/json", colleague, m_account); }, 400},
        {"its domain checked",
         [&] {
             return call("POST", "re/api/domains/mail.lumiere-events.example/checker/delegation", {}, {}, colleague,
                         m_otherAccount);
         },
         401},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.request(), c.status);
        EXPECT_EQ(stored(), before);
    }
    // The same campaign uploaded again in its own account is still taken.
    EXPECT_EQ(upload(Upload().parts(), m_token, m_otherAccount), 200);
}

TEST_F(ServiceRouting, ARecipientLineIsRefusedAsSoonAsItPassesTheLineCap)
{
    // {"id":"r1","fields":{"F":"xxx…"}} of `size` bytes and its line end.
    auto line = [](qsizetype size) {
        // The fixed text takes 29 bytes, 26 before the filler and 3 after it, so line(600) holds
        // 571 x's. The line end is not part of `size`, as the cap applies to the line without it.
        return "{\"id\":\"r1\",\"fields\":{\"F\":\"" + QByteArray(size - 29, 'x') + "\"}}\n";
    };
    // 2,000 lines of 601 bytes, about 1.2 MB once inflated, so that lines fall across the blocks
    // in which the data is inflated.
    QByteArray manyLines;
    for (int i = 0; i < 2'000; ++i)
        manyLines += line(600);
    struct Case
    {
        const char* name;
        QByteArray recipients;
        int status;
        QString message = {};
    };
    // 65,536 bytes pass and 65,537 do not, which fixes the cap as inclusive. The case without a
    // line end expects the same message as the line one byte too long: the length is judged while
    // reading, not once a whole line has been found.
    const QList<Case> cases{
        {"a line of the cap", Gzip::compress(line(64 * 1024)), 200},
        {"a line above the cap", Gzip::compress(line(64 * 1024 + 1)), 400,
         "Line 1 of \"recipients-s1\" is longer than 65536 bytes"},
        // 512 MiB without a line end in about half a megabyte.
        {"no line end at all", compressedZeros(512LL * 1024 * 1024, true), 400,
         "Line 1 of \"recipients-s1\" is longer than 65536 bytes"},
        {"lines across the inflated blocks", Gzip::compress(manyLines + line(64 * 1024)), 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Upload u;
        u.recipients = c.recipients;
        QJsonObject answer;
        EXPECT_EQ(upload(u.parts(), m_token, &answer), c.status);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(answer.value("Message").toString(), c.message);
        }
    }
    // The first case stored 1 recipient, the two refusals left that row alone and the last case
    // replaced it: 2,000 short lines and one of the cap's length.
    EXPECT_EQ(queryText("SELECT recipient_count FROM routing_sends WHERE send_id = ?", "s1"), "2001");
}

TEST_F(ServiceRouting, AnUploadReadFromATemporaryFileIsTakenAsOneReadInMemory)
{
    // Bodies above a MiB are read from a file a block at a time: parts, recipient lines
    // and image copies that span blocks are read as a whole body in memory would be.
    QRandomGenerator random(42);
    QByteArray lines;
    constexpr int LineCount = 2'500;
    for (int i = 0; i < LineCount; ++i) {
        // Random bytes keep the data large after compression. Each line carries 500 of them as
        // 1,000 hexadecimal digits, which gzip can at best halve, so 2,500 lines stay near 1.25
        // MB, above the 1 MiB that the assertion below requires.
        QByteArray filler(500, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32*>(filler.data()), filler.size() / 4);
        lines += "{\"id\":\"r" + QByteArray::number(i) + "\",\"fields\":{\"F\":\"" + filler.toHex() + "\"}}\n";
    }
    const QByteArray recipients = Gzip::compress(lines);
    ASSERT_GT(recipients.size(), 1024 * 1024);
    QByteArray image(3 * 1024 * 1024, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(image.data()), image.size() / 4);
    QByteArray otherImage = image;
    // Writing to the copy detaches it from `image`, which keeps its own bytes. Inverting the last
    // byte always changes it, and only a comparison that runs to the end of both copies can see
    // it.
    otherImage[otherImage.size() - 1] = char(~otherImage.back());
    // Returns a change that makes two sends, s1 and s2, name the same image, with one copy of the
    // image part for each. The arrays are captured by value, since the returned function is called
    // after this one has ended.
    const auto twoSendsSharing = [](const QByteArray& first, const QByteArray& second) {
        return [first, second](Upload& u) {
            QJsonObject b = u.send;
            b.insert("id", "s2");
            u.campaign.insert("sends", QJsonArray{u.send, b});
            u.extraParts = {Part{"image.embedded.o1", first}, Part{"recipients-s2", u.recipients}};
            // Drops the small default image, which would otherwise be a third part under the same
            // name. The order sent is recipients-s1, `second`, `first`, recipients-s2, campaign.
            u.withImage = false;
            u.extraParts.prepend(Part{"image.embedded.o1", second});
        };
    };
    struct Case
    {
        const char* name;
        std::function<void(Upload&)> change;
        int status;
        int recipients;
    };
    // The refused cases come first: they expect an empty routing_sends, which no longer holds once
    // an upload has been accepted. Equal copies of a shared image are accepted, differing ones are
    // refused.
    const QList<Case> cases{
        {"large recipients cut short", [&](Upload& u) { u.recipients = recipients.chopped(6); }, 400, 0},
        {"a large image twice, its last byte changed", twoSendsSharing(image, otherImage), 400, 0},
        {"large recipients", [&](Upload& u) { u.recipients = recipients; }, 200, LineCount},
        {"a large image twice", twoSendsSharing(image, image), 200, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Upload u;
        c.change(u);
        QJsonObject answer;
        EXPECT_EQ(upload(u.parts(), m_token, &answer), c.status) << answer.value("Message").toString().toStdString();
        if (c.status == 200)
            EXPECT_EQ(answer.value("sends").toArray().at(0).toObject().value("recipients").toInt(), c.recipients);
        else
            EXPECT_EQ(queryText("SELECT count(*) FROM routing_sends"), "0");
        // Waits for the service to close the upload's body file, after refusals as well as
        // successes. It polls because the file may still be open when the answer arrives.
        EXPECT_TRUE(waitUntil([&] { return openBodyFiles(m_data.path()).isEmpty(); }, NetworkWaitMs));
    }
}
