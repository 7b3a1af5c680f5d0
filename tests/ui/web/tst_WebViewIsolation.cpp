#include "TemporaryHome.h"
#include "ui/web/BridgePage.h"
#include "ui/web/WebSnapshot.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineScript>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The page's title once it has loaded and its scripts had time to run, read from a
// world of the application's own.
QString titleAfterLoad(BridgePage& page, const QString& html, const QUrl& base)
{
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.setHtml(html, base);
    if (!loaded.wait(60000))
        return QStringLiteral("<not loaded>");
    QString title;
    bool done = false;
    // Long enough for a fetch of a local file to answer or fail.
    QTest::qWait(500);
    page.runJavaScript(QStringLiteral("document.title"), QWebEngineScript::ApplicationWorld,
                       [&](const QVariant& value) {
                           title = value.toString();
                           done = true;
                       });
    for (int waited = 0; !done && waited < 300; ++waited)
        QTest::qWait(100);
    return done ? title : QStringLiteral("<no answer>");
}

} // namespace

class WebViewIsolationTest : public QObject
{
    Q_OBJECT

private slots:
    // A document of a folder cannot read files by script, outside its folder or inside.
    void scriptsReadNoLocalFile()
    {
        TemporaryHome home;
        writeFile(home.path() + QStringLiteral("/secret.txt"), "secret");
        writeFile(home.path() + QStringLiteral("/Campaign/inside.txt"), "inside");
        BridgePage page;
        page.setAllowedFolder(home.path() + QStringLiteral("/Campaign"));
        for (const QString& target : {QStringLiteral("../secret.txt"), QStringLiteral("inside.txt")}) {
            const QString html =
                QStringLiteral("<html><head><title>start</title></head><body><script>"
                               "fetch('%1').then(r => r.text()).then(t => { document.title = 'read ' + t; },"
                               " () => { document.title = 'refused'; });"
                               "</script></body></html>")
                    .arg(target);
            QCOMPARE(titleAfterLoad(page, html, QUrl::fromLocalFile(home.path() + QStringLiteral("/Campaign/"))),
                     QStringLiteral("refused"));
        }
    }

    // A page that shows a message does not run its scripts.
    void messageScriptsDoNotRun()
    {
        TemporaryHome home;
        BridgePage page;
        page.showMessages();
        const QString html = QStringLiteral("<html><head><title>message</title></head><body>"
                                            "<script>document.title = 'ran';</script></body></html>");
        QCOMPARE(titleAfterLoad(page, html, QUrl::fromLocalFile(home.path() + u'/')), QStringLiteral("message"));
    }

    // A snapshot draws the message as written: a script that would paint it is not run.
    void snapshotsDoNotRunTheMessagesScripts()
    {
        TemporaryHome home;
        const QString html = QStringLiteral(
            "<html><body style=\"margin:0;background:white\"><div style=\"width:600px;height:1000px\">Hi</div>"
            "<script>document.body.style.background = 'black';</script></body></html>");
        QImage capture;
        WebSnapshot::snapshotFromHtml(html, QUrl::fromLocalFile(home.path() + u'/'),
                                      [&](const QImage& image, const QImage&) { capture = image; });
        QTRY_COMPARE_WITH_TIMEOUT(WebSnapshot::activeCount(), 0, 60000);
        QVERIFY(!capture.isNull());
        QCOMPARE(capture.pixelColor(300, 500), QColor(Qt::white));
    }
};

QTEST_MAIN(WebViewIsolationTest)
#include "tst_WebViewIsolation.moc"
