// Every button a person sees in the settings does something that shows, or is hidden,
// and every text there reads whole (see ControlSweep.h): each tab's pages in a run of
// their own. The tab and page buttons and the panel's close button are swept on the
// general page; the other pages leave them out, so that a page's sweep reaches its place
// again only when one of its own controls led elsewhere. A program of its own, so that
// it runs beside the other sweeps.
#include "ControlSweep.h"

namespace {

const QStringList PanelButtons{QStringLiteral("settingsTab_"), QStringLiteral("settingsPage_"),
                               QStringLiteral("popinClose")};

} // namespace

class SettingsControlsActTest : public ControlSweepFixture
{
    Q_OBJECT

    // The settings from the application menu, on the tab and, if it has pages, the page.
    static bool settingsPage(RunningApplication& app, int tab, int page)
    {
        if (!home(app) || !app.trigger(QStringLiteral("menu.Menu_Settings")) ||
            app.waitShown(QStringLiteral("settingsTab_0")).isEmpty())
            return false;
        if (!app.click(QStringLiteral("settingsTab_%1").arg(tab)) ||
            app.waitShown(QStringLiteral("settingsTabView_%1").arg(tab)).isEmpty())
            return false;
        return page < 0 || app.click(QStringLiteral("settingsPage_%1_%2").arg(tab).arg(page));
    }

    // The tab's pages (or the tab alone), each swept in the same run of the application;
    // `unmoved`: controls whose click rightly shows nothing there.
    void sweepTab(const QString& name, int tab, const QList<int>& pages, const QStringList& unmoved = {})
    {
        auto app = launchInTheRowsLook();
        QVERIFY(app);
        Findings found;
        for (const int page : pages.isEmpty() ? QList<int>{-1} : pages) {
            const QString place = page < 0 ? QStringLiteral("settings %1").arg(name)
                                           : QStringLiteral("settings %1 %2").arg(name).arg(page);
            QString picture = place;
            picture.replace(u' ', u'_');
            // The first page sweeps the panel's own buttons.
            const bool panel = tab == 0 && page == 0;
            found << sweepAndGrab(
                *app, place, [tab, page](RunningApplication& running) { return settingsPage(running, tab, page); },
                picture, (panel ? QStringList{} : PanelButtons) + unmoved);
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.report()));
        endWithSigterm(*app);
    }

private slots:
    void initTestCase_data() { looks(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void everyControlOfTheGeneralTabDoesSomethingAPersonSees() { sweepTab(QStringLiteral("general"), 0, {0, 1, 2}); }
    void everyControlOfTheAccountTabDoesSomethingAPersonSees() { sweepTab(QStringLiteral("account"), 1, {1, 2, 3, 5}); }
    void everyControlOfTheCampaignTabDoesSomethingAPersonSees() { sweepTab(QStringLiteral("campaign"), 2, {0, 1}); }
    // The account's own default entry, selected at first, is the default already: its
    // "Set as default" is off, and swept as no control.
    void everyControlOfTheDomainsTabDoesSomethingAPersonSees() { sweepTab(QStringLiteral("domains"), 3, {}); }
    void everyControlOfTheCloudTabDoesSomethingAPersonSees() { sweepTab(QStringLiteral("cloud"), 4, {}); }
    void everyControlOfTheUsersTabDoesSomethingAPersonSees() { sweepTab(QStringLiteral("users"), 5, {}); }
};

QTEST_MAIN(SettingsControlsActTest)
#include "tst_SettingsControlsAct.moc"
