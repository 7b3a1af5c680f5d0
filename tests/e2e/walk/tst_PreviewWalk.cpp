// A person's walk to a campaign's inbox previews: the account offers them; a campaign of
// a text message gets its recipient pasted, then its message, and switches the previews
// on in its settings; the previews page is opened from the campaign's menu once the
// service knows the campaign's test. A run is started, its tiles turn while the service
// captures (it ends them at the run's third check), and show the captures once they are
// stored; a tile opens the slideshow, which steps to the next capture. A picture is
// grabbed at each step.
#include "StandInRoute.h"
#include "WalkSupport.h"

class PreviewWalkTest : public WalkFixture
{
    Q_OBJECT

private:
    // Waits for the widget's text (a tile's: what it shows) to read `text`.
    static bool waitText(RunningApplication& app, const QString& name, const QString& text, int ms = walk::waitMs())
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            if (app.waitShown(name, 1000).value(QStringLiteral("text")).toString() == text)
                return true;
            QTest::qWait(300);
        }
        return false;
    }

    static bool waitEnabled(RunningApplication& app, const QString& name)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::waitMs()) {
            if (app.waitShown(name, 1000).value(QStringLiteral("enabled")).toBool())
                return true;
            QTest::qWait(200);
        }
        return false;
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonPreviewsTheMessageInInboxes()
    {
        // The service ends a run's captures at its third check rather than on its clock.
        QVERIFY(walk::postStandIn(QStringLiteral("standin/pvw/script"), {{QStringLiteral("finishOnCheck"), 3}}));
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        QVERIFY(!app->call({{QStringLiteral("offerInboxPreview"), true}}).contains(QStringLiteral("error")));

        // As a person builds a campaign: its recipients first, then its message. The
        // previews page, like the split test's, needs recipients the campaign holds.
        startTextOnlyCampaign(*app, QStringLiteral("Walk inbox preview"));
        QVERIFY(reachRecipients(*app));
        pasteRecipient(*app, QStringLiteral("walker@example.com"));
        if (QTest::currentTestFailed())
            return;
        reachTextLinksPage(*app, QStringLiteral("walk_preview_00"));
        if (QTest::currentTestFailed())
            return;

        // Back on the settings, the inbox preview on: the menu offers its page.
        QVERIFY(
            app->clickUntilShown(QStringLiteral("campaignPage.settings"), QStringLiteral("campaignSettingsInboxTest")));
        // A campaign of an account that switched the preview on starts with it on: its
        // menu offers the page already. Otherwise the option is switched on here.
        if (app->waitShown(QStringLiteral("campaignPage.preview"), 3000).isEmpty())
            QVERIFY(app->click(QStringLiteral("campaignSettingsInboxTest")));
        QVERIFY(app->clickUntilShown(QStringLiteral("campaignPage.preview"), QStringLiteral("previewsRunButton")));
        // The run button is live once the service knows the campaign's test.
        QVERIFY(waitEnabled(*app, QStringLiteral("previewsRunButton")));
        QVERIFY(waitText(*app, QStringLiteral("previewTile.8"), QStringLiteral("client")));
        app->grab(QStringLiteral("walk_preview_01_page"));

        // The run: the message goes to the service, its tiles turn, then show the captures.
        QVERIFY(app->click(QStringLiteral("previewsRunButton")));
        QVERIFY(waitText(*app, QStringLiteral("previewTile.8"), QStringLiteral("awaited")));
        app->grab(QStringLiteral("walk_preview_02_running"));
        QVERIFY(waitText(*app, QStringLiteral("previewTile.8"), QStringLiteral("capture"), 3 * walk::waitMs()));
        QVERIFY(waitText(*app, QStringLiteral("previewTile.10"), QStringLiteral("capture")));
        app->grab(QStringLiteral("walk_preview_03_done"));

        // A finished tile opens the slideshow on its capture; the next one follows.
        QVERIFY(app->clickUntilShown(QStringLiteral("previewTile.8"), QStringLiteral("previewSlideshowScroll")));
        QVERIFY(waitText(*app, QStringLiteral("previewSlideshowScroll"), QStringLiteral("capture")));
        const QString first =
            app->waitShown(QStringLiteral("previewSlideshowName")).value(QStringLiteral("text")).toString();
        QVERIFY(!first.isEmpty());
        app->grab(QStringLiteral("walk_preview_04_slideshow"));
        QVERIFY(app->click(QStringLiteral("previewSlideshowNext")));
        QVERIFY(waitText(*app, QStringLiteral("previewSlideshowScroll"), QStringLiteral("capture")));
        QVERIFY(app->waitShown(QStringLiteral("previewSlideshowName")).value(QStringLiteral("text")).toString() !=
                first);
        app->grab(QStringLiteral("walk_preview_05_slideshow_next"));
        closeCampaignToHome(*app);
        endWithSigterm(*app);
    }
};

QTEST_MAIN(PreviewWalkTest)
#include "tst_PreviewWalk.moc"
