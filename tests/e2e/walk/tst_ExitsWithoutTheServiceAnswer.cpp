// A sign-out and a quit of the real executable while the service takes requests but
// answers none (a network that has gone quiet): nothing the person made waits in the
// service's answer to the sign-out, so the sign-in comes back, and the process ends,
// well before that request's own limit of 5 s.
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
        QTest::newRow("sign-out") << QStringLiteral("sign-out");
        QTest::newRow("quit") << QStringLiteral("quit");
    }
    void exitsGoOnWithoutTheServiceAnswer()
    {
        QFETCH(QString, exit);
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        QElapsedTimer asked;
        if (exit == u"sign-out") {
            QVERIFY(app->click(QStringLiteral("userMenuButton")));
            QVERIFY(app->click(QStringLiteral("signOut")));
            silenceTheService();
            asked.start();
            QVERIFY(app->click(QStringLiteral("popinConfirm")));
            QVERIFY(!app->waitShown(QStringLiteral("signInEmail")).isEmpty());
        } else {
            QVERIFY(app->key(QStringLiteral("Ctrl+Q")));
            silenceTheService();
            asked.start();
            QVERIFY(app->click(QStringLiteral("popinConfirm")));
            QVERIFY(app->waitFinished());
            QCOMPARE(app->exitCode(), 0);
        }
        const qint64 took = asked.elapsed();
        qInfo().noquote() << QStringLiteral("%1 ended in %2 ms with the service silent").arg(exit).arg(took);
        QVERIFY2(took < SignOutRequestLimitMs, qPrintable(QStringLiteral("%1 ms").arg(took)));
    }
};

QTEST_MAIN(ExitsWithoutTheServiceAnswerTest)
#include "tst_ExitsWithoutTheServiceAnswer.moc"
