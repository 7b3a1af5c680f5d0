// Pages brought in as a send's message, from a file or from the web: read in the
// character set they declare, and stored without what would run in a reader's mail
// program or in the web copy.
#include "LinksPageFixture.h"
#include "RecordingServer.h"

#include "ui/campaign/editmode/HtmlImportCleaner.h"
#include "ui/campaign/editmode/HtmlImportText.h"
#include "ui/campaign/editmode/MessEditModeModel.h"
#include "ui/campaign/editmode/WebHTMLImportPopinController.h"
#include "ui/campaign/editmode/WebPageFetcher.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using linksfixture::LinksCampaign;

namespace {

const QString kEuroPrice = QStringLiteral("Prix\u00a0: 12\u00a0\u20ac, \u0153uvre \u0160ar\u017e");

// The page's text in ISO-8859-15, where "€" is the byte A4 (the "¤" of Latin-1).
QByteArray latin9(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x20AC:
            bytes += '\xA4';
            break;
        case 0x0153:
            bytes += '\xBD';
            break;
        case 0x0160:
            bytes += '\xA6';
            break;
        case 0x017E:
            bytes += '\xB8';
            break;
        default:
            bytes += char(c.unicode());
        }
    }
    return bytes;
}

// What a page carries that would run: every kind the editors' views leave out.
const char* const kScriptedBody =
    "<p onclick=\"steal()\">Hello</p>"
    "<script>document.location='https://evil.example/'</script>"
    "<img src=\"https://cdn.example/a.png\" onerror=\"steal()\" onload=\"steal()\">"
    "<a href=\"javascript:steal()\">Win</a><a href=\" JaVaScRiPt:steal()\">Again</a>"
    "<a href=\"https://shop.example/\">Shop</a>"
    "<iframe src=\"https://evil.example/frame\"></iframe>"
    "<object data=\"x.swf\"></object><embed src=\"y.swf\">"
    "<form action=\"https://shop.example/form\"><button formaction=\"javascript:steal()\">Go</button></form>";
const char* const kScriptedHead = "<base href=\"https://evil.example/\">"
                                  "<meta http-equiv=\"refresh\" content=\"0;url=https://evil.example/\">";

void expectNothingRuns(const QString& html)
{
    for (const char* part : {"<script", "onclick", "onerror", "onload", "javascript:", "<iframe", "<object", "<embed",
                             "<base", "refresh", "evil.example"})
        QVERIFY2(!html.contains(QLatin1String(part), Qt::CaseInsensitive),
                 qPrintable(QLatin1String(part) + u'\n' + html));
    // What the person sees stays.
    for (const char* part : {"Hello", "https://cdn.example/a.png", "https://shop.example/", ">Win<", ">Go<"})
        QVERIFY2(html.contains(QLatin1String(part)), qPrintable(QLatin1String(part) + u'\n' + html));
}

} // namespace

class HtmlImportTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<LinksCampaign> m_fixture;
    LinksCampaign& f() const { return *m_fixture; }
    QString stored() const
    {
        QFile file(f().campaign->htmlStandardFilePath(*f().campaign->sendA()));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
    }
    QString pageFolder() const { return QDir::temp().filePath(QStringLiteral("html-import-%1").arg(quintptr(this))); }
    void writePage(const QString& name, const QByteArray& bytes) const
    {
        QDir().mkpath(pageFolder());
        QFile file(pageFolder() + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<LinksCampaign>();
        QVERIFY(f().valid());
    }
    void cleanup()
    {
        m_fixture.reset();
        QDir(pageFolder()).removeRecursively();
    }

    void aPageIsReadInTheCharacterSetItDeclares_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("header");
        const QByteArray body = latin9(QStringLiteral("<body><p>") + kEuroPrice + QStringLiteral("</p></body>"));
        const QByteArray utf8Body = (QStringLiteral("<body><p>") + kEuroPrice + QStringLiteral("</p></body>")).toUtf8();
        QTest::newRow("meta charset") << QByteArray("<html><head><meta charset=\"ISO-8859-15\"></head>") + body
                                      << QByteArray();
        QTest::newRow("meta http-equiv") << QByteArray("<html><head><title>x</title><META HTTP-EQUIV=\"Content-Type\" "
                                                       "CONTENT=\"text/html; charset=iso-8859-15\"></head>") +
                                                body
                                         << QByteArray();
        QTest::newRow("unquoted meta charset")
            << QByteArray("<html><head><meta charset=latin-9></head>") + body << QByteArray();
        QTest::newRow("the answer's charset") << QByteArray("<html>") + body << QByteArray("ISO-8859-15");
        QTest::newRow("the answer before the meta")
            << QByteArray("<html><head><meta charset=\"windows-1251\"></head>") + body << QByteArray("ISO-8859-15");
        QTest::newRow("a byte order mark before all")
            << QByteArray("\xEF\xBB\xBF<html><head><meta charset=\"ISO-8859-15\"></head>") + utf8Body
            << QByteArray("ISO-8859-15");
        QTest::newRow("a declaration the bytes do not follow")
            << QByteArray("<html><head><meta charset=\"us-ascii-nonsense\"></head>") + utf8Body << QByteArray();
        QTest::newRow("no declaration") << QByteArray("<html>") + utf8Body << QByteArray();
    }
    void aPageIsReadInTheCharacterSetItDeclares()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, header);
        const QString text = HtmlImportText::decode(bytes, header).value_or(QString());
        QVERIFY2(text.contains(kEuroPrice), qPrintable(text));
    }

    void theCharsetOfAnAnswerIsReadFromItsContentType()
    {
        QCOMPARE(HtmlImportText::charsetOfContentType("text/html; charset=ISO-8859-15"), QByteArray("ISO-8859-15"));
        QCOMPARE(HtmlImportText::charsetOfContentType("text/html;CHARSET=\"utf-8\" ; q=1"), QByteArray("utf-8"));
        QCOMPARE(HtmlImportText::charsetOfContentType("text/html"), QByteArray());
        QCOMPARE(HtmlImportText::charsetOfContentType("text/html; xcharset=koi8-r"), QByteArray());
    }

    void cleaningLeavesOutWhatWouldRun()
    {
        const QString page = QStringLiteral("<html><head>%1</head><body>%2</body></html>")
                                 .arg(QLatin1String(kScriptedHead), QLatin1String(kScriptedBody));
        const QString cleaned = HtmlImportCleaner::clean(page, QUrl(QStringLiteral("https://shop.example/dir/")),
                                                         HtmlImportCleaner::noLocalImage);
        expectNothingRuns(cleaned);
    }

    void aLocalPageIsStoredInItsCharacterSetAndWithoutScripts()
    {
        writePage(
            QStringLiteral("page.html"),
            QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-15\">") +
                kScriptedHead + "</head><body>" + latin9(kEuroPrice) + kScriptedBody + "</body></html>");
        MessEditModeModel model(f().campaign, true);
        std::optional<Error> error;
        QVERIFY(model.importLocalFile(pageFolder() + QStringLiteral("/page.html"),
                                      [&error](bool, const Error& answered) { error = answered; }));
        QVERIFY(QTest::qWaitFor([&] { return error.has_value(); }, 30000));
        QVERIFY2(!*error, qPrintable(error->description()));
        const QString html = stored();
        QVERIFY2(html.contains(kEuroPrice), qPrintable(html));
        expectNothingRuns(html);
    }

    void aFetchedPageIsStoredInTheCharsetOfItsAnswerAndWithoutScripts()
    {
        RecordingServer server;
        server.answer(QStringLiteral("/page.html"), 200,
                      QByteArray("<html><head>") + kScriptedHead + "</head><body>" + latin9(kEuroPrice) +
                          kScriptedBody + "</body></html>",
                      "text/html; charset=ISO-8859-15");
        auto popin = PopinContentController::create<WebHTMLImportPopinController>(QStringLiteral("Import"));
        MessEditModeModel model(f().campaign, true);
        popin->setImported(
            [&model](const QString& html, const QUrl& base, const WebHTMLImportPopinController::Answer& answer) {
                if (!model.importWebPage(html, base, answer))
                    answer(false, Error());
            });
        popin->view();
        QSignalSpy fetched(popin->fetcher(), &WebPageFetcher::fetched);
        popin->textField()->setText(server.baseURL() + QStringLiteral("page.html"));
        popin->tryImport();
        QTRY_COMPARE_WITH_TIMEOUT(fetched.count(), 1, 60000);
        QVERIFY(f().writesSettled());
        const QString html = stored();
        QVERIFY2(html.contains(kEuroPrice), qPrintable(html));
        expectNothingRuns(html);
    }

    void theCodeEditorsSaveStoresNoScript()
    {
        const QString written = QStringLiteral("<html><head>%1</head><body>%2</body></html>")
                                    .arg(QLatin1String(kScriptedHead), QLatin1String(kScriptedBody));
        QVERIFY(f().campaign->recordHTMLClassicFileForSend(*f().campaign->sendA(), written,
                                                           *f().campaign->sendAhtmlContent(), nullptr));
        const QString html = stored();
        expectNothingRuns(html);
        // The links are those of the stored text: the script address is no link.
        QStringList addresses;
        for (const QVariantMap& row :
             f().campaign->repository()->linksWhereContentID(f().campaign->sendAhtmlContent()->ID().toString()))
            addresses.append(row.value(QStringLiteral("URL")).toString());
        QVERIFY2(addresses.contains(QStringLiteral("https://shop.example/")), qPrintable(addresses.join(u' ')));
        for (const QString& address : std::as_const(addresses))
            QVERIFY2(!address.contains(QLatin1String("javascript"), Qt::CaseInsensitive), qPrintable(address));
    }
};

QTEST_MAIN(HtmlImportTest)
#include "tst_HtmlImport.moc"
