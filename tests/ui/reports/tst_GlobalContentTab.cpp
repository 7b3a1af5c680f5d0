// The content tab of the global report over a seeded period: the links and link kinds of
// the period's campaigns with their clicks, shares, campaigns and recipients, reached
// from the top bar; the export of the table shown with those two figures (a place that
// cannot be written fails with nothing opened); "Show contacts", which opens the
// recipients tab narrowed to those who clicked; the no-data tab for a period without
// links; and the refresh button lit by new events.
#include "GlobalRecipientsFixture.h"
#include "ScreenGrab.h"

#include "ui/reports/ReportContentExport.h"
#include "ui/reports/ReportContentTableView.h"
#include "ui/reports/ReportContentViewController.h"
#include "ui/reports/ReportExportDialogs.h"
#include "ui/reports/ReportNoDataViewController.h"
#include "ui/screen/Notification.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

using namespace globalrecipients;

namespace {

using Row = ReportRecipientTableViewEntity;

// Takes the texts row by row in the order of tableContent(), so a comparison checks the order of
// the rows as well.
QStringList column(const ReportContentTableView* table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->tableContent().size(); ++row)
        texts << table->cellText(row, column);
    return texts;
}

// The kind and category end up under "Kind" and "Name" in the export. Campaigns are a set of
// made-up IDs, as only their number is written: 2 gives "0" and "1".
ReportContentTableRow linkRow(const QString& url, qint64 clicks, qint64 distinct, int campaigns, qint64 recipients)
{
    ReportContentTableRow row;
    row.entity.url = url;
    row.entity.kind = QStringLiteral("Link");
    row.entity.category = QStringLiteral("Shop");
    row.entity.kindEnum = 3;
    row.entity.click = clicks;
    row.entity.clickDistinct = distinct;
    for (int c = 0; c < campaigns; ++c)
        row.entity.campaigns.insert(QString::number(c));
    row.recipientCount = recipients;
    return row;
}

} // namespace

class tst_GlobalContentTab : public QObject
{
    Q_OBJECT

private:
    // Made anew by init() for each test and each data row, and dropped by cleanup().
    std::unique_ptr<TestAccount> m_account;
    QTemporaryDir m_files;
    QStringList m_opened;
    // Read when the save panel is asked for, so a test must set it before it clicks the export
    // button.
    QString m_chosenPath;
    // Weak, so that the test does not itself keep the notification alive while cleanup() waits for
    // it to go.
    std::weak_ptr<Notification> m_lastTask;

    // Null when the report has no content tab or one of another type. The pointer does not own the
    // tab, so the report must outlive its use.
    static ReportContentViewController* contentTab(const GlobalReportViewController& report)
    {
        return dynamic_cast<ReportContentViewController*>(report.contentViewController().get());
    }

    // The content tab chosen in the top bar, its three links drawn.
    static ReportContentViewController* openContent(GlobalReportViewController& report)
    {
        // A real click on the top bar, so the way a user reaches the tab is tested too.
        QTest::mouseClick(report.topBarButton(GlobalReportViewController::ContentTab), Qt::LeftButton);
        ReportContentViewController* tab = contentTab(report);
        // QVERIFY cannot be used in a function that returns a value, so the wait ends in a bool,
        // and null tells the caller of a missing tab or a timeout. Three rows is what the sixty
        // readers' period gives; a period with another number of links would run into the 30
        // seconds.
        const bool drawn =
            tab && QTest::qWaitFor([tab] { return !tab->isStale() && tab->urlTableView()->tableContent().size() == 3; },
                                   30'000);
        return drawn ? tab : nullptr;
    }

private slots:
    void initTestCase()
    {
        // Kept short because cleanup() waits for the export's notification to be gone.
        Notification::setEndDelayMilliseconds(50);
        registerRecipientsTab();
        GlobalReportViewController::registerTab(
            GlobalReportViewController::ContentTab,
            [](GlobalReportDelegate& report) { return std::make_shared<ReportContentViewController>(report); });
        // Answers at once in place of a dialog, which would wait for a user. A failed QCOMPARE
        // here leaves only the lambda: the path is then not handed on, and the test is marked as
        // failed.
        ReportExportDialogs::setSavePanel(
            [this](QWidget*, const QString& proposed, std::function<void(const QString&)> chosen) {
                QCOMPARE(proposed, QStringLiteral("Links of the period.csv"));
                chosen(m_chosenPath);
            });
        // Notes the path instead of starting another program, so a test can tell what would have
        // been opened.
        ReportExportDialogs::setFileOpener([this](const QString& path) { m_opened << path; });
    }
    void cleanupTestCase()
    {
        // Tabs, save panel and opener are set for the whole program, and the last two capture this
        // object, so they are emptied before it goes.
        for (const auto tab : {GlobalReportViewController::RecipientsTab, GlobalReportViewController::ContentTab})
            GlobalReportViewController::registerTab(tab, {});
        ReportExportDialogs::setSavePanel({});
        ReportExportDialogs::setFileOpener({});
    }
    void init()
    {
        m_account = std::make_unique<TestAccount>();
        m_opened.clear();
    }
    void cleanup()
    {
        // This comes before the account is dropped, so that the notification never outlives it. In
        // a test without an export the weak pointer was never set or has already expired, and the
        // wait ends at once.
        QTRY_VERIFY_WITH_TIMEOUT(m_lastTask.expired(), 30'000);
        m_account.reset();
    }

    void theLinksAndKindsOfThePeriodShowTheirReach()
    {
        FakeNavigator navigator;
        const auto report = showSixtyReaders(*m_account, navigator, QSize(1300, 600));
        QVERIFY(report);
        QVERIFY(report->topBarButton(GlobalReportViewController::ContentTab)->isVisibleTo(report->view()));
        ReportContentViewController* tab = openContent(*report);
        QVERIFY(tab);
        QVERIFY(report->topBarButton(GlobalReportViewController::ContentTab)->isChecked());
        const ReportContentTableView* links = tab->urlTableView();
        // The shop link: ten even readers, each clicked it in both campaigns; the blog: ten
        // odd readers of the first campaign only. Every link went out in both campaigns,
        // to their 60 + 30 recipients.
        QCOMPARE(links->clickTotal(), 30);
        QCOMPARE(column(links, 0).first(), QStringLiteral("https://atelier.example/shop"));
        // 20 of 30 is 66.7% and 10 of 30 is 33.3%. The third link was never clicked and still has
        // its row.
        QCOMPARE(column(links, 3), (QStringList{"20 (66.7%)", "10 (33.3%)", "0 (0%)"}));
        QCOMPARE(column(links, 5), (QStringList{"2", "2", "2"}));
        // Recipients are added up per campaign: 60 + 30 is 90, more than the period's 60 people,
        // as those who got both campaigns count twice.
        QCOMPARE(column(links, 6), (QStringList{"90", "90", "90"}));
        for (const int shown : {1, 2, 3, 4, 5, 6})
            QVERIFY(!links->isColumnHidden(shown));
        QVERIFY(!grabScreen(report->view(), QStringLiteral("global_report_content_links")).isEmpty());

        QTest::mouseClick(tab->categoryButton(), Qt::LeftButton);
        const ReportContentTableView* kinds = tab->kindUrlTableView();
        QVERIFY(kinds->isVisible());
        // Plain links (kind 3) and the web copy (kind 20).
        QCOMPARE(kinds->tableContent().size(), 2);
        // Both clicked links are plain ones, so their 20 and 10 clicks fall together in one row of
        // 30.
        QCOMPARE(column(kinds, 1), (QStringList{"30 (100%)", "0 (0%)"}));
        // The campaigns are column 3 here but column 5 in the links table, so column numbers
        // cannot be shared between the two.
        QCOMPARE(column(kinds, 3), (QStringList{"2", "2"}));
        QVERIFY(!grabScreen(report->view(), QStringLiteral("global_report_content_kinds")).isEmpty());

        // New events light the refresh button; pressing it dims it until the next load.
        QVERIFY(!tab->refreshButton()->isEnabled());
        // Stands for the arrival of new events; nothing is added to the account, so the reload
        // must find the same two kinds.
        report->reportModel().setCouldRefresh(true);
        QVERIFY(tab->refreshButton()->isEnabled() && tab->refreshButton()->isChecked());
        QTest::mouseClick(tab->refreshButton(), Qt::LeftButton);
        QVERIFY(!tab->refreshButton()->isEnabled());
        // Two steps: the report loads its data again, then the tab redraws from it. The table is
        // checked only after both.
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        QTRY_VERIFY_WITH_TIMEOUT(!tab->isStale() && tab->kindUrlTableView()->tableContent().size() == 2, 30'000);
    }

    // Shares are taken of the totals set in the test: 3 of 7 is 42.9%, 4 of 7 is 57.1%, and 2 of 4
    // is 50%. The address with a ";" is quoted so that it stays one field, and the one starting
    // with "=" gets an apostrophe so that a spreadsheet reads it as text. The kinds table has no
    // address or name column, and its two equal kinds stay two rows.
    void theExportWritesTheCampaignsAndRecipientsOfEachRow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("links") << int(ReportContentTableView::Kind::Links)
                               << QStringLiteral("Link;Kind;Name;Clicks;Click share;Unique clicks;Unique click share;"
                                                 "Campaigns;Recipients\n"
                                                 "\"https://a.example/?a=1;b=2\";Link;Shop;3;42.9%;2;50%;2;90\n"
                                                 "'=HYPERLINK();Link;Shop;4;57.1%;2;50%;1;60\n");
        QTest::newRow("link kinds") << int(ReportContentTableView::Kind::LinkKinds)
                                    << QStringLiteral("Kind;Clicks;Click share;Unique clicks;Unique click share;"
                                                      "Campaigns;Recipients\n"
                                                      "Link;3;42.9%;2;50%;2;90\n"
                                                      "Link;4;57.1%;2;50%;1;60\n");
    }
    void theExportWritesTheCampaignsAndRecipientsOfEachRow()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        ReportContentExport::Table table;
        table.kind = ReportContentTableView::Kind(kind);
        table.rows = {linkRow(QStringLiteral("https://a.example/?a=1;b=2"), 3, 2, 2, 90),
                      linkRow(QStringLiteral("=HYPERLINK()"), 4, 2, 1, 60)};
        // The totals are handed over by the caller and match the rows: 3 + 4 clicks, 2 + 2 unique
        // ones.
        table.clickTotal = 7;
        table.clickDistinctTotal = 4;
        table.withReach = true;
        QCOMPARE(ReportContentExport::contentToSave(table), expected);
    }

    void theTabExportsTheTableShown()
    {
        FakeNavigator navigator;
        const auto report = showSixtyReaders(*m_account, navigator);
        QVERIFY(report);
        ReportContentViewController* tab = openContent(*report);
        QVERIFY(tab);
        // Switches to the kinds before exporting: the header read back below has no "Link" column,
        // which shows that the table in view was written.
        QTest::mouseClick(tab->categoryButton(), Qt::LeftButton);
        m_chosenPath = m_files.filePath(QStringLiteral("kinds.csv"));
        QTest::mouseClick(tab->exportButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!tab->isExporting(), 30'000);
        // Taken once the export has ended, for cleanup() to wait on.
        m_lastTask = tab->exportTask();
        QCOMPARE(tab->lastExportKind(), 1);
        QCOMPARE(m_opened, QStringList{m_chosenPath});
        QFile written(m_chosenPath);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = written.readAll().split('\n');
        // The header, the two kinds, and the empty piece after the last line end.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0), QByteArray("Kind;Clicks;Click share;Unique clicks;Unique click share;Campaigns;"
                                         "Recipients"));
        // Unique clicks are 30 although only 20 people clicked: the ten shop readers count once in
        // each of their two campaigns.
        QVERIFY2(lines.at(1).endsWith(";30;100%;30;100%;2;90"), lines.at(1).constData());

        // A place that cannot be written: kind 3, nothing opened.
        m_opened.clear();
        // The folder does not exist, so the file cannot be created. The path is given directly,
        // without the save panel.
        tab->exportToPath(m_files.filePath(QStringLiteral("no such folder/links.csv")));
        QTRY_VERIFY_WITH_TIMEOUT(!tab->isExporting(), 30'000);
        m_lastTask = tab->exportTask();
        QCOMPARE(tab->lastExportKind(), 3);
        QVERIFY(m_opened.isEmpty());
        // A failed export must free the button again, so that the user can try another place.
        QVERIFY(tab->exportButton()->isEnabled());
    }

    // Row 1 of the links is the blog, second by clicks, with its ten odd readers. Row 0 of the
    // kinds is the plain links: ten shop readers and ten blog readers make 20, each person counted
    // once here.
    void showContactsNarrowsTheRecipients_data()
    {
        QTest::addColumn<bool>("links");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("expected");
        QTest::newRow("the blog link") << true << 1 << 10;
        QTest::newRow("the plain links") << false << 0 << 20;
    }
    void showContactsNarrowsTheRecipients()
    {
        QFETCH(bool, links);
        QFETCH(int, row);
        QFETCH(int, expected);
        FakeNavigator navigator;
        const auto report = showSixtyReaders(*m_account, navigator);
        QVERIFY(report);
        ReportContentViewController* tab = openContent(*report);
        QVERIFY(tab);
        tab->ActionChangeTableView(links);
        ReportContentTableView* table = links ? tab->urlTableView() : tab->kindUrlTableView();
        // A copy, taken before the click moves the report to another tab, since the expected
        // addresses are worked out from it afterwards.
        const ReportContentTableViewEntity clicked = table->tableContent().at(row).entity;
        QTest::mouseClick(table->showContactsButton(row), Qt::LeftButton);

        GlobalReportRecipientsViewController* recipients = recipientsTab(*report);
        QCOMPARE(report->currentViewController().get(), static_cast<ReportViewController*>(recipients));
        QVERIFY(report->topBarButton(GlobalReportViewController::RecipientsTab)->isChecked());
        QVERIFY(!report->topBarButton(GlobalReportViewController::ContentTab)->isChecked());
        // The expected addresses come from the account's data, not from the tab under test. The
        // link's ID is read only for a links row, as a row of kinds is matched by its kind number.
        const QStringList clickers = addressesWhere(*m_account->manager(), [&](const Row& recipient) {
            return links ? recipient.urlIDs.contains(*clicked.urlID) : recipient.linkKinds.contains(clicked.kindEnum);
        });
        // Checked first, so that an empty list cannot pass by matching a table that is still
        // empty.
        QCOMPARE(clickers.size(), expected);
        QTRY_COMPARE_WITH_TIMEOUT(shownAddresses(*recipients), clickers, 30'000);
        QCOMPARE(recipients->tableViewController()->titleTableView()->text(),
                 QStringLiteral("%1 selected out of 60 recipients").arg(expected));
        QVERIFY(!grabScreen(report->view(), QStringLiteral("global_report_show_contacts_%1")
                                                .arg(links ? QStringLiteral("link") : QStringLiteral("kind")))
                     .isEmpty());
    }

    void aPeriodWithoutLinksShowsTheNoDataTab()
    {
        // Campaigns with recipients but no tracked link.
        m_account->seed({{.name = QStringLiteral("Winter sale"), .sends = {{.recipients = 30}}}});
        FakeNavigator navigator;
        const auto report = showReport(navigator, m_account->context);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        // openContent() would not do here: it waits for three links, and this period has none.
        QTest::mouseClick(report->topBarButton(GlobalReportViewController::ContentTab), Qt::LeftButton);
        // The cast gives both pointers one type, which QCOMPARE needs.
        QTRY_COMPARE_WITH_TIMEOUT(report->currentViewController(),
                                  std::static_pointer_cast<ReportViewController>(report->noDataViewController()),
                                  30'000);
        // Content stays the chosen tab although the no-data view is what the report shows in its
        // place.
        QVERIFY(report->isCurrentViewController(contentTab(*report)));
    }
};

QTEST_MAIN(tst_GlobalContentTab)
#include "tst_GlobalContentTab.moc"
