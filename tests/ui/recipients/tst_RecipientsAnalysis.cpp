// The analysis of a campaign's recipients: the popin driven by scripted reports (rows,
// titles, icons, end states), the analysis run by a scripted analyser on a real campaign
// (reports thinned out, rejected recipients moved with their cause, stop), and the view's
// offers of the analysis and of the correction.
#include "InAnEvent.h"
#include "RecipientsFixture.h"
#include "ScreenGrab.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Strings.h"
#include "lists/DomainCheckList.h"
#include "ui/kit/SpinnerView.h"
#include "ui/recipients/ManagerAnalyseRecipientsPopinController.h"
#include "ui/recipients/RecipientCorrectionSource.h"
#include "ui/recipients/RecipientRowModel.h"
#include "ui/recipients/RecipientsAnalysis.h"
#include "ui/recipients/RecipientsAnalysisRun.h"
#include "ui/recipients/RecipientsResultView.h"
#include "ui/screen/NotificationViews.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <atomic>
#include <thread>

using namespace recipientsfixture;
using Popin = ManagerAnalyseRecipientsPopinController;

namespace {

// Stands in for the screen behind the popin: it counts the calls and runs no analysis, so a test
// plays the reports itself through progressAnalyse. The popin is given its address, so tests
// declare the delegate before the popin, which is then destroyed first.
struct FakeDelegate : ManagerAnalyseRecipientsPopinControllerDelegate
{
    int started = 0;
    int stops = 0;
    int refreshes = 0;
    int goToExcludes = 0;
    // The checks of the latest start, copied so that a test can compare them with the boxes it
    // ticked.
    AddressAnalysis::Checks checks;
    void analyseRecipients(const AddressAnalysis::Checks& chosen) override
    {
        ++started;
        checks = chosen;
    }
    void stopAnalyse() override { ++stops; }
    void refreshTableWithReload() override { ++refreshes; }
    void goToExclude() override { ++goToExcludes; }
    void doNotAskAgainChanged(bool) override {}
};

// Looks the key up in the language in force at the time of the call. An expected text built before
// a change of language stays in the former one.
QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

// The popin sets most of its row titles three spaces in, so the expected texts need the same
// prefix to compare equal.
QString indented(const QString& line)
{
    return QStringLiteral("   ") + line;
}

// The five numbers follow the order of the parameters, and a swap would still compile: counts(7,
// 0, 3, 1, 0) is 7 bounces, 3 duplicates and 1 syntax error.
AddressAnalysis::Counts counts(int bounces, int blacklisted, int duplicates, int syntax, int domains)
{
    AddressAnalysis::Counts made;
    made.bounces = bounces;
    made.blacklisted = blacklisted;
    made.duplicates = duplicates;
    made.syntax = syntax;
    made.domains = domains;
    return made;
}

// Gives back a popin already waiting for reports. The offered flag and the delegate are set before
// the view is asked for, and the start comes last, so that the delegate is there to receive it.
// The caller must keep the returned pointer: it owns the popin.
std::shared_ptr<Popin> startedPopin(FakeDelegate& delegate, bool offered = false)
{
    auto popin = PopinContentController::create<Popin>();
    popin->setOffered(offered);
    popin->setDelegate(&delegate);
    popin->view()->show();
    popin->actionAnalyse();
    return popin;
}

// Rejects the rows whose local part starts with "bad" (syntax) or "twin" (duplicate),
// after `reports` progress reports sent as fast as it can; with `waitForStop` it holds
// until stopped.
class ScriptedAnalyser : public RecipientsAnalyser
{
public:
    // Both settings are plain fields read by run, so a test sets them before it starts the
    // analysis.
    int reports = 1000;
    bool waitForStop = false;
    // Atomic because stop is called from the test's thread while run polls the flag on the worker.
    std::atomic<bool> stopped{false};
    // Set when run is entered and not cleared afterwards: it tells that the worker got there, not
    // that it is still at work.
    std::atomic<bool> running{false};

    // Rows are only marked here, not removed: the result lists their indexes in ascending order,
    // and moving them is left to the caller. The checks are ignored, so the same rows are rejected
    // whatever a test ticked.
    QList<qsizetype> run(AddressAnalysis::Rows& rows, const AddressAnalysis::Checks&,
                         const AddressAnalysis::Progress& progress) override
    {
        running = true;
        QList<qsizetype> rejected;
        // The rows are all judged before the first report, so each report carries the same final
        // counts and only the fraction changes.
        AddressAnalysis::Counts found;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QString local = rows.value(i, QStringLiteral("LocalPart")).toString();
            if (local.startsWith(QStringLiteral("bad"))) {
                rows.setValue(i, QStringLiteral("State"), qint64(6));
                ++found.syntax;
                rejected.append(i);
            } else if (local.startsWith(QStringLiteral("twin"))) {
                rows.setValue(i, QStringLiteral("State"), qint64(5));
                ++found.duplicates;
                rejected.append(i);
            }
        }
        // The fraction stays under 1: with 1000 reports it goes from 0 to 0.999. With one report,
        // only 0 is sent.
        for (int report = 0; report < reports; ++report)
            progress(found, float(report) / float(reports));
        // Polls every 5 ms. A stop that came before this point is not lost, since the flag is read
        // before the first sleep.
        while (waitForStop && !stopped)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // A fraction above 1 marks the last report. 1.0 would only fill the bar and leave the
        // popin waiting for the end.
        progress(found, 2.0f);
        return rejected;
    }
    // Only lifts the hold of waitForStop: without it, run goes to its end without reading the
    // flag.
    void stop() override { stopped = true; }
};

// Stops as the standard engine does when a list of blocked addresses cannot be read:
// nothing rejected, a final report of zeros.
class UnreadListsAnalyser : public RecipientsAnalyser
{
public:
    QList<qsizetype> run(AddressAnalysis::Rows&, const AddressAnalysis::Checks&,
                         const AddressAnalysis::Progress& progress) override
    {
        // Default counts with the closing fraction look just like an analysis that found nothing.
        // Only blockedListsUnread tells the two apart.
        progress({}, 2.0f);
        return {};
    }
    void stop() override {}
    bool blockedListsUnread() const override { return true; }
    // The cause is already a sentence in the current language, ready to be put into the popin's
    // message.
    QString blockedListsCause() const override { return text("StorageFailure_FileDamaged"); }
};

// The standard engine over the rows it is given, with blocked addresses of the test's
// own instead of the account's files.
class EngineAnalyser : public RecipientsAnalyser
{
public:
    // One address per case: bounced@ gets state 1, gone@ state 3 and angry@ state 2. both@ is on
    // the second and third lists and shows that the second wins, with state 3.
    EngineAnalyser()
    {
        m_engine.setBlockedAddresses({QStringLiteral("bounced@x.fr")},
                                     {QStringLiteral("gone@x.fr"), QStringLiteral("both@x.fr")},
                                     {QStringLiteral("angry@x.fr"), QStringLiteral("both@x.fr")});
    }
    // The path RecipientsAnalysis takes, over packed rows. The overload below hands maps to the
    // same engine, so the two results can be compared.
    QList<qsizetype> run(AddressAnalysis::Rows& rows, const AddressAnalysis::Checks& checks,
                         const AddressAnalysis::Progress& progress) override
    {
        return m_engine.run(rows, checks, progress);
    }
    QList<qsizetype> run(const QList<QVariantMap*>& rows, const AddressAnalysis::Checks& checks)
    {
        // The empty last argument means that no progress is reported for the maps.
        return m_engine.run(rows, checks, {});
    }
    void stop() override { m_engine.stop(); }

private:
    // Must stay above the engine, whose initialiser takes it: members are built in the order of
    // their declaration.
    MemoryDomainCheckList m_checkList;
    AddressAnalysis m_engine{AddressAnalysis::Mode::Recipients, m_checkList};
};

} // namespace

// Qt Test runs each private slot as a test, with init before and cleanup after it, and once per
// row when a slot of the same name ending in _data supplies rows.
class tst_RecipientsAnalysis : public QObject
{
    Q_OBJECT

private:
    Fixture m_fixture;

    // A campaign whose included recipients are "ok0", "bad1", "ok2", "twin3", "ok4".
    std::shared_ptr<CampaignManager> campaignToAnalyse()
    {
        // The first number asks for five included recipients, the third for excluded ones, here
        // none.
        auto campaign = m_fixture.openCampaign({5, 0, 0, false});
        // QVERIFY returns without a value, so it cannot be used in a function that returns one. A
        // failure comes back as null and each caller checks it.
        if (!campaign || !Fixture::load(campaign))
            return nullptr;
        const QStringList locals{QStringLiteral("ok0"), QStringLiteral("bad1"), QStringLiteral("ok2"),
                                 QStringLiteral("twin3"), QStringLiteral("ok4")};
        // Only the local part is replaced. It is what ScriptedAnalyser reads, so "bad1" and
        // "twin3" will be rejected and the three "ok" ones kept.
        for (int i = 0; i < locals.size(); ++i)
            campaign->recipientObjects().at(i)->setObject(locals.at(i), QStringLiteral("LocalPart"));
        return campaign;
    }

private slots:
    // A new setup for each test and each data row, so that what one moved or emptied does not
    // reach the next.
    void init() { QVERIFY(m_fixture.setUp()); }
    void cleanup() { m_fixture.tearDown(); }

    void offeredPopinAsksAndTheUsersOwnIsShorter()
    {
        for (const bool offered : {true, false}) {
            auto popin = PopinContentController::create<Popin>();
            popin->setOffered(offered);
            popin->view();
            // isHidden is asked rather than isVisible because the popin is not shown here:
            // isVisible would be false for each widget, whatever the popin chose.
            QCOMPARE(!popin->doNotAskAgainBox()->isHidden(), offered);
            QCOMPARE(!popin->topText()->isHidden(), offered);
            // Without the question and its box, the user's own popin is 30 points shorter.
            QCOMPARE(popin->contentView()->height(), offered ? Popin::ViewHeight : Popin::ViewHeight - 30);
            QCOMPARE(popin->analyseButton()->text(), text("UcCampRecipientsAnalyse_AnalyseAll"));
            QCOMPARE(popin->cancelButton()->text(), text("UcCampRecipientsAnalyse_BtnLater"));
            // The cancel button sits 10 points left of the analyse button.
            QCOMPARE(popin->cancelButton()->geometry().right() + 1, popin->analyseButton()->x() - 10);
        }
    }

    void theAnalyseButtonNeedsOneCheck()
    {
        auto popin = PopinContentController::create<Popin>();
        popin->view();
        // Unticks each box by its number in the Check enumeration. With nothing left to check the
        // button is disabled, and one tick is enough to bring it back.
        for (int check = 0; check < Popin::CheckCount; ++check)
            popin->checkBox(Popin::Check(check))->setChecked(false);
        QVERIFY(!popin->analyseButton()->isEnabled());
        popin->checkBox(Popin::Syntaxes)->setChecked(true);
        QVERIFY(popin->analyseButton()->isEnabled());
    }

    void runningReportsShowCountsAndSpinners()
    {
        FakeDelegate delegate;
        auto popin = PopinContentController::create<Popin>();
        popin->setDelegate(&delegate);
        popin->view()->show();
        // Unticked before the start, because the choice is handed to the delegate at that moment.
        popin->checkBox(Popin::Bounces)->setChecked(false);
        popin->actionAnalyse();
        QCOMPARE(delegate.started, 1);
        QVERIFY(!delegate.checks.bounces && delegate.checks.duplicates && delegate.checks.domains);
        // Despite its name, isStopping is true from the start of the analysis until its last
        // report, whether or not a stop was asked for.
        QVERIFY(popin->isStopping());
        QCOMPARE(popin->cancelButton()->text(), text("UcCampRecipientsAnalyse_BtnStop"));
        grabScreen(popin->contentView(), QStringLiteral("recipients_analysis_running"));

        // Halfway, with one case per row: 3 duplicates take the plural, 1 syntax error the
        // singular, 0 domains are still being looked at, and the 7 bounces belong to a row that
        // was not ticked.
        popin->progressAnalyse(counts(7, 0, 3, 1, 0), 0.5f);
        QCOMPARE(popin->rowTitle(Popin::Duplicates),
                 indented(text("UcCampRecipientsAnalyse_AnalyseDuplicatesProcessed_plural").arg(3)));
        QCOMPARE(popin->rowImage(Popin::Duplicates), QStringLiteral("warning"));
        // One or none read as the singular with "1"; the domains' line has no indent.
        QCOMPARE(popin->rowTitle(Popin::Syntaxes),
                 indented(text("UcCampRecipientsAnalyse_AnalyseSyntaxesProcessed").arg(QStringLiteral("1"))));
        QCOMPARE(popin->rowTitle(Popin::Domains),
                 text("UcListContactsAnalyse_AnalyseDomainsProcessed").arg(QStringLiteral("1")));
        // At a zero count before the bar is full, the row cannot be called clear yet: it keeps its
        // spinner and an empty icon.
        QVERIFY(!popin->spinner(Popin::Domains)->isHidden());
        QCOMPARE(popin->rowImage(Popin::Domains), QStringLiteral("iconEmpty"));
        // An unticked row ignores its count.
        QCOMPARE(popin->rowTitle(Popin::Bounces), indented(text("UcCampRecipientsAnalyse_AnalyseBounces")));

        // A full bar settles the rows but the analysis runs until its last report.
        popin->progressAnalyse(counts(0, 0, 3, 1, 0), 1.0f);
        // The same zero, now at 1.0, means that nothing was found: green icon, the "empty" title,
        // no spinner.
        QCOMPARE(popin->rowImage(Popin::Domains), QStringLiteral("checkedroundgreen"));
        QCOMPARE(popin->rowTitle(Popin::Domains),
                 indented(text("UcCampRecipientsAnalyse_AnalyseDomainsProcessed_empty")));
        QVERIFY(popin->spinner(Popin::Domains)->isHidden());
        QVERIFY(popin->isStopping());

        // Stop asks; the popin waits for the last report.
        popin->cancelButton()->click();
        // The click is passed on once and changes nothing else in the popin: still no last report,
        // so still running.
        QCOMPARE(delegate.stops, 1);
        QVERIFY(popin->isStopping());
    }

    void theLastReportEndsWithOrWithoutTheWayToTheExcluded_data()
    {
        // Zero found, a plural in one row and a singular in another: the first takes the branch
        // without a way to the excluded, the other two the branch with it.
        QTest::addColumn<int>("bounces");
        QTest::addColumn<int>("duplicates");
        QTest::newRow("nothing found") << 0 << 0;
        QTest::newRow("two bounces") << 2 << 0;
        QTest::newRow("one duplicate") << 0 << 1;
    }
    void theLastReportEndsWithOrWithoutTheWayToTheExcluded()
    {
        QFETCH(int, bounces);
        QFETCH(int, duplicates);
        FakeDelegate delegate;
        auto popin = startedPopin(delegate);
        // The closing report comes at once, with none before it: the popin must reach its end
        // state from that one alone.
        popin->progressAnalyse(counts(bounces, 0, duplicates, 0, 0), 2.0f);
        const bool found = bounces + duplicates > 0;
        QVERIFY(popin->progressBar()->isHidden());
        QVERIFY(!popin->isStopping());
        QCOMPARE(popin->cancelButton()->text(), text("UcCampRecipientsAnalyse_BtnCancel"));
        // The tables are reloaded only when something was found, since otherwise no recipient has
        // moved.
        QCOMPARE(delegate.refreshes, found ? 1 : 0);
        QCOMPARE(!popin->analyseButton()->isHidden(), found);
        // QRect::right() is x + width - 1, so 1 is added below to get the true edge of the button,
        // 14 points from the side of the view.
        if (!found) {
            // The cancel button takes the analyse button's place at the right.
            QCOMPARE(popin->cancelButton()->geometry().right() + 1, Popin::ViewWidth - 14);
            QCOMPARE(popin->rowImage(Popin::Bounces), QStringLiteral("checkedroundgreen"));
            grabScreen(popin->contentView(), QStringLiteral("recipients_analysis_ok"));
            return;
        }
        // The analyse button is used again with another role: the click below must call
        // goToExclude, not start a second analysis.
        QCOMPARE(popin->analyseButton()->text(), text("UcCampRecipientsAnalyse_GoToExcludes"));
        QVERIFY(popin->analyseButton()->isEnabled());
        if (bounces == 2) {
            QCOMPARE(popin->rowTitle(Popin::Bounces),
                     indented(text("UcCampRecipientsAnalyse_AnalyseBouncesProcessed_plural").arg(2)));
            grabScreen(popin->contentView(), QStringLiteral("recipients_analysis_warnings"));
        }
        popin->analyseButton()->click();
        QCOMPARE(delegate.goToExcludes, 1);
        // Ended, it cannot start again.
        QVERIFY(!popin->checkBox(Popin::Bounces)->isEnabled());
    }

    // Domains that could not be checked are not domains that receive mail: the domains
    // row names them as not checked, whichever of the last report and the count of
    // undecided domains comes first; a row that set recipients aside keeps its count.
    void uncheckedDomainsAreNeverSaidToReceiveMail_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("domainsFound");
        QTest::addColumn<bool>("undecidedFirst");
        QTest::addColumn<QString>("title");
        // The titles are written out rather than looked up: the rows are built before the test
        // sets its language, so a lookup here would not give the French one.
        QTest::newRow("en, last report first") << "en" << 0 << false << indented("Mail servers not checked");
        QTest::newRow("en, undecided first") << "en" << 0 << true << indented("Mail servers not checked");
        QTest::newRow("fr, last report first") << "fr" << 0 << false << indented("Serveurs de courrier non vérifiés");
        // Two recipients set aside win over the undecided domains: the title stays the count,
        // while the line at the bottom still tells of the 3 unchecked.
        QTest::newRow("some set aside") << "en" << 2 << false
                                        << indented(
                                               text("UcCampRecipientsAnalyse_AnalyseDomainsProcessed_plural").arg(2));
    }
    void uncheckedDomainsAreNeverSaidToReceiveMail()
    {
        QFETCH(QString, language);
        QFETCH(int, domainsFound);
        QFETCH(bool, undecidedFirst);
        QFETCH(QString, title);
        // Set before the popin is made, so that its texts are built in the row's language.
        Strings::setLanguage(language);
        FakeDelegate delegate;
        auto popin = startedPopin(delegate);
        // The two calls can come in either order. This one and its twin after the report run the
        // same data both ways, and the outcome must not differ.
        if (undecidedFirst)
            popin->setUndecidedDomains(3);
        popin->progressAnalyse(counts(0, 0, 0, 0, domainsFound), 2.0f);
        if (!undecidedFirst)
            popin->setUndecidedDomains(3);
        // Read into locals while the row's language is still in force, then compared after it is
        // put back.
        const QString shownTitle = popin->rowTitle(Popin::Domains);
        const QString image = popin->rowImage(Popin::Domains);
        const QString bottom = popin->bottomText()->text();
        if (language == QLatin1String("fr") && !undecidedFirst)
            grabScreen(popin->contentView(), QStringLiteral("recipients_analysis_domains_unchecked_fr"));
        // Restored before the first check: a failed QCOMPARE leaves the function at once, and the
        // following tests would run in French.
        Strings::setLanguage(QStringLiteral("en"));
        QCOMPARE(shownTitle, title);
        // The warning icon is expected in both cases, with recipients set aside or with domains
        // merely unchecked. A green one would say that the servers had answered.
        QCOMPARE(image, QStringLiteral("warning"));
        QVERIFY2(bottom.startsWith(u'3'), qPrintable(bottom));
    }

    void anAnalysisMovesTheRejectedWithTheirCauseAndThinsItsReports()
    {
        const auto campaign = campaignToAnalyse();
        QVERIFY(campaign);
        auto view = std::make_unique<RecipientsResultView>(campaign);
        view->resize(1100, 700);
        view->show();
        view->reload();
        auto analyser = std::make_shared<ScriptedAnalyser>();
        // The factory hands out the same analyser each time, which the test also holds.
        view->analysis()->setFactory([analyser](CampaignManager&) { return analyser; });
        std::shared_ptr<PopinContentController> shown;
        // Catches the popin instead of putting it on a screen, so the test can check that the one
        // shown is the one the view keeps.
        view->setShowPopin([&](const std::shared_ptr<PopinContentController>& popin) { shown = popin; });
        int changes = 0;
        view->setChangeHandler([&] { ++changes; });

        view->analyseButton()->click();
        auto* popin = view->analysePopin();
        QVERIFY(popin && shown.get() == popin);
        // Opened by the button, the popin is the user's own and not the offered one, so it does
        // not ask whether to ask again.
        QVERIFY(!popin->isOffered());
        popin->view()->show();
        popin->actionAnalyse();
        QVERIFY(view->analysis()->isRunning());
        // Waits while events are processed: the end of the work reaches the view through the event
        // loop, so a plain blocking wait would not see it.
        QTRY_VERIFY_WITH_TIMEOUT(!view->analysis()->isRunning(), kWaitMs);
        // A thousand reports at once reach the screen a few times, then once at the end.
        QVERIFY2(view->analysis()->reportsSent() < 100, qPrintable(QString::number(view->analysis()->reportsSent())));
        QCOMPARE(popin->rowTitle(Popin::Duplicates),
                 indented(text("UcCampRecipientsAnalyse_AnalyseDuplicatesProcessed").arg(QStringLiteral("1"))));
        QCOMPARE(popin->rowImage(Popin::Duplicates), QStringLiteral("warning"));
        // Bounces were analysed with a count of zero, so the closing report turns the row green
        // while the duplicates' row warns.
        QCOMPARE(popin->rowImage(Popin::Bounces), QStringLiteral("checkedroundgreen"));

        // Five recipients split in 3 and 2: the rejected ones have left one list for the other,
        // and none is in both or lost.
        QCOMPARE(campaign->recipientObjects().size(), 3);
        QCOMPARE(campaign->recipientExcludeObjects().size(), 2);
        // Keyed by local part, so the comparison does not depend on the order in which the two
        // were moved.
        QMap<QString, qint64> causes;
        for (const auto& excluded : campaign->recipientExcludeObjects())
            causes.insert(excluded->objectForKeyedSubscript(QStringLiteral("LocalPart")).toString(),
                          excluded->objectForKeyedSubscript(QStringLiteral("State")).toLongLong());
        QCOMPARE(causes, (QMap<QString, qint64>{{QStringLiteral("bad1"), 6}, {QStringLiteral("twin3"), 5}}));
        // The stored rows of the moved ones go at the next save.
        QCOMPARE(campaign->recipientObjectsToRemove().size(), 2);
        // The grids must follow the campaign's lists without a reload by the test.
        QCOMPARE(view->includedModel()->rowCount(), 3);
        QCOMPARE(view->excludedModel()->rowCount(), 2);
        QVERIFY(changes >= 1);

        // After an analysis that found something, the button leads to the excluded grid of the
        // real view.
        popin->analyseButton()->click();
        QVERIFY(view->isShowingExcluded());
    }

    // An analysis that could not read the bounce list or a blacklist moves no one, and
    // its popin says so in place of results: no row shows "nothing found".
    void listsThatCannotBeReadAreToldInThePopinAndMoveNoOne()
    {
        const auto campaign = campaignToAnalyse();
        QVERIFY(campaign);
        auto view = std::make_unique<RecipientsResultView>(campaign);
        view->resize(1100, 700);
        view->show();
        view->reload();
        auto analyser = std::make_shared<UnreadListsAnalyser>();
        view->analysis()->setFactory([analyser](CampaignManager&) { return analyser; });
        // The popin is not kept here: the view holds it, and analysePopin gives it back below.
        view->setShowPopin([](const std::shared_ptr<PopinContentController>&) {});
        view->analyseButton()->click();
        auto* popin = view->analysePopin();
        QVERIFY(popin);
        popin->view()->show();
        popin->actionAnalyse();
        QTRY_VERIFY_WITH_TIMEOUT(!view->analysis()->isRunning(), kWaitMs);
        // The cause the analysis found is told with what to do, never a guess at the disk.
        QTRY_COMPARE_WITH_TIMEOUT(
            popin->bottomText()->text(),
            text("UcCampRecipientsAnalyse_BlockedListsUnread").arg(text("StorageFailure_FileDamaged")), kWaitMs);
        for (int check = 0; check < Popin::CheckCount; ++check) {
            // Each row warns, although the counts were all zero: a green icon would pass an unread
            // list off as a clear result.
            QCOMPARE(popin->rowImage(Popin::Check(check)), QStringLiteral("warning"));
            // Relies on the English texts, where a row with nothing found starts with "No ".
            QVERIFY(!popin->rowTitle(Popin::Check(check)).contains(QStringLiteral("No ")));
        }
        // No one was moved, so there is no way to the excluded to offer, and only the cancel
        // button is left.
        QVERIFY(popin->analyseButton()->isHidden());
        QCOMPARE(popin->cancelButton()->text(), text("UcCampRecipientsAnalyse_BtnCancel"));
        grabScreen(popin->contentView(), QStringLiteral("recipients_analysis_lists_unread"));
        QCOMPARE(campaign->recipientObjects().size(), 5);
        QCOMPARE(campaign->recipientExcludeObjects().size(), 0);
    }

    // The analysis reads the campaign's recipients straight from their packed entries and
    // moves the rejected ones on a worker: it must reject exactly what the engine rejects
    // over the same recipients held as maps, with the same cause and address.
    void theRecipientsAreAnalysedAsTheirMapsAre()
    {
        // Stored "r0@example.com" (sent to) and "r1@example.com", then these, new.
        struct Row
        {
            const char* local;
            const char* domain;
            const char* send;
            // The State expected after the analysis; 0 means that the recipient is kept.
            int state;
        };
        const Row table[] = {
            {"R0", "Example.COM", nullptr, 5}, // an address sent to, in other case
            {"bounced", "x.fr", nullptr, 1},    {"gone", "x.fr", nullptr, 3},
            {"angry", "x.fr", nullptr, 2},      {"both", "x.fr", nullptr, 3},
            {"BOUNCED", " x.fr ", "s1", 0}, // sent to: never rejected
            {"bad..dots", "x.fr", nullptr, 6},  {"bad..dots", "x.fr", nullptr, 6}, // syntax before duplicates
            {" Ok ", "x.fr", nullptr, 0},       {"ok", "X.FR", nullptr, 5},
            {"nodomain", "", nullptr, 6},       {"R1", "example.com", "s2", 0}, // sent to, after an unsent twin
            {"\u00c9lise", "x.fr", nullptr, 6}, {"Zo\u00e9", "\u00c9t\u00e9.fr", nullptr, 6},
            {"last", "x.fr", nullptr, 0},
        };
        // Two stored recipients, the first already sent to. They come before the table's rows, so
        // table row n is recipient n + 2.
        auto campaign = m_fixture.openCampaign({2, 1, 0, false});
        QVERIFY(campaign && Fixture::load(campaign));
        for (const Row& r : table) {
            auto recipient = std::make_shared<CampaignRecipientEntity>();
            recipient->setObject(QString::fromUtf8(r.local), QStringLiteral("LocalPart"));
            recipient->setObject(QString::fromUtf8(r.domain), QStringLiteral("Domain"));
            // Null leaves the entry out altogether, which is not the same as an empty send.
            if (r.send)
                recipient->setObject(QString::fromLatin1(r.send), QStringLiteral("Send_ID"));
            // Two entries the analysis has no use for, a text and a number, to show that a moved
            // recipient keeps all it held.
            recipient->setObject(QStringLiteral("Ann"), QStringLiteral("F1"));
            recipient->setObject(qint64(42), QStringLiteral("F2"));
            campaign->recipientObjects().append(recipient);
        }
        // A copy of the list, sharing the recipients themselves: the campaign's own list will
        // shrink, and the indexes below refer to this one.
        const auto before = campaign->recipientObjects();
        // The two stored ones are kept. r1 has not been sent to, yet it stays too: its twin "R1"
        // comes later and is kept because of its send.
        QList<int> expected{0, 0};
        for (const Row& r : table)
            expected.append(r.state);
        AddressAnalysis::Checks checks;
        checks.bounces = checks.blacklists = checks.duplicates = checks.syntax = true;

        // Copies of the entries, made before the real analysis runs, so each path works on the
        // same input and neither sees what the other writes.
        QList<QVariantMap> maps;
        for (const auto& recipient : before)
            maps.append(recipient->data());
        // Addresses are taken in a second loop, once the list is full: an append may move the maps
        // and leave earlier pointers dangling.
        QList<QVariantMap*> pointers;
        for (QVariantMap& map : maps)
            pointers.append(&map);
        // Writes the State into the maps and returns the indexes of the rejected ones. This is the
        // reference for the packed path.
        const QList<qsizetype> rejectedMaps = EngineAnalyser().run(pointers, checks);
        // Checks the reference itself first. A map without a State reads as 0, as does a kept one.
        for (qsizetype i = 0; i < maps.size(); ++i)
            QCOMPARE(maps.at(i).value(QStringLiteral("State")).toInt(), expected.at(i));

        RecipientsAnalysis analysis(campaign);
        analysis.setFactory([](CampaignManager&) { return std::make_shared<EngineAnalyser>(); });
        // -1 stands for "not ended yet", since 0 is a valid number of moved recipients.
        qsizetype moved = -1;
        AddressAnalysis::Counts last;
        // The second function gets each report, of which only the latest counts are kept; the
        // third is called at the end with the number moved.
        QVERIFY(analysis.start(
            checks, [&](const AddressAnalysis::Counts& found, float) { last = found; },
            [&](qsizetype excluded, int, bool) { moved = excluded; }));
        QTRY_VERIFY_WITH_TIMEOUT(moved >= 0, kWaitMs);
        QCOMPARE(moved, rejectedMaps.size());
        // 11 rejected in all: 1 bounce; gone, angry and both; R0 and the second "ok"; then twice
        // "bad..dots", "nodomain" and the two addresses with accents.
        QCOMPARE(last.bounces, 1);
        QCOMPARE(last.blacklisted, 3);
        QCOMPARE(last.duplicates, 2);
        QCOMPARE(last.syntax, 5);

        // The kept ones stay, untouched, in their order; the rejected ones are excluded
        // with every entry, and the state and the parts the map analysis wrote, as new
        // excluded records.
        QList<std::shared_ptr<CampaignRecipientEntity>> kept;
        // Six are left: r0, r1, "BOUNCED", " Ok ", "R1" and "last".
        for (qsizetype i = 0; i < before.size(); ++i)
            if (expected.at(i) == 0)
                kept.append(before.at(i));
        // Compares pointers, not contents: the kept recipients must be the same objects, in the
        // same order.
        QVERIFY(campaign->recipientObjects() == kept);
        QCOMPARE(campaign->recipientObjects().at(2)->objectForKeyedSubscript(QStringLiteral("LocalPart")).toString(),
                 QStringLiteral("BOUNCED"));
        QCOMPARE(campaign->recipientExcludeObjects().size(), rejectedMaps.size());
        // The nth excluded recipient must be the nth rejected index, so this also checks that the
        // move keeps the order.
        for (qsizetype n = 0; n < rejectedMaps.size(); ++n) {
            const QVariantMap& map = maps.at(rejectedMaps.at(n));
            const auto& excluded = campaign->recipientExcludeObjects().at(n);
            // The whole map is compared: the F1 and F2 entries, the State, and the address parts
            // as the engine rewrote them.
            QCOMPARE(excluded->data(), map);
            QVERIFY(excluded->update());
            QVERIFY(excluded->isNewRecipient() && excluded->isNewExcludedRecipient());
        }
        QVERIFY(campaign->isRecipientsChanged());
    }

    // What the run read of the recipients it leaves included, in their order after the
    // move, is what each holds: a send or none (an empty one is not none), new or stored.
    void theKeptReadingsFollowTheRecipientsLeftIncluded()
    {
        struct Row
        {
            const char* local;
            // Null for no Send_ID entry, "" for an entry that is empty. The readings tell the two
            // apart.
            const char* send;
            bool isNew;
            bool kept;
        };
        // The second "a" goes as a duplicate of the first, and the two "bad.." for their syntax:
        // the empty send of "bad..2" does not protect it. Rejected rows stand between kept ones,
        // so readings left at their old places would show.
        const Row table[] = {
            {"a", "s1", false, true},    {"bad..1", nullptr, true, false}, {"b", "", true, true},
            {"a", nullptr, true, false}, {"c", nullptr, false, true},      {"bad..2", "", false, false},
            {"d", nullptr, true, true},
        };
        auto campaign = m_fixture.openCampaign({0, 0, 0, false});
        QVERIFY(campaign && Fixture::load(campaign));
        for (const Row& r : table) {
            auto recipient = std::make_shared<CampaignRecipientEntity>();
            recipient->setObject(QString::fromLatin1(r.local), QStringLiteral("LocalPart"));
            recipient->setObject(QStringLiteral("x.fr"), QStringLiteral("Domain"));
            if (r.send)
                recipient->setObject(QString::fromLatin1(r.send), QStringLiteral("Send_ID"));
            recipient->setIsNewRecipient(r.isNew);
            campaign->recipientObjects().append(recipient);
        }
        // Used directly, without RecipientsAnalysis: analyse works in this thread and the results
        // can be read as soon as it returns.
        RecipientsAnalysisRun run(*campaign);
        EngineAnalyser analyser;
        AddressAnalysis::Checks checks;
        checks.duplicates = checks.syntax = true;
        run.analyse(analyser, checks, {});

        QStringList kept;
        std::vector<quint8> readings;
        for (const Row& r : table) {
            if (!r.kept)
                continue;
            kept << QString::fromLatin1(r.local);
            // "a" gives Read alone, "b" Read and New since its empty send counts as one, "c" Read
            // and WithoutSend, and "d" all three.
            readings.push_back(RecipientsAnalysisRun::Read | (r.send ? 0 : RecipientsAnalysisRun::WithoutSend) |
                               (r.isNew ? RecipientsAnalysisRun::New : 0));
        }
        QStringList included;
        // The result of the move is read from the run's own lists, not from the campaign.
        for (const auto& recipient : run.lists().included)
            included << recipient->objectForKeyedSubscript(QStringLiteral("LocalPart")).toString();
        QCOMPARE(included, kept);
        QCOMPARE(run.keptReadings(), readings);
        run.releaseInBackground();
    }

    // A recipient added while the analysis runs: the rejected ones still move, and the
    // new one stays.
    void recipientsChangedDuringTheAnalysisKeepTheirChange()
    {
        const auto campaign = campaignToAnalyse();
        QVERIFY(campaign);
        RecipientsAnalysis analysis(campaign);
        analysis.setFactory([](CampaignManager&) { return std::make_shared<ScriptedAnalyser>(); });
        qsizetype moved = -1;
        // Default checks and no progress function: ScriptedAnalyser ignores the first, and only
        // the end matters here.
        QVERIFY(analysis.start({}, {}, [&](qsizetype excluded, int, bool) { moved = excluded; }));
        // Added right after the start, before this thread processes any event, so the end of the
        // analysis finds a list that differs from the one it began with.
        auto late = std::make_shared<CampaignRecipientEntity>();
        late->setObject(QStringLiteral("late"), QStringLiteral("LocalPart"));
        campaign->recipientObjects().append(late);
        QTRY_VERIFY_WITH_TIMEOUT(moved >= 0, kWaitMs);
        QCOMPARE(moved, 2);
        QStringList included;
        for (const auto& recipient : campaign->recipientObjects())
            included << recipient->objectForKeyedSubscript(QStringLiteral("LocalPart")).toString();
        // The newcomer stays last. Replacing the campaign's list by the one the run computed would
        // have dropped it.
        QCOMPARE(included, (QStringList{QStringLiteral("ok0"), QStringLiteral("ok2"), QStringLiteral("ok4"),
                                        QStringLiteral("late")}));
        QCOMPARE(campaign->recipientExcludeObjects().size(), 2);
        QCOMPARE(campaign->recipientObjectsToRemove().size(), 2);
    }

    void aStoppedAnalysisStillEndsWithItsLastReport()
    {
        const auto campaign = campaignToAnalyse();
        QVERIFY(campaign);
        auto view = std::make_unique<RecipientsResultView>(campaign);
        view->reload();
        auto analyser = std::make_shared<ScriptedAnalyser>();
        // Holds the worker after its single report, so the analysis is surely still running when
        // the stop is clicked.
        analyser->waitForStop = true;
        analyser->reports = 1;
        view->analysis()->setFactory([analyser](CampaignManager&) { return analyser; });
        view->setShowPopin([](const std::shared_ptr<PopinContentController>&) {});
        view->actionAnalyseRecipients();
        auto* popin = view->analysePopin();
        popin->view()->show();
        popin->actionAnalyse();
        // Without this wait the click could come before the worker enters run, and the test would
        // not stop an analysis under way.
        QTRY_VERIFY_WITH_TIMEOUT(analyser->running.load(), kWaitMs);
        QVERIFY(popin->isStopping());
        // During an analysis this button reads "stop". The click reaches the analyser's stop,
        // which ends the hold and lets the closing report go out.
        popin->cancelButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!view->analysis()->isRunning(), kWaitMs);
        // The closing report, not the click, brings the popin back to rest, with the same cancel
        // button as after a full analysis.
        QVERIFY(!popin->isStopping());
        QCOMPARE(popin->cancelButton()->text(), text("UcCampRecipientsAnalyse_BtnCancel"));
    }

    void theViewOffersTheAnalysisAndTheCorrectionAsTheAccountWants()
    {
        auto campaign = m_fixture.openCampaign({3, 0, 2, false});
        QVERIFY(campaign);
        auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        // Keeps each popin shown, so its size counts them through the test: 1 for the offer, 2 for
        // the button, 3 for the correction's question, 4 for the automatic correction.
        QList<std::shared_ptr<PopinContentController>> shown;
        view->setShowPopin([&](const std::shared_ptr<PopinContentController>& popin) { shown.append(popin); });
        bool offersAnalysis = false;
        bool offersCorrection = true;
        int correctionStops = 0;
        RecipientsResultView::Prompts prompts;
        // The answers are functions, asked again at each occasion: the test changes the two flags
        // below and the view must follow at once.
        prompts.offersAnalysis = [&] { return offersAnalysis; };
        prompts.offersCorrection = [&] { return offersCorrection; };
        prompts.stopOfferingCorrection = [&] {
            ++correctionStops;
            offersCorrection = false;
        };
        view->setPrompts(prompts);

        // Not offered after an import when the account said so; the button still opens it.
        view->showPopUpAnalyse();
        QVERIFY(shown.isEmpty());
        offersAnalysis = true;
        view->showPopUpAnalyse();
        QCOMPARE(shown.size(), 1);
        QVERIFY(view->analysePopin()->isOffered());
        offersAnalysis = false;
        // The account's refusal only silences the offer: the button opens the popin all the same,
        // as the user's own.
        view->analyseButton()->click();
        QCOMPARE(shown.size(), 2);
        QVERIFY(!view->analysePopin()->isOffered());

        // The correction is offered the first time the excluded grid shows, once.
        view->showExcluded(true);
        QCOMPARE(shown.size(), 3);
        auto* offer = view->correctionPopin();
        QVERIFY(offer && offer->showDoNotAskAgain());
        // offersCorrection still answers true here, so it is the view that remembers having asked.
        view->showExcluded(false);
        view->showExcluded(true);
        QCOMPARE(shown.size(), 3);
        offer->view()->show();
        // The box counts when the question is answered: actionOk then calls stopOfferingCorrection
        // once.
        offer->dontAskAgain()->setChecked(true);
        offer->actionOk();
        QCOMPARE(correctionStops, 1);
        // The automatic correction opens over the excluded recipients once the question closed.
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 4, kWaitMs);
        QVERIFY(view->correctionAutoPopin());
        // Asked for by the user, the question has no box.
        view->correctButton()->click();
        QVERIFY(!view->correctionPopin()->showDoNotAskAgain());
    }

    void correctedRecipientsGoBackAmongTheIncluded()
    {
        auto campaign = m_fixture.openCampaign({1, 0, 3, false});
        QVERIFY(campaign);
        auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        CorrectionSources sources;
        // Corrects two of the three excluded recipients, so that the third shows that the others
        // stay where they are.
        for (int i = 0; i < 2; ++i) {
            auto source = std::make_shared<RecipientCorrectionSource>(campaign->recipientExcludeObjects().at(i));
            source->correct(QStringLiteral("fixed%1").arg(i), QStringLiteral("example.org"));
            sources.append(source);
        }
        // Hands over the corrected sources as if the popin had been confirmed: 1 + 2 recipients
        // become included and 3 - 2 stay excluded.
        view->correctionIsApply(sources);
        QCOMPARE(view->includedModel()->rowCount(), 3);
        QCOMPARE(view->excludedModel()->rowCount(), 1);
        // The two had stored rows as excluded recipients, which must be queued for removal or they
        // would come back at the next load.
        QCOMPARE(campaign->recipientExcludeObjectsToRemove().size(), 2);
        QStringList included;
        for (const auto& recipient : campaign->recipientObjects())
            included << recipient->email();
        QVERIFY(included.contains(QStringLiteral("fixed0@example.org")));
        QVERIFY(included.contains(QStringLiteral("fixed1@example.org")));
    }

    void theResetEmptiesTheCampaignAndTellsOfTheFieldsTheMessageUsed_data()
    {
        QTest::addColumn<bool>("used");
        QTest::addColumn<bool>("refused");
        // Three ways to end: a warning about the fields the message used, nothing to say, or the
        // failure alone, even though a field is used in that row too.
        QTest::newRow("the subject uses the field") << true << false;
        QTest::newRow("no field used") << false << false;
        QTest::newRow("the database refuses") << true << true;
    }
    void theResetEmptiesTheCampaignAndTellsOfTheFieldsTheMessageUsed()
    {
        QFETCH(bool, used);
        QFETCH(bool, refused);
        auto campaign = m_fixture.openCampaign({3, 0, 2, true}, 0);
        QVERIFY(campaign);
        // The subject names a recipient field between double parentheses, which is how a message
        // comes to depend on the fields the reset deletes.
        QVERIFY(Fixture::giveSendA(*campaign, used ? QStringLiteral("News for ((city))") : QStringLiteral("News")));
        // Makes SQLite abort the deletion of any recipient field, a real failure of the write. It
        // must be in place before the reset is confirmed.
        if (refused)
            QVERIFY(campaign->repository()->executeInOneTransaction(
                {{QStringLiteral("CREATE TRIGGER refuseReset BEFORE DELETE ON RecipientField "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                  {}}}));
        auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        int resets = 0;
        view->setResetHandler([&] { ++resets; });
        QVERIFY(!view->resetButton()->isHidden() && view->resetButton()->isEnabled());

        QTest::mouseClick(view->resetButton(), Qt::LeftButton);
        QVERIFY(view->resetPopin());
        QCOMPARE(view->resetPopin()->caption(), text("UcCampRecipients_ResetMessage"));
        // Its yes, answered from an event as a click is: the tables are emptied off the GUI thread.
        QVERIFY(runInAnEvent([&] { view->resetPopin()->ok(); }));
        // The work ends through the event loop, so events are processed while waiting. The handler
        // is called once, refused or not.
        QTRY_COMPARE_WITH_TIMEOUT(resets, 1, 20000);
        // The view must be usable again in each case, the refused write included.
        QVERIFY(!view->isLocked());

        // From here to the row counts, the same is expected in all three cases: the campaign in
        // memory is emptied even if the database refused.
        QVERIFY(campaign->recipientObjects().isEmpty());
        QVERIFY(campaign->recipientExcludeObjects().isEmpty());
        // The 3 included and 2 excluded stored recipients are queued, so their rows can be deleted
        // by a later save.
        QCOMPARE(campaign->recipientObjectsToRemove().size(), 3);
        QCOMPARE(campaign->recipientExcludeObjectsToRemove().size(), 2);
        QVERIFY(campaign->recipientFields().isEmpty());
        QCOMPARE(campaign->metadata()->Count(), 0);
        // Left as it was, an empty campaign would reload as one with excluded recipients.
        QCOMPARE(campaign->metadata()->ExcludeCount(), 0);
        QCOMPARE(view->includedModel()->rowCount(), 0);
        QCOMPARE(view->excludedModel()->rowCount(), 0);
        // A refused write is told; else the fields the message used are.
        QCOMPARE(view->fieldsFailurePopin() != nullptr, refused);
        if (refused) {
            QCOMPARE(view->fieldsFailurePopin()->caption(),
                     text("UcCampRecipients_ResetNotStored").arg(text("StorageFailure_Unknown")));
            QVERIFY(
                !grabScreen(view->fieldsFailurePopin()->view(), QStringLiteral("recipients_reset_refused")).isEmpty());
            // The trigger is dropped and the row ends here: the checks below are about tables that
            // were really emptied.
            QVERIFY(
                campaign->repository()->executeInOneTransaction({{QStringLiteral("DROP TRIGGER refuseReset"), {}}}));
            return;
        }
        QVERIFY(campaign->repository()->recipientFields().isEmpty());
        QCOMPARE(campaign->repository()->countRecipient(QString()), 0);
        // Only a message that used a field brings this warning; a plain "News" loses nothing and
        // gets none.
        QCOMPARE(view->usedFieldsPopin() != nullptr, used);
        if (used)
            QCOMPARE(view->usedFieldsPopin()->caption(), text("VmCampRecipients_ImportingListWarningMessage"));

        // Saved after the reset, the campaign holds nothing.
        Error error;
        // Saving must not write back what the reset removed: the stored count and the campaign's
        // own both stay at 0.
        QVERIFY(campaign->saveWithProgress({}, &error));
        QCOMPARE(campaign->repository()->countRecipient(QString()), 0);
        QCOMPARE(campaign->metadata()->Count(), 0);
    }
};

// Supplies main with the application object the widgets need. The .moc include must follow because
// the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(tst_RecipientsAnalysis)
#include "tst_RecipientsAnalysis.moc"
