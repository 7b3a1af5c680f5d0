// The report PDF the stand-in draws, read back with poppler as a person reads page 1:
// its title, campaign and period, the figures under their names with their rates as
// percentages, and none of the report's raw keys.
#include "ServiceSessionTest.h"

#include "api/APIHeaders.h"

#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

class ReportPdfEndToEnd : public ServiceSessionTest
{
protected:
    // The report the campaign report screen sends (its figures under "general_stats").
    static QJsonObject report()
    {
        const auto share = [](const char* name, double rate) { return QJsonObject{{"name", name}, {"rate", rate}}; };
        const QJsonObject stats{
            {"total_recipient", 2402},
            {"openings", QJsonObject{{"count", 6}, {"rate", 0.2497918}}},
            {"clicks", QJsonObject{{"count", 2}, {"rate", 0.0832639}}},
            {"reactivity_rate", QJsonObject{{"count", 0}, {"rate", 33.333335876464844}}},
            {"bounces", QJsonObject{{"count", 1}, {"rate", 0.0416320}}},
            {"opt_outs", QJsonObject{{"count", 2}, {"rate", 0.0832639}}},
            {"general_behavior",
             QJsonObject{{"display_time",
                          QJsonObject{{"no_enough_data", 1}, {"no_enough_data_title", "Not enough measures yet"}}},
                         {"virality", QJsonObject{{"facebook_count", 2}, {"google_count", 0}, {"twitter_count", 0}}}}},
            {"technology", QJsonObject{{"desktop_mobile", QJsonObject{{"desktop_rate", 60.0000038146973},
                                                                      {"mobile_rate", 39.9999961853027},
                                                                      {"list", QJsonArray{share("Windows", 50)}}}},
                                       {"email_tools", QJsonObject{{"app_rate", 66.66667175292969},
                                                                   {"webmail_rate", 33.33332824707031},
                                                                   {"list", QJsonArray{share("Outlook", 50)}}}}}},
        };
        return {{"kind", "PDF"},
                {"stats_type", "campaign"},
                {"report_title", "Spring offer report"},
                {"report_campaign_object", "Spring offer"},
                {"report_campaign_sentDate", "20261217T155352Z"},
                {"report_stats_editDate", "20261218T090000Z"},
                {"report_logo", "False"},
                {"report_logo_data", ""},
                {"report_logo_width", "0"},
                {"report_logo_height", "0"},
                {"general_stats", stats}};
    }
};

} // namespace

TEST_F(ReportPdfEndToEnd, PageOneReadsAsAReport)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::shared_ptr<StoreManager> manager = signIn();
    ASSERT_TRUE(manager);
    const std::optional<License> license = shop(*manager);
    ASSERT_TRUE(license);

    const APIHttpClient client(APIClient::serviceBaseURL());
    Error error;
    APIHttpClient::Request request{
        "POST", QNetworkRequest(*client.urlForPath(QStringLiteral("users/stats/report"), &error)),
        QJsonDocument(QJsonObject{{"accountid", license->account->uid}, {"userid", "u1"}, {"report", report()}})
            .toJson(QJsonDocument::Compact)};
    request.request.setRawHeader("Authorization", APIHeaders::authorization());
    request.request.setRawHeader("Content-Type", "application/json");
    request.request.setRawHeader("token", manager->store().login.token.value_or(QString()).toUtf8());
    request.request.setRawHeader("accountId", license->account->uid.toUtf8());
    int status = -1;
    QByteArray pdf;
    client.enqueue(
        request,
        [&](const APIOperation& operation, const QByteArray& body) {
            pdf = body;
            status = operation.statusCode;
        },
        [&](const APIOperation& operation, const Error&) { status = operation.statusCode; });
    ASSERT_TRUE(waitUntil([&] { return status != -1; }, 5 * WaitMs));
    ASSERT_EQ(status, 200);
    ASSERT_TRUE(pdf.startsWith("%PDF"));

    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(pdf);
    file.flush();
    QProcess poppler;
    poppler.start(pdftotext, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                              QStringLiteral("-layout"), file.fileName(), QStringLiteral("-")});
    ASSERT_TRUE(poppler.waitForFinished(WaitMs));
    ASSERT_EQ(poppler.exitCode(), 0) << poppler.readAllStandardError().toStdString();
    // One blank between words, whatever the layout; ligatures the font drew ("ﬀ") read as their letters.
    const QString page =
        QString::fromUtf8(poppler.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();

    for (const char* shown :
         {"Spring offer report", "Campaign: Spring offer",
          "Period: from 17 December 2026, 15:53 UTC to 18 December 2026, 09:00 UTC", "Recipients 2,402",
          "Opens 6 0.2 %", "Clicks 2 0.1 %", "Clicks per open (reactivity) 33.3 %", "Bounces 1 0.0 %",
          "Unsubscriptions and complaints 2 0.1 %", "Not enough measures yet", "Shared on Facebook 2",
          "Computer 60.0 %", "Mobile 40.0 %", "Windows 50.0 %", "Mail application 66.7 %", "Outlook 50.0 %"})
        EXPECT_TRUE(page.contains(QLatin1String(shown))) << shown << "\n" << page.toStdString();
    for (const char* raw : {"general_stats", "general_behavior", "desktop_rate", "rate 0.", "20261217T155352Z",
                            "60.0000038146973", "total_recipient"})
        EXPECT_FALSE(page.contains(QLatin1String(raw))) << raw << "\n" << page.toStdString();
}
