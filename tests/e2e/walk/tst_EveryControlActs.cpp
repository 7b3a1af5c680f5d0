// Every button a person sees on home and on the campaign's settings and header pages
// does something that shows — another screen, a popin, a menu, a changed picture, a web
// page opened — or is hidden. A choice already made (a checked box or option) may
// rightly show nothing. Each control is clicked from its place, reached again whenever
// a click led elsewhere; what a click opened is closed before the next one.
// On the way, every text shown reads whole: no label, button or column title cut, no
// strings-table key, no placeholder left unfilled; at the smallest window and a large
// one, in English and in French.
#include "WalkSupport.h"

#include <QSet>

namespace {

struct Control
{
    QString name;
    bool chosen = false; // checked: a choice made, which a click may rightly leave as it is
};

// A window size and the language of the person's system.
struct Look
{
    int width = 0;
    int height = 0;
    QString locale;
};

} // namespace

Q_DECLARE_METATYPE(Look)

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
            for (const QString& button : {QStringLiteral("popinDismiss"), QStringLiteral("popinClose")}) {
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

    // The texts a person would read wrong on screen now, each told once.
    void noteTextFaults(RunningApplication& app, const QString& place)
    {
        for (const QJsonValue& value :
             app.call({{QStringLiteral("shownTextFaults"), true}}).value(QStringLiteral("faults")).toArray()) {
            const QJsonObject fault = value.toObject();
            const QString line =
                QStringLiteral("%1: %2 \u201c%3\u201d %4")
                    .arg(place, fault.value(QStringLiteral("widget")).toString(),
                         fault.value(QStringLiteral("text")).toString(), fault.value(QStringLiteral("why")).toString());
            if (!m_textFaults.contains(line))
                m_textFaults << line;
        }
    }

    static void addLooks(bool all)
    {
        QTest::addColumn<Look>("look");
        QTest::newRow("1024x768 French") << Look{1024, 768, QStringLiteral("fr_FR.UTF-8")};
        QTest::newRow("1440x900 English") << Look{1440, 900, QStringLiteral("en_US.UTF-8")};
        if (!all)
            return;
        QTest::newRow("1024x768 English") << Look{1024, 768, QStringLiteral("en_US.UTF-8")};
        QTest::newRow("1440x900 French") << Look{1440, 900, QStringLiteral("fr_FR.UTF-8")};
    }

    // The application in the look's language, signed in, its window at the look's size.
    std::unique_ptr<RunningApplication> launchIn(const Look& look)
    {
        auto app = launch({{QStringLiteral("LC_ALL"), look.locale},
                           {QStringLiteral("LANG"), look.locale},
                           {QStringLiteral("LANGUAGE"), look.locale.left(2)}});
        if (!app)
            return nullptr;
        signIn(*app, false);
        app->call({{QStringLiteral("resize"), look.width}, {QStringLiteral("height"), look.height}});
        QTest::qWait(300);
        return app;
    }

    void failOnTextFaults()
    {
        QVERIFY2(m_textFaults.isEmpty(), qPrintable(QStringLiteral("Texts a person reads wrong:\n  ") +
                                                    m_textFaults.join(QStringLiteral("\n  "))));
    }

    // Clicks every control shown at the place; the names of those whose click showed nothing.
    QStringList sweep(RunningApplication& app, const QString& place, const std::function<bool()>& reachOnce)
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
        noteTextFaults(app, place);
        const QStringList anchor = names(atPlace);
        QStringList silent;
        for (const Control& control : atPlace) {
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
            // What the click opened.
            noteTextFaults(app, QStringLiteral("%1, after %2").arg(place, control.name));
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

    // One place per test function: each sweep launches the application, so a slow
    // machine spends its time budget on one place at a time.
    void sweepPlace(const QString& place, bool (EveryControlActsTest::*reach)(RunningApplication&),
                    const QString& picture)
    {
        QFETCH(Look, look);
        auto app = launchIn(look);
        QVERIFY(app);
        QVERIFY(!QTest::currentTestFailed());
        RunningApplication& running = *app;
        const QStringList silent = sweep(running, place, [&] { return (this->*reach)(running); });
        running.grab(
            QStringLiteral("%1_%2").arg(picture, QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')));
        QVERIFY2(silent.isEmpty(), qPrintable(QStringLiteral("Controls that show nothing when clicked:\n  ") +
                                              silent.join(QStringLiteral("\n  "))));
        failOnTextFaults();
        endWithSigterm(running);
    }

    // The place's texts, and its picture named after the look.
    void look(RunningApplication& app, const QString& place)
    {
        // What comes in steps (pages, thumbnails) has come.
        settledControls(app);
        noteTextFaults(app, place);
        app.grab(
            QStringLiteral("texts_%1_%2").arg(place, QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')));
    }

    QStringList m_textFaults;

private slots:
    void init()
    {
        m_textFaults.clear();
        setUp();
    }
    void cleanup() { tearDown(); }

    void everyControlAtHomeDoesSomethingAPersonSees_data() { addLooks(false); }
    void everyControlAtHomeDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("home"), &EveryControlActsTest::home, QStringLiteral("controls_home"));
    }
    void everyControlOfTheCampaignSettingsDoesSomethingAPersonSees_data() { addLooks(false); }
    void everyControlOfTheCampaignSettingsDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("campaign settings"), &EveryControlActsTest::settingsPage,
                   QStringLiteral("controls_campaign_settings"));
    }
    void everyControlOfTheMessageHeaderDoesSomethingAPersonSees_data() { addLooks(false); }
    void everyControlOfTheMessageHeaderDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("message header"), &EveryControlActsTest::headerPage,
                   QStringLiteral("controls_message_header"));
    }

    // The screens a campaign goes through, each text read whole: the campaigns and their
    // sends, a new campaign's settings, its recipients once it has one, its message's
    // header with its preview, the structures and the builder.
    void everyTextOfACampaignsRoadShowsWhole_data() { addLooks(true); }
    void everyTextOfACampaignsRoadShowsWhole()
    {
        QFETCH(Look, look);
        auto launched = launchIn(look);
        QVERIFY(launched);
        QVERIFY(!QTest::currentTestFailed());
        RunningApplication& app = *launched;
        this->look(app, QStringLiteral("home"));
        QVERIFY(app.clickUntilShown(QStringLiteral("homeShortcut2"), QStringLiteral("campaignsTable")));
        this->look(app, QStringLiteral("campaigns"));
        QVERIFY(app.click(QStringLiteral("histoButt")));
        QVERIFY(!app.waitShown(QStringLiteral("sendHistoryTable")).isEmpty());
        this->look(app, QStringLiteral("sends"));
        app.call({{QStringLiteral("home"), true}});
        QVERIFY(!app.waitShown(QStringLiteral("homeAccountName")).isEmpty());
        newCampaign(app);
        QVERIFY(
            app.type(QStringLiteral("campaignName"), QStringLiteral("Une campagne au nom assez long pour le titre")));
        this->look(app, QStringLiteral("campaign_settings"));
        QVERIFY(reachRecipients(app));
        this->look(app, QStringLiteral("recipients_source"));
        pasteRecipient(app, QStringLiteral("ana@atelier.example"));
        QVERIFY(!QTest::currentTestFailed());
        this->look(app, QStringLiteral("recipients"));
        QVERIFY(app.click(QStringLiteral("recipientsExcludedButton")));
        this->look(app, QStringLiteral("recipients_excluded"));
        QVERIFY(reachMessageHeader(app, true) || reachMessageHeader(app, true));
        this->look(app, QStringLiteral("message_header"));
        QVERIFY(app.click(QStringLiteral("campaignPage.htmlA")));
        QVERIFY(!app.waitShown(QStringLiteral("newStructButt")).isEmpty());
        this->look(app, QStringLiteral("structures"));
        startEmptyBuilder(app);
        QVERIFY(!QTest::currentTestFailed());
        this->look(app, QStringLiteral("builder"));
        failOnTextFaults();
        endWithSigterm(app);
    }
};

QTEST_MAIN(EveryControlActsTest)
#include "tst_EveryControlActs.moc"
