/*
 * Sends logo uploads and report requests to the running service over HTTP, then checks the status
 * of each answer and the rows left in the database. SetUp signs in and keeps the session's token
 * and account id, which post puts on every request. The upload and report helpers build a body and
 * hand it to post. Refused requests come first in each test, so a count of zero rows shows that
 * none of them was recorded before the valid one is sent.
 */
#include "InProcessService.h"

#include "account/Account.h"
#include "api/APIHeaders.h"
#include "api/APIHttpClient.h"

#include <QJsonArray>
#include <QNetworkRequest>

using namespace accounttest;

namespace {

// The report and logo routes, driven with the demo user's session on its shop account.
class ServiceReports : public InProcessServiceTest
{
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests can rely on a token
    // and an account id. Taking the first licence's account requires the seeded user to have at
    // least one licence.
    void SetUp() override
    {
        InProcessServiceTest::SetUp();
        SignInOutcome outcome;
        StoreManager::signInWithUsername(Seed::DemoUsername, Seed::DefaultDemoPassword, outcome.success(),
                                         outcome.failure());
        ASSERT_TRUE(outcome.wait());
        ASSERT_TRUE(outcome.manager);
        const Login login = outcome.manager->store().login;
        m_token = login.token.value_or(QString());
        m_accountId = login.licenses->first().account->uid;
    }

    // The answer's status of a POST with the session's headers.
    int post(const QString& path, const QByteArray& contentType, const QByteArray& body, QByteArray* answer = nullptr)
    {
        // The client and the variables the callback captures by reference live on this stack
        // frame, so the wait below has to finish before returning. Success and failure share one
        // callback, which lets a 400 or 401 reach the caller as a plain status. A result of -1
        // means that no answer came in time.
        APIHttpClient client(APIClient::serviceBaseURL());
        QNetworkRequest request(*client.urlForPath(path, nullptr));
        request.setRawHeader("Content-Type", contentType);
        request.setRawHeader("token", m_token.toUtf8());
        request.setRawHeader("accountId", m_accountId.toUtf8());
        request.setRawHeader("Authorization", APIHeaders::authorization());
        int status = -1;
        auto record = [&](const APIOperation& operation, const auto&) {
            status = operation.statusCode;
            if (answer)
                *answer = operation.body;
        };
        client.enqueue({"POST", request, body}, record, record);
        EXPECT_TRUE(waitUntil([&] { return status != -1; }, NetworkWaitMs));
        return status;
    }

    int upload(const QString& id, const QByteArray& partName, const QByteArray& fileName, const QByteArray& content)
    {
        // The boundary contains an equals sign, which is why the Content-Type header passed to
        // post has to quote it.
        const QByteArray boundary = "----=_Part_0_test";
        // The JSON part announces the image part by partId, fixed here to part-1. A caller that
        // passes another partName therefore sends a form whose two halves disagree.
        const QJsonArray files{QJsonObject{{QStringLiteral("category"), QStringLiteral("images")},
                                           {QStringLiteral("id"), id},
                                           {QStringLiteral("partId"), QStringLiteral("part-1")}}};
        const QByteArray body = "\r\n--" + boundary +
                                "\r\nContent-Disposition: form-data; name=\"files\"; filename=\"files\"\r\n\r\n" +
                                QJsonDocument(files).toJson(QJsonDocument::Compact) + "\r\n--" + boundary +
                                "\r\nContent-Disposition: form-data; name=\"" + partName + "\"; filename=\"" +
                                fileName + "\"\r\n\r\n" + content + "\r\n--" + boundary + "--\r\n";
        return post(QStringLiteral("images/images/"), "multipart/form-data; boundary=\"" + boundary + "\"", body);
    }

    // The account id goes into the JSON body, while post sends m_accountId in a header. Passing a
    // different id makes the body contradict the session.
    int report(const QJsonObject& report, const QString& accountId)
    {
        const QJsonObject body{{QStringLiteral("accountid"), accountId},
                               {QStringLiteral("userid"), QStringLiteral("u1")},
                               {QStringLiteral("report"), report}};
        return post(QStringLiteral("users/stats/report"), "application/json",
                    QJsonDocument(body).toJson(QJsonDocument::Compact));
    }

    // Read afresh by each post, so a test can change the session halfway through by assigning to
    // it.
    QString m_token;
    QString m_accountId;
};

const QByteArray Jpeg = QByteArrayLiteral("\xFF\xD8\xFF\xE0 not much of a picture");
const QString LogoName = QStringLiteral("logo_20261214_180509_AAAAAAAAAAAAAAAAAAAAAA.jpeg");

} // namespace

TEST_F(ServiceReports, OnlyALogoOfTheExpectedShapeIsStored)
{
    struct Case
    {
        const char* why;
        QString id;
        QByteArray partName;
        QByteArray fileName;
        QByteArray content;
    };
    // Each case differs from the accepted upload below in one value only, so its 400 can be traced
    // to that rule. The name with a line end matters because a regular expression's $ also matches
    // just before a final newline.
    const Case refused[] = {
        {"a name that is not a logo's", QStringLiteral("../../etc/passwd"), "part-1", "ExportLogo.jpeg", Jpeg},
        {"a logo's name and a line end", LogoName + u'\n', "part-1", "ExportLogo.jpeg", Jpeg},
        {"an image part not named after partId", LogoName, "other", "ExportLogo.jpeg", Jpeg},
        {"another file name", LogoName, "part-1", "logo.png", Jpeg},
        {"not a JPEG", LogoName, "part-1", "ExportLogo.jpeg", "GIF89a"},
    };
    for (const Case& one : refused)
        EXPECT_EQ(upload(one.id, one.partName, one.fileName, one.content), 400) << one.why;
    EXPECT_EQ(queryText("SELECT count(*) FROM report_images"), "0");

    EXPECT_EQ(upload(LogoName, "part-1", "ExportLogo.jpeg", Jpeg), 200);
    EXPECT_EQ(queryText("SELECT account_id FROM report_images WHERE file_name = ?1", LogoName), m_accountId);
}

TEST_F(ServiceReports, AReportIsRecordedForTheSessionsAccountOnly)
{
    const QJsonObject email{{QStringLiteral("kind"), QStringLiteral("EMAIL")},
                            {QStringLiteral("email_recipient_emailadr"), QStringLiteral("boss@example.com")}};
    // The header still names the session's own account; only the body names another, and that
    // alone is refused.
    EXPECT_EQ(report(email, QStringLiteral("someone-else")), 400);
    EXPECT_EQ(report(QJsonObject{{QStringLiteral("kind"), QStringLiteral("FAX")}}, m_accountId), 400);
    // A PDF report draws 2,000 figures at most.
    QJsonArray figures;
    // 2,001 figures is one over the limit. The answer is 400, not the 503 that a small PDF report
    // gets further down, so the size is checked before drawing is tried.
    for (int i = 0; i < 2'001; ++i)
        figures.append(i);
    EXPECT_EQ(report(QJsonObject{{QStringLiteral("kind"), QStringLiteral("PDF")},
                                 {QStringLiteral("general_stats"), QJsonObject{{QStringLiteral("opens"), figures}}}},
                     m_accountId),
              400);
    EXPECT_EQ(queryText("SELECT count(*) FROM report_requests"), "0");

    EXPECT_EQ(report(email, m_accountId), 200);
    EXPECT_EQ(queryText("SELECT kind FROM report_requests WHERE account_id = ?1", m_accountId), "EMAIL");

    // Drawing a PDF needs the graphical platform, which this test process does not run.
    EXPECT_EQ(report(QJsonObject{{QStringLiteral("kind"), QStringLiteral("PDF")}}, m_accountId), 503);

    // Kept for last, since every later post in this test would carry the bad token. The same email
    // report that got 200 above now gets 401.
    m_token = QStringLiteral("not-a-session");
    EXPECT_EQ(report(email, m_accountId), 401);
}
