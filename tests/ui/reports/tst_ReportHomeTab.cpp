// The campaign report's home tab: how it writes its rates and shares, and the tab on a
// seeded campaign: its figures in distinct recipients and in all events (switched
// without a reload), the include-tests choice kept in the user's settings, the
// drill-downs, and an export refused without the send's routing identifier.
#include "RefusedWrites.h"
#include "ReportTabFixture.h"
#include "ScreenGrab.h"

#include "session/StatisticsSettings.h"
#include "statistics/ActivityGlobalEntities.h"
#include "ui/reports/CampaignReportHomeViewController.h"
#include "ui/reports/DonutChartView.h"
#include "ui/reports/ReportHomeFigures.h"
#include "ui/reports/StatExportEmailPdfPopinController.h"
#include "ui/reports/StatisticsBarViews.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <limits>

using namespace ReportHomeFigures;

// Checks a report tab at two levels. The first tests feed data tables to the plain functions that
// turn counts into text, with no tab built. The later ones seed a campaign, build a Host on the
// account's context and a controller on that Host, show it, wait for the load, then click and read
// back labels, the host's counters and the settings table. The account is the one state the tests
// share, and it is made anew before each run. The expected figures follow from the seeded rows, so
// a change to the seed moves them too.
class tst_ReportHomeTab : public QObject
{
    Q_OBJECT

private:
    // Owns the context that the hosts borrow. Hosts and controllers are locals of a test, so they
    // are gone before cleanup() releases it.
    std::unique_ptr<reporttab::TestAccount> m_account;

    // The include-tests choice as the settings table holds it.
    std::optional<bool> storedTestIncluded() const
    {
        // Asks the repository rather than StatisticsSettings, which answers with the new choice
        // before the row is written. Empty when there is no row yet, so callers poll it until the
        // value lands.
        QList<std::shared_ptr<MainUserSettingEntity>> rows;
        m_account->context->storeManager->mainRepository()->getAllUserSetting(rows);
        return rows.isEmpty() ? std::nullopt : rows.first()->StatIsTestIncluded();
    }

    // Goes through the widget's mouse handling, so a disabled button does not react. That is the
    // state the second press of the export test meets.
    static void click(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }

private slots:
    // Qt Test runs this before every test function and again for every data row, so the rows of
    // one table do not share an account.
    void init() { m_account = std::make_unique<reporttab::TestAccount>(); }
    void cleanup() { m_account.reset(); }

    void ratesRoundHalfAwayFromZeroToOneDecimal_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        // A whole result drops its decimal: 50%, not 50.0%.
        QTest::newRow("617 of 1234") << qint64(617) << qint64(1234) << "en"
                                     << "50%";
        QTest::newRow("1 of 3, French") << qint64(1) << qint64(3) << "fr"
                                        << "33,3\u00a0%";
        QTest::newRow("1 of 3, English") << qint64(1) << qint64(3) << "en"
                                         << "33.3%";
        QTest::newRow("2 of 3 is rounded") << qint64(2) << qint64(3) << "en"
                                           << "66.7%";
        QTest::newRow("3 of 7 is rounded") << qint64(3) << qint64(7) << "en"
                                           << "42.9%";
        // 1 / 1785 is 0.056%, which rounds up to 0.1 and so needs no "<" sign. Compare the next
        // row.
        QTest::newRow("1 of 1785 reads 0.1") << qint64(1) << qint64(1785) << "en"
                                             << "0.1%";
        // 0.001% would round to 0.0 and read as nobody, so a count above zero is written as less
        // than 0.1 instead.
        QTest::newRow("1 of 100000 is not none") << qint64(1) << qint64(100000) << "fr"
                                                 << "<\u00a00,1\u00a0%";
        // A total of zero gives 0% whatever the count, with no division by it.
        QTest::newRow("none of none") << qint64(5) << qint64(0) << "en"
                                      << "0%";
        QTest::newRow("all") << qint64(7) << qint64(7) << "en"
                             << "100%";
    }
    void ratesRoundHalfAwayFromZeroToOneDecimal()
    {
        QFETCH(qint64, count);
        QFETCH(qint64, total);
        QFETCH(QString, language);
        QFETCH(QString, text);
        // The language is shared by the whole process. It is put back before QCOMPARE, which
        // leaves the function on failure and would otherwise let French leak into the tests that
        // expect English text.
        const QString previous = Strings::language();
        Strings::setLanguage(language);
        const QString written = percentText(percentOf(count, total));
        Strings::setLanguage(previous);
        QCOMPARE(written, text);
    }

    void aReactivityThatIsNotANumberReadsZero()
    {
        // A rate of zero over zero arrives as NaN and must not reach the text. The two lines below
        // show that percentOfRate takes a value already in percent, not a fraction: 42.56 reads
        // 42.6%.
        QCOMPARE(percentText(percentOfRate(std::numeric_limits<float>::quiet_NaN())), QStringLiteral("0%"));
        QCOMPARE(percentText(percentOfRate(42.56f)), QStringLiteral("42.6%"));
        QCOMPARE(percentText(percentOfRate(3.0f / 7.0f * 100.0f)), QStringLiteral("42.9%"));
    }

    // Each share from its own count, rounded as every rate (half away from zero at one
    // decimal), so that the tab reads what the exported report reads.
    void readingTimeAndSharesTakeEachShareFromItsOwnCount_data()
    {
        // True sends the counts to displayTime, false to virality. The two differ in how much data
        // they ask for before their shares count as enough.
        QTest::addColumn<bool>("reading");
        QTest::addColumn<QList<qint64>>("counts");
        QTest::addColumn<QStringList>("percents");
        QTest::addColumn<bool>("enough");
        // Reading times need more than 50 measures in total. At 20 + 20 + 10 the shares are all
        // zero, not merely flagged as too few.
        QTest::newRow("50 measures") << true << QList<qint64>{20, 20, 10} << QStringList{"0%", "0%", "0%"} << false;
        // One more measure passes the limit: 20 of 51 is 39.2% and 11 of 51 is 21.6%.
        QTest::newRow("51 measures") << true << QList<qint64>{20, 20, 11} << QStringList{"39.2%", "39.2%", "21.6%"}
                                     << true;
        QTest::newRow("no measure read in depth")
            << true << QList<qint64>{40, 20, 0} << QStringList{"66.7%", "33.3%", "0%"} << true;
        QTest::newRow("1 measure in 1,000")
            << true << QList<qint64>{998, 1, 1} << QStringList{"99.8%", "0.1%", "0.1%"} << true;
        // Shares on networks have no such minimum: 6 in total are enough, and 1 of 6 reads 16.7%.
        QTest::newRow("1, 5 and 0 shares")
            << false << QList<qint64>{1, 5, 0} << QStringList{"16.7%", "83.3%", "0%"} << true;
        // Both ends are guarded: 2999 of 3000 is 99.97%, which would round to a false 100%, and 1
        // of 3000 is 0.03%, which would round to a false zero.
        QTest::newRow("1 share in 3,000")
            << false << QList<qint64>{2999, 1, 0} << QStringList{">\u00a099.9%", "<\u00a00.1%", "0%"} << true;
        QTest::newRow("no share") << false << QList<qint64>{0, 0, 0} << QStringList{"0%", "0%", "0%"} << false;
    }
    void readingTimeAndSharesTakeEachShareFromItsOwnCount()
    {
        QFETCH(bool, reading);
        QFETCH(QList<qint64>, counts);
        QFETCH(QStringList, percents);
        QFETCH(bool, enough);
        const Shares shares =
            reading ? displayTime(counts[0], counts[1], counts[2]) : virality(counts[0], counts[1], counts[2]);
        // The extra parentheses keep the commas of the braced list from being read as separate
        // macro arguments.
        QCOMPARE((QStringList{percentText(shares.first), percentText(shares.second), percentText(shares.third)}),
                 percents);
        QCOMPARE(shares.enough, enough);
    }

    void figureSentencesFollowTheCountAndTheCounting_data()
    {
        // The enumerator travels as an int and is cast back to Figure at the call.
        QTest::addColumn<int>("figure");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("distinct");
        QTest::addColumn<QString>("text");
        QTest::newRow("no open") << int(Opens) << qint64(0) << false << "No open";
        // A count below zero is worded as none rather than printed with its sign.
        QTest::newRow("a negative count") << int(Clicks) << qint64(-1) << false << "No click";
        QTest::newRow("one reader") << int(Opens) << qint64(1) << true << "1 recipient opened it";
        QTest::newRow("many clicks") << int(Clicks) << qint64(1234) << false << "1,234 clicks";
        // Bounces keep the same sentence in both countings, while opens change from "opens" to
        // "recipients opened it".
        QTest::newRow("bounces either way") << int(Bounces) << qint64(2) << true << "2 bounces";
    }
    void figureSentencesFollowTheCountAndTheCounting()
    {
        QFETCH(int, figure);
        QFETCH(qint64, count);
        QFETCH(bool, distinct);
        QFETCH(QString, text);
        QCOMPARE(figureText(Figure(figure), count, distinct), text);
    }

    void theTabShowsTheFiguresAndSwitchesCountingWithoutReloading()
    {
        const QString campaign = reporttab::seedCampaign({{0, 0, 1}, {1, 1, 1}});
        QVERIFY(!campaign.isEmpty());
        // The controller keeps using the host, so the host is declared first and destroyed last.
        reporttab::Host host(m_account->context, campaign);
        CampaignReportHomeViewController home(host);
        host.show(home);
        host.waitLoaded();
        // The figures arrive through the event loop, so the test polls: the tab must be up to date
        // and its loading label gone before a label is read.
        QTRY_VERIFY_WITH_TIMEOUT(!home.isStale() && home.loadingLabel()->isHidden(), 30'000);

        // Distinct recipients first: 6 activity rows, 5 of them opened.
        QVERIFY(home.distinctDataButton()->isChecked());
        QCOMPARE(home.summaryLabel()->text(), QStringLiteral("100 recipients"));
        // The base is the 6 activity rows, not the 100 recipients of the summary: 5 of 6 is 83.3%,
        // 2 of 6 is 33.3%, 1 of 6 is 16.7%.
        QCOMPARE(home.percentageOf(Opens), QStringLiteral("83.3%"));
        QCOMPARE(home.textOf(Opens), QStringLiteral("5 recipients opened it"));
        QCOMPARE(home.percentageOf(Clicks), QStringLiteral("33.3%"));
        QCOMPARE(home.percentageOf(Bounces), QStringLiteral("16.7%"));
        QCOMPARE(home.textOf(Bounces), QStringLiteral("1 bounce"));
        // Desktop: Windows, macOS, Linux (3 readers); mobile: iOS and Android (2).
        QCOMPARE(home.desktopPercentage()->text(), QStringLiteral("60%"));
        QCOMPARE(home.mobilePercentage()->text(), QStringLiteral("40%"));
        // The donut gets desktop first, then mobile, in percent.
        QCOMPARE(home.donut()->values(), (QList<double>{60, 40}));
        // 34 measured durations: not enough for the bars.
        QVERIFY(!home.noDataTextField()->isHidden());
        QVERIFY(home.displayTimeBars().at(0)->isHidden());
        QVERIFY(home.viralityTexts().at(0)->text().contains(QStringLiteral("share on Facebook")));
        QCoreApplication::processEvents(); // the layout follows the new texts
        QVERIFY(!grabScreen(home.view(), QStringLiteral("report_home_distinct")).isEmpty());

        // Taken just before the switch and compared after it, so that a reload or a full redraw
        // caused by the click would show as a higher count.
        const int loads = host.model->loadsStarted();
        const int redraws = home.redrawCount();
        click(home.globalDataButton());
        QVERIFY(!home.isDistinct());
        QVERIFY(!host.model->manager()->distinct());
        // Events are still divided by the 6 activity rows, so a rate can pass 100%: 8 opens over 6
        // is 133.3%.
        QCOMPARE(home.percentageOf(Opens), QStringLiteral("133.3%"));
        QCOMPARE(home.textOf(Opens), QStringLiteral("8 opens"));
        QCOMPARE(home.textOf(Clicks), QStringLiteral("3 clicks"));
        // 51 measured durations in all events: the bars show, each from its own count and
        // rounded as every rate (30 and 6 of 51).
        QVERIFY(home.noDataTextField()->isHidden());
        QVERIFY(!home.displayTimeBars().at(0)->isHidden());
        // The bar holds the rounded number itself. 30 of 51 is 58.82%, and that unrounded value
        // would fail this comparison.
        QCOMPARE(home.displayTimeBars().at(0)->percentage(), 58.8);
        QCOMPARE(home.displayTimeTexts().at(0)->text(), QStringLiteral("58.8%"));
        QCOMPARE(home.displayTimeTexts().at(2)->text(), QStringLiteral("11.8%"));
        // In memory: nothing loaded, nothing drawn again from the start.
        QCOMPARE(host.model->loadsStarted(), loads);
        QCOMPARE(home.redrawCount(), redraws);
        QCoreApplication::processEvents(); // the layout follows the new texts
        QVERIFY(!grabScreen(home.view(), QStringLiteral("report_home_tab")).isEmpty());
        // Switching back must bring the first figures again, so the distinct counts have to
        // survive the change.
        click(home.distinctDataButton());
        QCOMPARE(home.percentageOf(Opens), QStringLiteral("83.3%"));
    }

    void includingTestsIsStoredAndRedrawsTheReport()
    {
        const QString campaign = reporttab::seedCampaign();
        reporttab::Host host(m_account->context, campaign);
        CampaignReportHomeViewController home(host);
        host.show(home);
        host.waitLoaded();
        QTRY_VERIFY_WITH_TIMEOUT(!home.isStale(), 30'000);
        QVERIFY(!home.includeTestCheckBox()->isChecked());
        QCOMPARE(home.summaryLabel()->text(), QStringLiteral("100 recipients"));

        click(home.includeTestCheckBox());
        // Counted at once, the row lands a little later.
        QVERIFY(StatisticsSettings::isTestIncluded(m_account->context->storeManager));
        QVERIFY(host.model->manager()->includeTest());
        // Counts how often the tab told its host that the choice changed: once for this click, and
        // a second time below for the change found on return.
        QCOMPARE(host.includeTests, 1);
        QCOMPARE(home.summaryLabel()->text(), QStringLiteral("105 recipients"));
        QTRY_COMPARE_WITH_TIMEOUT(storedTestIncluded(), std::optional<bool>(true), 20000);

        // Changed elsewhere (the global report) while the tab was away: seen on return.
        StatisticsSettings::setTestIncluded(m_account->context->storeManager, false);
        // Called by hand to stand for the tab coming back. This is where it compares its box with
        // the setting and catches up.
        home.viewDidAppear();
        QVERIFY(!home.includeTestCheckBox()->isChecked());
        QCOMPARE(host.includeTests, 2);
        QCOMPARE(home.summaryLabel()->text(), QStringLiteral("100 recipients"));
    }

    // A choice the settings table refuses: the box and the figures go back to the stored
    // choice and the person is told; taken again, the same click is stored.
    void aRefusedChoiceGoesBackAndIsTold_data()
    {
        QTest::addColumn<bool>("startsIncluded");
        QTest::newRow("including tests") << false;
        QTest::newRow("leaving tests out") << true;
    }

    void aRefusedChoiceGoesBackAndIsTold()
    {
        QFETCH(bool, startsIncluded);
        // Set before the tab exists, so its first load already counts this way: 105 recipients
        // with tests, 100 without.
        m_account->user->setStatIsTestIncluded(startsIncluded);
        const QString campaign = reporttab::seedCampaign();
        FakeNavigator navigator;
        reporttab::Host host(m_account->context, campaign);
        host.navigator = &navigator;
        CampaignReportHomeViewController home(host);
        host.show(home);
        host.waitLoaded();
        QTRY_VERIFY_WITH_TIMEOUT(!home.isStale(), 30'000);
        const QString before = startsIncluded ? QStringLiteral("105 recipients") : QStringLiteral("100 recipients");
        const QString after = startsIncluded ? QStringLiteral("100 recipients") : QStringLiteral("105 recipients");
        QCOMPARE(home.summaryLabel()->text(), before);

        const auto repository = m_account->context->storeManager->mainRepository();
        RefusedWrites refused(repository->databasePath(), QStringLiteral("UserSetting"), "UPDATE");
        // If the refusal were not in place the click would simply be stored, and the checks below
        // would fail for the wrong reason.
        QVERIFY(refused.armed());
        click(home.includeTestCheckBox());
        // The new choice shows at once, before the write has had its answer. Only the refusal
        // takes it back.
        QCOMPARE(home.summaryLabel()->text(), after);
        // The popin marks the moment the refusal came back. By then the box, the setting and the
        // manager must already agree on the old choice, so they are checked without waiting.
        QTRY_COMPARE_WITH_TIMEOUT(navigator.popins.size(), 1, 20000);
        QCOMPARE(home.includeTestCheckBox()->isChecked(), startsIncluded);
        QCOMPARE(StatisticsSettings::isTestIncluded(m_account->context->storeManager), startsIncluded);
        QCOMPARE(host.model->manager()->includeTest(), startsIncluded);
        // The summary may follow a little later than the box, hence the wait.
        QTRY_COMPARE_WITH_TIMEOUT(home.summaryLabel()->text(), before, 20000);
        auto* told = qobject_cast<ChoicePopinController*>(navigator.popins.first().get());
        QVERIFY(told);
        // The message depends on the direction of the refused change, and its placeholder takes
        // the reason for the failure.
        QCOMPARE(told->caption(),
                 Strings::text(startsIncluded ? QStringLiteral("UcStatSingleMonitoring_TestExcludedNotSaved")
                                              : QStringLiteral("UcStatSingleMonitoring_TestIncludedNotSaved"))
                     .arg(Strings::text(QStringLiteral("StorageFailure_Unknown"))));
        grabScreen(told->view(), QStringLiteral("report_include_tests_refused"));

        // With writes accepted again, the same click must go through. This shows that the rollback
        // left the tab usable.
        refused.lift();
        click(home.includeTestCheckBox());
        QTRY_COMPARE_WITH_TIMEOUT(storedTestIncluded(), std::optional<bool>(!startsIncluded), 20000);
        QCOMPARE(home.summaryLabel()->text(), after);
        // Still the one popin from the refusal: a choice that is stored opens none.
        QCOMPARE(navigator.popins.size(), 1);
    }

    void detailsLeadToTheRecipientsAndTechnologies()
    {
        const QString campaign = reporttab::seedCampaign();
        reporttab::Host host(m_account->context, campaign);
        CampaignReportHomeViewController home(host);
        host.show(home);
        host.waitLoaded();
        QTRY_VERIFY_WITH_TIMEOUT(!home.isStale(), 30'000);
        // The order of the clicks fixes the order in drills: opt-outs at 0, opens at 1.
        click(home.detailsButton(AbuseAndUnsubscribeDrill));
        click(home.detailsButton(OpenedDrill));
        QCOMPARE(host.drills.size(), 2);
        const auto& optOuts = host.drills.at(0);
        QCOMPARE(optOuts.size(), 2);
        QCOMPARE(optOuts.at(0)->Kind(), 13);
        QCOMPARE(optOuts.at(1)->Kind(), 15);
        QCOMPARE(optOuts.at(1)->Operator(), 1);
        QCOMPARE(optOuts.at(1)->PrimaryOperand(), QStringLiteral("0"));
        // The drill on opens is tied to this campaign through its first criterion.
        QCOMPARE(host.drills.at(1).at(0)->PrimaryOperand(), campaign);
        click(home.technologyDetailsButton());
        QCOMPARE(host.technologies, 1);
    }

    // The export reads the send's routing identifier and the campaign's name off the GUI
    // thread: the button waits meanwhile and a press then is refused.
    void anExportIsPreparedOnceAndRefusedWithoutTheSendsRouting_data()
    {
        QTest::addColumn<QString>("routing");
        QTest::addColumn<int>("presses");
        QTest::addColumn<bool>("refused");
        QTest::newRow("no routing identifier: the message, no popin") << QString() << 1 << true;
        QTest::newRow("pressed twice while it is read: one popin") << QStringLiteral("r-42") << 2 << false;
    }
    void anExportIsPreparedOnceAndRefusedWithoutTheSendsRouting()
    {
        QFETCH(QString, routing);
        QFETCH(int, presses);
        QFETCH(bool, refused);
        const QString campaign = reporttab::seedCampaign();
        reporttab::Host host(m_account->context, campaign, routing);
        FakeNavigator navigator;
        host.navigator = &navigator;
        CampaignReportHomeViewController home(host);
        host.show(home);
        host.waitLoaded();
        QTRY_VERIFY_WITH_TIMEOUT(!home.isStale(), 30'000);
        // Connected before the first press, so the signal cannot be missed.
        QSignalSpy prepared(&home, &CampaignReportHomeViewController::reportPrepared);
        for (int press = 0; press < presses; ++press)
            click(home.generateReportButton());
        // Nothing comes back before the event loop turns: the button waits.
        QVERIFY(home.isPreparingReport());
        QVERIFY(!home.generateReportButton()->isEnabled());
        QVERIFY(!grabScreen(home.view(), QStringLiteral("report_home_export_preparing")).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(prepared.count(), 1, 30'000);
        // The button comes back in both outcomes, so a refused export can be tried again.
        QVERIFY(home.generateReportButton()->isEnabled());
        // The error label shows exactly when the export was refused.
        QCOMPARE(home.exportErrorLabel()->isHidden(), !refused);
        if (refused) {
            QVERIFY(navigator.popins.isEmpty());
            QCOMPARE(home.exportErrorLabel()->text(),
                     Strings::text(QStringLiteral("UcStatSingleMonitoring_ExportNoRoutingID")));
            QVERIFY(!grabScreen(home.view(), QStringLiteral("report_home_export_refused")).isEmpty());
            return;
        }
        // Two presses, one popin: the second press was dropped, not queued.
        QCOMPARE(navigator.popins.size(), 1);
        const auto popin = std::dynamic_pointer_cast<StatExportEmailPdfPopinController>(navigator.popins.first());
        QVERIFY(popin);
        QCOMPARE(popin->campaignName(), QStringLiteral("Winter sale"));
        QCOMPARE(popin->exportDictionary().value(QStringLiteral("routing_id")).toString(), routing);
        // Once prepared, the dictionary the tab builds is the one the popin received, routing
        // identifier included.
        QCOMPARE(popin->exportDictionary(), home.buildExportJSON());
    }

    void aShortViewShowsOnePanelAtATime()
    {
        const QString campaign = reporttab::seedCampaign();
        reporttab::Host host(m_account->context, campaign);
        CampaignReportHomeViewController home(host);
        // One pixel under the limit: at a height of 699 only the first panel shows, and from 700
        // both do.
        host.show(home, QSize(1100, 699));
        host.waitLoaded();
        // The choice of panels is made in didResize(), which the test calls itself after each
        // change of size.
        home.didResize();
        QVERIFY(!home.isFullView());
        QVERIFY(home.firstDynamicView()->isVisible());
        QVERIFY(!home.secondDynamicView()->isVisible());
        home.view()->resize(1100, 700);
        home.didResize();
        QVERIFY(home.isFullView());
        QVERIFY(home.secondDynamicView()->isVisible());
    }
};

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(tst_ReportHomeTab)
#include "tst_ReportHomeTab.moc"
