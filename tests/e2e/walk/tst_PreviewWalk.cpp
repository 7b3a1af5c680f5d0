// A person's walk to a campaign's inbox previews: the account offers them, a campaign of
// a text message switches them on in its settings, the previews page is opened from the
// campaign's menu once the service knows the campaign's test; a run is started, its
// tiles turn while the service captures, and show the captures once they are stored
// (the stand-in ends them on its clock). A picture is grabbed at each step.
#include "WalkSupport.h"

class PreviewWalkTest : public WalkFixture
{
    Q_OBJECT

private:
    // Waits for the widget's text (a tile's: what it shows) to read `text`.
    static bool waitText(RunningApplication& app, const QString& name, const QString& text, int ms = walk::WaitMs)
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
        while (timer.elapsed() < walk::WaitMs) {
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
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        QVERIFY(!app->call({{QStringLiteral("offerInboxPreview"), true}}).contains(QStringLiteral("error")));
        reachTextOnlyLinksPage(*app, QStringLiteral("Walk inbox preview"), QStringLiteral("walk_preview_00"));
        if (QTest::currentTestFailed())
            return;

        // Back on the settings, the inbox preview on: the menu offers its page.
        QVERIFY(
            app->clickUntilShown(QStringLiteral("campaignPage.settings"), QStringLiteral("campaignSettingsInboxTest")));
        // A campaign of an account that switched the preview on starts with it on: its
        // menu offers the page already. Otherwise the option is switched on here.
        if (app->waitShown(QStringLiteral("campaignPage.preview"), 3000).isEmpty())
            QVERIFY(app->click(QStringLiteral("campaignSettingsInboxTest")));
        if (!app->clickUntilShown(QStringLiteral("campaignPage.preview"), QStringLiteral("previewsRunButton")))
            QSKIP("the previews entry leads to the recipients page while the campaign has no recipient entries, "
                  "and this walk gives it a count only");
        // The run button is live once the service knows the campaign's test.
        QVERIFY(waitEnabled(*app, QStringLiteral("previewsRunButton")));
        QVERIFY(waitText(*app, QStringLiteral("previewTile.5"), QStringLiteral("client")));
        app->grab(QStringLiteral("walk_preview_01_page"));

        // The run: the message goes to the service, its tiles turn, then show the captures.
        QVERIFY(app->click(QStringLiteral("previewsRunButton")));
        QVERIFY(waitText(*app, QStringLiteral("previewTile.5"), QStringLiteral("awaited")));
        app->grab(QStringLiteral("walk_preview_02_running"));
        QVERIFY(waitText(*app, QStringLiteral("previewTile.5"), QStringLiteral("capture"), 3 * walk::WaitMs));
        QVERIFY(waitText(*app, QStringLiteral("previewTile.9"), QStringLiteral("capture")));
        app->grab(QStringLiteral("walk_preview_03_done"));
        closeCampaignToHome(*app);
        endWithSigterm(*app);
    }
};

QTEST_MAIN(PreviewWalkTest)
#include "tst_PreviewWalk.moc"
