// A sign-out and a quit of the real executable while the service takes requests but
// answers none (a network that has gone quiet): nothing the person made waits in the
// service's answer to the sign-out, so the sign-in comes back, and the process ends,
// well before that request's own limit of 5 s; the quit's short wait for it shows
// what the application is doing rather than an empty screen. The same exits while a
// periodic task's answer is still coming: they do not wait for it, and what it brings
// after the sign-out is written nowhere in the account.
#include "StandInRoute.h"
#include "WalkSupport.h"

#include <QDirIterator>
#include <QFileInfo>

#include <csignal>

namespace {

// The sign-out request's own limit, past which the old sign-out and quit went on.
constexpr qint64 SignOutRequestLimitMs = 5'000;
// The send progress poll's route, whose answer the service can be made to write a byte at
// a time.
const QString ProgressRoute = QStringLiteral("/re/api/progress/");
constexpr int TrickleIntervalMs = 700;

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

    // Every file under the signed-in account's data folders, with its size and last write.
    QMap<QString, QString> accountFiles() const
    {
        QMap<QString, QString> files;
        QDirIterator data(m_home->path(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
        while (data.hasNext()) {
            const QString folder = data.next();
            if (QFileInfo(folder).fileName() != u"Data")
                continue;
            QDirIterator file(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (file.hasNext()) {
                const QFileInfo info(file.next());
                files.insert(info.filePath(), QStringLiteral("%1 bytes, written %2")
                                                  .arg(info.size())
                                                  .arg(info.lastModified().toString(Qt::ISODateWithMs)));
            }
        }
        return files;
    }

    // Waits until the service has taken the progress poll's request.
    bool waitForTheProgressRequest()
    {
        QElapsedTimer waiting;
        waiting.start();
        while (waiting.elapsed() < walk::waitMs()) {
            if (m_service->standardError().contains(QStringLiteral("GET ") + ProgressRoute))
                return true;
            QTest::qWait(50);
        }
        return false;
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

    // An exit while the service, stopped, is in the middle of the send progress poll's
    // answer (written a byte at a time): the exit does not wait for the poll, and what the
    // answer brings once the service goes on is written nowhere in the account.
    void exitsCutAPeriodicRequestAndLeaveTheAccountAsItWas_data()
    {
        QTest::addColumn<QString>("exit");
        QTest::newRow("sign-out") << QStringLiteral("sign-out");
        QTest::newRow("quit") << QStringLiteral("quit");
    }
    void exitsCutAPeriodicRequestAndLeaveTheAccountAsItWas()
    {
        QFETCH(QString, exit);
        QVERIFY(walk::postStandIn(QStringLiteral("standin/trickle"), {{QStringLiteral("path"), ProgressRoute},
                                                                      {QStringLiteral("intervalMs"), TrickleIntervalMs},
                                                                      {QStringLiteral("count"), 1}}));
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        QVERIFY2(waitForTheProgressRequest(), qPrintable(m_service->standardError().right(4000)));
        silenceTheService();

        QElapsedTimer asked;
        QByteArray output;
        if (exit == u"sign-out") {
            QVERIFY(app->click(QStringLiteral("userMenuButton")));
            QVERIFY(app->click(QStringLiteral("signOut")));
            asked.start();
            QVERIFY(app->click(QStringLiteral("popinConfirm")));
            QVERIFY(!app->waitShown(QStringLiteral("signInEmail")).isEmpty());
        } else {
            QVERIFY(app->key(QStringLiteral("Ctrl+Q")));
            asked.start();
            QVERIFY(app->click(QStringLiteral("popinConfirm")));
            QVERIFY(app->waitFinished());
            QCOMPARE(app->exitCode(), 0);
        }
        const qint64 took = asked.elapsed();
        qInfo().noquote() << QStringLiteral("%1 ended in %2 ms during a periodic request").arg(exit).arg(took);
        QVERIFY2(took < SignOutRequestLimitMs, qPrintable(QStringLiteral("%1 ms").arg(took)));
        if (exit != u"sign-out")
            return;

        // The service goes on and the answer ends after the sign-out: the application hears
        // it, and keeps none of it.
        const QMap<QString, QString> signedOut = accountFiles();
        QVERIFY(!signedOut.isEmpty());
        wakeTheService();
        QElapsedTimer answered;
        answered.start();
        while (answered.elapsed() < walk::waitMs() && !output.contains("Loop finished") &&
               !output.contains("after its session closed")) {
            output += app->output();
            QTest::qWait(100);
        }
        QVERIFY2(output.contains("after its session closed") || output.contains("Loop finished"),
                 qPrintable(QString::fromUtf8(output.right(3000))));
        // What the answer would write goes to disk from a queue of its own, a moment later.
        QStringList written;
        QElapsedTimer watched;
        watched.start();
        while (watched.elapsed() < walk::scaled(1500) && written.isEmpty()) {
            const QMap<QString, QString> now = accountFiles();
            for (auto file = now.cbegin(); file != now.cend(); ++file) {
                if (signedOut.value(file.key()) != file.value())
                    written << file.key() + u' ' + file.value();
            }
            QTest::qWait(100);
        }
        QVERIFY2(written.isEmpty(), qPrintable(written.join(u'\n')));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(ExitsWithoutTheServiceAnswerTest)
#include "tst_ExitsWithoutTheServiceAnswer.moc"
