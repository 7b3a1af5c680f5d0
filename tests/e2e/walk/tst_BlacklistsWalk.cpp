// A person's walk to the blacklists: from home's shortcut to the table of blacklists,
// a blacklist opened on its unsubscribers, one added by hand, the complaints shown, and
// back to the table. A picture is grabbed at each step.
#include "WalkSupport.h"

class BlacklistsWalkTest : public WalkFixture
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonOpensABlacklist()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        // The blacklists shortcut of home (the fifth).
        QVERIFY(app->click(QStringLiteral("homeShortcut4")));
        QVERIFY(!app->waitShown(QStringLiteral("blacklistsTable")).isEmpty());
        QVERIFY(!app->waitShown(QStringLiteral("blacklistName1")).isEmpty());
        app->grab(QStringLiteral("walk_blacklists_01_table"));

        QVERIFY(app->click(QStringLiteral("blacklistName1")));
        QVERIFY(!app->waitShown(QStringLiteral("showUnsubscribersButton")).isEmpty());
        QVERIFY(app->waitGone(QStringLiteral("entriesLockScreen")));
        QVERIFY(app->click(QStringLiteral("addContactButton")));
        QVERIFY(app->type(QStringLiteral("entryAddressEditor"), QStringLiteral("walker@example.com")));
        QVERIFY(app->key(QStringLiteral("Return")));
        QVERIFY(app->waitGone(QStringLiteral("entryAddressEditor")));
        app->grab(QStringLiteral("walk_blacklists_02_unsubscribers"));

        QVERIFY(app->click(QStringLiteral("showComplaintsButton")));
        QVERIFY(app->waitShown(QStringLiteral("showComplaintsButton")).value(QStringLiteral("checked")).toBool());
        app->grab(QStringLiteral("walk_blacklists_03_complaints"));

        QVERIFY(app->click(QStringLiteral("entriesBack")));
        QVERIFY(!app->waitShown(QStringLiteral("blacklistsTable")).isEmpty());
        endWithSigterm(*app);
    }
};

QTEST_MAIN(BlacklistsWalkTest)
#include "tst_BlacklistsWalk.moc"
