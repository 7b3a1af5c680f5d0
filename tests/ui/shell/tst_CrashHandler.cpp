// The crash handler, in a process that crashes on purpose.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class CrashHandlerTest : public QObject
{
    Q_OBJECT

private slots:
    void aCrashIsLoggedBeforeTheProcessEnds_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("crashLine");
        // Signal handlers write to the standard error themselves; an uncaught exception
        // goes through the loggers, of which the probe has only the file.
        QTest::addColumn<bool>("onConsole");
        QTest::newRow("segmentation fault") << "segv"
                                            << "CRASH: SIGSEGV (11)" << true;
        QTest::newRow("abort") << "abort"
                               << "CRASH: SIGABRT (6)" << true;
        QTest::newRow("uncaught exception") << "throw"
                                            << "CRASH: std::runtime_error: disk on fire" << false;
    }
    void aCrashIsLoggedBeforeTheProcessEnds()
    {
        QFETCH(QString, mode);
        QFETCH(QString, crashLine);
        QFETCH(bool, onConsole);
        QTemporaryDir logs;
        QProcess probe;
        probe.start(QStringLiteral(CRASH_PROBE), {logs.path(), mode});
        QVERIFY(probe.waitForFinished(60000));
        // The process still ends as the crash would have ended it.
        QCOMPARE(probe.exitStatus(), QProcess::CrashExit);

        const QStringList files = QDir(logs.path()).entryList({QStringLiteral("*.log")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile file(QDir(logs.path()).filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(file.readAll());
        const QString console = QString::fromUtf8(probe.readAllStandardError());
        QStringList outputs{logged};
        if (onConsole)
            outputs.append(console);
        for (const QString& text : outputs) {
            QCOMPARE(text.count(QStringLiteral("CRASH: ")), 1);
            QVERIFY2(text.contains(crashLine), qPrintable(text));
            const qsizetype trace = text.indexOf(QStringLiteral("Stack Trace:"));
            QVERIFY2(trace > text.indexOf(crashLine), qPrintable(text));
            // At least a few frames follow, naming the probe's binary.
            QVERIFY2(text.mid(trace).count(QStringLiteral("shell_crash_probe")) >= 1, qPrintable(text.mid(trace)));
        }
        // In the file, both lines have the head of every other line of the log.
        static const QRegularExpression head(
            QStringLiteral(R"(^\[\d\d-\d\d-\d{4} \d\d:\d\d:\d\d\.\d{3}\]\[ERROR\][^\n]*CRASH: )"),
            QRegularExpression::MultilineOption);
        QVERIFY2(head.match(logged).hasMatch(), qPrintable(logged));
    }
};

QTEST_MAIN(CrashHandlerTest)
#include "tst_CrashHandler.moc"
