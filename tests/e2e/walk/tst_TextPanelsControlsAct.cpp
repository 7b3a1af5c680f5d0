// Every button a person sees on the builder's content panel of a module's text and on
// its editor's menu does something that shows, or is hidden, and every text there reads
// whole (see ControlSweep.h); the editors the menu opens have a sweep of their own. The
// editor itself is web content: its text is read from the page, which shows a new
// module's text in the interface language, and what is typed there reaches the message.
// A program of its own, so that it runs beside the other sweeps.
#include "ControlSweep.h"

class TextPanelsControlsActTest : public ControlSweepFixture
{
    Q_OBJECT

    // What the web view's page reads, once it holds `text` (or what it reads when the
    // wait ends).
    static QString pageTextOnce(RunningApplication& app, const QString& view, const QString& text)
    {
        QString read;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::scaled(15'000)) {
            read = app.call({{QStringLiteral("pageText"), view}}).value(QStringLiteral("text")).toString();
            if (read.contains(text))
                break;
            QTest::qWait(250);
        }
        return read;
    }

private slots:
    void initTestCase_data() { looks(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void everyControlOfTheTextsPanelsDoesSomethingAPersonSees()
    {
        auto app = launchInTheRowsLook();
        QVERIFY(app);
        QVERIFY(builderPage(*app));
        // The builder's own controls, swept by the builder's sweep, and the way back to
        // the palette, swept with the modules' panels, are left out.
        const QStringList builderControls =
            names(controls(*app)) + BuilderSweptElsewhere + QStringList{QStringLiteral("panelsBackButt")};

        // A new module's text is in the interface language, in the editor as in the
        // message; what is typed in the editor reaches the message.
        QVERIFY(contentPanel(*app));
        const QString title =
            m_look.language == QStringLiteral("fr") ? QStringLiteral("Votre titre") : QStringLiteral("Your title");
        QVERIFY2(pageTextOnce(*app, QStringLiteral("editorWebview"), title).contains(title),
                 qPrintable(pageTextOnce(*app, QStringLiteral("editorWebview"), title)));
        QVERIFY(pageTextOnce(*app, QStringLiteral("builderWebView"), title).contains(title));
        QVERIFY(app->clickInPageUntilShown(QStringLiteral("editorWebview"), QStringLiteral("iframe"),
                                           QStringLiteral("ModuleContentEditionViewController")));
        const QString typed = QStringLiteral("Spring sale");
        QVERIFY(app->type(QStringLiteral("editorWebview"), typed));
        QVERIFY2(pageTextOnce(*app, QStringLiteral("editorWebview"), typed).contains(typed),
                 qPrintable(pageTextOnce(*app, QStringLiteral("editorWebview"), typed)));
        QVERIFY2(pageTextOnce(*app, QStringLiteral("builderWebView"), typed).contains(typed),
                 qPrintable(pageTextOnce(*app, QStringLiteral("builderWebView"), typed)));

        Findings found;
        found << sweepAndGrab(*app, QStringLiteral("content panel"), &contentPanel, QStringLiteral("content_panel"),
                              builderControls);
        found << sweepAndGrab(*app, QStringLiteral("text menu"), &contentMenu, QStringLiteral("text_menu"),
                              builderControls);
        QVERIFY2(found.isEmpty(), qPrintable(found.report()));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(TextPanelsControlsActTest)
#include "tst_TextPanelsControlsAct.moc"
