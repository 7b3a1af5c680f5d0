// A sign-out asked while a large list is still being saved: the main window goes, and
// what shows until the sign-in comes back is the save it waits for, by the list's name,
// never an empty screen.
#include "WalkSupport.h"

class ExitsShowWhatTheyWaitForTest : public WalkFixture
{
    Q_OBJECT

    static constexpr int Contacts = 200'000;

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aSignOutShowsTheListSaveItWaitsFor()
    {
        auto app = launch();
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
        QVERIFY(!app->waitShown(QStringLiteral("ManagerAnalyseListPopin"), 300'000).isEmpty());
        QVERIFY(app->click(QStringLiteral("analyseCancelButton")));
        QVERIFY(app->waitGone(QStringLiteral("ManagerAnalyseListPopin")));
        QVERIFY(app->waitText(QStringLiteral("listPanelTitle"), QStringLiteral("200")));

        // The sign-out: the list's save runs while it waits, and says so.
        QVERIFY(app->click(QStringLiteral("userMenuButton")));
        QVERIFY(app->click(QStringLiteral("signOut")));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QByteArray output;
        QString shown;
        QElapsedTimer waiting;
        waiting.start();
        while (waiting.elapsed() < walk::waitMs() && !output.contains("Lists are saved")) {
            output += app->output();
            shown = app->waitShown(QStringLiteral("exitWaitingText"), 100).value(QStringLiteral("text")).toString();
            if (shown.contains(u"Many customers"))
                break;
        }
        if (shown.contains(u"Many customers"))
            app->grab(QStringLiteral("walk_exit_waiting_list_save"), QStringLiteral("exitWaitingWindow"));
        QVERIFY2(shown.contains(QStringLiteral("Saving the list “Many customers”…")),
                 qPrintable(shown + u'\n' + QString::fromUtf8(output.right(4000))));
        QCOMPARE(app->waitShown(QStringLiteral("exitWaitingTitle")).value(QStringLiteral("text")).toString(),
                 QStringLiteral("Signing out…"));

        // The save ends, the notice goes and the sign-in comes back.
        QVERIFY(!app->waitShown(QStringLiteral("signInEmail")).isEmpty());
        QVERIFY(app->waitGone(QStringLiteral("exitWaitingWindow")));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(ExitsShowWhatTheyWaitForTest)
#include "tst_ExitsShowWhatTheyWaitFor.moc"
