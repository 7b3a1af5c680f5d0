#pragma once

// The sweep of a place's controls: every button a person sees there is clicked from the
// place, which is reached again whenever a click led elsewhere; what the click opened is
// closed before the next one. A click acts when something a person sees changes —
// another screen, a popin, a menu, a changed picture, a web page opened. A choice
// already made (a checked box or option) may rightly show nothing. On the way, the
// place and whatever each click showed are read as a person would: a cut label, button
// or header, a strings-table key or a placeholder shown is a fault too.
//
// Each sweep runs twice: in English at the size the window opens at, and in French at
// the smallest window, where texts are longest and room is least.
#include "Places.h"

#include <QJsonArray>
#include <QSet>

namespace walk {

// The controls a place leaves to another place's sweep: the name itself, or a prefix
// ending in a dot, an underscore ("campaignPage.", "settingsTab_") or the opening quote
// of an unnamed button's label (the home crumb, whose label comes and goes with the
// room it has).
inline bool leftOut(const QStringList& others, const QString& name)
{
    return std::any_of(others.cbegin(), others.cend(), [&name](const QString& other) {
        return name == other ||
               ((other.endsWith(u'.') || other.endsWith(u'_') || other.endsWith(u'\u201c')) && name.startsWith(other));
    });
}

// What a sweep found wrong.
struct Findings
{
    QStringList silent; // controls whose click showed nothing
    QStringList texts; // texts a person would read wrong

    Findings& operator<<(const Findings& other)
    {
        silent << other.silent;
        texts << other.texts;
        return *this;
    }
    bool isEmpty() const { return silent.isEmpty() && texts.isEmpty(); }
    QString report() const
    {
        QString said;
        if (!silent.isEmpty())
            said += QStringLiteral("Controls that show nothing when clicked:\n  ") +
                    silent.join(QStringLiteral("\n  ")) + u'\n';
        if (!texts.isEmpty())
            said += QStringLiteral("Texts a person would read wrong:\n  ") + texts.join(QStringLiteral("\n  "));
        return said;
    }
};

} // namespace walk

class ControlSweepFixture : public PlacesFixture
{
protected:
    using Findings = walk::Findings;

    // The run's look: the global data of every sweep program.
    static void looks()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("window");
        QTest::newRow("English 1440x900") << QStringLiteral("en") << QSize(1440, 900);
        QTest::newRow("French 1024x768") << QStringLiteral("fr") << QSize(1024, 768);
    }
    // The application launched and signed in with the look of the test's global row.
    std::unique_ptr<RunningApplication> launchInTheRowsLook()
    {
        QFETCH_GLOBAL(QString, language);
        QFETCH_GLOBAL(QSize, window);
        m_look = {language, window};
        return launchSignedIn(m_look);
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

    // The place's names but the close buttons of the task notices, which come and go
    // with the work behind the place (a campaign left is saved in the background).
    static QStringList placeNames(RunningApplication& app) { return withoutTaskNotices(settledNames(app)); }
    static QStringList withoutTaskNotices(QStringList names)
    {
        names.removeIf([](const QString& name) {
            return name.section(QStringLiteral(" #"), 0, 0) == QStringLiteral("HighlightedButton \u201c\u00d7\u201d");
        });
        return names;
    }

    // What the place shows now that it did not when last reached, and what it no longer shows.
    static QString difference(const QStringList& anchor, const QStringList& now)
    {
        QStringList added, gone;
        for (const QString& name : now)
            if (!anchor.contains(name))
                added << name;
        for (const QString& name : anchor)
            if (!now.contains(name))
                gone << name;
        return QStringLiteral("shown: %1; gone: %2")
            .arg(added.join(QStringLiteral(", ")), gone.join(QStringLiteral(", ")));
    }

    // Clicks every control shown at the place but those `others` leaves to another sweep;
    // the controls whose click showed nothing, and the texts read wrong at the place and
    // after each click (each once). The place's picture is grabbed when it is first reached.
    Findings sweep(RunningApplication& app, const QString& place, const std::function<bool()>& reachOnce,
                   const QStringList& others, const QString& picture) const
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
            return {{QStringLiteral("%1: the place could not be reached").arg(place)}, {}};
        Findings found;
        QSet<QString> read;
        const auto readTexts = [&](const QString& where) {
            for (const QString& fault : textFaults(app)) {
                if (!read.contains(fault)) {
                    read.insert(fault);
                    found.texts << QStringLiteral("%1: %2").arg(where, fault);
                }
            }
        };
        QList<Control> atPlace;
        const QStringList anchor = settledNames(app);
        QStringList reachedAs = withoutTaskNotices(anchor);
        settleDown(app);
        app.grab(QStringLiteral("controls_%1_%2").arg(m_look.tag(), picture));
        readTexts(place);
        for (const Control& control : controls(app)) {
            if (anchor.contains(control.name) && !walk::leftOut(others, control.name))
                atPlace << control;
        }
        qInfo("%s: %s", qPrintable(place), qPrintable(names(atPlace).join(QStringLiteral(", "))));
        for (const Control& control : std::as_const(atPlace)) {
            QElapsedTimer clicking;
            clicking.start();
            QStringList now = placeNames(app);
            if (now != reachedAs && reached) {
                qInfo("%s: reached again before %s, for %s", qPrintable(place), qPrintable(control.name),
                      qPrintable(difference(reachedAs, now)));
                reach();
                now = placeNames(app);
                // The place as this way shows it now (a second campaign's crumbs go through
                // the choice of campaigns; a choice kept shows its other button): the next
                // click is looked at from there, not reached again for what did not change.
                reachedAs = now;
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
            const int patienceMs = control.chosen ? 1500 : walk::scaled(8000);
            bool acted = false;
            QElapsedTimer timer;
            timer.start();
            while (!acted && timer.elapsed() < patienceMs) {
                QTest::qWait(100);
                acted = state(app) != before;
            }
            if (acted) {
                // What the click showed, once it has come in whole.
                settleDown(app, 8);
                readTexts(QStringLiteral("%1, after %2").arg(place, control.name));
            } else if (!control.chosen) {
                found.silent << QStringLiteral("%1: %2").arg(place, control.name);
            }
            settle(app, anchor);
            if (clicking.elapsed() > 10'000)
                qInfo("%s: %s took %lld s", qPrintable(place), qPrintable(control.name),
                      qlonglong(clicking.elapsed() / 1000));
        }
        qInfo("%s: %lld controls clicked in %lld s, the place reached %d times", qPrintable(place),
              qlonglong(atPlace.size()), qlonglong(sweeping.elapsed() / 1000), reaches);
        if (!reached)
            found.silent << QStringLiteral("%1: the place could not be reached again").arg(place);
        return found;
    }

    // The application launched in the row's look and signed in, the place swept, its
    // picture grabbed; the test fails listing what it found wrong.
    void sweepPlace(const QString& place, const std::function<bool(RunningApplication&)>& reach, const QString& picture,
                    const QStringList& others = {})
    {
        auto app = launchInTheRowsLook();
        QVERIFY(app);
        const Findings found = sweepAndGrab(*app, place, reach, picture, others);
        QVERIFY2(found.isEmpty(), qPrintable(found.report()));
        endWithSigterm(*app);
    }
    // The place swept in the running application, its picture grabbed (named after the
    // look and `picture`).
    Findings sweepAndGrab(RunningApplication& app, const QString& place,
                          const std::function<bool(RunningApplication&)>& reach, const QString& picture,
                          const QStringList& others = {}) const
    {
        return sweep(
            app, place, [&] { return reach(app); }, others, picture);
    }

    Look m_look;
};
