// The tarvonel executable itself: it starts, logs its banner, loads its web views, and
// quits cleanly when the system asks it to.
#include "TemporaryHome.h"
#include "XServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

// The OpenGL driver's files a process has mapped (Mesa's drivers sit in a dri folder).
QStringList openGLDriverFiles(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    QStringList files;
    if (!maps.open(QIODevice::ReadOnly))
        return files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString file = QString::fromLatin1(line.mid(line.indexOf('/')));
        if (line.contains('/') && (file.contains(u"/dri/") || file.contains(u"_dri.so")) && !files.contains(file))
            files << file;
    }
    return files;
}

} // namespace

class ApplicationProcessTest : public QObject
{
    Q_OBJECT

private slots:
    void startsAndQuitsWithStatusZero()
    {
        TemporaryHome home;
        QProcess application;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        application.setProcessEnvironment(environment);
        application.setProcessChannelMode(QProcess::MergedChannels);
        application.start(QStringLiteral(TARVONEL_EXECUTABLE), {});
        QVERIFY(application.waitForStarted(30000));

        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += application.readAll()).contains("Rich-text editor unpacked into"), 60000);
        QVERIFY2(output.contains("| Version 0.1.0 "), output.constData());
        // The web views' module, beside the program, loads once the start has settled:
        // every symbol it takes from the program is there.
        QTRY_VERIFY_WITH_TIMEOUT((output += application.readAll()).contains("Web views' libraries preloaded") ||
                                     output.contains("web views cannot"),
                                 60000);
        QVERIFY2(output.contains("Web views' libraries preloaded"), output.constData());
        ::kill(pid_t(application.processId()), SIGTERM);
        QVERIFY(application.waitForFinished(60000));
        output += application.readAll();
        QCOMPARE(application.exitStatus(), QProcess::NormalExit);
        QCOMPARE(application.exitCode(), 0);
        QVERIFY2(output.contains("Executing finally block"), output.constData());

        // The same lines are in the log file of the data root.
        QDirIterator logs(home.path(), {QStringLiteral("*.log")}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY(logs.hasNext());
        QFile log(logs.next());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray logged = log.readAll();
        QVERIFY(logged.contains("| Version 0.1.0 "));
        QVERIFY(logged.contains("Application terminates"));
        QVERIFY(logged.contains("Executing finally block"));
    }

    // What writers killed in an earlier run left goes at the start: in the data folder,
    // and beside the exports of the person's usual folders; a file being written by a
    // process that runs stays.
    void theStartRemovesWhatKilledWritersLeft()
    {
        TemporaryHome home;
        const QString gone = QStringLiteral("999999999");
        const QString running = QString::number(QCoreApplication::applicationPid());
        const QStringList left{home.path() + QStringLiteral("/Documents/export.csv.tvtmp-%1-Ab12Cd").arg(gone),
                               home.path() + QStringLiteral("/Desktop/contacts.csv.tvtmp-%1-zz09YY").arg(gone)};
        const QString kept = home.path() + QStringLiteral("/Desktop/report.csv.tvtmp-%1-Ab12Cd").arg(running);
        for (const QString& path : left + QStringList{kept}) {
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("half an export");
        }
        QProcess application;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        application.setProcessEnvironment(environment);
        application.setProcessChannelMode(QProcess::MergedChannels);
        application.start(QStringLiteral(TARVONEL_EXECUTABLE), {});
        QVERIFY(application.waitForStarted(30000));
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT(
            (output += application.readAll()).contains("Removed 2 temporary files left by an earlier run"), 60000);
        for (const QString& path : left)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        QVERIFY(QFile::exists(kept));
        ::kill(pid_t(application.processId()), SIGTERM);
        QVERIFY(application.waitForFinished(60000));
    }

    // On a display the first window draws without OpenGL: the shared OpenGL context the
    // web engine needs (the driver's libraries and a thread a core) is made only as the web
    // views load, and they still load.
    void onADisplayTheOpenGLDriverWaitsForTheWebViews()
    {
        XServer server;
        QVERIFY2(!server.display().isEmpty(), server.errors().constData());
        TemporaryHome home;
        QProcess application;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), server.display());
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        application.setProcessEnvironment(environment);
        application.setProcessChannelMode(QProcess::MergedChannels);
        application.start(QStringLiteral(TARVONEL_EXECUTABLE), {});
        QVERIFY(application.waitForStarted(30000));

        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += application.readAll()).contains("The sign-in window is shown"), 60000);
        const QStringList atFirstWindow = openGLDriverFiles(application.processId());
        QVERIFY2(atFirstWindow.isEmpty(), qPrintable(atFirstWindow.join(u", ")));

        QTRY_VERIFY_WITH_TIMEOUT((output += application.readAll()).contains("Web views' libraries preloaded") ||
                                     output.contains("web views cannot"),
                                 60000);
        QVERIFY2(output.contains("The shared OpenGL context is made"), output.constData());
        QVERIFY2(output.contains("Web views' libraries preloaded"), output.constData());
        // What the first window went without: a driver the check above would have seen.
        QVERIFY(!openGLDriverFiles(application.processId()).isEmpty());
        // Neither the web engine nor Qt took the late context for a mistake.
        QVERIFY2(!output.contains("initialized from a plugin"), output.constData());
        QVERIFY2(!output.contains("AA_ShareOpenGLContexts"), output.constData());

        ::kill(pid_t(application.processId()), SIGTERM);
        QVERIFY(application.waitForFinished(60000));
        output += application.readAll();
        QCOMPARE(application.exitStatus(), QProcess::NormalExit);
        QCOMPARE(application.exitCode(), 0);
    }

    // The walks' driver is the test build's: whoever starts the shipped program with the
    // driver's argument finds no socket to drive it through.
    void theShippedProgramOpensNoDriverSocket()
    {
        TemporaryHome home;
        QProcess application;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        application.setProcessEnvironment(environment);
        application.setProcessChannelMode(QProcess::MergedChannels);
        const QString socket = home.path() + QStringLiteral("/ui-driver.socket");
        application.start(QStringLiteral(TARVONEL_EXECUTABLE), {QStringLiteral("--ui-driver"), socket});
        QVERIFY(application.waitForStarted(30000));
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += application.readAll()).contains("The sign-in window is shown"), 60000);
        // Launched and its event loop turning: a driver would listen by now.
        QTest::qWait(500);
        QLocalSocket client;
        client.connectToServer(socket);
        QVERIFY(!client.waitForConnected(2000));
        QVERIFY2(!output.contains("interface driver"), output.constData());
        ::kill(pid_t(application.processId()), SIGTERM);
        QVERIFY(application.waitForFinished(60000));
    }
};

QTEST_MAIN(ApplicationProcessTest)
#include "tst_ApplicationProcess.moc"
