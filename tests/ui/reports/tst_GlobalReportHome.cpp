// The home tab of the global report: the banner's rates cut to one decimal and its
// titles, the table's title, the figures and rows of a seeded period, the include-tests
// switch that changes them without a load and is found again at the next session, the
// chart or totals of a small window, one day form and one day-and-time form per language
// on the tab and its range button, and the picture of the tab.
#include "GlobalReportFixture.h"
#include "RefusedWrites.h"
#include "ScreenGrab.h"

#include "ui/reports/GlobalCampaignsTableView.h"
#include "ui/reports/GlobalReportHomeViewController.h"
#include "ui/reports/ScatterPlotView.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>

using namespace globalreport;
using Home = GlobalReportHomeViewController;

class tst_GlobalReportHome : public QObject
{
    Q_OBJECT

private:
    // The include-tests choice as the settings table holds it.
    static std::optional<bool> storedTestIncluded(const TestAccount& account)
    {
        QList<std::shared_ptr<MainUserSettingEntity>> rows;
        account.context->storeManager->mainRepository()->getAllUserSetting(rows);
        return rows.isEmpty() ? std::nullopt : rows.first()->StatIsTestIncluded();
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }

    void bannerRate_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("base");
        QTest::addColumn<QString>("text");
        QTest::newRow("23.47 rounds to 23.5") << qint64(2347) << qint64(10000) << QStringLiteral("23.5%");
        QTest::newRow("23.04 shows no decimal") << qint64(2304) << qint64(10000) << QStringLiteral("23%");
        // Short of all, it never reads as all.
        QTest::newRow("99.99 is not 100") << qint64(9999) << qint64(10000) << QStringLiteral(">\u00a099.9%");
        QTest::newRow("23.45 rounds half away from zero") << qint64(2345) << qint64(10000) << QStringLiteral("23.5%");
        QTest::newRow("nothing sent") << qint64(0) << qint64(0) << QStringLiteral("0%");
        QTest::newRow("nobody acted") << qint64(0) << qint64(2402) << QStringLiteral("0%");
        // 1 of 2,402 is 0.04 %: recipients who clicked never read as "0%".
        QTest::newRow("a few never read as none") << qint64(1) << qint64(2402) << QStringLiteral("<\u00a00.1%");
        // 2 of 2,402 is 0.08 %, shown 0.1 %.
        QTest::newRow("0.08 rounds to 0.1") << qint64(2) << qint64(2402) << QStringLiteral("0.1%");
    }
    void bannerRate()
    {
        QFETCH(qint64, count);
        QFETCH(qint64, base);
        QFETCH(QString, text);
        QCOMPARE(Home::bannerRate(count, base), text);
    }

    void tableTitle()
    {
        QCOMPARE(Home::tableTitle(0), QStringLiteral("No campaign in this period"));
        QCOMPARE(Home::tableTitle(1), QStringLiteral("1 campaign in this period"));
        QCOMPARE(Home::tableTitle(12), QStringLiteral("12 campaigns in this period"));
    }

    // A period of two campaigns, one with a test send: the figures with and without it,
    // switched without a load and remembered for the next session.
    void seededPeriodAndIncludeTests()
    {
        TestAccount account;
        account.seed(
            {{.name = QStringLiteral("Winter sale"),
              .daysAgo = 2,
              .sends = {{.recipients = 1234,
                         .open = 700,
                         .openDistinct = 500,
                         .click = 120,
                         .clickDistinct = 100,
                         .unsubscribe = 1,
                         .bounce = 4},
                        {.recipients = 6, .open = 6, .openDistinct = 6, .test = true}}},
             {.name = QStringLiteral("Autumn news"),
              .daysAgo = 40,
              .sends = {{.recipients = 766, .open = 300, .openDistinct = 200, .click = 40, .clickDistinct = 33}}}});
        FakeNavigator navigator;
        auto report = showReport(navigator, account.context);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        Home* home = report->homeViewController().get();
        QTRY_VERIFY(!home->isStale());
        // 700 of 2,000 e-mails opened: 35 %; 133 clicked: 6.65 % rounds up to 6.7; one unsubscription, 0.05 %,
        // rounds up to 0.1.
        QCOMPARE(home->bannerValues(), QStringList({QStringLiteral("2"), QStringLiteral("2,000"), QStringLiteral("35%"),
                                                    QStringLiteral("6.7%"), QStringLiteral("0.1%")}));
        QCOMPARE(home->bannerTitles(),
                 QStringList({QStringLiteral("campaigns sent"), QStringLiteral("e-mails sent"),
                              QStringLiteral("700 recipients opened"), QStringLiteral("133 recipients clicked"),
                              QStringLiteral("1 unsubscription")}));
        QCOMPARE(home->tableTitleLabel()->text(), QStringLiteral("2 campaigns in this period"));
        GlobalCampaignsTableView* table = home->table();
        QCOMPARE(table->rows().size(), 2);
        QCOMPARE(table->cellText(0, GlobalCampaignsTableView::CampaignNameColumn), QStringLiteral("Winter sale"));
        QCOMPARE(table->cellText(0, GlobalCampaignsTableView::OpenColumn), QStringLiteral("700 (56.7%)"));
        QCOMPARE(table->footerTexts().at(2), QStringLiteral("1,000 (50%)"));
        // The banner counts recipients; the table tells its events from its recipients, and
        // its recipients who opened or clicked add up to the banner's.
        const struct
        {
            int column;
            QString header;
            qint64 total;
        } columns[] = {
            {GlobalCampaignsTableView::OpenColumn, QStringLiteral("Opens (events)"), 1000},
            {GlobalCampaignsTableView::OpenDistinctColumn, QStringLiteral("Recipients who opened"), 700},
            {GlobalCampaignsTableView::ClickColumn, QStringLiteral("Clicks (events)"), 160},
            {GlobalCampaignsTableView::ClickDistinctColumn, QStringLiteral("Recipients who clicked"), 133},
        };
        for (const auto& c : columns) {
            QCOMPARE(table->headerText(c.column), c.header);
            qint64 total = 0;
            for (int row = 0; row < table->rows().size(); ++row)
                total += table->cellText(row, c.column).section(u' ', 0, 0).remove(u',').toLongLong();
            QCOMPARE(total, c.total);
        }
        QVERIFY(home->scatterPlot()->recordCount() > 0);
        QVERIFY(!grabScreen(report->view(), QStringLiteral("global_report_home")).isEmpty());

        // Tests counted: the figures change at once, nothing loads.
        const GlobalReportModel& model = report->reportModel();
        const int loads = model.loadsStarted(GlobalReportModel::Home);
        const int redraws = home->redrawCount();
        QTest::mouseClick(home->includeTestCheckBox(), Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(home->includeTestCheckBox()->isChecked());
        QCOMPARE(home->redrawCount(), redraws + 1);
        QCOMPARE(home->bannerValues().at(1), QStringLiteral("2,006"));
        QCOMPARE(table->cellText(0, GlobalCampaignsTableView::RecipientColumn), QStringLiteral("1,240"));
        QCOMPARE(model.loadsStarted(GlobalReportModel::Home), loads);

        // The next session finds the choice again, once its row has landed.
        QTRY_COMPARE_WITH_TIMEOUT(storedTestIncluded(account), std::optional<bool>(true), 20000);
        report.reset();
        account.context = account.open();
        auto again = showReport(navigator, account.context);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*again), 30'000);
        QVERIFY(again->homeViewController()->includeTestCheckBox()->isChecked());
        QVERIFY(account.manager()->includeTest());
        QTRY_COMPARE(again->homeViewController()->bannerValues().at(1), QStringLiteral("2,006"));
    }

    // A choice the settings table refuses: the box, the manager and the figures go back to
    // the stored choice, the person is told, and the next session finds the stored one.
    void aRefusedChoiceGoesBackAndIsTold_data()
    {
        QTest::addColumn<bool>("startsIncluded");
        QTest::newRow("including tests") << false;
        QTest::newRow("leaving tests out") << true;
    }

    void aRefusedChoiceGoesBackAndIsTold()
    {
        QFETCH(bool, startsIncluded);
        TestAccount account;
        account.seed({{.name = QStringLiteral("Winter sale"),
                       .sends = {{.recipients = 10, .openDistinct = 3}, {.recipients = 2, .test = true}}}});
        account.context->storeManager->mainUserSettingEntity()->setStatIsTestIncluded(startsIncluded);
        FakeNavigator navigator;
        auto report = showReport(navigator, account.context);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        Home* home = report->homeViewController().get();
        QTRY_VERIFY(!home->isStale());
        const QString before = startsIncluded ? QStringLiteral("12") : QStringLiteral("10");
        const QString after = startsIncluded ? QStringLiteral("10") : QStringLiteral("12");
        QCOMPARE(home->bannerValues().at(1), before);

        RefusedWrites refused(account.context->storeManager->mainRepository()->databasePath(),
                              QStringLiteral("UserSetting"), "UPDATE");
        QVERIFY(refused.armed());
        QTest::mouseClick(home->includeTestCheckBox(), Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(home->bannerValues().at(1), after);
        QTRY_COMPARE_WITH_TIMEOUT(navigator.popins.size(), 1, 20000);
        QCOMPARE(home->includeTestCheckBox()->isChecked(), startsIncluded);
        QCOMPARE(report->reportModel().isTestIncluded(), startsIncluded);
        QCOMPARE(account.manager()->includeTest(), startsIncluded);
        QTRY_COMPARE_WITH_TIMEOUT(home->bannerValues().at(1), before, 20000);
        auto* told = qobject_cast<ChoicePopinController*>(navigator.popins.first().get());
        QVERIFY(told);
        QCOMPARE(told->caption(),
                 Strings::text(startsIncluded ? QStringLiteral("UcStatSingleMonitoring_TestExcludedNotSaved")
                                              : QStringLiteral("UcStatSingleMonitoring_TestIncludedNotSaved"))
                     .arg(Strings::text(QStringLiteral("StorageFailure_Unknown"))));
        QVERIFY(!grabScreen(told->view(), QStringLiteral("global_report_include_tests_refused")).isEmpty());
        QCOMPARE(storedTestIncluded(account), std::optional<bool>());
    }

    void smallWindowShowsChartOrTotals()
    {
        TestAccount account;
        account.seed({{.name = QStringLiteral("Winter sale"), .sends = {{.recipients = 10, .openDistinct = 3}}}});
        FakeNavigator navigator;
        const auto report = showReport(navigator, account.context, QSize(1100, 800));
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        Home* home = report->homeViewController().get();
        // The window's own size decides, as its layout gives the tab its height.
        const auto resizeWindow = [&](int height) {
            report->view()->resize(1100, height);
            QCoreApplication::processEvents();
            home->didResize();
        };
        resizeWindow(500);
        QVERIFY(home->isSmallWindow());
        QVERIFY(home->splitControl()->isVisible());
        QVERIFY(home->chartArea()->isVisible() != home->banner()->isVisible());
        home->showGraph(false);
        QVERIFY(home->banner()->isVisible());
        QVERIFY(!home->chartArea()->isVisible());
        resizeWindow(1000);
        QVERIFY(!home->isSmallWindow());
        QVERIFY(!home->splitControl()->isVisible());
        QVERIFY(home->chartArea()->isVisible() && home->banner()->isVisible());
    }

    void seriesChoice()
    {
        TestAccount account;
        account.seed({{.name = QStringLiteral("Winter sale"), .sends = {{.recipients = 10, .openDistinct = 3}}}});
        FakeNavigator navigator;
        const auto report = showReport(navigator, account.context);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        Home* home = report->homeViewController().get();
        QTRY_VERIFY(!home->isStale());
        ScatterPlotView* plot = home->scatterPlot();
        QVERIFY(!plot->isPlotHidden(0) && !plot->isPlotHidden(1) && plot->isPlotHidden(2));
        home->chooseSeries({2});
        QVERIFY(plot->isPlotHidden(0) && !plot->isPlotHidden(2));
        QCOMPARE(plot->colors().value(2), QColor(152, 109, 166));
        home->chooseSeries({});
        QCOMPARE(plot->maxValueInData(), 0.0f);
    }

    void oneDayFormAndOneDayAndTimeForm_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("dayPattern"); // the order a reader of the language expects
        QTest::newRow("English") << QStringLiteral("en") << QStringLiteral("MM/dd/yyyy");
        QTest::newRow("French") << QStringLiteral("fr") << QStringLiteral("dd/MM/yyyy");
    }

    // The range button, the period title and the campaigns table sit on one screen: every
    // day reads in one form and every day with its time in that form and the hour.
    void oneDayFormAndOneDayAndTimeForm()
    {
        QFETCH(QString, language);
        QFETCH(QString, dayPattern);
        const QLocale previous;
        QLocale::setDefault(QLocale::c()); // the interface language alone sets the order
        TestAccount account;
        account.seed({{.name = QStringLiteral("Winter sale"), .daysAgo = 2, .sends = {{.recipients = 10}}},
                      {.name = QStringLiteral("Autumn news"), .daysAgo = 9, .sends = {{.recipients = 5}}}});
        Strings::setLanguage(language);
        account.context = account.open(); // the session's formatters speak the language
        FakeNavigator navigator;
        auto report = showReport(navigator, account.context, QSize(1024, 768));
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        Home* home = report->homeViewController().get();
        QTRY_VERIFY(!home->isStale());

        const QRegularExpression day(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
        const QRegularExpression dayAndTime(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$"));
        const QString range = report->datePicker()->title();
        const QStringList rangeDays = range.split(QStringLiteral(" - "));
        for (const QString& text : rangeDays)
            QVERIFY2(day.match(text).hasMatch(), qPrintable(range));
        // The title names the range's days as the button does.
        const QString title = home->titleLabel()->text();
        for (const QString& text : rangeDays)
            QVERIFY2(title.contains(text), qPrintable(title + QStringLiteral(" / ") + range));

        GlobalCampaignsTableView* table = home->table();
        QCOMPARE(table->rows().size(), 2);
        for (int row = 0; row < table->rows().size(); ++row) {
            const QString sent = table->cellText(row, GlobalCampaignsTableView::SentDateColumn);
            QVERIFY2(dayAndTime.match(sent).hasMatch(), qPrintable(sent));
            // The account's clock is in UTC.
            const QDateTime date = table->rows().at(row).sentDate.toUTC();
            QCOMPARE(sent, date.toString(dayPattern + QStringLiteral(" HH:mm")));
        }
        QVERIFY(!grabScreen(report->view(), QStringLiteral("global_report_dates_") + language).isEmpty());
        Strings::setLanguage(QStringLiteral("en"));
        QLocale::setDefault(previous);
    }
};

QTEST_MAIN(tst_GlobalReportHome)
#include "tst_GlobalReportHome.moc"
