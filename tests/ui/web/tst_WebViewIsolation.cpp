#include "TemporaryHome.h"
#include "ui/web/BridgePage.h"
#include "ui/web/WebBridge.h"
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

// The page's title, read from a world of the application's own.
QString titleOf(QWebEnginePage& page)
{
    QString title;
    bool done = false;
    page.runJavaScript(QStringLiteral("document.title"), QWebEngineScript::ApplicationWorld,
                       [&](const QVariant& value) {
                           title = value.toString();
                           done = true;
                       });
    for (int waited = 0; !done && waited < 300; ++waited)
        QTest::qWait(100);
    return done ? title : QStringLiteral("<no answer>");
}

// The page's title once it has loaded and its scripts had time to run.
QString titleAfterLoad(BridgePage& page, const QString& html, const QUrl& base)
{
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.setHtml(html, base);
    if (!loaded.wait(60000))
        return QStringLiteral("<not loaded>");
    // Long enough for a fetch of a local file to answer or fail.
    QTest::qWait(500);
    return titleOf(page);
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

    // A document of a folder shows the folder's images, not those of other folders, and
    // its scripts cannot request the folder's files either.
    void imagesComeFromTheFolderOnly()
    {
        TemporaryHome home;
        QImage picture(12, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QDir().mkpath(home.path() + QStringLiteral("/Campaign/images"));
        QVERIFY(picture.save(home.path() + QStringLiteral("/Campaign/images/inside.png")));
        QVERIFY(picture.save(home.path() + QStringLiteral("/outside.png")));
        writeFile(home.path() + QStringLiteral("/Campaign/inside.txt"), "inside");
        BridgePage page;
        page.setAllowedFolder(home.path() + QStringLiteral("/Campaign"));
        const QString html = QStringLiteral(
            "<html><head><title>start</title></head><body>"
            "<img id=\"in\" src=\"images/inside.png?rand=7\"><img id=\"out\" src=\"../outside.png\">"
            "<script>window.addEventListener('load', function () {"
            "  var x = new XMLHttpRequest();"
            "  var done = function (read) { document.title = document.getElementById('in').naturalWidth + ' ' +"
            "    document.getElementById('out').naturalWidth + ' ' + read; };"
            "  x.onload = function () { done('read'); }; x.onerror = function () { done('refused'); };"
            "  try { x.open('GET', 'inside.txt'); x.send(); } catch (e) { done('refused'); }"
            "});</script></body></html>");
        QCOMPARE(titleAfterLoad(page, html, QUrl::fromLocalFile(home.path() + QStringLiteral("/Campaign/"))),
                 QStringLiteral("12 0 refused"));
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

    // Calls that do not carry the bridge's secret are refused, whatever they send:
    // those of a frame of another origin (a data: document), when the engine gives it
    // the channel's transport, and those of a script of the page that makes a channel
    // of its own. The page's own calls arrive. (A frame of another file does not load
    // at all: no page reads local files.)
    void callsWithoutTheSecretAreRefused()
    {
        TemporaryHome home;
        BridgePage page;
        page.setAllowedFolder(home.path());
        WebBridge bridge(&page);
        QSignalSpy ready(&bridge, &WebBridge::pageReady);
        QSignalSpy logged(&bridge, &WebBridge::pageLogged);
        QSignalSpy changed(&bridge, &WebBridge::pageChanged);
        QFile channelFile(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        QVERIFY(channelFile.open(QIODevice::ReadOnly));
        const QByteArray channelScript = channelFile.readAll();
        // Tells the top page whether it has the transport, then calls every way it can.
        const auto intruder = [&](const char* name) {
            return QByteArray("<script>") + channelScript + "</script><script>" +
                   "function intrude(name) {"
                   "  var transport = typeof qt === 'object' && qt.webChannelTransport;"
                   "  top.postMessage(name + (transport ? ' transport' : ' none'), '*');"
                   "  if (transport) new QWebChannel(qt.webChannelTransport, function (channel) {"
                   "    var host = channel.objects.tarvonel;"
                   "    host.log('intruder');"
                   "    host.log('', 'intruder');"
                   "    host.log('00000000000000000000000000000000', 'intruder');"
                   "    host.change('', '{\"intruder\": 1}');"
                   "    host.ready('', '');"
                   "    top.postMessage(name + ' called', '*');"
                   "  });"
                   "}"
                   "intrude('" +
                   name + "');</script>";
        };
        const QByteArray dataFrame = intruder("data");
        // The page is a file of the folder, like the documents the bridge's pages show.
        const QByteArray html = "<html><head><title>start</title></head><body>"
                                "<script>window.addEventListener('message', function (e) {"
                                " document.title += ' ' + e.data; });</script>"
                                "<iframe src=\"data:text/html;base64," +
                                dataFrame.toBase64() + "\"></iframe></body></html>";
        writeFile(home.path() + QStringLiteral("/page.html"), html);
        QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
        page.load(QUrl::fromLocalFile(home.path() + QStringLiteral("/page.html")));
        QVERIFY(loaded.wait(60000));
        QTRY_VERIFY_WITH_TIMEOUT(ready.size() == 1, 30000);
        page.runJavaScript(QStringLiteral("log('own')"));
        QTRY_VERIFY_WITH_TIMEOUT(logged.size() == 1, 30000);
        // A script of the page itself with a channel of its own, once the bridge is up.
        const QByteArray ownChannel = intruder("page");
        page.runJavaScript(QString::fromUtf8(ownChannel.mid(8, ownChannel.indexOf("</script>") - 8)) + u'\n' +
                           QString::fromUtf8(ownChannel.mid(ownChannel.lastIndexOf("<script>") + 8).chopped(9)));
        const auto settled = [&] {
            const QString title = titleOf(page);
            for (const char* name : {"data", "page"}) {
                const QString frame = QString::fromLatin1(name);
                if (!title.contains(frame + QStringLiteral(" none")) &&
                    !title.contains(frame + QStringLiteral(" called")))
                    return false;
            }
            return true;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(settled(), qPrintable(titleOf(page)), 30000);
        // What was sent has had time to arrive.
        QTest::qWait(1000);
        qInfo("who had the transport and called: %s", qPrintable(titleOf(page)));
        QVERIFY(titleOf(page).contains(QStringLiteral("page called")));
        QCOMPARE(logged.size(), 1);
        QCOMPARE(logged.at(0).at(0).toString(), QStringLiteral("own"));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(ready.size(), 1);
    }
};

QTEST_MAIN(WebViewIsolationTest)
#include "tst_WebViewIsolation.moc"
