// The campaign report's export from its home tab against the real service: the report
// document of a seeded campaign reaches the service as the golden file holds it, a PDF
// comes back that renders, and a failing service leaves the popin usable.
#include "EventLoopWait.h"
#include "ReportTabFixture.h"
#include "ScreenGrab.h"
#include "ServiceAccount.h"
#include "ServiceProcess.h"

#include "api/APIHeaders.h"
#include "core/SettingsManager.h"
#include "session/AccountSessionBuilder.h"
#include "session/Session.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/reports/CampaignReportHomeViewController.h"
#include "ui/reports/StatExportEmailPdfPopinController.h"
#include "ui/screen/Notification.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/shell/window/TarvonelWindow.h"
#include "ui/shell/window/TarvonelWindowController.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

// What the popin adds to the home tab's document.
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

// Returns the first column of the first row as text. A database that does not open, a statement
// that does not compile, no row and a NULL value all give an empty string, so a caller cannot tell
// them apart. Opened read-only, the service's data cannot be changed from here.
QString serviceQuery(const QString& databasePath, const QString& sql)
{
    sqlite3* db = nullptr;
    QString value;
    if (sqlite3_open_v2(databasePath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // The service process works on the same database: a lock it holds is waited for up to 2000
        // milliseconds instead of failing the read at once.
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        // Finalized before the connection is closed, as SQLite refuses to close one that still has
        // statements. Finalizing a null statement, left by a failed prepare, does nothing.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

// A golden file that cannot be opened or parsed gives an empty object, so the comparison with a
// filled report fails instead of being skipped.
QJsonObject golden()
{
    QFile file(QStringLiteral(TARVONEL_REPORTS_GOLDEN_DIR "/report_document.json"));
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

} // namespace

// The session, the window and the home tab are opened once and shared by the tests. Each test asks
// the tab for its own popin and sees it closed at the end, so the next one starts from the bare
// tab.
class tst_ReportExportDocumentEndToEnd : public QObject
{
    Q_OBJECT

private:
    TemporaryHome m_home;
    QTemporaryDir m_serviceData;
    QTemporaryDir m_files;
    // Takes the path of m_serviceData, which therefore has to be declared above it.
    ServiceProcess m_service{m_serviceData.path()};
    std::shared_ptr<StoreManager> m_manager;
    std::unique_ptr<TarvonelWindowController> m_window;
    std::unique_ptr<reporttab::Host> m_host;
    std::unique_ptr<CampaignReportHomeViewController> m_tab;
    // The host is given a pointer to this navigator. Its list of popins grows from one test to the
    // next, which is why exportFromHome compares with the size before the click.
    FakeNavigator m_navigator;
    // Paths handed to the file opener, which records them and opens nothing. A test clears the
    // list before an export whose openings it compares.
    QStringList m_opened;
    // The answer of the save panel set in initTestCase. It is read when the panel is asked, so a
    // test sets it before pressing the OK button.
    QString m_savePath;

    // The row with the highest id is the latest request. No row, or text that is not a JSON
    // object, gives an empty object.
    QJsonObject lastReport() const
    {
        return QJsonDocument::fromJson(serviceQuery(m_service.databasePath(),
                                                    QStringLiteral("SELECT report FROM report_requests ORDER BY id "
                                                                   "DESC LIMIT 1"))
                                           .toUtf8())
            .object();
    }

    // Posts the count to standin/failures/ followed by the kind, so "report" with 1 asks for one
    // failure of the report. The header comes from the current session, so a sign-in must come
    // first. A failed check leaves only this helper: the test is marked as failed but its next
    // lines still run.
    void scriptFailures(const QString& kind, int count)
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_service.baseURL() + QStringLiteral("standin/failures/") + kind));
        request.setRawHeader("Authorization", APIHeaders::authorization());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = network.post(request, QJsonDocument(QJsonObject{{"count", count}}).toJson());
        QVERIFY(waitUntil([&] { return reply->isFinished(); }, ServiceProcess::WaitMs));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        reply->deleteLater();
    }

    // The home tab's export button pressed: the popin it hands to the window.
    std::shared_ptr<StatExportEmailPdfPopinController> exportFromHome()
    {
        // Exactly one more popin has to arrive, and of the export's type; none in time, two at
        // once or another type all give null, which the tests check first.
        const qsizetype before = m_navigator.popins.size();
        QTest::mouseClick(m_tab->generateReportButton(), Qt::LeftButton);
        // The document is read off the GUI thread: the popin comes once it is there.
        if (!waitUntil([&] { return m_navigator.popins.size() > before; }, ServiceProcess::WaitMs) ||
            m_navigator.popins.size() != before + 1)
            return nullptr;
        auto popin = std::dynamic_pointer_cast<StatExportEmailPdfPopinController>(m_navigator.popins.last());
        // As the window shows a screen's popin.
        PopinManager::instance().display(popin, m_window->centralView());
        return popin;
    }

    // Sends a real press and release to the middle of the button, so a disabled button does not
    // react.
    static void click(PointingHandCursorButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }

private slots:
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("en"));
        Notification::setEndDelayMilliseconds(50);
        QVERIFY(SettingsManager::paths().has_value());
        QVERIFY(m_service.start());
        AccountSessionBuilder::install();
        // The account must be signed in and its license opened before the lines below, which read
        // the session for the account's id and for the context.
        m_manager = serviceaccount::signIn(ServiceProcess::WaitMs);
        QVERIFY(m_manager);
        QVERIFY(m_manager->loginToLicense(serviceaccount::shopLicense(*m_manager)));
        m_window = std::make_unique<TarvonelWindowController>();
        m_window->window()->resize(1000, 760);
        m_window->centerOnScreenAndSetVisible();
        // Replaces the save dialog by an immediate answer. Both replacements are static and
        // capture this object, so cleanupTestCase takes them away.
        StatExportEmailPdfPopinController::setSavePanel(
            [this](QWidget*, const QString&, const std::function<void(const QString&)>& chosen) {
                chosen(m_savePath);
            });
        StatExportEmailPdfPopinController::setFileOpener([this](const QString& path) { m_opened << path; });

        // The seeded campaign's home tab, its figures loaded.
        const QString account = Session::currentAccountID();
        // The campaign is seeded under the account just signed in. Its figures end up in the
        // document compared with the golden file, so the two have to change together.
        const QString campaign = reporttab::seedCampaign({{0, 0, 2}, {1, 1, 1}}, account);
        QVERIFY(!campaign.isEmpty());
        m_host = std::make_unique<reporttab::Host>(AccountContext::fromOpenedSession(m_manager), campaign);
        // Set before the tab is built on the host, so that the tab finds it when its export button
        // is pressed.
        m_host->navigator = &m_navigator;
        m_tab = std::make_unique<CampaignReportHomeViewController>(*m_host);
        m_host->show(*m_tab);
        m_host->waitLoaded();
        // Loading must be over and the tab no longer stale, for up to 30 seconds, before a test
        // exports from it.
        QTRY_VERIFY_WITH_TIMEOUT(!m_tab->isStale(), 30'000);
    }

    // The tab is built on the host, so it goes first, then the host and the window, all while the
    // session is still open. The sign-out comes last, and either of its outcomes ends the wait.
    void cleanupTestCase()
    {
        StatExportEmailPdfPopinController::setSavePanel({});
        StatExportEmailPdfPopinController::setFileOpener({});
        m_tab.reset();
        m_host.reset();
        m_window.reset();
        bool out = false;
        m_manager->logoutWithSuccess([&] { out = true; }, [&] { out = true; });
        QVERIFY(waitUntil([&] { return out; }, ServiceProcess::WaitMs));
    }

    void thePdfOfTheHomeTabsDocumentComesBackAndRenders()
    {
        const auto popin = exportFromHome();
        QVERIFY(popin);
        QCOMPARE(popin->campaignName(), QStringLiteral("Winter sale"));
        // Compared before the export: at this point the dictionary has none of the popin's own
        // keys.
        QCOMPARE(popin->exportDictionary(), golden());
        QVERIFY(!popin->isEmailChosen());
        QVERIFY(!grabScreen(m_window->window(), QStringLiteral("report_export_popin_from_home")).isEmpty());

        m_savePath = m_files.filePath(QStringLiteral("Winter sale report.pdf"));
        m_opened.clear();
        click(popin->okButton());
        // The popin closes by itself only when the export succeeds; a failure would leave it
        // displayed and let this wait run out.
        QVERIFY(waitUntil([&] { return !popin->isDisplayed(); }, ServiceProcess::WaitMs));
        QCOMPARE(m_opened, QStringList{m_savePath});

        // The service got the document as the tab built it, with the popin's keys.
        QJsonObject report = lastReport();
        QCOMPARE(report.value("kind").toString(), QStringLiteral("PDF"));
        // The popin's keys are taken out and the rest must equal the golden document, so a key
        // that is in neither list fails the comparison.
        for (const QString& key : PopinKeys)
            report.remove(key);
        QCOMPARE(report, golden());

        QProcess render;
        const QString pagePrefix = m_files.filePath(QStringLiteral("page"));
        // Poppler's pdftoppm draws page 1 at 60 dots per inch and adds "-1.png" to the prefix,
        // which gives page-1.png. It pads the number when the document has ten pages or more.
        render.start(QStringLiteral("pdftoppm"), {"-f", "1", "-l", "1", "-r", "60", "-png", m_savePath, pagePrefix});
        // Also false when the tool could not be started, so a machine without Poppler fails here.
        QVERIFY(render.waitForFinished(60'000));
        QCOMPARE(render.exitCode(), 0);
        const QImage page(pagePrefix + QStringLiteral("-1.png"));
        QVERIFY(!page.isNull());
        QVERIFY(page.save(qEnvironmentVariable("TARVONEL_SCREENS_DIR", QStringLiteral("screens")) +
                          QStringLiteral("/report_export_from_home_page1.png")));
    }

    // Exported from a French interface with the default logo kept: the service draws the
    // PDF in French, its rates in French, and heads it with the default logo.
    void aPdfAskedInFrenchReadsFrenchAndCarriesTheDefaultLogo()
    {
        Strings::setLanguage(QStringLiteral("fr"));
        // The other tests expect English texts. The guard restores the language even when a failed
        // check returns early.
        const auto english = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        const auto popin = exportFromHome();
        QVERIFY(popin);
        m_savePath = m_files.filePath(QStringLiteral("Rapport Winter sale.pdf"));
        m_opened.clear();
        click(popin->okButton());
        QVERIFY(waitUntil([&] { return !popin->isDisplayed(); }, ServiceProcess::WaitMs));
        QCOMPARE(m_opened, QStringList{m_savePath});
        QCOMPARE(lastReport().value("report_logo").toString(), QStringLiteral("True"));
        QCOMPARE(lastReport().value("report_logo_data").toString(), QString());

        // Runs a Poppler tool on the first page only and returns what it prints. A tool that fails
        // prints nothing useful, and the checks on the text or on the rows then fail.
        const auto poppler = [this](const QString& tool, const QStringList& options) {
            QProcess process;
            process.start(tool, QStringList{"-f", "1", "-l", "1"} + options);
            process.waitForFinished(60'000);
            return QString::fromUtf8(process.readAllStandardOutput());
        };
        // The "-" sends the text to standard output. Normalization form KC turns ligatures and
        // no-break spaces into plain letters and spaces, so the labels can be found whatever form
        // the PDF uses.
        const QString page = poppler(QStringLiteral("pdftotext"), {m_savePath, QStringLiteral("-")})
                                 .normalized(QString::NormalizationForm_KC);
        for (const char* french : {"Campagne :", "Période : du", "Chiffres", "Destinataires", "Ouvertures"})
            QVERIFY2(page.contains(QString::fromUtf8(french)), qPrintable(page));
        // The French labels alone would not rule out a page that mixes both languages.
        for (const char* english : {"Campaign:", "Period:", "Figures", "Recipients"})
            QVERIFY2(!page.contains(QString::fromUtf8(english)), qPrintable(page));
        // "page num type …" after two header lines: the logo, with its transparency's mask.
        QStringList images = poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), m_savePath})
                                 .split(u'\n', Qt::SkipEmptyParts)
                                 .mid(2);
        // The columns are padded with several spaces, which simplified() brings down to one, so
        // that field 2, counted from zero, is the type. A row starting "1 1 smask" is dropped and
        // one starting "1 0 image" stays.
        images.removeIf([](const QString& row) { return row.simplified().section(u' ', 2, 2) != u"image"; });
        QCOMPARE(images.size(), 1);
    }

    void aServiceFailureShowsTheErrorAndThePopinStaysUsable()
    {
        const auto popin = exportFromHome();
        QVERIFY(popin);
        // One failure only: the first press uses it up and the second press goes through.
        scriptFailures(QStringLiteral("report"), 1);
        m_savePath = m_files.filePath(QStringLiteral("after-failure.pdf"));
        click(popin->okButton());
        // Waits for the end of the work and not for the popin to close, since after a failure it
        // stays open.
        QVERIFY(waitUntil([&] { return !popin->isBusy(); }, ServiceProcess::WaitMs));
        QVERIFY(popin->isDisplayed());
        QCOMPARE(popin->notification()->name(), Strings::text(QStringLiteral("UcStatExportEmailPdf_ExportError")));
        QVERIFY(popin->okButton()->isEnabled());
        // A failed export leaves no file at the chosen path, not even an empty one.
        QVERIFY(!QFile::exists(m_savePath));
        // Again, once the service answers: the same document goes.
        click(popin->okButton());
        QVERIFY(waitUntil([&] { return !popin->isDisplayed(); }, ServiceProcess::WaitMs));
        QVERIFY(QFile::exists(m_savePath));
    }
};

QTEST_MAIN(tst_ReportExportDocumentEndToEnd)
#include "tst_ReportExportDocumentEndToEnd.moc"
