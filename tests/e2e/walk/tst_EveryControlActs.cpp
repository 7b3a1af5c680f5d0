// Every button a person sees on home, the blacklists, the credits shop and the
// campaign's settings and header pages does something that shows — another screen, a
// popin, a menu, a changed picture, a web page opened — or is hidden. A choice already
// made (a checked box or option) may rightly show nothing. Each control is clicked from
// its place, reached again whenever a click led elsewhere; what a click opened is closed
// before the next one.
#include "WalkSupport.h"

namespace {

struct Control
{
    QString name;
    bool chosen = false; // checked: a choice made, which a click may rightly leave as it is
};

} // namespace

class EveryControlActsTest : public WalkFixture
{
    Q_OBJECT

    static QList<Control> controls(RunningApplication& app)
    {
        QList<Control> found;
        for (const QJsonValue& value :
             app.call({{QStringLiteral("controls"), true}}).value(QStringLiteral("controls")).toArray()) {
            const QJsonObject control = value.toObject();
            found.append(
                {control.value(QStringLiteral("name")).toString(), control.value(QStringLiteral("chosen")).toBool()});
        }
        return found;
    }
    // The controls once the place stops changing (pages and crumbs come in steps).
    static QList<Control> settledControls(RunningApplication& app)
    {
        QList<Control> previous = controls(app);
        for (int round = 0; round < 30; ++round) {
            QTest::qWait(150);
            QList<Control> now = controls(app);
            if (names(now) == names(previous))
                return now;
            previous = now;
        }
        return previous;
    }
    static QStringList names(const QList<Control>& controls)
    {
        QStringList names;
        for (const Control& control : controls)
            names << control.name;
        return names;
    }
    static QJsonObject state(RunningApplication& app)
    {
        return app.call({{QStringLiteral("state"), true}}).value(QStringLiteral("state")).toObject();
    }

    // Closes what a click opened: menus, dialogs and popins.
    static void settle(RunningApplication& app)
    {
        app.call({{QStringLiteral("closeMenus"), true}});
        for (int round = 0; round < 5; ++round) {
            bool closed = false;
            for (const QString& button : {QStringLiteral("popinDismiss"), QStringLiteral("popinClose"),
                                          QStringLiteral("purchaseCancel"), QStringLiteral("creditsCancel")}) {
                if (app.isShown(button)) {
                    app.click(button);
                    closed = true;
                }
            }
            if (!closed)
                break;
            QTest::qWait(300);
        }
    }

    // Clicks every control shown at the place; the names of those whose click showed nothing.
    // `behind`: controls of the screen under a popin, out of a person's reach while it shows.
    static QStringList sweep(RunningApplication& app, const QString& place, const std::function<bool()>& reachOnce,
                             const QStringList& behind)
    {
        // Under load a campaign may still be opening when the way to a page is taken:
        // the place is tried again from the start.
        bool reached = true;
        const auto reach = [&] {
            for (int attempt = 0; attempt < 3; ++attempt) {
                if (reachOnce())
                    return;
            }
            reached = false;
        };
        reach();
        if (!reached)
            return {QStringLiteral("%1: the place could not be reached").arg(place)};
        const QList<Control> atPlace = settledControls(app);
        const QStringList anchor = names(atPlace);
        QStringList silent;
        for (const Control& control : atPlace) {
            if (behind.contains(control.name))
                continue;
            if (names(settledControls(app)) != anchor)
                reach();
            if (!names(settledControls(app)).contains(control.name))
                reach();
            if (!names(settledControls(app)).contains(control.name)) {
                // Passing, as a save notice's close button: not a control of the place.
                qInfo("%s: %s comes and goes", qPrintable(place), qPrintable(control.name));
                continue;
            }
            const QJsonObject before = state(app);
            app.call({{QStringLiteral("clickControl"), control.name}});
            bool acted = false;
            QElapsedTimer timer;
            timer.start();
            while (!acted && timer.elapsed() < 3000) {
                QTest::qWait(100);
                acted = state(app) != before;
            }
            if (!acted && !control.chosen)
                silent << QStringLiteral("%1: %2").arg(place, control.name);
            settle(app);
        }
        return silent;
    }

    bool home(RunningApplication& app)
    {
        settle(app);
        app.call({{QStringLiteral("home"), true}});
        return !app.waitShown(QStringLiteral("homeAccountName")).isEmpty();
    }
    bool settingsPage(RunningApplication& app)
    {
        if (!home(app))
            return false;
        newCampaign(app);
        return app.isShown(QStringLiteral("campaignName"));
    }
    bool headerPage(RunningApplication& app)
    {
        if (!settingsPage(app))
            return false;
        return reachMessageHeader(app, false);
    }

    bool blacklistsScreen(RunningApplication& app)
    {
        return home(app) && app.clickUntilShown(QStringLiteral("homeShortcut4"), QStringLiteral("blacklistsTable"));
    }
    bool creditsShop(RunningApplication& app)
    {
        return home(app) && app.clickUntilShown(QStringLiteral("buyCreditsButton"), QStringLiteral("creditsSlider"));
    }

    // One place per test function: each sweep launches the application, so a slow
    // machine spends its time budget on one place at a time.
    void sweepPlace(const QString& place, bool (EveryControlActsTest::*reach)(RunningApplication&),
                    const QString& picture, const QStringList& behind = {})
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        RunningApplication& running = *app;
        const QStringList silent = sweep(
            running, place, [&] { return (this->*reach)(running); }, behind);
        running.grab(picture);
        QVERIFY2(silent.isEmpty(), qPrintable(QStringLiteral("Controls that show nothing when clicked:\n  ") +
                                              silent.join(QStringLiteral("\n  "))));
        endWithSigterm(running);
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void everyControlAtHomeDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("home"), &EveryControlActsTest::home, QStringLiteral("controls_home"));
    }
    void everyControlOfTheCampaignSettingsDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("campaign settings"), &EveryControlActsTest::settingsPage,
                   QStringLiteral("controls_campaign_settings"));
    }
    void everyControlOfTheBlacklistsDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("blacklists"), &EveryControlActsTest::blacklistsScreen,
                   QStringLiteral("controls_blacklists"));
    }
    void everyControlOfTheCreditsShopDoesSomethingAPersonSees()
    {
        // The popin shows over home, whose button opened it.
        sweepPlace(QStringLiteral("credits shop"), &EveryControlActsTest::creditsShop,
                   QStringLiteral("controls_credits_shop"), {QStringLiteral("buyCreditsButton")});
    }
    void everyControlOfTheMessageHeaderDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("message header"), &EveryControlActsTest::headerPage,
                   QStringLiteral("controls_message_header"));
    }
};

QTEST_MAIN(EveryControlActsTest)
#include "tst_EveryControlActs.moc"
