// Every way of leaving an open campaign keeps its edit: Ctrl+Q, the user menu's Quit and
// SIGTERM end the real executable, a sign-out ends the session; the name typed is there
// after the restart or the next sign-in. A sign-out with the builder on screen lets it
// record its message first.
#include "WalkSupport.h"

#include <QDateTime>
#include <QFileInfo>

// Each test types a campaign name, or opens the builder, leaves by one route, then looks for what
// was kept. The quit test runs once per data row and needs a second launch to read the campaign
// list, while the sign-out tests stay in one process. The builder test checks file times on disk
// instead of the list.
class QuitAndSignOutKeepEditsTest : public WalkFixture
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void quittingKeepsTheEditOfTheOpenCampaign_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Ctrl+Q") << QStringLiteral("shortcut");
        QTest::newRow("user menu") << QStringLiteral("user menu");
        QTest::newRow("SIGTERM") << QStringLiteral("signal");
    }
    void quittingKeepsTheEditOfTheOpenCampaign()
    {
        // The row's value picks the branch below and also ends the campaign's name, as in "Kept on
        // quit by signal", so a match in the list belongs to this row.
        QFETCH(QString, way);
        auto app = launch();
        QVERIFY(app);
        // The second launch goes straight to waiting for home with no sign-in, so this session has
        // to outlast the process; the sign-out tests pass false.
        signIn(*app, true);
        newCampaign(*app);
        const QString name = QStringLiteral("Kept on quit by ") + way;
        QVERIFY(app->type(QStringLiteral("campaignName"), name));

        if (way == u"signal") {
            endWithSigterm(*app);
        } else {
            // The shortcut and the menu both lead to the same confirmation, which has to be
            // accepted before the program ends; the signal branch answers none.
            if (way == u"shortcut") {
                QVERIFY(app->key(QStringLiteral("Ctrl+Q")));
            } else {
                QVERIFY(app->click(QStringLiteral("userMenuButton")));
                QVERIFY(app->click(QStringLiteral("quit")));
            }
            QVERIFY(app->click(QStringLiteral("popinConfirm")));
            QVERIFY(app->waitFinished());
            QCOMPARE(app->exitCode(), 0);
        }

        app = launch();
        QVERIFY(app);
        waitForHome(*app);
        QVERIFY2(campaignNames(*app).contains(name), qPrintable(way));
        endWithSigterm(*app);
    }

    void signingOutKeepsTheEditOfTheOpenCampaign()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        newCampaign(*app);
        const QString name = QStringLiteral("Kept on sign-out");
        QVERIFY(app->type(QStringLiteral("campaignName"), name));
        QVERIFY(app->click(QStringLiteral("userMenuButton")));
        QVERIFY(app->click(QStringLiteral("signOut")));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        // The sign-in page has to be back before the second sign-in types into it.
        QVERIFY(!app->waitShown(QStringLiteral("signInEmail")).isEmpty());
        signIn(*app, false);
        QVERIFY(campaignNames(*app).contains(name));
        endWithSigterm(*app);
    }

    void signingOutWithTheBuilderOnScreenRecordsItsMessage()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        newCampaign(*app);
        QVERIFY(app->type(QStringLiteral("campaignName"), QStringLiteral("Builder on sign-out")));
        openStructuresGallery(*app);
        startEmptyBuilder(*app);
        // Taken before the sign-out clicks, so a Content.html last written while the builder was
        // starting is too old to count.
        const QDateTime signOutAsked = QDateTime::currentDateTime();
        QVERIFY(app->click(QStringLiteral("userMenuButton")));
        QVERIFY(app->click(QStringLiteral("signOut")));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(!app->waitShown(QStringLiteral("signInEmail")).isEmpty());
        bool recorded = false;
        // One file modified at or after that moment is enough; with no such file at all, the flag
        // stays false and the test fails.
        for (const QString& path : filesNamed(QStringLiteral("Content.html")))
            recorded = recorded || QFileInfo(path).lastModified() >= signOutAsked;
        QVERIFY(recorded);
        endWithSigterm(*app);
    }
};

QTEST_MAIN(QuitAndSignOutKeepEditsTest)
#include "tst_QuitAndSignOutKeepEdits.moc"
