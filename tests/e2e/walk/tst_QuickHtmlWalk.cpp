// A person's walk to the quick HTML editor: a new campaign whose message was made with
// the quick HTML editor, its message's HTML page showing the editor once its editing
// page is ready, the erase question asked and declined, and the campaign closed. A
// picture is grabbed at each step.
#include "WalkSupport.h"

#include <unistd.h>

class QuickHtmlWalkTest : public WalkFixture
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonOpensAQuickHtmlMessage()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        newCampaign(*app);
        QVERIFY(app->type(QStringLiteral("campaignName"), QStringLiteral("Walk quick note")));
        QVERIFY(reachMessageHeader(*app, true) || reachMessageHeader(*app, true));
        // The message's creation chose the quick HTML editor.
        QVERIFY(app->call({{QStringLiteral("messageStarted"), QStringLiteral("shop@atelier.example")},
                           {QStringLiteral("editorUsed"), 1}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        bool shown = false;
        QElapsedTimer timer;
        timer.start();
        while (!shown && timer.elapsed() < walk::waitMs()) {
            app->click(QStringLiteral("campaignPage.htmlA"));
            shown = !app->waitShown(QStringLiteral("quickHtmlWebView"), 5000).isEmpty();
        }
        if (!shown)
            app->grab(QStringLiteral("walk_quick_html_not_reached"));
        QVERIFY(shown);
        // The editor paints once its page is in.
        walk::pause(1500);
        app->grab(QStringLiteral("walk_quick_html_editor"));

        // Erasing asks first; the person keeps the message.
        QVERIFY(app->click(QStringLiteral("emptyButt")));
        QVERIFY(!app->waitShown(QStringLiteral("HTMLEraseSheetWindowController")).isEmpty());
        app->grab(QStringLiteral("walk_quick_html_erase_question"));
        QVERIFY(app->click(QStringLiteral("quickhtmlpage_erase_cancel")));
        QVERIFY(app->waitGone(QStringLiteral("HTMLEraseSheetWindowController")));

        closeCampaignToHome(*app);
        endWithSigterm(*app);
    }

    // As the super-user, the web engine cannot start with its sandbox and would end the
    // whole program at the first web view: the editor's page says why in its place, and
    // the person goes on.
    void anEditorThatCannotStartSaysWhyInItsPlace()
    {
        if (::geteuid() != 0)
            QSKIP("the web engine starts with its sandbox for this user");
        auto app = launch(true);
        QVERIFY(app);
        signIn(*app, false);
        newCampaign(*app);
        QVERIFY(app->type(QStringLiteral("campaignName"), QStringLiteral("Walk without engine")));
        QVERIFY(reachMessageHeader(*app, true) || reachMessageHeader(*app, true));
        QVERIFY(app->call({{QStringLiteral("messageStarted"), QStringLiteral("shop@atelier.example")},
                           {QStringLiteral("editorUsed"), 1}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        QVERIFY(app->click(QStringLiteral("campaignPage.htmlA")));
        const QJsonObject notice = app->waitShown(QStringLiteral("placeholderNotice"));
        app->grab(QStringLiteral("walk_web_engine_cannot_start"));
        QVERIFY2(!notice.isEmpty(), app->output().right(4000).constData());
        QVERIFY2(notice.value(QStringLiteral("text")).toString().contains(QStringLiteral("root")),
                 qPrintable(notice.value(QStringLiteral("text")).toString()));
        // The rest of the application goes on.
        closeCampaignToHome(*app);
        endWithSigterm(*app);
    }
};

QTEST_MAIN(QuickHtmlWalkTest)
#include "tst_QuickHtmlWalk.moc"
