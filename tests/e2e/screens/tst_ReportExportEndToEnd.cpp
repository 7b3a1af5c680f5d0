// The report export popin against the real service: a PDF with a custom logo saved
// where the save dialog points, an e-mailed report, the default and no logo, a failing
// service and a cancelled save dialog.
#include "EventLoopWait.h"
#include "LogCapture.h"
#include "ScreenGrab.h"
#include "ServiceAccount.h"
#include "ServiceProcess.h"
#include "TemporaryHome.h"

#include "api/APIHeaders.h"
#include "api/APISession.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/AccountSessionBuilder.h"
#include "session/Session.h"
#include "session/StoreManager.h"
#include "statistics/StatExportEmailPdfManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/reports/StatExportEmailPdfPopinController.h"
#include "ui/screen/Notification.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/shell/window/TarvonelWindow.h"
#include "ui/shell/window/TarvonelWindowController.h"

#include <QImage>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

// Keys the popin adds to the dictionary it is given. The export test requires each of them as a
// JSON string and counts them in the report's size.
const QStringList PopinKeys = {"email_object",
                               "email_recipient_emailadr",
                               "email_sender_email",
                               "email_sender_name",
                               "kind",
                               "report_campaign_object",
                               "report_campaign_sentDate",
                               "report_logo",
                               "report_logo_data",
                               "report_logo_width",
                               "report_logo_height",
                               "report_stats_editDate",
                               "report_title"};

// The report dictionary the campaign report's home tab builds.
QJsonObject figures()
{
    // Six top-level keys, none of them in PopinKeys. The size check of the export test adds the
    // two lists up, so a key common to both would break it.
    return QJsonObject{
        {"stats_type", "campaign"},
        {"routing_id", "r-20261201-0042"},
        {"general_stats", QJsonObject{{"recipients", 1250}, {"delivered", 1231}, {"bounces", 19}}},
        {"general_behavior", QJsonObject{{"opens", 612}, {"clicks", 148}, {"unsubscribes", 4}}},
        {"virality",
         QJsonObject{{"forwards", 12}, {"shares", QJsonArray{QJsonObject{{"network", "mail"}, {"count", 7}}}}}},
        {"technology", QJsonObject{{"desktop", 58.5}, {"mobile", 41.5}}},
    };
}

// A text of the service's database (first row, first column), empty when none.
QString serviceQuery(const QString& databasePath, const QString& sql)
{
    sqlite3* db = nullptr;
    QString value;
    // Read-only, as the database belongs to the running service and is only looked at here.
    if (sqlite3_open_v2(databasePath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // Waits up to two seconds for a lock held by the service before giving up.
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* statement = nullptr;
        // The three conditions run in order: the statement compiles, it has a row, and the first
        // column is not NULL. The text belongs to the statement, so it is copied into value before
        // the statement is finalized.
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    // Reached on every path, a failed open included: SQLite can leave a handle to release even
    // then, and closing a null one does nothing.
    sqlite3_close(db);
    return value;
}

} // namespace

// One session and one window serve all the tests, while each test makes its own popin. The tests
// also share m_files, and the failed upload reads the logo that the custom logo test wrote there,
// so their order matters.
class tst_ReportExportEndToEnd : public QObject
{
    Q_OBJECT

private:
    TemporaryHome m_home;
    QTemporaryDir m_serviceData;
    QTemporaryDir m_files;
    // Initialised with the path of m_serviceData, so it has to stay below it.
    ServiceProcess m_service{m_serviceData.path()};
    std::shared_ptr<StoreManager> m_manager;
    std::unique_ptr<TarvonelWindowController> m_window;
    QStringList m_opened;
    // What the save panel answers with. Left empty, it stands for a cancelled dialog.
    QString m_savePath;
    // Never put back to zero: a test notes the value before the click and compares afterwards.
    int m_saveDialogs = 0;

    QString query(const QString& sql) const { return serviceQuery(m_service.databasePath(), sql); }
    // A query that fails gives an empty text and so 0, the same as an empty table. The tests
    // compare with a count taken earlier.
    int reportCount() const { return query(QStringLiteral("SELECT count(*) FROM report_requests")).toInt(); }
    // Reads the request with the highest id, so it must be called after the export has ended, or
    // it returns the one before.
    QJsonObject lastReport() const
    {
        return QJsonDocument::fromJson(
                   query(QStringLiteral("SELECT report FROM report_requests ORDER BY id DESC LIMIT 1")).toUtf8())
            .object();
    }

    std::shared_ptr<StatExportEmailPdfPopinController> showPopin()
    {
        auto popin = PopinContentController::create<StatExportEmailPdfPopinController>(
            AccountContext::fromOpenedSession(Session::storeManager()), m_window.get());
        // The date is fixed and in UTC, so it depends on neither the clock nor the machine's time
        // zone. The date, the name and the figures are all set before the popin is displayed; the
        // suggested title is made with the name, as "Report: Winter sale".
        popin->setSentDate(QDateTime(QDate(2026, 12, 1), QTime(9, 30), Qt::UTC));
        popin->setCampaignName(QStringLiteral("Winter sale"));
        popin->setExportDictionary(figures());
        // Over the main window's screen, as the campaign report's home tab shows it.
        PopinManager::instance().display(popin, m_window->centralView());
        return popin;
    }

    // Asks the service to fail the next requests of a kind, count times: "report" for the report
    // itself, "image" for the logo's upload. It needs an open session for its header and must be
    // called before the click that is to fail.
    void scriptFailures(const QString& kind, int count)
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_service.baseURL() + QStringLiteral("standin/failures/") + kind));
        request.setRawHeader("Authorization", APIHeaders::authorization());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = network.post(request, QJsonDocument(QJsonObject{{"count", count}}).toJson());
        // The checks return from this helper only, which is why it is void; the calling test goes
        // on, already marked as failed.
        QVERIFY(waitUntil([&] { return reply->isFinished(); }, ServiceProcess::WaitMs));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        reply->deleteLater();
    }

    // The image the service serves at the path of an address.
    QImage servedImage(const QString& address)
    {
        QNetworkAccessManager network;
        // Only the path of the address is kept, since its host is the image domain and not the
        // local service. Without its first slash, "/42/images/logo.jpeg" becomes
        // "42/images/logo.jpeg", a relative path that is added to the base address instead of
        // replacing the path it has.
        QNetworkRequest request(QUrl(m_service.baseURL()).resolved(QUrl(QUrl(address).path().mid(1))));
        request.setRawHeader("Authorization", APIHeaders::authorization());
        QNetworkReply* reply = network.get(request);
        // A timeout is not reported here: the picture then comes out null and the caller's
        // comparison of sizes fails.
        waitUntil([&] { return reply->isFinished(); }, ServiceProcess::WaitMs);
        const QImage image = QImage::fromData(reply->readAll(), "JPEG");
        reply->deleteLater();
        return image;
    }

    // Goes through Qt's mouse events at the button's centre, so a button that is disabled stays
    // without effect.
    static void click(PointingHandCursorButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }

private slots:
    void initTestCase()
    {
        // Set first, because the tests compare with English texts such as the report's title.
        Strings::setLanguage(QStringLiteral("en"));
        Notification::setEndDelayMilliseconds(50);
        QVERIFY(SettingsManager::paths().has_value());
        QVERIFY(m_service.start());
        AccountSessionBuilder::install();
        m_manager = serviceaccount::signIn(ServiceProcess::WaitMs);
        QVERIFY(m_manager);
        // The window is built after the license is opened, and showPopin takes its context from
        // this session.
        QVERIFY(m_manager->loginToLicense(serviceaccount::shopLicense(*m_manager)));
        QVERIFY(Session::isValid());
        m_window = std::make_unique<TarvonelWindowController>();
        m_window->window()->resize(1000, 760);
        m_window->centerOnScreenAndSetVisible();
        // Stands in for the save dialog and answers at once. A suggested name other than the
        // expected one gets an empty path, which the popin takes as a cancellation, so a wrong
        // suggestion makes the export tests fail.
        StatExportEmailPdfPopinController::setSavePanel([this](QWidget*, const QString& suggested,
                                                               const std::function<void(const QString&)>& chosen) {
            ++m_saveDialogs;
            // The dialog suggests the report's file name.
            chosen(suggested == Strings::text(QStringLiteral("UcStatExportEmailPdf_ExportPdfFileName")) ? m_savePath
                                                                                                        : QString());
        });
        StatExportEmailPdfPopinController::setFileOpener([this](const QString& path) { m_opened << path; });
    }

    // The three replacements are static and outlive the tests, and two of them capture this
    // object. The window goes while the session is still open, and the sign-out ends the wait
    // whether it succeeds or not.
    void cleanupTestCase()
    {
        StatExportEmailPdfPopinController::setSavePanel({});
        StatExportEmailPdfPopinController::setFileOpener({});
        StatExportEmailPdfPopinController::setOpenPanel({});
        m_window.reset();
        bool out = false;
        m_manager->logoutWithSuccess([&] { out = true; }, [&] { out = true; });
        QVERIFY(waitUntil([&] { return out; }, ServiceProcess::WaitMs));
    }

    void theLogoUploadHasTheServicesMultipartShape()
    {
        // The length is given because these are raw bytes: four bytes of header and the eleven
        // characters of " jpeg bytes" make 15.
        const QByteArray jpeg("\xFF\xD8\xFF\xE0 jpeg bytes", 15);
        // The date is passed in, so the file name can be checked: 14 December 2026 at 18:05:09
        // gives logo_20261214_180509_ and then 22 characters that vary.
        const auto upload = StatExportEmailPdfManager::logoUpload(
            m_manager->apiSessionFacts(), nullptr, jpeg, QDateTime(QDate(2026, 12, 14), QTime(18, 5, 9), Qt::UTC));
        QVERIFY(upload.boundary.startsWith("----=_Part_0_"));
        // The prefix checked above has 13 characters and 22 varying ones follow, 35 in all.
        QCOMPARE(upload.boundary.size(), 13 + 22);
        QVERIFY(QRegularExpression(QStringLiteral("^logo_20261214_180509_[A-Za-z0-9_-]{22}\\.jpeg$"))
                    .match(upload.fileName)
                    .hasMatch());
        QCOMPARE(upload.partId.size(), 22);
        // QJsonObject keeps its keys sorted and the compact form has no spaces, so the bytes are
        // the same whatever the order of these inserts.
        QJsonObject entry;
        entry.insert(QStringLiteral("category"), QStringLiteral("images"));
        entry.insert(QStringLiteral("id"), upload.fileName);
        entry.insert(QStringLiteral("partId"), upload.partId);
        const QByteArray files = QJsonDocument(QJsonArray{entry}).toJson(QJsonDocument::Compact);
        // The body is compared byte for byte. It opens with a line break before the first
        // boundary, an empty line ends the headers of each part, and the last boundary closes with
        // two more dashes. The first part is the JSON list, whose partId is the name of the second
        // part, the one with the picture's bytes.
        const QByteArray expected = "\r\n--" + upload.boundary +
                                    "\r\n"
                                    "Content-Disposition: form-data; name=\"files\"; filename=\"files\"\r\n\r\n" +
                                    files + "\r\n--" + upload.boundary +
                                    "\r\n"
                                    "Content-Disposition: form-data; name=\"" +
                                    upload.partId.toUtf8() + "\"; filename=\"ExportLogo.jpeg\"\r\n\r\n" + jpeg +
                                    "\r\n--" + upload.boundary + "--\r\n";
        QCOMPARE(upload.body, expected);
        // The address is made of the image domain, the account's id and the same file name that
        // the JSON list gives as id.
        QCOMPARE(upload.address,
                 QStringLiteral("http://%1/%2/images/%3")
                     .arg(Session::currentDefaultImageDomain(), Session::currentAccountID(), upload.fileName));
    }

    void aPdfWithACustomLogoIsSavedWhereTheDialogPoints()
    {
        // A 1200 × 300 logo, chosen in the open dialog.
        QImage wide(1200, 300, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the whole picture is filled before the square is
        // drawn.
        wide.fill(QColor(30, 90, 160));
        {
            // The inner block ends the painter before the picture is saved below.
            QPainter painter(&wide);
            painter.fillRect(QRect(40, 40, 220, 220), QColor(250, 170, 40));
        }
        // Stays in m_files after this test, where aFailedLogoUploadFailsTheExportBeforeAnyReport
        // loads it again.
        const QString logoPath = m_files.filePath(QStringLiteral("wide-logo.png"));
        QVERIFY(wide.save(logoPath));
        // The path is captured by value: the panel stays set after this function has returned,
        // until cleanupTestCase.
        StatExportEmailPdfPopinController::setOpenPanel([logoPath](QWidget*) { return logoPath; });
        // Saving over an earlier file replaces it.
        m_savePath = m_files.filePath(QStringLiteral("Winter sale report.pdf"));
        // Old text at the same path: the check for "%PDF-" at the start of the file later shows
        // that it was replaced and not added to.
        QFile earlier(m_savePath);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an older report");
        earlier.close();

        const auto popin = showPopin();
        QVERIFY(popin->isLogoChosen());
        QVERIFY(!popin->isEmailChosen());
        QCOMPARE(popin->reportTitle()->text(), QStringLiteral("Report: Winter sale"));
        click(popin->editLogoButton());
        QVERIFY(waitUntil([&] { return !popin->isDefaultLogo(); }));
        // The picture is reduced with its proportions kept: 1200 by 300 divided by 4 gives 300 by
        // 75.
        QCOMPARE(popin->image().size(), QSize(300, 75));
        QVERIFY(!grabScreen(m_window->window(), QStringLiteral("report_export_pdf_logo")).isEmpty());

        // Both counts are taken before the click, as other tests may already have added rows; one
        // more of each is expected afterwards.
        const int reports = reportCount();
        const int images = query(QStringLiteral("SELECT count(*) FROM report_images")).toInt();
        // Captures from here on, so the lines checked at the end are those of this export.
        LogCapture log;
        m_opened.clear();
        QVERIFY(popin->okButton()->isEnabled());
        click(popin->okButton());
        // Checked without running the event loop first: the popin must lock itself during the
        // click, before any answer can come, so that a second press or a changed title cannot slip
        // in.
        QVERIFY(popin->isBusy());
        QVERIFY(!popin->reportTitle()->isEnabled());
        QVERIFY(popin->lockButtons());
        // The popin closes only after a successful export, so the file and the service's rows can
        // be read from here on.
        QVERIFY(waitUntil([&] { return !popin->isDisplayed(); }, ServiceProcess::WaitMs));

        // Saved where the dialog pointed, and opened.
        QCOMPARE(m_opened, QStringList{m_savePath});
        QFile saved(m_savePath);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("%PDF-"));
        QProcess render;
        const QString pagePrefix = m_files.filePath(QStringLiteral("page"));
        // Draws the first page as page-1.png, which shows that the file can be rendered and does
        // not merely start like a PDF.
        render.start(QStringLiteral("pdftoppm"), {"-f", "1", "-l", "1", "-r", "60", "-png", m_savePath, pagePrefix});
        QVERIFY(render.waitForFinished(60'000));
        QCOMPARE(render.exitCode(), 0);
        const QImage page(pagePrefix + QStringLiteral("-1.png"));
        QVERIFY(!page.isNull());
        QVERIFY(page.save(qEnvironmentVariable("TARVONEL_SCREENS_DIR", QStringLiteral("screens")) +
                          QStringLiteral("/report_export_pdf_page1.png")));

        // The service got the figures and the popin's thirteen keys.
        QCOMPARE(reportCount(), reports + 1);
        const QJsonObject report = lastReport();
        for (const QString& key : figures().keys())
            QCOMPARE(report.value(key), figures().value(key));
        // Each value must be a string, the logo's width and height included, which is why those
        // are turned into numbers below.
        for (const QString& key : PopinKeys)
            QVERIFY2(report.value(key).isString(), qPrintable(key));
        // Six figures and thirteen popin keys make 19; a key too many would pass the two loops but
        // not this line.
        QCOMPARE(report.size(), figures().size() + PopinKeys.size());
        QCOMPARE(report.value("kind").toString(), QStringLiteral("PDF"));
        QCOMPARE(report.value("report_title").toString(), QStringLiteral("Report: Winter sale"));
        QCOMPARE(report.value("report_campaign_object").toString(), QStringLiteral("Winter sale"));
        QCOMPARE(report.value("report_logo").toString(), QStringLiteral("True"));
        QVERIFY(report.value("report_logo_width").toString().toDouble() > 0);
        // The size sent keeps the proportions of the picture, 1200 / 300 = 4. The width was
        // checked to be above zero first.
        QCOMPARE(report.value("report_logo_width").toString().toDouble() /
                     report.value("report_logo_height").toString().toDouble(),
                 4.0);

        // The logo was uploaded first: the service found it when it drew the report, and
        // serves it at the address the report refers to.
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM report_images")).toInt(), images + 1);
        QCOMPARE(query(QStringLiteral("SELECT logo_found FROM report_requests ORDER BY id DESC LIMIT 1")),
                 QStringLiteral("1"));
        const QString address = report.value("report_logo_data").toString();
        QVERIFY(address.startsWith(QStringLiteral("http://%1/%2/images/logo_")
                                       .arg(Session::currentDefaultImageDomain(), Session::currentAccountID())));
        // The picture served has the reduced size, so it is the popin's 300 by 75 picture that was
        // uploaded and not the file of 1200 by 300.
        QCOMPARE(servedImage(address).size(), QSize(300, 75));

        // Neither the session's token nor the license key reaches the log.
        const APISessionFacts facts = m_manager->apiSessionFacts();
        // Goes through the five levels one by one, as messages() returns the lines of the level it
        // is given.
        for (int flag : {QVLog::Error, QVLog::Warn, QVLog::Info, QVLog::Debug, QVLog::Verbose}) {
            for (const QString& line : log.messages(flag)) {
                QVERIFY2(!line.contains(facts.token) && !line.contains(facts.licenseKey), qPrintable(line));
                // The header's value is looked for without its first six characters, so a line
                // that holds only the rest of it fails as well.
                QVERIFY2(!line.contains(QString::fromLatin1(APIHeaders::authorization().mid(6))), qPrintable(line));
            }
        }
        // Shows that the capture did receive lines of this account; with an empty log the loops
        // above would pass without checking anything.
        QVERIFY(log.has(QVLog::Info, QStringLiteral("[aid:%1-uid:").arg(facts.accountID)));
    }

    void anEmailedReportWithoutLogoCarriesEmptyLogoFields()
    {
        const auto popin = showPopin();
        click(popin->reportEmailButton());
        QVERIFY(popin->isEmailChosen());
        QVERIFY(popin->personnalizationMessageView()->isVisible());
        click(popin->noButton());
        QVERIFY(!popin->isLogoChosen());
        QVERIFY(!popin->logoView()->isVisible());
        // The sender comes from the session; the recipient is still missing.
        QCOMPARE(popin->fromEmail()->text(), m_manager->store().username.value_or(QString()));
        // With the e-mail chosen, the button stays off until there is a recipient, even though the
        // sender is filled in.
        QVERIFY(!popin->okButton()->isEnabled());
        popin->recipientEmail()->setFocus();
        // Typed key by key into the focused field, so the popin hears of the change as it would
        // from a keyboard and turns the button on.
        QTest::keyClicks(popin->recipientEmail(), QStringLiteral("boss@atelier-lumiere.example"));
        QVERIFY(popin->okButton()->isEnabled());
        QVERIFY(!grabScreen(m_window->window(), QStringLiteral("report_export_email")).isEmpty());

        // Taken before the click to show that neither an upload nor a save dialog takes place for
        // this report.
        const int images = query(QStringLiteral("SELECT count(*) FROM report_images")).toInt();
        const int dialogs = m_saveDialogs;
        click(popin->okButton());
        QVERIFY(waitUntil([&] { return !popin->isDisplayed(); }, ServiceProcess::WaitMs));
        QCOMPARE(m_saveDialogs, dialogs); // nothing to save for an e-mail
        const QJsonObject report = lastReport();
        QCOMPARE(report.value("kind").toString(), QStringLiteral("EMAIL"));
        QCOMPARE(report.value("email_recipient_emailadr").toString(), QStringLiteral("boss@atelier-lumiere.example"));
        QCOMPARE(report.value("report_logo").toString(), QStringLiteral("False"));
        QCOMPARE(report.value("report_logo_data").toString(), QString());
        // Without a logo the sizes are still sent, as the string "0", so the report keeps all its
        // keys.
        QCOMPARE(report.value("report_logo_width").toString(), QStringLiteral("0"));
        QCOMPARE(report.value("report_logo_height").toString(), QStringLiteral("0"));
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM report_images")).toInt(), images);
    }

    // The default logo differs from no logo by its fields: report_logo is "True" with a width
    // above zero, while no picture is uploaded and no address is given.
    void theDefaultLogoIsNotUploaded()
    {
        m_savePath = m_files.filePath(QStringLiteral("default-logo.pdf"));
        const auto popin = showPopin();
        QVERIFY(popin->isDefaultLogo());
        const int images = query(QStringLiteral("SELECT count(*) FROM report_images")).toInt();
        click(popin->okButton());
        QVERIFY(waitUntil([&] { return !popin->isDisplayed(); }, ServiceProcess::WaitMs));
        const QJsonObject report = lastReport();
        QCOMPARE(report.value("report_logo").toString(), QStringLiteral("True"));
        QCOMPARE(report.value("report_logo_data").toString(), QString());
        QVERIFY(report.value("report_logo_width").toString().toDouble() > 0);
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM report_images")).toInt(), images);
        QVERIFY(QFile::exists(m_savePath));
    }

    void aServiceFailureShowsTheErrorAndThePopinStaysUsable()
    {
        m_savePath = m_files.filePath(QStringLiteral("after-failure.pdf"));
        const auto popin = showPopin();
        // One failure only, so the second press below meets a service that answers.
        scriptFailures(QStringLiteral("report"), 1);
        const int dialogs = m_saveDialogs;
        click(popin->okButton());
        QVERIFY(waitUntil([&] { return !popin->isBusy(); }, ServiceProcess::WaitMs));
        QVERIFY(popin->isDisplayed());
        // The dialog is not opened when the report fails: the path is asked for only once the
        // service has delivered the PDF.
        QCOMPARE(m_saveDialogs, dialogs);
        QCOMPARE(popin->notification()->name(), Strings::text(QStringLiteral("UcStatExportEmailPdf_ExportError")));
        QVERIFY(popin->okButton()->isEnabled());
        // The lock put on at the click has to be lifted after a failure, for the fields as well as
        // the button.
        QVERIFY(popin->reportTitle()->isEnabled());
        QVERIFY(!grabScreen(m_window->window(), QStringLiteral("report_export_failed")).isEmpty());

        // Confirmed again, it goes through.
        click(popin->okButton());
        QVERIFY(waitUntil([&] { return !popin->isDisplayed(); }, ServiceProcess::WaitMs));
        QVERIFY(QFile::exists(m_savePath));
    }

    void aFailedLogoUploadFailsTheExportBeforeAnyReport()
    {
        const auto popin = showPopin();
        // Loads the file directly, without the open panel. The picture was written by
        // aPdfWithACustomLogoIsSavedWhereTheDialogPoints, which has to run before this test.
        popin->loadLogo(m_files.filePath(QStringLiteral("wide-logo.png")));
        QVERIFY(waitUntil([&] { return !popin->isDefaultLogo(); }));
        scriptFailures(QStringLiteral("image"), 1);
        const int reports = reportCount();
        click(popin->okButton());
        QVERIFY(waitUntil([&] { return !popin->isBusy(); }, ServiceProcess::WaitMs));
        QVERIFY(popin->isDisplayed());
        // The upload comes before the report, so its failure stops the export and the service
        // records no request.
        QCOMPARE(reportCount(), reports);
        QCOMPARE(popin->notification()->name(), Strings::text(QStringLiteral("UcStatExportEmailPdf_ExportError")));
        QVERIFY(popin->okButton()->isEnabled());
        // A failed export leaves the popin open, and the window is shared, so it is closed here
        // for the next test.
        popin->close();
    }

    void cancellingTheSaveDialogBringsThePopinBack()
    {
        // With an empty path the save panel answers as a cancelled dialog does.
        m_savePath.clear();
        const auto popin = showPopin();
        const int dialogs = m_saveDialogs;
        click(popin->okButton());
        QVERIFY(waitUntil([&] { return !popin->isBusy(); }, ServiceProcess::WaitMs));
        // The dialog was asked exactly once, so the export got as far as the save step before it
        // was cancelled.
        QCOMPARE(m_saveDialogs, dialogs + 1);
        QVERIFY(popin->isDisplayed());
        QVERIFY(popin->okButton()->isEnabled());
        QVERIFY(popin->reportPdfButton()->isEnabled());
        QVERIFY(!popin->lockButtons());
        // A cancellation has its own message, distinct from the error shown when the service
        // fails.
        QCOMPARE(popin->notification()->name(), Strings::text(QStringLiteral("UcStatExportEmailPdf_ExportCancelled")));
        QVERIFY(!grabScreen(m_window->window(), QStringLiteral("report_export_cancelled")).isEmpty());
        popin->close();
    }
};

QTEST_MAIN(tst_ReportExportEndToEnd)
#include "tst_ReportExportEndToEnd.moc"
