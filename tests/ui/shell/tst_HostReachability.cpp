// The reachability probe of the service's host.
#include "ui/shell/HostReachability.h"

#include <QTcpServer>
#include <QTest>

class HostReachabilityTest : public QObject
{
    Q_OBJECT

private slots:
    // A port written in the address wins, otherwise the scheme decides: 443 for https and 80 for
    // http. The path, such as /v1/, must not end up in the host.
    void addressesGiveHostAndPort_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("explicit port") << "http://127.0.0.1:8420/"
                                       << "127.0.0.1" << 8420;
        QTest::newRow("https default") << "https://api.tarvonel.example/v1/"
                                       << "api.tarvonel.example" << 443;
        QTest::newRow("http default") << "http://localhost/"
                                      << "localhost" << 80;
    }
    void addressesGiveHostAndPort()
    {
        QFETCH(QString, address);
        QFETCH(QString, host);
        QFETCH(int, port);
        const auto probe = HostReachability::forURL(address);
        QCOMPARE(probe->host(), host);
        QCOMPARE(int(probe->port()), port);
    }

    void aListeningHostIsReachableAndAClosedPortIsNot()
    {
        QTcpServer server;
        // Port 0 lets the system pick a free port, so the test cannot clash with another program.
        // The real number is known only once listen() has succeeded.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        HostReachability probe(QStringLiteral("127.0.0.1"), server.serverPort());
        QList<bool> outcomes;
        probe.setReachableBlock([&] { outcomes.append(true); });
        probe.setUnreachableBlock([&] { outcomes.append(false); });
        // Each probe is started by hand here: the repeat is a minute away.
        probe.setInterval(std::chrono::minutes(1));
        probe.startNotifier();
        // The first outcome has to come from startNotifier() itself, since the wait of 30 seconds
        // ends before the first repeat is due.
        QTRY_COMPARE_WITH_TIMEOUT(outcomes, QList<bool>{true}, 30000);
        QCOMPARE(probe.isReachable(), std::optional<bool>(true));

        server.close();
        // With the server closed its port refuses connections. The list must now hold both
        // outcomes in order, so a repeated "reachable" would fail too.
        probe.probe();
        QTRY_COMPARE_WITH_TIMEOUT(outcomes, (QList<bool>{true, false}), 30000);
        QCOMPARE(probe.isReachable(), std::optional<bool>(false));
    }

    void aHostThatDoesNotAnswerIsUnreachable()
    {
        // A documentation address: no route, or no answer until the probe's time-out.
        HostReachability probe(QStringLiteral("192.0.2.1"), 9);
        bool unreachable = false;
        probe.setUnreachableBlock([&] { unreachable = true; });
        // QFAIL returns from this lambda only. It marks the test as failed, but the wait below
        // still runs.
        probe.setReachableBlock([] { QFAIL("nothing answers at that address"); });
        probe.setInterval(std::chrono::minutes(1));
        // Short against the 30 seconds allowed below, so a silent host is given up on long before
        // the test's own limit.
        probe.setProbeTimeout(std::chrono::milliseconds(200));
        probe.probe();
        QTRY_VERIFY_WITH_TIMEOUT(unreachable, 30000);
    }
};

QTEST_MAIN(HostReachabilityTest)
#include "tst_HostReachability.moc"
