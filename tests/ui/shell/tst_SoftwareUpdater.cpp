// The update feed check: versions, feed reading, accepted addresses, and one check
// against a feed served on this computer.
#include "ui/shell/SoftwareUpdater.h"

#include "core/UserDefaults.h"

#include "TemporaryHome.h"

#include <QCoreApplication>
#include <QHttpServer>
#include <QTest>

namespace {

// Builds small RSS feeds in memory and runs SoftwareUpdater against them, from its static helpers
// up to a whole check over HTTP. Table rows feed the version comparison, the choice of an update
// and the address test, none of which needs a network. The last test serves the same kind of feed
// on the loopback address, so settings, request, reading and the found handler are exercised
// together. Versions and links go into the XML unescaped, so a row holding "&" or "<" would no
// longer be well-formed.
QByteArray feed(const QList<std::pair<QString, QString>>& items, const char* versionForm = "element")
{
    // The root declares the "t" prefix here because both version forms below use it; an undeclared
    // prefix is an error to a namespace-aware XML reader.
    QByteArray xml =
        R"(<?xml version="1.0"?><rss version="2.0" xmlns:t="urn:tarvonel"><channel><title>Tarvonel</title>)"
        R"(<link>https://www.tarvonel.example/</link>)";
    for (const auto& [version, link] : items) {
        xml += "<item><title>Tarvonel " + version.toUtf8() + "</title><link>" + link.toUtf8() + "</link>";
        // Any form other than "element" puts the version in an attribute of an enclosure instead.
        if (qstrcmp(versionForm, "element") == 0)
            xml += "<t:version>" + version.toUtf8() + "</t:version>";
        else
            xml += R"(<enclosure url="https://example.invalid/x" t:version=")" + version.toUtf8() + R"("/>)";
        xml += "</item>";
    }
    return xml + "</channel></rss>";
}

} // namespace

// Qt Test runs each slot ending in _data first, then the slot of the same name once per row, with
// QFETCH reading that row's columns.
class SoftwareUpdaterTest : public QObject
{
    Q_OBJECT

private slots:
    void versionsCompareNumberByNumber_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("equal") << "1.2.3"
                               << "1.2.3" << 0;
        QTest::newRow("missing numbers are 0") << "1.2"
                                               << "1.2.0" << 0;
        // As text "1.10" sorts before "1.9"; as numbers 10 is above 9, so the order is 1.
        QTest::newRow("numeric, not text") << "1.10"
                                           << "1.9" << 1;
        QTest::newRow("major wins") << "2.0"
                                    << "1.99.99" << 1;
        // The second numbers decide, 1 against 2, though the two versions differ in length.
        QTest::newRow("older") << "0.1.0"
                               << "0.2" << -1;
        QTest::newRow("suffix ignored") << "2.1rc1"
                                        << "2.1" << 0;
    }
    void versionsCompareNumberByNumber()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(SoftwareUpdater::compareVersions(a, b), order);
        // Swapping the arguments must flip the sign, so each row also covers the opposite order; 0
        // stays 0.
        QCOMPARE(SoftwareUpdater::compareVersions(b, a), -order);
    }

    void theNewestHigherVersionIsOffered_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("page");
        const QString page = QStringLiteral("https://www.tarvonel.example/releases/");
        QTest::newRow("one newer") << feed({{"0.2.0", page + "0.2.0"}}) << "0.2.0" << page + "0.2.0";
        // The highest version sits in the middle, so taking the first or the last item would fail,
        // and so would comparing as text, which puts 0.9 above 0.10.1.
        QTest::newRow("newest of several, any order")
            << feed({{"0.3.0", page + "0.3.0"}, {"0.10.1", page + "0.10.1"}, {"0.9", page + "0.9"}}) << "0.10.1"
            << page + "0.10.1";
        QTest::newRow("version as enclosure attribute")
            << feed({{"1.0", page + "1.0"}}, "enclosure") << "1.0" << page + "1.0";
        QTest::newRow("same version") << feed({{"0.1.0", page}}) << ""
                                      << "";
        QTest::newRow("older only") << feed({{"0.0.9", page}}) << ""
                                    << "";
        // 9.0 is far above the running 0.1.0, so only the page's address can be the reason for
        // offering nothing.
        QTest::newRow("page not https") << feed({{"9.0", "http://www.tarvonel.example/9.0"}}) << ""
                                        << "";
        QTest::newRow("page that runs script") << feed({{"9.0", "javascript:alert(1)"}}) << ""
                                               << "";
        // The refused item is the highest and comes first: addresses must count before the newest
        // is settled, or 9.0 would hide 8.0.
        QTest::newRow("unsafe page skipped, safe one kept")
            << feed({{"9.0", "file:///etc/passwd"}, {"8.0", page + "8.0"}}) << "8.0" << page + "8.0";
        QTest::newRow("item without version")
            << QByteArray("<rss><channel><item><link>" + page.toUtf8() + "</link></item></channel></rss>") << ""
            << "";
        QTest::newRow("not XML") << QByteArray("{\"version\": \"9.0\"}") << ""
                                 << "";
        // The closing tags take 23 bytes, so cutting 20 leaves "</i": the version and link are
        // complete, yet nothing may be offered from a feed that breaks off.
        QTest::newRow("broken XML") << feed({{"9.0", page}}).chopped(20) << ""
                                    << "";
        QTest::newRow("empty") << QByteArray() << ""
                               << "";
    }
    void theNewestHigherVersionIsOffered()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, version);
        QFETCH(QString, page);
        const std::optional<SoftwareUpdater::Update> update =
            SoftwareUpdater::newestUpdate(xml, QStringLiteral("0.1.0"));
        // An empty version column means that no update is expected; the page column is then not
        // looked at.
        QCOMPARE(update.has_value(), !version.isEmpty());
        if (update) {
            QCOMPARE(update->version, version);
            QCOMPARE(update->page, QUrl(page));
            QCOMPARE(update->title, QStringLiteral("Tarvonel ") + version);
        }
    }

    void onlySafeAddressesAreAccepted_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://updates.tarvonel.example/feed.xml" << true;
        QTest::newRow("http far away") << "http://updates.tarvonel.example/feed.xml" << false;
        QTest::newRow("http loopback") << "http://127.0.0.1:8420/feed.xml" << true;
        QTest::newRow("http localhost") << "http://localhost/feed.xml" << true;
        QTest::newRow("file") << "file:///tmp/feed.xml" << false;
        // The third slash leaves the host empty, so the https scheme alone is not enough.
        QTest::newRow("no host") << "https:///feed.xml" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlySafeAddressesAreAccepted()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        QCOMPARE(SoftwareUpdater::isAcceptedURL(QUrl(url)), accepted);
    }

    void aCheckReportsTheNewerVersionOfTheFeed()
    {
        TemporaryHome home;
        QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
        QHttpServer server;
        int requests = 0;
        // The handler runs on this thread's event loop, so a plain int can count the requests, and
        // the test must keep that loop turning while it waits.
        server.route(QStringLiteral("/feed.xml"), [&requests] {
            ++requests;
            return feed({{"0.4.2", "https://www.tarvonel.example/releases/0.4.2"}});
        });
        // Port 0 lets the system pick a free one, so parallel runs do not collide; listen returns
        // 0 when it fails.
        const quint16 port = server.listen(QHostAddress::LocalHost, 0);
        QVERIFY(port != 0);
        SoftwareUpdater::configure(QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(port), true, 1);
        QCOMPARE(UserDefaults::value(SoftwareUpdater::AutomaticChecksKey).toBool(), true);
        QCOMPARE(UserDefaults::value(SoftwareUpdater::CheckIntervalKey).toInt(), 1);

        SoftwareUpdater updater;
        std::optional<SoftwareUpdater::Update> found;
        updater.setUpdateFoundHandler([&](const SoftwareUpdater::Update& update) { found = update; });
        updater.checkForUpdates();
        // Returns as soon as the handler has stored an update; the 30 seconds are only the upper
        // limit.
        QTRY_VERIFY_WITH_TIMEOUT(found.has_value(), 30000);
        QCOMPARE(found->version, QStringLiteral("0.4.2"));
        QCOMPARE(requests, 1);
        QVERIFY(UserDefaults::value(SoftwareUpdater::LastCheckKey).toDateTime().isValid());

        // A feed far away over plain http is not even asked for.
        SoftwareUpdater::configure(QStringLiteral("http://updates.tarvonel.example/feed.xml"), true, 1);
        // The first check's result is still held here and would make the later !found fail.
        found.reset();
        updater.checkForUpdates();
        // Something that must not happen cannot be waited for, so the event loop runs briefly to
        // let an unwanted report arrive.
        QTest::qWait(50);
        QVERIFY(!found);
        // The counter belongs to the local server: still 1 shows that the earlier address was not
        // asked again.
        QCOMPARE(requests, 1);
        // The queued settings land in this home, before it goes.
        UserDefaults::finishWrites();
        // The application version is shared by the whole process, so it is cleared for whatever
        // runs next.
        QCoreApplication::setApplicationVersion(QString());
    }
};

QTEST_MAIN(SoftwareUpdaterTest)
#include "tst_SoftwareUpdater.moc"
