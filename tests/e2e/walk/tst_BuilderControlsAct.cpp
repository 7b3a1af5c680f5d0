// Every button a person sees on the builder's column does something that shows, or is
// hidden, and every text there reads whole (see ControlSweep.h): the builder with its
// toolbar and first panel, then each other panel of the column. The page itself is web
// content, not the application's widgets; only the column's widgets are swept. A program
// of its own, so that it runs beside the other sweeps.
#include "ControlSweep.h"

namespace {

// The campaign's menu and the breadcrumb, swept on the campaign's other pages: each click
// here would cost a new campaign and its builder.
const QStringList CampaignMenu{QStringLiteral("campaignPage."), QStringLiteral("crumb."),
                               QStringLiteral("BreadcrumbHomeButton")};

} // namespace

class BuilderControlsActTest : public ControlSweepFixture
{
    Q_OBJECT

    // The builder of a new campaign's empty message, on its first panel; the open one
    // when it shows already.
    static bool builder(RunningApplication& app)
    {
        settle(app);
        if (app.isShown(QStringLiteral("builderWebView")) && app.isShown(QStringLiteral("panel1Butt")))
            return app.backToThePalette();
        if (!newCampaignPage(app) || !reachMessageHeader(app, true) ||
            !openPage(app, QStringLiteral("campaignPage.htmlA"), QStringLiteral("newStructButt")) ||
            !openPage(app, QStringLiteral("newStructButt"), QStringLiteral("panel1Butt")))
            return false;
        // The page paints once its document is in.
        QTest::qWait(1500);
        return app.backToThePalette();
    }

private slots:
    void initTestCase_data() { looks(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void everyControlOfTheBuildersPanelsDoesSomethingAPersonSees()
    {
        auto app = launchInTheRowsLook();
        QVERIFY(app);
        Findings found;
        found << sweepAndGrab(*app, QStringLiteral("builder"), &builder, QStringLiteral("builder"), CampaignMenu);
        QVERIFY(builder(*app));
        // What the first place swept — the toolbar, the campaign's menu, the panels'
        // titles — the other panels leave out.
        const QStringList swept = names(controls(*app)) + CampaignMenu;
        for (const int panel : {2, 3}) {
            const QString button = QStringLiteral("panel%1Butt").arg(panel);
            found << sweepAndGrab(
                *app, QStringLiteral("builder panel %1").arg(panel),
                [&button](RunningApplication& running) {
                    return builder(running) && running.click(button) && (QTest::qWait(500), true);
                },
                QStringLiteral("builder_panel_%1").arg(panel), swept);
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.report()));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(BuilderControlsActTest)
#include "tst_BuilderControlsAct.moc"
