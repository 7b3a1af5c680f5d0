// Every button a person sees on the builder's column does something that shows, or is
// hidden, and every text there reads whole (see ControlSweep.h): the builder with its
// toolbar and first panel, then each other panel of the column (the modules' panels
// have a sweep of their own). The page itself is web content, not the application's
// widgets; only the column's widgets are swept. A program of its own, so that it runs
// beside the other sweeps.
#include "ControlSweep.h"

class BuilderControlsActTest : public ControlSweepFixture
{
    Q_OBJECT

private slots:
    void initTestCase_data() { looks(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void everyControlOfTheBuildersPanelsDoesSomethingAPersonSees()
    {
        auto app = launchInTheRowsLook();
        QVERIFY(app);
        Findings found;
        found << sweepAndGrab(*app, QStringLiteral("builder"), &builderPage, QStringLiteral("builder"),
                              BuilderSweptElsewhere);
        QVERIFY(builderPage(*app));
        // What the first place swept — the toolbar, the campaign's menu, the panels'
        // titles — the other panels leave out.
        const QStringList swept = names(controls(*app)) + BuilderSweptElsewhere;
        for (const int panel : {2, 3}) {
            const QString button = QStringLiteral("panel%1Butt").arg(panel);
            found << sweepAndGrab(
                *app, QStringLiteral("builder panel %1").arg(panel),
                [&button](RunningApplication& running) {
                    return builderPage(running) && running.click(button) && (walk::pause(500), true);
                },
                QStringLiteral("builder_panel_%1").arg(panel), swept);
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.report()));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(BuilderControlsActTest)
#include "tst_BuilderControlsAct.moc"
