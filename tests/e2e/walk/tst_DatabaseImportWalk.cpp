// A person's walk to the database import of a blacklist: the import menu's database
// entry, a refused connection and its message, the connection popin again with what
// was typed, then a connection to a MariaDB server of the test's own, the table chosen
// and its addresses added to the unsubscribers. A picture is grabbed at each step.
#include "MariaDbServer.h"
#include "WalkSupport.h"

class DatabaseImportWalkTest : public WalkFixture
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonImportsABlacklistFromADatabase()
    {
        MariaDbServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        QVERIFY2(server.execute({QStringLiteral("CREATE TABLE optouts (who VARCHAR(100), address VARCHAR(100))"),
                                 QStringLiteral("INSERT INTO optouts VALUES ('Ann', 'ann@walk.example'), "
                                                "('Bob', 'bob@walk.example'), ('Cy', NULL)"),
                                 QStringLiteral("CREATE TABLE other (n INT)")}),
                 qPrintable(server.error()));

        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        QVERIFY(app->click(QStringLiteral("homeShortcut4")));
        QVERIFY(app->click(QStringLiteral("blacklistName1")));
        QVERIFY(!app->waitShown(QStringLiteral("showUnsubscribersButton")).isEmpty());
        QVERIFY(app->waitGone(QStringLiteral("entriesLockScreen")));
        const QString countBefore =
            app->waitShown(QStringLiteral("showUnsubscribersButton")).value(QStringLiteral("text")).toString();

        openDatabaseEntry(*app);
        QVERIFY(!app->waitShown(QStringLiteral("ImportDBPopin")).isEmpty());
        // Nothing listens on port 1.
        QVERIFY(app->type(QStringLiteral("ImportDBServerName"), QStringLiteral("127.0.0.1:1")));
        QVERIFY(app->type(QStringLiteral("ImportDBDatabaseName"), MariaDbServer::Database));
        QVERIFY(app->type(QStringLiteral("ImportDBLogin"), MariaDbServer::User));
        QVERIFY(app->type(QStringLiteral("ImportDBPassword"), MariaDbServer::Password));
        QVERIFY(app->click(QStringLiteral("ImportDBOkButton")));
        QVERIFY(app->waitGone(QStringLiteral("ImportDBPopin")));
        QVERIFY(!app->waitShown(QStringLiteral("DatabaseImportFailureClose")).isEmpty());
        app->grab(QStringLiteral("walk_dbimport_01_failure"));
        QVERIFY(app->click(QStringLiteral("DatabaseImportFailureClose")));

        // The popin again, holding what was typed.
        QCOMPARE(app->waitShown(QStringLiteral("ImportDBServerName")).value(QStringLiteral("text")).toString(),
                 QStringLiteral("127.0.0.1:1"));
        QCOMPARE(app->waitShown(QStringLiteral("ImportDBLogin")).value(QStringLiteral("text")).toString(),
                 MariaDbServer::User);
        app->grab(QStringLiteral("walk_dbimport_02_connection"));
        QVERIFY(app->type(QStringLiteral("ImportDBServerName"), QStringLiteral("localhost:%1").arg(server.port())));
        QVERIFY(app->click(QStringLiteral("ImportDBOkButton")));
        QVERIFY(!app->waitShown(QStringLiteral("ChoiceTableDBMenu")).isEmpty());
        app->grab(QStringLiteral("walk_dbimport_03_tables"));
        QVERIFY(app->click(QStringLiteral("ChoiceTableDBImportButton")));
        QVERIFY(app->waitGone(QStringLiteral("ChoiceTableDBPopin")));

        // The two addresses join the unsubscribers.
        QElapsedTimer timer;
        timer.start();
        QString countAfter = countBefore;
        while (countAfter == countBefore && timer.elapsed() < walk::waitMs()) {
            QTest::qWait(200);
            countAfter =
                app->waitShown(QStringLiteral("showUnsubscribersButton")).value(QStringLiteral("text")).toString();
        }
        QVERIFY2(countAfter != countBefore, qPrintable(countAfter));
        app->grab(QStringLiteral("walk_dbimport_04_imported"));
        endWithSigterm(*app);
    }

private:
    // The shown control whose name holds the text; empty when none shows in time.
    static QString controlContaining(RunningApplication& app, const QString& text)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::waitMs()) {
            const QJsonArray controls =
                app.call({{QStringLiteral("controls"), true}}).value(QStringLiteral("controls")).toArray();
            for (const QJsonValue& control : controls) {
                const QString name = control.toObject().value(QStringLiteral("name")).toString();
                if (name.contains(text))
                    return name;
            }
            QTest::qWait(200);
        }
        return {};
    }

    // The import menu's database entry, clicked again until the popin shows.
    static void openDatabaseEntry(RunningApplication& app)
    {
        QElapsedTimer timer;
        timer.start();
        while (!app.isShown(QStringLiteral("ImportDBPopin")) && timer.elapsed() < walk::waitMs()) {
            QVERIFY(app.click(QStringLiteral("importScrollButton")));
            const QString entry = controlContaining(app, QStringLiteral("\u201cFrom a database\u201d"));
            if (!entry.isEmpty())
                app.call({{QStringLiteral("clickControl"), entry}});
            if (!app.waitShown(QStringLiteral("ImportDBPopin"), 5'000).isEmpty())
                return;
        }
    }
};

QTEST_MAIN(DatabaseImportWalkTest)
#include "tst_DatabaseImportWalk.moc"
