// A person's walk to the template gallery: from home's shortcut to the online templates
// served by the service, to the saved ones (none yet), and back to the online ones from
// the empty view; a template previewed and stepped through; then, from the File menu's
// "New template" on home, the gallery again, and a campaign made of an online template,
// which is downloaded first. A picture is grabbed at each step.
#include "WalkSupport.h"

class TemplatesWalkTest : public WalkFixture
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonMakesACampaignOfATemplate()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        // The templates shortcut of home (the second): the online templates first.
        QVERIFY(app->click(QStringLiteral("homeShortcut1")));
        QVERIFY(!app->waitShown(QStringLiteral("TemplatesViewController")).isEmpty());
        QVERIFY(!app->waitShown(QStringLiteral("templateItem2")).isEmpty());
        // The thumbnails arrive (the buttons show only once an item has its own).
        for (const QString& loader :
             {QStringLiteral("templateLoader0"), QStringLiteral("templateLoader1"), QStringLiteral("templateLoader2")})
            QVERIFY(app->waitGone(loader));
        app->grab(QStringLiteral("walk_templates_01_online"));

        QVERIFY(app->click(QStringLiteral("userTemplatesButt")));
        QVERIFY(!app->waitShown(QStringLiteral("templatesEmptyView")).isEmpty());
        app->grab(QStringLiteral("walk_templates_02_saved_empty"));
        QVERIFY(app->click(QStringLiteral("templatesEmptyButton")));
        QVERIFY(!app->waitShown(QStringLiteral("templateItem0")).isEmpty());
        QVERIFY(app->waitGone(QStringLiteral("templateLoader0")));

        // A template previewed, and the next one.
        QVERIFY(app->click(QStringLiteral("templateItem0")));
        QVERIFY(app->click(QStringLiteral("templateActions0")));
        QVERIFY(app->trigger(QStringLiteral("templateAction0_1")));
        QVERIFY(!app->waitShown(QStringLiteral("TemplatePreviewViewController")).isEmpty());
        QVERIFY(app->click(QStringLiteral("templateStep2")));
        app->grab(QStringLiteral("walk_templates_03_preview"));

        // Home, then the File menu's new template: the gallery again.
        QVERIFY(app->call({{QStringLiteral("home"), true}}).value(QStringLiteral("ok")).toBool());
        QVERIFY(!app->waitShown(QStringLiteral("homeAccountName")).isEmpty());
        QVERIFY(app->trigger(QStringLiteral("menu.Menu_NewTemplate")));
        QVERIFY(!app->waitShown(QStringLiteral("templateItem1")).isEmpty());
        QVERIFY(app->waitGone(QStringLiteral("templateLoader1")));

        // A campaign of the second online template.
        QVERIFY(app->click(QStringLiteral("templateItem1")));
        QVERIFY(app->click(QStringLiteral("templateActions1")));
        QVERIFY(app->trigger(QStringLiteral("templateAction1_0")));
        QVERIFY(!app->waitShown(QStringLiteral("campaignName")).isEmpty());
        app->grab(QStringLiteral("walk_templates_04_campaign"));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(TemplatesWalkTest)
#include "tst_TemplatesWalk.moc"
