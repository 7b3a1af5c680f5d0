// Every button a person sees in the lists (the lists and a list open), the templates
// (the online ones and the account's own) and the extensions does something that shows,
// or is hidden, and every text there reads whole (see ControlSweep.h). A program of its
// own, so that it runs beside the other sweeps.
#include "ControlSweep.h"

namespace {

// The crumbs and the way home, swept on the lists screen: the other places leave them out.
const QStringList Breadcrumb{QStringLiteral("crumb."), QStringLiteral("BreadcrumbHomeButton")};

} // namespace

class SectionControlsActTest : public ControlSweepFixture
{
    Q_OBJECT

    static bool listsScreen(RunningApplication& app)
    {
        return home(app) && app.clickUntilShown(QStringLiteral("homeShortcut0"), QStringLiteral("ListsViewController"));
    }
    // A list open: the one on the lists screen, else a new one named first.
    static bool openList(RunningApplication& app)
    {
        if (!listsScreen(app))
            return false;
        if (app.waitShown(QStringLiteral("listEdit"), 3000).value(QStringLiteral("enabled")).toBool()) {
            app.click(QStringLiteral("listEdit"));
        } else {
            if (!app.trigger(QStringLiteral("menu.Menu_NewList")) ||
                app.waitShown(QStringLiteral("EditNamePopinController")).isEmpty() ||
                !app.type(QStringLiteral("popinNameField"), QStringLiteral("Sweep list")) ||
                !app.click(QStringLiteral("popinConfirm")))
                return false;
        }
        return !app.waitShown(QStringLiteral("listsIncludeGrid")).isEmpty();
    }
    // The online templates, their thumbnails in (the gallery keeps the source last shown).
    static bool templates(RunningApplication& app)
    {
        return home(app) &&
               app.clickUntilShown(QStringLiteral("homeShortcut1"), QStringLiteral("TemplatesViewController")) &&
               app.clickUntilShown(QStringLiteral("tarvonelNetworkButt"), QStringLiteral("templateItem0")) &&
               app.waitGone(QStringLiteral("templateLoader0"));
    }
    // The account's own templates: none yet.
    static bool ownTemplates(RunningApplication& app)
    {
        return home(app) &&
               app.clickUntilShown(QStringLiteral("homeShortcut1"), QStringLiteral("TemplatesViewController")) &&
               app.clickUntilShown(QStringLiteral("userTemplatesButt"), QStringLiteral("templatesEmptyView"));
    }
    static bool extensions(RunningApplication& app)
    {
        if (!home(app) || !app.clickUntilShown(QStringLiteral("homeShortcut1"), QStringLiteral("crumb.section.1")))
            return false;
        return app.click(QStringLiteral("crumb.section.1")) &&
               app.clickControlWith(QStringLiteral("\u201cExtensions\u201d")) &&
               !app.waitShown(QStringLiteral("ExtensionsViewController"), 5000).isEmpty();
    }

private slots:
    void initTestCase_data() { looks(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void everyControlOfTheListsDoesSomethingAPersonSees()
    {
        auto app = launchInTheRowsLook();
        QVERIFY(app);
        Findings found;
        found << sweepAndGrab(*app, QStringLiteral("lists"), &listsScreen, QStringLiteral("lists"));
        found << sweepAndGrab(*app, QStringLiteral("a list"), &openList, QStringLiteral("a_list"), Breadcrumb);
        QVERIFY2(found.isEmpty(), qPrintable(found.report()));
        endWithSigterm(*app);
    }
    void everyControlOfTheTemplatesDoesSomethingAPersonSees()
    {
        auto app = launchInTheRowsLook();
        QVERIFY(app);
        Findings found;
        found << sweepAndGrab(*app, QStringLiteral("templates"), &templates, QStringLiteral("templates"));
        found << sweepAndGrab(*app, QStringLiteral("own templates"), &ownTemplates, QStringLiteral("own_templates"),
                              Breadcrumb);
        found << sweepAndGrab(*app, QStringLiteral("extensions"), &extensions, QStringLiteral("extensions"),
                              Breadcrumb);
        QVERIFY2(found.isEmpty(), qPrintable(found.report()));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(SectionControlsActTest)
#include "tst_SectionControlsAct.moc"
