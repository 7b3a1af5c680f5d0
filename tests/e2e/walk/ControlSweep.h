#pragma once

// The sweep of a place's controls: every button a person sees there is clicked from the
// place, which is reached again whenever a click led elsewhere; what the click opened is
// closed before the next one. A click acts when something a person sees changes —
// another screen, a popin, a menu, a changed picture, a web page opened. A choice
// already made (a checked box or option) may rightly show nothing.
#include "WalkSupport.h"

#include <QJsonArray>

namespace walk {

struct Control
{
    QString name;
    bool chosen = false; // checked: a choice made, which a click may rightly leave as it is
};

// The controls a place leaves to another place's sweep: the name itself, or a prefix
// ending in a dot or an underscore ("campaignPage.", "settingsTab_").
inline bool leftOut(const QStringList& others, const QString& name)
{
    return std::any_of(others.cbegin(), others.cend(), [&name](const QString& other) {
        return name == other || ((other.endsWith(u'.') || other.endsWith(u'_')) && name.startsWith(other));
    });
}

} // namespace walk

class ControlSweepFixture : public WalkFixture
{
protected:
    using Control = walk::Control;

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
    // The names once the place stops changing (pages and crumbs come in steps).
    static QStringList settledNames(RunningApplication& app)
    {
        QStringList previous = names(controls(app));
        for (int round = 0; round < 30; ++round) {
            QTest::qWait(150);
            QStringList now = names(controls(app));
            if (now == previous)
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

    // Closes what a click opened: menus, dialogs and popins — all of them, but those
    // whose buttons belong to the place (the settings are a popin themselves).
    static void settle(RunningApplication& app, const QStringList& atPlace = {})
    {
        static const QStringList closers{QStringLiteral("popinDismiss"), QStringLiteral("popinClose"),
                                         QStringLiteral("purchaseCancel"), QStringLiteral("creditsCancel"),
                                         QStringLiteral("quickStartClose")};
        app.call({{QStringLiteral("closeMenus"), true}});
        for (int round = 0; round < 5; ++round) {
            QString closer;
            for (const Control& control : controls(app)) {
                if (closers.contains(control.name.section(QStringLiteral(" #"), 0, 0)) &&
                    !atPlace.contains(control.name)) {
                    closer = control.name;
                    break;
                }
            }
            if (closer.isEmpty())
                break;
            app.call({{QStringLiteral("clickControl"), closer}});
            QTest::qWait(300);
        }
    }

    // Clicks every control shown at the place but those `others` leaves to another sweep;
    // the names of those whose click showed nothing. The place's picture is grabbed when
    // it is first reached.
    static QStringList sweep(RunningApplication& app, const QString& place, const std::function<bool()>& reachOnce,
                             const QStringList& others, const QString& picture)
    {
        QElapsedTimer sweeping;
        sweeping.start();
        // Under load a page may still be opening when the way to it is taken: the place
        // is tried again from the start.
        bool reached = true;
        int reaches = 0;
        const auto reach = [&] {
            for (int attempt = 0; attempt < 3; ++attempt) {
                ++reaches;
                if (reachOnce())
                    return;
            }
            reached = false;
        };
        reach();
        if (!reached)
            return {QStringLiteral("%1: the place could not be reached").arg(place)};
        QList<Control> atPlace;
        const QStringList anchor = settledNames(app);
        app.grab(picture);
        for (const Control& control : controls(app)) {
            if (anchor.contains(control.name) && !walk::leftOut(others, control.name))
                atPlace << control;
        }
        qInfo("%s: %s", qPrintable(place), qPrintable(names(atPlace).join(QStringLiteral(", "))));
        QStringList silent;
        for (const Control& control : std::as_const(atPlace)) {
            QElapsedTimer clicking;
            clicking.start();
            QStringList now = settledNames(app);
            if (now != anchor && reached) {
                reach();
                now = settledNames(app);
            }
            if (!now.contains(control.name)) {
                // Passing, as a save notice's close button: not a control of the place.
                qInfo("%s: %s comes and goes", qPrintable(place), qPrintable(control.name));
                continue;
            }
            const QJsonObject before = state(app);
            // Clicked after the driver answered: a modal dialog the click opens is closed
            // by the settling below.
            app.call({{QStringLiteral("clickControl"), control.name}, {QStringLiteral("later"), true}});
            // A choice made may rightly show nothing: a short look. Anything else gets
            // the time a loaded machine takes to show it.
            const int patienceMs = control.chosen ? 1500 : 8000;
            bool acted = false;
            QElapsedTimer timer;
            timer.start();
            while (!acted && timer.elapsed() < patienceMs) {
                QTest::qWait(100);
                acted = state(app) != before;
            }
            if (!acted && !control.chosen)
                silent << QStringLiteral("%1: %2").arg(place, control.name);
            settle(app, anchor);
            if (clicking.elapsed() > 10'000)
                qInfo("%s: %s took %lld s", qPrintable(place), qPrintable(control.name),
                      qlonglong(clicking.elapsed() / 1000));
        }
        qInfo("%s: %lld controls clicked in %lld s, the place reached %d times", qPrintable(place),
              qlonglong(atPlace.size()), qlonglong(sweeping.elapsed() / 1000), reaches);
        if (!reached)
            silent << QStringLiteral("%1: the place could not be reached again").arg(place);
        return silent;
    }

    static bool home(RunningApplication& app)
    {
        settle(app);
        app.call({{QStringLiteral("home"), true}});
        return !app.waitShown(QStringLiteral("homeAccountName")).isEmpty();
    }

    // The application launched and signed in, the place swept, its picture grabbed; the
    // test fails listing the controls that showed nothing.
    void sweepPlace(const QString& place, const std::function<bool(RunningApplication&)>& reach, const QString& picture,
                    const QStringList& others = {})
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        const QStringList silent = sweepAndGrab(*app, place, reach, picture, others);
        QVERIFY2(silent.isEmpty(), qPrintable(QStringLiteral("Controls that show nothing when clicked:\n  ") +
                                              silent.join(QStringLiteral("\n  "))));
        endWithSigterm(*app);
    }
    // The place swept in the running application, its picture grabbed; the controls that
    // showed nothing.
    static QStringList sweepAndGrab(RunningApplication& app, const QString& place,
                                    const std::function<bool(RunningApplication&)>& reach, const QString& picture,
                                    const QStringList& others = {})
    {
        return sweep(
            app, place, [&] { return reach(app); }, others, picture);
    }
};
