// Every widget test runs with the GUI thread's statements checked from its start: a
// statement run while the GUI thread delivers an event (what a screen does) ends the test
// at once, naming the file, while the test's own fixture code sets up its rows freely.
// The test runs itself as a small program that opens a database and runs one statement
// on its GUI thread.
#include "GuiThreadStatementsAllowed.h"
#include "storage/QVDatabaseQueue.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

const char* const RunStatementArgument = "--run-a-gui-thread-statement";

// The program the test starts: opens Probe.db in `folder` and runs one statement on the
// GUI thread, the way `way` says. Exit code 0 when the statement ran.
int runStatement(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QByteArray way = argc > 3 ? QByteArray(argv[3]) : QByteArray();
    const std::shared_ptr<QVDatabaseQueue> queue = QVDatabaseQueue::databaseQueueWithPath(
        QDir(folder).filePath(QStringLiteral("Probe.db")), QDir(folder).filePath(QStringLiteral("bundle")));
    if (!queue)
        return 2;
    const auto insert = [&queue] {
        return queue->inDatabase([](QVDatabase& db) { db.executeUpdate(QStringLiteral("INSERT INTO T VALUES (1)")); });
    };
    // A fixture: the test's own code, outside of any event.
    if (way == "fixture")
        return insert() ? 0 : 3;
    // A click the test sends itself: QTest hands the event to QApplication::notify, as
    // the window's own delivery does.
    if (way == "click") {
        QPushButton button;
        bool ran = false;
        QObject::connect(&button, &QPushButton::clicked, [&] { ran = insert(); });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        return ran ? 0 : 3;
    }
    // A screen: the statement runs as the GUI thread delivers an event (a timer here, as
    // a click or a continuation would).
    bool ran = false;
    QTimer::singleShot(0, &app, [&] {
        std::optional<GuiThreadStatementsAllowed> allowed;
        if (way == "allowed")
            allowed.emplace();
        ran = insert();
        app.quit();
    });
    app.exec();
    return ran ? 0 : 3;
}

} // namespace

class tst_GuiThreadStatementsCheck : public QObject
{
    Q_OBJECT

private slots:
    void aStatementOfTheGuiThreadInAnEventEndsTheTest()
    {
        const struct
        {
            const char* name;
            QStringList arguments;
            // A call site its test's CMakeLists names as not moved yet.
            const char* unchecked;
            bool survives;
        } cases[] = {
            {"a screen's statement, with nothing turned on", {}, nullptr, false},
            {"a fixture's statement, run by the test itself", {QStringLiteral("fixture")}, nullptr, true},
            {"a screen's statement on a click the test sends", {QStringLiteral("click")}, nullptr, false},
            {"a fixture's statement in an event, in its scope", {QStringLiteral("allowed")}, nullptr, true},
            {"a test left unchecked by name", {}, "Screen::store", true},
        };
        for (const auto& each : cases) {
            QTemporaryDir folder;
            QVERIFY(folder.isValid());
            QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("bundle")));
            QFile migration(QDir(folder.path()).filePath(QStringLiteral("bundle/1_init.sql")));
            QVERIFY(migration.open(QIODevice::WriteOnly));
            migration.write("CREATE TABLE VersionInfo (version INTEGER NOT NULL PRIMARY KEY, AppliedOn TEXT, "
                            "Description TEXT);\nCREATE TABLE T (a INTEGER);\n");
            migration.close();

            QProcess program;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove(QStringLiteral("TARVONEL_GUI_THREAD_STATEMENTS_UNCHECKED"));
            if (each.unchecked)
                environment.insert(QStringLiteral("TARVONEL_GUI_THREAD_STATEMENTS_UNCHECKED"),
                                   QString::fromLatin1(each.unchecked));
            program.setProcessEnvironment(environment);
            program.setProcessChannelMode(QProcess::MergedChannels);
            program.start(QCoreApplication::applicationFilePath(),
                          QStringList{QString::fromLatin1(RunStatementArgument), folder.path()} + each.arguments);
            QVERIFY2(program.waitForFinished(120000), each.name);
            const QString output = QString::fromLocal8Bit(program.readAll());
            if (each.survives) {
                QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                         qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(each.name), output)));
            } else {
                QVERIFY2(program.exitStatus() == QProcess::CrashExit,
                         qPrintable(QStringLiteral("%1: the statement ran").arg(QString::fromLatin1(each.name))));
                QVERIFY2(output.contains(QStringLiteral("The GUI thread ran a statement on Probe")),
                         qPrintable(output));
            }
        }
    }
};

int main(int argc, char** argv)
{
    if (argc > 2 && qstrcmp(argv[1], RunStatementArgument) == 0)
        return runStatement(argc, argv);
    QApplication app(argc, argv);
    tst_GuiThreadStatementsCheck test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_GuiThreadStatementsCheck.moc"
