// A person's walk to the template gallery: from home's shortcut to the online templates
// served by the service, to the saved ones (none yet), and back to the online ones from
// the empty view; a template previewed and stepped through; then, from the File menu's
// "New template" on home, the gallery again, and a campaign made of an online template,
// which is downloaded first. Then a new template modelled from a structure: the question
// when it is left unnamed, its name, its save, and the saved template opened in the
// builder again from the gallery. And a campaign's message started from an online
// template: the creation page's templates menu, the campaign's gallery in place of the
// page, the template downloaded into message A and the builder on it. A picture is
// grabbed at each step.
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

        // Home, then the File menu's new template: the structures to start it from.
        QVERIFY(app->call({{QStringLiteral("home"), true}}).value(QStringLiteral("ok")).toBool());
        QVERIFY(!app->waitShown(QStringLiteral("homeAccountName")).isEmpty());
        QVERIFY(app->trigger(QStringLiteral("menu.Menu_NewTemplate")));
        QVERIFY(!app->waitShown(QStringLiteral("structItem1")).isEmpty());
        app->grab(QStringLiteral("walk_templates_03b_new_template"));

        // Home again, and the gallery, which kept the saved templates: back to the online ones.
        QVERIFY(app->call({{QStringLiteral("home"), true}}).value(QStringLiteral("ok")).toBool());
        QVERIFY(!app->waitShown(QStringLiteral("homeAccountName")).isEmpty());
        QVERIFY(app->click(QStringLiteral("homeShortcut1")));
        QVERIFY(app->clickUntilShown(QStringLiteral("tarvonelNetworkButt"), QStringLiteral("templateItem1")));
        QVERIFY(app->waitGone(QStringLiteral("templateLoader1")));

        // A campaign of the second online template.
        QVERIFY(app->click(QStringLiteral("templateItem1")));
        QVERIFY(app->click(QStringLiteral("templateActions1")));
        QVERIFY(app->trigger(QStringLiteral("templateAction1_0")));
        QVERIFY(!app->waitShown(QStringLiteral("campaignName")).isEmpty());
        app->grab(QStringLiteral("walk_templates_04_campaign"));
        endWithSigterm(*app);
    }

    void aPersonModelsANewTemplate()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        QVERIFY(app->click(QStringLiteral("homeShortcut1")));
        QVERIFY(!app->waitShown(QStringLiteral("TemplatesViewController")).isEmpty());
        // The source buttons wait for the online list: clicked until the saved ones show.
        QVERIFY(app->clickUntilShown(QStringLiteral("userTemplatesButt"), QStringLiteral("templatesEmptyView")));

        // The new-template button: the structures, then the second one chosen.
        QVERIFY(app->click(QStringLiteral("addButt")));
        QVERIFY(!app->waitShown(QStringLiteral("structItem1")).isEmpty());
        walk::pause(500);
        app->grab(QStringLiteral("walk_templates_05_structures"));
        QVERIFY(
            app->call({{QStringLiteral("hover"), QStringLiteral("structItem1")}}).value(QStringLiteral("ok")).toBool());
        QVERIFY(app->click(QStringLiteral("structSelect1")));
        QVERIFY(!app->waitShown(QStringLiteral("builderWebView")).isEmpty());
        // Saving comes on once the structure's modules are in the page: before that there
        // is nothing to keep, and leaving asks nothing.
        QVERIFY(app->waitEnabled(QStringLiteral("saveButton")));
        // The page paints once its document is in.
        walk::pause(1500);
        app->grab(QStringLiteral("walk_templates_06_modelling"));

        // Home asked while the template has no name: the question; cancel stays.
        QVERIFY(app->call({{QStringLiteral("home"), true}}).value(QStringLiteral("ok")).toBool());
        QVERIFY(!app->waitShown(QStringLiteral("popinDismiss")).isEmpty());
        app->grab(QStringLiteral("walk_templates_07_leave_question"));
        QVERIFY(app->click(QStringLiteral("popinDismiss")));
        QVERIFY(app->waitGone(QStringLiteral("popinDismiss")));
        QVERIFY(app->isShown(QStringLiteral("builderWebView")));

        // Saved from the save menu under a name.
        QVERIFY(app->click(QStringLiteral("saveButton")));
        QVERIFY(app->clickControlWith(QStringLiteral("Save as")));
        QVERIFY(app->type(QStringLiteral("templateName"), QStringLiteral("Walk spring")));
        app->grab(QStringLiteral("walk_templates_08_name"));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(app->waitGone(QStringLiteral("SaveTemplatePopinController")));
        // The template's own picture is written last.
        QVERIFY(waitForFile(QStringLiteral("Thumbnail.png")));

        // Home (the named template saved on the way), then the gallery lists it; its
        // select button opens it in the builder again.
        QVERIFY(app->call({{QStringLiteral("home"), true}}).value(QStringLiteral("ok")).toBool());
        QVERIFY(!app->waitShown(QStringLiteral("homeAccountName")).isEmpty());
        QVERIFY(app->click(QStringLiteral("homeShortcut1")));
        QVERIFY(app->clickUntilShown(QStringLiteral("userTemplatesButt"), QStringLiteral("templateItem0")));
        QVERIFY(app->waitShown(QStringLiteral("templateName0"))
                    .value(QStringLiteral("text"))
                    .toString()
                    .contains(QStringLiteral("Walk spring")));
        app->grab(QStringLiteral("walk_templates_09_saved"));
        QVERIFY(app->call({{QStringLiteral("hover"), QStringLiteral("templateItem0")}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        QVERIFY(app->click(QStringLiteral("templateSelect0")));
        QVERIFY(!app->waitShown(QStringLiteral("builderWebView")).isEmpty());
        walk::pause(1500);
        app->grab(QStringLiteral("walk_templates_10_edit_saved"));
        endWithSigterm(*app);
    }

    void aPersonStartsAMessageFromATemplate()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        newCampaign(*app);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(reachMessageHeader(*app, true) || reachMessageHeader(*app, true));
        QVERIFY(app->clickUntilShown(QStringLiteral("campaignPage.creationModeA"), QStringLiteral("templatesMenu")));
        // The catalogue's templates from the menu, in place of the page.
        bool galleryShown = false;
        QElapsedTimer timer;
        timer.start();
        while (!galleryShown && timer.elapsed() < walk::waitMs()) {
            if (app->click(QStringLiteral("templatesMenu")))
                app->clickControlWith(QStringLiteral("Our templates"));
            galleryShown = !app->waitShown(QStringLiteral("templateItem0"), 5000).isEmpty();
        }
        QVERIFY(galleryShown);
        QVERIFY(app->waitGone(QStringLiteral("templateLoader0")));
        QVERIFY(!app->isShown(QStringLiteral("addButt")));
        app->grab(QStringLiteral("walk_templates_11_campaign_gallery"));

        // The first one chosen: downloaded, then the builder on the message.
        QVERIFY(app->call({{QStringLiteral("hover"), QStringLiteral("templateItem0")}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        QVERIFY(app->click(QStringLiteral("templateSelect0")));
        QVERIFY(!app->waitShown(QStringLiteral("builderWebView")).isEmpty());
        QVERIFY(!app->waitShown(QStringLiteral("panel1Butt")).isEmpty());
        walk::pause(1500);
        app->grab(QStringLiteral("walk_templates_12_message_from_template"));
        // The template is the message on disk.
        QElapsedTimer stored;
        stored.start();
        while (!filesHolding(QStringLiteral("Content.html"), "What grew this season") &&
               stored.elapsed() < walk::waitMs())
            QTest::qWait(300);
        QVERIFY(filesHolding(QStringLiteral("Content.html"), "What grew this season"));
        endWithSigterm(*app);
    }

private:
    // A file of that name under the temporary home, within the walk's wait.
    bool waitForFile(const QString& name)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::waitMs()) {
            if (!filesNamed(name).isEmpty())
                return true;
            QTest::qWait(300);
        }
        return false;
    }
};

QTEST_MAIN(TemplatesWalkTest)
#include "tst_TemplatesWalk.moc"
