#include "InProcessService.h"

#include "api/APIHeaders.h"
#include "api/APIHttpClient.h"
#include "api/Gzip.h"
#include "api/MultipartFormData.h"
#include "model/AccountStore.h"
#include "model/UserStore.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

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
    QJsonObject campaign;
    QJsonObject send;
    QList<Part> extraParts;
    QByteArray recipients;
    bool withRecipients = true;
    bool withImage = true;
    QByteArray campaignPart;

    Upload()
    {
        send = {{"id", "s1"},
                {"kind", 1},
                {"subject", "Hello"},
                {"body", QJsonObject{{"html", QJsonObject{{"content", "<p>Hi</p>"}}}, {"text", QJsonObject{}}}},
                {"bodySize", 12},
                {"checksum", checksum("Hello", "<p>Hi</p>", "", "12")},
                {"embeddedImages", QJsonArray{"image.embedded.o1"}}};
        campaign = {{"id", "c1"}, {"displayName", "Spring"}, {"infos", QJsonObject{{"software", "ZK_MAC"}}}};
        recipients = Gzip::compress("{\"id\":\"r1\",\"email\":\"a@b.org\",\"fields\":{\"F\":\"x\"}}\n"
                                    "{\"id\":\"r2\",\"fields\":{}}\n");
    }
    QList<Part> parts() const
    {
        QList<Part> parts;
        if (withRecipients)
            parts.append(Part{"recipients-s1", recipients});
        if (withImage)
            parts.append(Part{"image.embedded.o1", "png bytes"});
        parts += extraParts;
        QJsonObject document = campaign;
        if (!document.contains("sends"))
            document.insert("sends", QJsonArray{send});
        parts.append(Part{"campaign", campaignPart.isNull() ? gzipJSON(document) : campaignPart});
        return parts;
    }
};

class ServiceRouting : public InProcessServiceTest
{
protected:
    void SetUp() override
    {
        InProcessServiceTest::SetUp();
        UserStore users(m_service->database());
        const auto demo = *users.findByUsername(Seed::DemoUsername);
        m_token = users.openSession(demo.id, {})->toUtf8();
        m_account = AccountStore(m_service->database()).licensesOfUser(demo.id).at(0).accountId.toUtf8();
    }

    int upload(const QList<Part>& parts, const QByteArray& token, QJsonObject* body = nullptr)
    {
        MultipartFormData form;
        for (const Part& part : parts)
            form.addFile(part.name, part.name, "application/octet-stream", part.content);
        APIHttpClient client(APIClient::serviceBaseURL());
        Error error;
        APIHttpClient::Request request{"POST", QNetworkRequest(*client.urlForPath("re/api/campaigns", &error)),
                                       form.body()};
        request.request.setRawHeader("Authorization", APIHeaders::authorization());
        request.request.setRawHeader("Content-Type", form.contentType());
        request.request.setRawHeader("token", token);
        request.request.setRawHeader("accountId", m_account);
        int status = -1;
        auto record = [&](const APIOperation& operation, const auto&) {
            status = operation.statusCode;
            if (body)
                *body = objectOf(operation.body);
        };
        client.enqueue(request, record, record);
        EXPECT_TRUE(waitUntil([&] { return status != -1; }, NetworkWaitMs));
        return status;
    }

    QByteArray m_token;
    QByteArray m_account;
};

} // namespace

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
    EXPECT_EQ(queryText("SELECT group_concat(name, ',') FROM (SELECT name FROM routing_parts WHERE campaign_id = ? "
                        "ORDER BY position)",
                        "c1"),
              QStringLiteral("recipients-s1,image.embedded.o1,campaign"));
    // The same send uploaded again (after a failed attempt) replaces its row.
    EXPECT_EQ(upload(Upload().parts(), m_token), 200);
    EXPECT_EQ(queryText("SELECT count(*) FROM routing_sends"), "1");
}

TEST_F(ServiceRouting, AnUploadThatIsNotWholeOrNotOfTheSessionIsRefusedAndNothingIsKept)
{
    struct Case
    {
        const char* name;
        int status;
        std::function<void(Upload&)> change;
        QByteArray token = {};
    };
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
             u.extraParts.append(Part{"attached-x", "x"});
         }},
        {"checksum of other content", 400, [](Upload& u) { u.send.insert("subject", "Changed"); }},
        {"document of another account", 403, [](Upload& u) { u.campaign.insert("accountId", "someone-else"); }},
        {"send identifier that leaves its name", 400, [](Upload& u) { u.send.insert("id", "../s1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Upload u;
        c.change(u);
        EXPECT_EQ(upload(u.parts(), c.token.isNull() ? m_token : c.token), c.status);
        EXPECT_EQ(queryText("SELECT count(*) FROM routing_sends"), "0");
        EXPECT_EQ(queryText("SELECT count(*) FROM routing_campaigns"), "0");
    }
}

TEST_F(ServiceRouting, ASendOfAnotherCampaignIsRefused)
{
    ASSERT_EQ(upload(Upload().parts(), m_token), 200);
    Upload other;
    other.campaign.insert("id", "c2");
    EXPECT_EQ(upload(other.parts(), m_token), 409);
    EXPECT_EQ(queryText("SELECT campaign_id FROM routing_sends WHERE send_id = ?", "s1"), "c1");
    EXPECT_EQ(queryText("SELECT count(*) FROM routing_campaigns"), "1");
}
