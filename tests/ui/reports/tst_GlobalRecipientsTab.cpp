// The recipients tab of the global report over a seeded period: reached from the top
// bar, its title counting the rows kept out of the period's, its criteria applied again
// to the rows of a new period, criteria handed over by another tab (the recipients
// behind a link or a kind of link), and the no-data tab for a period whose campaigns
// have no recipient on this computer.
#include "GlobalRecipientsFixture.h"
#include "ScreenGrab.h"

#include "ui/reports/GlobalReportHomeViewController.h"
#include "ui/reports/ReportNoDataViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace globalrecipients;

namespace {

using Row = ReportRecipientTableViewEntity;

} // namespace

class tst_GlobalRecipientsTab : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerRecipientsTab(); }
    void cleanupTestCase() { GlobalReportViewController::registerTab(GlobalReportViewController::RecipientsTab, {}); }

    void titleCountsTheRowsKeptOutOfThePeriods()
    {
        TestAccount account;
        QVERIFY(!seedReaders(account, {QStringLiteral("Winter sale"), QStringLiteral("Spring news")}, sixtyReaders())
                     .isEmpty());
        FakeNavigator navigator;
        const auto report = showReport(navigator, account.context, QSize(1400, 820));
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        QVERIFY(report->topBarButton(GlobalReportViewController::RecipientsTab)->isVisibleTo(report->view()));
        QVERIFY(!report->topBarButton(GlobalReportViewController::ContentTab)->isVisibleTo(report->view()));
        GlobalReportRecipientsViewController* tab = openRecipients(*report, 60);
        QVERIFY(tab);
        QCOMPARE(report->currentViewController().get(), static_cast<ReportViewController*>(tab));
        GlobalReportTableRecipientsViewController* table = tab->tableViewController();
        QCOMPARE(table->titleTableView()->text(), QStringLiteral("60 recipients"));
        // In address order; the actions on the rows are not offered yet.
        QCOMPARE(shownAddresses(*tab).first(), QStringLiteral("reader00@shop.fr"));
        QVERIFY(!tab->exportButton()->isVisibleTo(tab->view()));
        QVERIFY(!tab->createListButton()->isVisibleTo(tab->view()));
        QVERIFY(!tab->createCampaignButton()->isVisibleTo(tab->view()));
        QVERIFY(!tab->refreshButton()->isEnabled());

        tab->filterViewController()->setFilterMenuOpen(true);
        tab->useCritrerions({criterion(0, 0, 5, QStringLiteral("shop.fr")), criterion(6, 0, 4, QStringLiteral("1"))});
        QTRY_COMPARE_WITH_TIMEOUT(table->titleTableView()->text(), QStringLiteral("15 selected out of 60 recipients"),
                                  10'000);
        QCOMPARE(shownAddresses(*tab), addressesWhere(*account.manager(), [](const Row& row) {
                     return row.email.endsWith(QStringLiteral("shop.fr")) && row.openCount >= 1;
                 }));
        // The footer sums the rows kept: 15 readers, each of one or two campaigns.
        QVERIFY(table->footerTableView()->texts().at(1).endsWith(QStringLiteral("%)")));
        QVERIFY(!grabScreen(report->view(), QStringLiteral("global_report_recipients")).isEmpty());

        // New events light the refresh button.
        report->reportModel().setCouldRefresh(true);
        QVERIFY(tab->refreshButton()->isEnabled());
    }

    void aNewPeriodKeepsTheCriteria()
    {
        // Forty readers of the newer campaign, twenty others of a campaign a week older.
        QList<Reader> readers = sixtyReaders();
        for (int i = 0; i < readers.size(); ++i)
            readers[i].campaigns = {i < 40 ? 0 : 1};
        TestAccount account;
        QVERIFY(!seedReaders(account, {QStringLiteral("This week"), QStringLiteral("Last week")}, readers, {2, 9})
                     .isEmpty());
        FakeNavigator navigator;
        const auto report = showReport(navigator, account.context);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        GlobalReportRecipientsViewController* tab = openRecipients(*report, 60);
        QVERIFY(tab);
        tab->useCritrerions({criterion(0, 0, 4, QStringLiteral("mail.org"))});
        GlobalReportTableRecipientsViewController* table = tab->tableViewController();
        QTRY_COMPARE_WITH_TIMEOUT(table->titleTableView()->text(), QStringLiteral("20 selected out of 60 recipients"),
                                  10'000);

        // The last five days: the older campaign's readers leave, the criterion stays.
        const QDateTime now = QDateTime::currentDateTime();
        report->selectedDates({{QStringLiteral("FirstDate"), now.addDays(-5)},
                               {QStringLiteral("SecondDate"), now},
                               {QStringLiteral("DateRangePredefinedEnum"), 0}});
        QTRY_COMPARE_WITH_TIMEOUT(table->titleTableView()->text(), QStringLiteral("13 selected out of 40 recipients"),
                                  30'000);
        QCOMPARE(tab->filterViewController()->criterions().size(), 1);
        for (const QString& address : shownAddresses(*tab))
            QVERIFY(address.endsWith(QStringLiteral("mail.org")) && address < QStringLiteral("reader40"));
    }

    void criteriaFromAnotherTabOpenThePanel()
    {
        TestAccount account;
        QVERIFY(!seedReaders(account, {QStringLiteral("Winter sale"), QStringLiteral("Spring news")}, sixtyReaders())
                     .isEmpty());
        FakeNavigator navigator;
        const auto report = showReport(navigator, account.context);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        QCOMPARE(report->currentViewController().get(),
                 static_cast<ReportViewController*>(report->homeViewController().get()));
        // The recipients behind the shop link (link 0), named as the content tab names it.
        auto link = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
        link->setKind(1);
        link->setPrimaryOperation(0);
        report->showRecipientsWithCriterions({link});
        GlobalReportRecipientsViewController* tab = recipientsTab(*report);
        QVERIFY(tab);
        QCOMPARE(report->currentViewController().get(), static_cast<ReportViewController*>(tab));
        QVERIFY(report->topBarButton(GlobalReportViewController::RecipientsTab)->isChecked());
        // The panel opens with the criteria once the period's rows are read.
        QTRY_VERIFY_WITH_TIMEOUT(tab->filterViewController()->isOpen(), 30'000);
        const QStringList shop =
            addressesWhere(*account.manager(), [](const Row& row) { return row.urlIDs.contains(0); });
        QCOMPARE(shop.size(), 10);
        QTRY_COMPARE_WITH_TIMEOUT(shownAddresses(*tab), shop, 30'000);
        QCOMPARE(tab->filterViewController()->allCriterions().first()->PrimaryOperand(), QStringLiteral("0"));

        // Then those behind a kind of link: the shop and the blog are both plain links.
        auto kind = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
        kind->setKind(18);
        kind->setPrimaryOperation(3);
        report->showRecipientsWithCriterions({kind});
        QCOMPARE(tab->filterViewController()->criterions().size(), 1);
        const QStringList links =
            addressesWhere(*account.manager(), [](const Row& row) { return row.linkKinds.contains(3); });
        QCOMPARE(links.size(), 20);
        QTRY_COMPARE_WITH_TIMEOUT(shownAddresses(*tab), links, 10'000);
    }

    void aPeriodWithoutRecipientsShowsTheNoDataTab()
    {
        TestAccount account;
        // Sent campaigns whose activity has not reached this computer.
        account.seed({{.name = QStringLiteral("Winter sale"), .sends = {{.recipients = 30}}}});
        FakeNavigator navigator;
        const auto report = showReport(navigator, account.context);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        QTest::mouseClick(report->topBarButton(GlobalReportViewController::RecipientsTab), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(report->currentViewController(),
                                  std::static_pointer_cast<ReportViewController>(report->noDataViewController()),
                                  30'000);
        QVERIFY(report->isCurrentViewController(recipientsTab(*report)));
        // A reload brings no recipient either: the no-data tab stays.
        report->actionRefreshDataButton();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        QTest::qWait(500);
        QCOMPARE(report->currentViewController(),
                 std::static_pointer_cast<ReportViewController>(report->noDataViewController()));
    }
};

QTEST_MAIN(tst_GlobalRecipientsTab)
#include "tst_GlobalRecipientsTab.moc"
