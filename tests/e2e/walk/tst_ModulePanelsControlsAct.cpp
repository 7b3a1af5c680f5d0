// Every button a person sees on the builder's panels of a module does something that
// shows, or is hidden, and every text there reads whole (see ControlSweep.h): the panels
// of an image module, of its button and of a social links module, each module dropped
// on the page first (the text's panels have a sweep of their own). The page itself is
// web content; only the panels' widgets are swept. A program of its own, so that it runs
// beside the other sweeps.
#include "ControlSweep.h"

class ModulePanelsControlsActTest : public ControlSweepFixture
{
    Q_OBJECT

    static bool imagePanel(RunningApplication& app)
    {
        return modulePanel(app, walk::ImageModule, QStringLiteral(".editImage img"),
                           QStringLiteral("ModuleImageEditionViewController"));
    }
    static bool socialPanel(RunningApplication& app)
    {
        return modulePanel(app, walk::SocialModule, QStringLiteral("[name=SocialNetworks]"),
                           QStringLiteral("ModuleSocialEditionViewController"));
    }

private slots:
    void initTestCase_data() { looks(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void everyControlOfTheModulesPanelsDoesSomethingAPersonSees()
    {
        auto app = launchInTheRowsLook();
        QVERIFY(app);
        QVERIFY(builderPage(*app));
        // The builder's own controls, swept by the builder's sweep, are left out.
        const QStringList builderControls = names(controls(*app)) + BuilderSweptElsewhere;
        Findings found;
        found << sweepAndGrab(*app, QStringLiteral("image panel"), &imagePanel, QStringLiteral("image_panel"),
                              builderControls);
        found << sweepAndGrab(*app, QStringLiteral("social panel"), &socialPanel, QStringLiteral("social_panel"),
                              builderControls);
        found << sweepAndGrab(*app, QStringLiteral("button panel"), &buttonPanel, QStringLiteral("button_panel"),
                              builderControls);
        QVERIFY2(found.isEmpty(), qPrintable(found.report()));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(ModulePanelsControlsActTest)
#include "tst_ModulePanelsControlsAct.moc"
