// A sign-out and a quit of the real executable while the service takes requests but
// answers none (a network that has gone quiet): nothing the person made waits in the
// service's answer to the sign-out, so the sign-in comes back, and the process ends,
// well before that request's own limit of 5 s; the quit's short wait for it shows
// what the application is doing rather than an empty screen.
#include "WalkSupport.h"

#include <csignal>

namespace {

// The sign-out request's own limit, past which the old sign-out and quit went on.
constexpr qint64 SignOutRequestLimitMs = 5'000;

} // namespace

class ExitsWithoutTheServiceAnswerTest : public WalkFixture
{
    Q_OBJECT

    // The service, stopped in its tracks: its socket still takes the connection.
    void silenceTheService() { QCOMPARE(::kill(pid_t(m_service->processId()), SIGSTOP), 0); }
    void wakeTheService()
    {
        if (m_service && m_service->processId() > 0)
            ::kill(pid_t(m_service->processId()), SIGCONT);
    }

private slots:
    void init() { setUp(); }
    void cleanup()
    {
        wakeTheService();
        tearDown();
    }

    void exitsGoOnWithoutTheServiceAnswer_data()
    {
        QTest::addColumn<QString>("exit");
        QTest::addColumn<bool>("silent");
        QTest::newRow("sign-out, service silent") << QStringLiteral("sign-out") << true;
        QTest::newRow("quit, service silent") << QStringLiteral("quit") << true;
        // The same exits with a service that answers, as bench_exits times them.
        QTest::newRow("sign-out") << QStringLiteral("sign-out") << false;
        QTest::newRow("quit") << QStringLiteral("quit") << false;
    }
    void exitsGoOnWithoutTheServiceAnswer()
    {
        QFETCH(QString, exit);
        QFETCH(bool, silent);
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        QElapsedTimer asked;
        if (exit == u"sign-out") {
            QVERIFY(app->click(QStringLiteral("userMenuButton")));
            QVERIFY(app->click(QStringLiteral("signOut")));
            if (silent)
                silenceTheService();
            asked.start();
            QVERIFY(app->click(QStringLiteral("popinConfirm")));
            QVERIFY(!app->waitShown(QStringLiteral("signInEmail")).isEmpty());
        } else {
            QVERIFY(app->key(QStringLiteral("Ctrl+Q")));
            if (silent)
                silenceTheService();
            asked.start();
            QVERIFY(app->click(QStringLiteral("popinConfirm")));
            // The main window gone, the wait for the answer shows rather than an empty screen.
            if (silent) {
                const QJsonObject waiting = app->waitShown(QStringLiteral("exitWaitingTitle"), 3000);
                QCOMPARE(waiting.value(QStringLiteral("text")).toString(), QStringLiteral("Quitting Tarvonel…"));
                app->grab(QStringLiteral("walk_exit_waiting_quit"), QStringLiteral("exitWaitingWindow"));
            }
            QVERIFY(app->waitFinished());
            QCOMPARE(app->exitCode(), 0);
        }
        const qint64 took = asked.elapsed();
        qInfo().noquote() << QStringLiteral("%1 ended in %2 ms with the service %3")
                                 .arg(exit)
                                 .arg(took)
                                 .arg(silent ? QStringLiteral("silent") : QStringLiteral("answering"));
        QVERIFY2(took < SignOutRequestLimitMs, qPrintable(QStringLiteral("%1 ms").arg(took)));
    }
};

QTEST_MAIN(ExitsWithoutTheServiceAnswerTest)
#include "tst_ExitsWithoutTheServiceAnswer.moc"
