// The report PDF the stand-in draws, read back with poppler as a person reads page 1:
// its title, campaign and period, the figures under their names with their rates as
// percentages, none of the report's raw keys, and the chosen logo at its head.
#include "ServiceSessionTest.h"

#include "api/APIHeaders.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// Fixture for the report tests: it builds a report, posts it with the signed-in session's headers,
// uploads a logo and hands the returned PDF to a poppler tool. Both tests need that tool on the
// machine and skip themselves without it, before they sign in.
class ReportPdfEndToEnd : public ServiceSessionTest
{
protected:
    // The report the campaign report screen sends (its figures under "general_stats").
    static QJsonObject report()
    {
        // Builds one entry of a "list" array: share("Windows", 50) is what page 1 must show as
        // "Windows 50%".
        const auto share = [](const char* name, double rate) { return QJsonObject{{"name", name}, {"rate", rate}}; };
        // The rates are already percentages, not fractions: 6 openings of 2,402 recipients are
        // 0.2497918 %, and 2 clicks from 6 openings give the reactivity of 33.33 %. Multiplying
        // them by 100 again would break the texts expected of page 1. The long decimals are there
        // so that the rounding on the page shows.
        const QJsonObject stats{
            {"total_recipient", 2402},
            // A figure the page has no name for, listed last as it is.
            {"delivered", 2398},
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
        // The logo flag and sizes travel as strings, and the dates in a compact UTC form:
        // "20261217T155352Z" must read "17 December 2026, 15:53 UTC" on the page, without its
        // seconds. The logo test replaces the four logo values by key and keeps the rest.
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

    // The session's answer to a POST: its status and body.
    struct Answer
    {
        // Stays -1 until an answer is recorded, which is what the wait in post looks for.
        int status = -1;
        QByteArray body;
    };
    // Turns the asynchronous client into a blocking call: the request is queued, then the test
    // waits until a callback has filled the answer.
    Answer post(const StoreManager& manager, const QString& accountID, const QString& path,
                const QByteArray& contentType, const QByteArray& body, const QByteArray& language = {})
    {
        const APIHttpClient client(APIClient::serviceBaseURL());
        Error error;
        APIHttpClient::Request request{"POST", QNetworkRequest(*client.urlForPath(path, &error)), body};
        request.request.setRawHeader("Authorization", APIHeaders::authorization());
        request.request.setRawHeader("Content-Type", contentType);
        request.request.setRawHeader("token", manager.store().login.token.value_or(QString()).toUtf8());
        request.request.setRawHeader("accountId", accountID.toUtf8());
        // Without a language this code sets no such header; the logo test leaves it out because it
        // looks at pictures, not at words.
        if (!language.isEmpty())
            request.request.setRawHeader("Accept-Language", language);
        Answer answer;
        // One callback serves success and failure alike: the generic second parameter accepts
        // whatever either passes, so a refused request also yields its status and body instead of
        // running into the timeout.
        const auto record = [&answer](const APIOperation& operation, const auto&) {
            answer.body = operation.body;
            answer.status = operation.statusCode;
        };
        client.enqueue(request, record, record);
        // A timeout is recorded as a failure but still returns, with status -1; the callers'
        // comparison with 200 then ends their test.
        EXPECT_TRUE(waitUntil([&] { return answer.status != -1; }, 5 * WaitMs));
        return answer;
    }

    // The logo a person chose, as the application uploads it to the account's images.
    int uploadLogo(const StoreManager& manager, const QString& accountID, const QString& name, const QImage& logo)
    {
        // JPEG keeps the width and height of the picture but not its exact colours, so the logo
        // test can compare sizes only.
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "JPEG");
        const QByteArray boundary = "----=_Part_0_logo";
        // The entry's "partId" must equal the name of the form part that carries the bytes,
        // "part-1" below, and its "id" is the file name that a report's logo address ends with.
        const QJsonArray files{QJsonObject{{"category", "images"}, {"id", name}, {"partId", "part-1"}}};
        // A multipart body written by hand: the JSON list comes first, then the image. Each
        // delimiter is CRLF, two dashes and the boundary, and the last one also ends in two
        // dashes, which closes the body. The blank line after each part's header separates it from
        // the content.
        const QByteArray body = "\r\n--" + boundary +
                                "\r\nContent-Disposition: form-data; name=\"files\"; filename=\"files\"\r\n\r\n" +
                                QJsonDocument(files).toJson(QJsonDocument::Compact) + "\r\n--" + boundary +
                                "\r\nContent-Disposition: form-data; name=\"part-1\"; "
                                "filename=\"ExportLogo.jpeg\"\r\n\r\n" +
                                jpeg + "\r\n--" + boundary + "--\r\n";
        // The boundary is quoted in the header because it contains "=", which an unquoted
        // parameter value may not hold.
        return post(manager, accountID, QStringLiteral("images/images/"),
                    "multipart/form-data; boundary=\"" + boundary + "\"", body)
            .status;
    }

    // What a poppler tool prints about page 1 of the PDF.
    static QString poppler(const QString& tool, const QByteArray& pdf, const QStringList& options)
    {
        // The tools read a file by its name, so the PDF is written to a temporary one, which is
        // removed when this function returns.
        QTemporaryFile file;
        EXPECT_TRUE(file.open());
        file.write(pdf);
        // The file is still open while the tool reads it; without the flush, the end of the PDF
        // could still sit in the write buffer.
        file.flush();
        QProcess process;
        // "-f 1 -l 1" limits the tool to page 1. pdftotext needs "-" as its output name to print
        // to standard output, as it would otherwise write a text file; pdfimages with "-list"
        // prints by itself.
        process.start(
            tool, QStringList{QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1")} +
                      options + QStringList{file.fileName()} +
                      (tool.endsWith(QLatin1String("pdftotext")) ? QStringList{QStringLiteral("-")} : QStringList{}));
        EXPECT_TRUE(process.waitForFinished(WaitMs));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }
};

} // namespace

// Page 1 in the language the request asks for: its words, dates, counts and rates, the
// rates rounded as the application's screens round them (a bounce of 2,402 is no 0 %).
TEST_F(ReportPdfEndToEnd, PageOneReadsAsAReportInTheLanguageAsked)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::shared_ptr<StoreManager> manager = signIn();
    ASSERT_TRUE(manager);
    const std::optional<License> license = shop(*manager);
    ASSERT_TRUE(license);

    const struct
    {
        // Sent as Accept-Language. The second case names French first and English at a lower
        // weight, so French has to win.
        QByteArray language;
        // A label, its count and its rate are expected side by side, which ties each figure to its
        // name. Rates keep one decimal and lose a trailing zero: 0.0832639 reads 0.1%, 60.0000038
        // reads 60%, and 0.041632, which would round to zero, reads "< 0.1%".
        QStringList shown;
        // English words and number forms that must not slip into the French page. The title and
        // "Delivered" are not among them: the first comes from the report, the second from a key
        // without a translation.
        QStringList absent;
    } cases[] = {
        {"en",
         {"Spring offer report", "Campaign: Spring offer",
          "Period: from 17 December 2026, 15:53 UTC to 18 December 2026, 09:00 UTC", "Recipients 2,402", "Opens 6 0.2%",
          "Clicks 2 0.1%", "Clicks per open (reactivity) 33.3%", "Bounces 1 < 0.1%",
          "Unsubscriptions and complaints 2 0.1%", "Not enough measures yet", "Shared on Facebook 2", "Computer 60%",
          "Mobile 40%", "Windows 50%", "Mail application 66.7%", "Outlook 50%", "Delivered 2,398"},
         {}},
        // pdftotext gives the no-break spaces as blanks.
        {"fr-FR, en;q=0.8",
         {"Spring offer report", "Campagne : Spring offer",
          "Période : du 17 décembre 2026, 15:53 UTC au 18 décembre 2026, 09:00 UTC", "Destinataires 2 402",
          "Ouvertures 6 0,2 %", "Clics 2 0,1 %", "Clics par ouverture (réactivité) 33,3 %", "Erreurs 1 < 0,1 %",
          "Désinscriptions et plaintes 2 0,1 %", "Partagé sur Facebook 2", "Ordinateur 60 %", "Mobile 40 %",
          "Windows 50 %", "Logiciel de messagerie 66,7 %", "Outlook 50 %", "Autres chiffres", "Delivered 2 398"},
         {"Campaign:", "Period", "Figures", "Recipients", "Technology", "Opens", "2,402", "0.2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        const Answer answer = post(
            *manager, license->account->uid, QStringLiteral("users/stats/report"), "application/json",
            QJsonDocument(QJsonObject{{"accountid", license->account->uid}, {"userid", "u1"}, {"report", report()}})
                .toJson(QJsonDocument::Compact),
            c.language);
        ASSERT_EQ(answer.status, 200);
        // Checked before poppler runs, so that an answer of another kind fails here and not as a
        // tool's error.
        ASSERT_TRUE(answer.body.startsWith("%PDF"));
        // One blank between words, whatever the layout; ligatures the font drew ("ﬀ") read as their letters.
        const QString page = poppler(pdftotext, answer.body, {QStringLiteral("-layout")})
                                 .normalized(QString::NormalizationForm_KC)
                                 .simplified();
        for (const QString& shown : c.shown)
            EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();
        // Checked in both languages: no key, compact date or unrounded rate may reach the reader.
        for (const char* raw : {"general_stats", "general_behavior", "desktop_rate", "rate 0.", "20261217T155352Z",
                                "60.0000038146973", "total_recipient"})
            EXPECT_FALSE(page.contains(QLatin1String(raw))) << raw << "\n" << page.toStdString();
        for (const QString& english : c.absent)
            EXPECT_FALSE(page.contains(english)) << english.toStdString() << "\n" << page.toStdString();
    }
}

// The logo a person chose heads page 1, drawn from the image uploaded to the account,
// and the default logo when the person kept it (no upload, no address); without a logo,
// or with one the account does not hold, the page has no picture.
TEST_F(ReportPdfEndToEnd, TheChosenLogoHeadsPageOne)
{
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    if (pdfimages.isEmpty())
        GTEST_SKIP() << "pdfimages (poppler-utils) is not installed";
    const std::shared_ptr<StoreManager> manager = signIn();
    ASSERT_TRUE(manager);
    const std::optional<License> license = shop(*manager);
    ASSERT_TRUE(license);
    const QString account = license->account->uid;
    const QString name = QStringLiteral("logo_20261218_061500_AAAAAAAAAAAAAAAAAAAAAA.jpeg");
    QImage logo(160, 80, QImage::Format_RGB32);
    logo.fill(QColor(200, 30, 40));
    // The upload comes before all the cases, which share this one image; they differ in the flag
    // and the address.
    ASSERT_EQ(uploadLogo(*manager, account, name, logo), 200);

    const struct
    {
        const char* what;
        // The flag decides, not the address: "False" with the uploaded image's address still
        // expects no picture, while "True" with an empty address expects the default logo.
        const char* chosen;
        QString address;
        int images;
        // Left unset where no picture is expected, since the loop moves on before comparing it.
        QSize size;
    } cases[] = {
        {"the chosen logo", "True", QStringLiteral("http://images.example/%1/images/%2").arg(account, name), 1,
         QSize(160, 80)},
        {"the default logo", "True", QString(), 1, QSize(300, 100)},
        {"no logo chosen", "False", QStringLiteral("http://images.example/%1/images/%2").arg(account, name), 0, {}},
        {"no logo chosen, no address", "False", QString(), 0, {}},
        {"another account's image", "True", QStringLiteral("http://images.example/other/images/%1").arg(name), 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonObject asked = report();
        asked.insert("report_logo", c.chosen);
        asked.insert("report_logo_data", c.address);
        // The size asked for on the page is 40 by 20, but pdfimages lists the pixels of the
        // embedded image, so the uploaded logo must still come out as 160 by 80.
        asked.insert("report_logo_width", "40");
        asked.insert("report_logo_height", "20");
        const Answer answer =
            post(*manager, account, QStringLiteral("users/stats/report"), "application/json",
                 QJsonDocument(QJsonObject{{"accountid", account}, {"userid", "u1"}, {"report", asked}})
                     .toJson(QJsonDocument::Compact));
        ASSERT_EQ(answer.status, 200);
        ASSERT_TRUE(answer.body.startsWith("%PDF"));
        // "page num type width height …", after two header lines; a logo with transparency
        // comes with its mask, which is no picture of its own.
        QStringList rows = poppler(pdfimages, answer.body, {QStringLiteral("-list")})
                               .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                               .mid(2);
        // Collapsing the padding makes the type the third field: a row "1 0 image 160 80" stays,
        // while one of type "smask" goes.
        rows.removeIf([](const QString& row) { return row.simplified().section(u' ', 2, 2) != u"image"; });
        ASSERT_EQ(rows.size(), c.images) << rows.join(QLatin1Char('\n')).toStdString();
        // With no rows left there is no first one to read.
        if (c.images == 0)
            continue;
        const QStringList columns = rows.first().simplified().split(QLatin1Char(' '));
        // Ends the test before the fixed positions below could reach past the end of a short row.
        ASSERT_GE(columns.size(), 5);
        EXPECT_EQ(columns.at(2), QStringLiteral("image"));
        EXPECT_EQ(columns.at(3).toInt(), c.size.width());
        EXPECT_EQ(columns.at(4).toInt(), c.size.height());
    }
}
