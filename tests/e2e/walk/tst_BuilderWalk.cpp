// A person's walk through the builder's panels: a new campaign's message started empty in
// the builder, an image module dragged from the palette onto the page, its image clicked
// (the image panel, then the photo library from it), a text module dragged in and its
// text clicked (the content panel, with its menu, the link, image and share-button
// editors) and its button (the button panel), a social module dragged in and clicked
// (the social links panel). A picture is grabbed at each step.
#include "WalkSupport.h"

class BuilderWalkTest : public WalkFixture
{
    Q_OBJECT

    // The palette's rows of the modules this walk drags: an image, a text, social links.
    static constexpr int kTextModule = 0;
    static constexpr int kImageModule = 2;
    static constexpr int kSocialModule = 18;

    // A drop on the page's element, once the page shows it (it may still be loading).
    static bool drag(RunningApplication& app, int row, const QString& selector)
    {
        QElapsedTimer timer;
        timer.start();
        QJsonObject answer;
        do {
            answer = app.call({{QStringLiteral("dragToPage"), QStringLiteral("builderWebView")},
                               {QStringLiteral("from"), QStringLiteral("modulePaletteGrid")},
                               {QStringLiteral("row"), row},
                               {QStringLiteral("selector"), selector}});
            if (answer.value(QStringLiteral("ok")).toBool())
                return true;
            QTest::qWait(500);
        } while (answer.value(QStringLiteral("error")).toString().startsWith(QStringLiteral("nothing in the page")) &&
                 timer.elapsed() < walk::WaitMs);
        qWarning().noquote() << "drag:" << answer << app.output().right(6000);
        return false;
    }

    // A click on the page's element until the panel shows (the page may still lay out the
    // module just dropped).
    static bool clickUntilShown(RunningApplication& app, const QString& view, const QString& selector,
                                const QString& panel, const QString& button = {})
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::WaitMs) {
            QJsonObject command{{QStringLiteral("clickInPage"), view}, {QStringLiteral("selector"), selector}};
            if (!button.isEmpty())
                command.insert(QStringLiteral("button"), button);
            const QJsonObject answer = app.call(command);
            if (!answer.value(QStringLiteral("ok")).toBool())
                qWarning() << "click:" << answer;
            if (!app.waitShown(panel, 3000).isEmpty())
                return true;
        }
        app.grab(QStringLiteral("walk_builder_failed_") + panel);
        // What the application said on the way, to tell why.
        qWarning().noquote() << app.output().right(6000);
        return false;
    }

    // Back to the palette, the general panel's first one (open unless another is).
    static bool backToThePalette(RunningApplication& app)
    {
        if (app.isShown(QStringLiteral("panelsBackButt")))
            app.click(QStringLiteral("panelsBackButt"));
        if (app.waitShown(QStringLiteral("modulePaletteGrid"), 3000).isEmpty())
            app.click(QStringLiteral("panel1Butt"));
        return !app.waitShown(QStringLiteral("modulePaletteGrid")).isEmpty();
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonEditsModulesInTheBuilder()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        newCampaign(*app);
        QVERIFY(app->type(QStringLiteral("campaignName"), QStringLiteral("Walk builder panels")));
        openStructuresGallery(*app);
        if (QTest::currentTestFailed())
            return;
        startEmptyBuilder(*app);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(backToThePalette(*app));

        // An image module on the empty page, then its image: the image panel.
        QVERIFY(drag(*app, kImageModule, QStringLiteral("#dragndrop_placeholder")));
        QVERIFY(clickUntilShown(*app, QStringLiteral("builderWebView"), QStringLiteral(".editImage img"),
                                QStringLiteral("ModuleImageEditionViewController")));
        app->grab(QStringLiteral("walk_builder_01_image_panel"));
        // The photo library, from the image panel.
        QVERIFY(app->click(QStringLiteral("imagePanelPhotoLibrary")));
        QVERIFY(!app->waitShown(QStringLiteral("PhotoLibraryPopinController")).isEmpty());
        app->grab(QStringLiteral("walk_builder_02_photo_library"));
        QVERIFY(app->click(QStringLiteral("photoLibraryCancel")));
        QVERIFY(app->waitGone(QStringLiteral("PhotoLibraryPopinController")));
        QVERIFY(app->click(QStringLiteral("imagePanelCancel")));

        // A text module below it, then its text: the content panel and its menu.
        QVERIFY(backToThePalette(*app));
        QVERIFY(drag(*app, kTextModule, QStringLiteral(".module")));
        QVERIFY(clickUntilShown(*app, QStringLiteral("builderWebView"), QStringLiteral(".editContenu"),
                                QStringLiteral("ModuleContentEditionViewController")));
        QVERIFY(!app->waitShown(QStringLiteral("editorWebview")).isEmpty());
        // The editor paints once its page and the text are in.
        QTest::qWait(2000);
        app->grab(QStringLiteral("walk_builder_03_content_panel"));
        QVERIFY(clickUntilShown(*app, QStringLiteral("editorWebview"), QStringLiteral("iframe"),
                                QStringLiteral("CKEditorContextMenu"), QStringLiteral("right")));
        app->grab(QStringLiteral("walk_builder_04_content_menu"));
        QVERIFY(app->click(QStringLiteral("CKEditorMenu.insertClick")));
        QVERIFY(!app->waitShown(QStringLiteral("linkEditorPanel")).isEmpty());
        app->grab(QStringLiteral("walk_builder_05_link_editor"));
        QVERIFY(app->click(QStringLiteral("linkCancelButton")));
        QVERIFY(app->waitGone(QStringLiteral("linkEditorPanel")));
        // An image into the text, then a share button, from the same menu.
        QVERIFY(clickUntilShown(*app, QStringLiteral("editorWebview"), QStringLiteral("iframe"),
                                QStringLiteral("CKEditorContextMenu"), QStringLiteral("right")));
        QVERIFY(app->click(QStringLiteral("CKEditorMenu.insertImage")));
        QVERIFY(!app->waitShown(QStringLiteral("imgEditor")).isEmpty());
        app->grab(QStringLiteral("walk_builder_05b_image_in_text"));
        QVERIFY(app->click(QStringLiteral("imgCancelButton")));
        QVERIFY(app->waitGone(QStringLiteral("imgEditor")));
        QVERIFY(clickUntilShown(*app, QStringLiteral("editorWebview"), QStringLiteral("iframe"),
                                QStringLiteral("CKEditorContextMenu"), QStringLiteral("right")));
        QVERIFY(app->click(QStringLiteral("CKEditorMenu.insertFacebook")));
        QVERIFY(!app->waitShown(QStringLiteral("sbtnEditorPanel")).isEmpty());
        app->grab(QStringLiteral("walk_builder_05c_share_button"));
        QVERIFY(app->click(QStringLiteral("sbtnCancelButton")));
        QVERIFY(app->waitGone(QStringLiteral("sbtnEditorPanel")));

        // The text module's button: the button panel.
        QVERIFY(backToThePalette(*app));
        QVERIFY(clickUntilShown(*app, QStringLiteral("builderWebView"), QStringLiteral(".editBouton"),
                                QStringLiteral("ModuleButtonEditionViewController")));
        app->grab(QStringLiteral("walk_builder_05d_button_panel"));

        // Social links: the social panel.
        QVERIFY(backToThePalette(*app));
        QVERIFY(drag(*app, kSocialModule, QStringLiteral(".module")));
        QVERIFY(clickUntilShown(*app, QStringLiteral("builderWebView"), QStringLiteral("[name=SocialNetworks]"),
                                QStringLiteral("ModuleSocialEditionViewController")));
        app->grab(QStringLiteral("walk_builder_06_social_panel"));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(BuilderWalkTest)
#include "tst_BuilderWalk.moc"
