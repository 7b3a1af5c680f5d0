// Every button a person sees on the editors that the menu of a module's text opens — a
// link, an image, a share button — does something that shows, or is hidden, and every
// text there reads whole (see ControlSweep.h). A program of its own, so that it runs
// beside the other sweeps.
#include "ControlSweep.h"

class TextEditorsControlsActTest : public ControlSweepFixture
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

private slots:
    void initTestCase_data() { looks(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void everyControlOfTheTextsEditorsDoesSomethingAPersonSees()
    {
        auto app = launchInTheRowsLook();
        QVERIFY(app);
        QVERIFY(builderPage(*app));
        // The builder's own controls, swept by the builder's sweep, and the way back to
        // the palette, swept with the modules' panels, are left out.
        const QStringList builderControls =
            names(controls(*app)) + BuilderSweptElsewhere + QStringList{QStringLiteral("panelsBackButt")};
        struct Editor
        {
            const char* item;
            const char* panel;
            const char* picture;
        };
        Findings found;
        for (const Editor& editor : {Editor{"insertClick", "linkEditorPanel", "text_link_editor"},
                                     Editor{"insertImage", "imgEditor", "text_image_editor"},
                                     Editor{"insertFacebook", "sbtnEditorPanel", "text_share_button_editor"}}) {
            found << sweepAndGrab(*app, QString::fromLatin1(editor.picture).replace(u'_', u' '),
                                  menuEditor(QLatin1String(editor.item), QLatin1String(editor.panel)),
                                  QLatin1String(editor.picture), builderControls);
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.report()));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(TextEditorsControlsActTest)
#include "tst_TextEditorsControlsAct.moc"
