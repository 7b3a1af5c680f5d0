// The display that goes while a quit waits for a large list's save (a logout, an X server
// that dies): the real executable, on an X server of the test's own, ends as a quit does.
// The save ends before the process does, nothing crashes, and the list has its rows.
#include "WalkSupport.h"
#include "XServer.h"

#include <QDir>

#include <sqlite3.h>

namespace {

// The rows of the contacts table of the list's database under the home; -1 when none
// could be read.
qint64 storedContacts(const QString& home)
{
    QDirIterator files(home, {QStringLiteral("*.db")}, QDir::Files, QDirIterator::Subdirectories);
    qint64 most = -1;
    while (files.hasNext()) {
        const QString path = files.next();
        if (!path.contains(QStringLiteral("/Lists/")))
            continue;
        sqlite3* database = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(database, "SELECT count(*) FROM Contact", -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                most = std::max<qint64>(most, sqlite3_column_int64(statement, 0));
            sqlite3_finalize(statement);
        }
        sqlite3_close(database);
    }
    return most;
}

} // namespace

class DisplayLossEndsAsAQuitTest : public WalkFixture
{
    Q_OBJECT

    static constexpr int Contacts = 200'000;

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void theDisplayGoneDuringAListSaveEndsAsAQuit()
    {
        XServer server;
        QVERIFY2(!server.display().isEmpty(), server.errors().constData());
        const QByteArray display = qgetenv("DISPLAY");
        const QByteArray platform = qgetenv("TARVONEL_WALK_PLATFORM");
        qputenv("DISPLAY", server.display().toUtf8());
        qputenv("TARVONEL_WALK_PLATFORM", "xcb");
        auto app = launch();
        qputenv("DISPLAY", display);
        platform.isEmpty() ? qunsetenv("TARVONEL_WALK_PLATFORM") : qputenv("TARVONEL_WALK_PLATFORM", platform);
        QVERIFY(app);
        signIn(*app, false);

        // A new list, filled from a large CSV file through the file dialog.
        const QString csv = m_home->path() + QStringLiteral("/many-customers.csv");
        {
            QFile file(csv);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray text = "Email;City\r\n";
            for (int i = 0; i < Contacts; ++i)
                text += "customer" + QByteArray::number(i) + "@shop.example;Lyon\r\n";
            QCOMPARE(file.write(text), text.size());
        }
        QVERIFY(app->click(QStringLiteral("homeShortcut0")));
        QVERIFY(!app->waitShown(QStringLiteral("ListsViewController")).isEmpty());
        QVERIFY(app->click(QStringLiteral("listsAddButton")));
        QVERIFY(app->type(QStringLiteral("popinNameField"), QStringLiteral("Many customers")));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(!app->waitShown(QStringLiteral("listNoContactView")).isEmpty());
        QVERIFY(app->pick(QStringLiteral("listNoContactImportButton"), QStringLiteral("listNoContactImportMenu.0")));
        QVERIFY(app->type(QStringLiteral("fileNameEdit"), csv));
        QVERIFY(app->click(QStringLiteral("listImportFileDialogAccept")));
        QVERIFY(app->waitGone(QStringLiteral("listImportFileDialog")));
        // An empty list takes the file's columns as they are, then offers the analysis.
        if (app->waitShown(QStringLiteral("ManagerAnalyseListPopin"), 300'000).isEmpty())
            app->grab(QStringLiteral("walk_display_loss_failed_import"));
        QVERIFY(!app->waitShown(QStringLiteral("ManagerAnalyseListPopin")).isEmpty());
        QVERIFY(app->click(QStringLiteral("analyseCancelButton")));
        QVERIFY(app->waitGone(QStringLiteral("ManagerAnalyseListPopin")));
        QVERIFY(app->waitText(QStringLiteral("listPanelTitle"), QStringLiteral("200")));

        // A quit: the list's save runs while the quit waits for it, and the display goes.
        QVERIFY(app->key(QStringLiteral("Ctrl+Q")));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QByteArray output;
        QElapsedTimer waiting;
        waiting.start();
        while (!output.contains("Waiting end of saving lists") && waiting.elapsed() < walk::waitMs()) {
            QTest::qWait(20);
            output += app->output();
        }
        QVERIFY2(output.contains("Waiting end of saving lists"), output.right(6000).constData());
        QVERIFY2(!output.contains("Lists are saved"), "the save ended before the display could go");
        server.end();

        QVERIFY(app->waitFinished());
        QCOMPARE(app->exitStatus(), QProcess::NormalExit);
        // What the end waited for, in the run's log.
        QByteArray logged;
        for (const QString& path : filesNamed(QStringLiteral("*.log"))) {
            QFile log(path);
            if (log.open(QIODevice::ReadOnly))
                logged += log.readAll();
        }
        QVERIFY2(logged.contains("Saving lists ended"), logged.right(10000).constData());
        QVERIFY2(logged.contains("The application ends after its saves"), logged.right(10000).constData());
        // The list has every row it was saved with.
        QCOMPARE(storedContacts(m_home->path()), qint64(Contacts));
    }
};

QTEST_MAIN(DisplayLossEndsAsAQuitTest)
#include "tst_DisplayLossEndsAsAQuit.moc"
