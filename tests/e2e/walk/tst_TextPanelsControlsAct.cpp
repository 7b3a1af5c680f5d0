// Every button a person sees on the builder's panels of a module's text does something
// that shows, or is hidden, and every text there reads whole (see ControlSweep.h): the
// content panel, its editor's menu and the editors that menu opens (a link, an image, a
// share button), then the panel of the module's button. The editor itself is web
// content: its text is read from the page, which shows the module's default text in the
// interface language, and what is typed there reaches the message. A program of its
// own, so that it runs beside the other sweeps.
#include "ControlSweep.h"

class TextPanelsControlsActTest : public ControlSweepFixture
{
    Q_OBJECT

    // An editor of the text's menu, from its item.
    static std::function<bool(RunningApplication&)> menuEditor(const QString& item, const QString& panel)
    {
        return [item, panel](RunningApplication& app) {
            return contentMenu(app) && app.click(QStringLiteral("CKEditorMenu.") + item) &&
                   !app.waitShown(panel, 5000).isEmpty();
        };
    }

    // What the web view's page reads, once it holds `text` (or what it reads when the
    // wait ends).
    static QString pageTextOnce(RunningApplication& app, const QString& view, const QString& text)
    {
        QString read;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 15'000) {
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
        // The builder's own controls, swept by the builder's sweep, are left out.
        const QStringList builderControls = names(controls(*app)) + BuilderSweptElsewhere;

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
        struct Editor
        {
            const char* item;
            const char* panel;
            const char* picture;
        };
        for (const Editor& editor : {Editor{"insertClick", "linkEditorPanel", "text_link_editor"},
                                     Editor{"insertImage", "imgEditor", "text_image_editor"},
                                     Editor{"insertFacebook", "sbtnEditorPanel", "text_share_button_editor"}}) {
            found << sweepAndGrab(*app, QLatin1String(editor.picture).replace(u'_', u' '),
                                  menuEditor(QLatin1String(editor.item), QLatin1String(editor.panel)),
                                  QLatin1String(editor.picture), builderControls);
        }
        found << sweepAndGrab(*app, QStringLiteral("button panel"), &buttonPanel, QStringLiteral("button_panel"),
                              builderControls);
        QVERIFY2(found.isEmpty(), qPrintable(found.report()));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(TextPanelsControlsActTest)
#include "tst_TextPanelsControlsAct.moc"
