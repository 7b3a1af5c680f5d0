// The content tab of a campaign report on a seeded campaign: the links and the link
// kinds with their clicks and cut rates, read on a worker once the content load ended;
// the switch; the export of the table shown (a written file is opened, a place that
// cannot be written fails with nothing opened); and "Show contacts", which opens the
// recipients tab filtered on the recipients who clicked the link or a link of the kind.
#include "ReportTabFixture.h"
#include "ScreenGrab.h"

#include "ui/reports/CampaignReportRecipientsViewController.h"
#include "ui/reports/CampaignReportViewController.h"
#include "ui/reports/ReportContentExport.h"
#include "ui/reports/ReportContentTableView.h"
#include "ui/reports/ReportContentViewController.h"
#include "ui/reports/ReportExportDialogs.h"
#include "ui/reports/ReportRecipientTableView.h"
#include "ui/reports/StatisticsTopBarButton.h"
#include "ui/screen/Notification.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

// Drives the content tab through a report host on a seeded campaign and compares what its tables,
// buttons and exports give. One object serves the tests in turn: the account is made anew before
// each and dropped after it, once the last export's task has gone. Exports go through static hooks
// set for the whole run: the save panel answers with the path chosen beforehand, and the opener
// records the files it is given. The contacts test opens a whole campaign report instead, because
// its click leads from one tab to another.
class tst_ReportContentTab : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<reporttab::TestAccount> m_account;
    QTemporaryDir m_files;
    QStringList m_opened;
    QString m_chosenPath;
    // Weak, so that watching the task does not keep it alive; while unset it counts as expired,
    // and tests without an export end at once.
    std::weak_ptr<Notification> m_lastTask;

    // Needs a campaign with three tracked links, as the wait ends only at three rows. The wait
    // macro returns from this helper alone, so after a timeout the calling test still runs on.
    void showTab(reporttab::Host& host, ReportContentViewController& tab)
    {
        host.show(tab, QSize(1100, 520));
        host.waitLoaded();
        QTRY_VERIFY_WITH_TIMEOUT(!tab.isStale() && tab.urlTableView()->tableContent().size() == 3, 30'000);
    }

    // The seeded campaign with its three tracked links.
    static QString seedCampaignWithLinks()
    {
        const QString campaign = reporttab::seedCampaign();
        ActivityCampaignRepository activity(campaign, reporttab::Account);
        // The third link has two rows, one with Test 0 and one with Test 1, yet it stays one row
        // in the tab. Links are inserted only once their URLs are in, and a failed insert gives an
        // empty campaign ID.
        if (!activity.insertUrlsBulk({{{"UrlID", 0}, {"Test", 0}},
                                      {{"UrlID", 1}, {"Test", 0}},
                                      {{"UrlID", 2}, {"Test", 0}},
                                      {{"UrlID", 2}, {"Test", 1}}}) ||
            !activity.insertLinksBulk(
                {{{"LinkID", "L0"}, {"UrlID", 0}}, {{"LinkID", "L1"}, {"UrlID", 1}}, {{"LinkID", "L2"}, {"UrlID", 2}}}))
            return {};
        return campaign;
    }

    // Gives the texts as displayed, from the first row to the last, so a check covers the
    // formatting and the row order as well as the figures.
    static QStringList column(const ReportContentTableView* table, int column)
    {
        QStringList texts;
        for (int row = 0; row < table->tableContent().size(); ++row)
            texts << table->cellText(row, column);
        return texts;
    }

private slots:
    void initTestCase()
    {
        Notification::setEndDelayMilliseconds(50);
        ReportExportDialogs::setSavePanel(
            [this](QWidget*, const QString& proposed, std::function<void(const QString&)> chosen) {
                QCOMPARE(proposed, QStringLiteral("Links.csv"));
                chosen(m_chosenPath);
            });
        ReportExportDialogs::setFileOpener([this](const QString& path) { m_opened << path; });
    }
    void cleanupTestCase()
    {
        ReportExportDialogs::setSavePanel({});
        ReportExportDialogs::setFileOpener({});
    }
    void init()
    {
        m_account = std::make_unique<reporttab::TestAccount>();
        m_opened.clear();
    }
    void cleanup()
    {
        // The account must not go while an export's task is still held; the test's own tab and
        // host are gone by now, being its local variables.
        QTRY_VERIFY_WITH_TIMEOUT(m_lastTask.expired(), 30'000);
        m_account.reset();
    }

    void theLinksAndTheirKindsShowTheirClicksAndRates()
    {
        reporttab::Host host(m_account->context, seedCampaignWithLinks());
        ReportContentViewController tab(host);
        showTab(host, tab);
        const ReportContentTableView* links = tab.urlTableView();
        // Five clicks by three recipients; the tester's click on the third link is left out.
        QCOMPARE(links->clickTotal(), 5);
        QCOMPARE(links->clickDistinctTotal(), 3);
        QCOMPARE(column(links, 0).first(), QStringLiteral("https://a.example"));
        // Each share is of its own total: 2 / 5 = 40% and 3 / 5 = 60% for clicks, then 1 / 3 =
        // 33.3% and 2 / 3 = 66.7% for unique clicks.
        QCOMPARE(column(links, 3), (QStringList{"2 (40%)", "3 (60%)", "0 (0%)"}));
        QCOMPARE(column(links, 4), (QStringList{"1 (33.3%)", "2 (66.7%)", "0 (0%)"}));
        QVERIFY(links->isColumnHidden(5));
        QVERIFY(links->isColumnHidden(6));
        QVERIFY(!grabScreen(tab.view(), QStringLiteral("report_content_tab_links")).isEmpty());

        // The switch; pressing the shown one keeps it on.
        QTest::mouseClick(tab.categoryButton(), Qt::LeftButton);
        QVERIFY(!tab.isUrlTableView());
        QVERIFY(tab.categoryButton()->isChecked() && !tab.urlButton()->isChecked());
        QTest::mouseClick(tab.categoryButton(), Qt::LeftButton);
        QVERIFY(tab.categoryButton()->isChecked());
        const ReportContentTableView* kinds = tab.kindUrlTableView();
        QCOMPARE(kinds->tableContent().size(), 3);
        // Clicks stand in column 1 here and in column 3 of the links table, which puts link, kind
        // and name first. The figures match because each link has a kind of its own.
        QCOMPARE(column(kinds, 1), (QStringList{"2 (40%)", "3 (60%)", "0 (0%)"}));
        QVERIFY(kinds->isVisible());
        QVERIFY(!grabScreen(tab.view(), QStringLiteral("report_content_tab_kinds")).isEmpty());
    }

    void theExportWritesTheTableShownInItsOrder()
    {
        reporttab::Host host(m_account->context, seedCampaignWithLinks());
        FakeNavigator navigator;
        host.navigator = &navigator;
        ReportContentViewController tab(host);
        showTab(host, tab);
        // Sorted by clicks, descending.
        tab.urlTableView()->orderColumnAtIndex(3, false);
        m_chosenPath = m_files.filePath(QStringLiteral("links.csv"));
        QTest::mouseClick(tab.exportButton(), Qt::LeftButton);
        // An export kind of 0 means that none has ended yet; without that half the wait could pass
        // before the export starts.
        QTRY_VERIFY_WITH_TIMEOUT(!tab.isExporting() && tab.lastExportKind() != 0, 30'000);
        m_lastTask = tab.exportTask();
        QCOMPARE(tab.lastExportKind(), 1);
        QCOMPARE(m_opened, QStringList{m_chosenPath});
        // Link, kind and name come from the table's sorted rows while the figures are written out,
        // so both the row order and the numbers are checked.
        const auto& rows = tab.urlTableView()->tableContent();
        QString expected = QStringLiteral("Link;Kind;Name;Clicks;Click share;Unique clicks;Unique click share\n");
        const QStringList figures{QStringLiteral("3;60%;2;66.7%"), QStringLiteral("2;40%;1;33.3%"),
                                  QStringLiteral("0;0%;0;0%")};
        for (int row = 0; row < 3; ++row) {
            const auto& entity = rows.at(row).entity;
            expected += entity.url + u';' + entity.kind + u';' + entity.category + u';' + figures.at(row) + u'\n';
        }
        QFile written(m_chosenPath);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), expected);

        // The link-kind table writes its five fields.
        tab.ActionChangeTableView(false);
        m_chosenPath = m_files.filePath(QStringLiteral("kinds.csv"));
        tab.exportToPath(m_chosenPath);
        QTRY_VERIFY_WITH_TIMEOUT(!tab.isExporting(), 30'000);
        QFile kinds(m_chosenPath);
        QVERIFY(kinds.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = kinds.readAll().split('\n');
        QCOMPARE(lines.first(), QByteArray("Kind;Clicks;Click share;Unique clicks;Unique click share"));
        // The header, three kinds and the empty piece after the last newline make five; four
        // semicolons below make five fields.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(1).count(';'), 4);
    }

    void fieldsAreQuotedOrNeutralised()
    {
        ReportContentExport::Table table;
        ReportContentTableRow row;
        row.entity.urlID = 1;
        // A spreadsheet would read a leading equals sign as a formula, so the field gets an
        // apostrophe in front. Its quotes are doubled and the whole is quoted; the kind below is
        // quoted for its semicolon alone.
        row.entity.url = QStringLiteral("=HYPERLINK(\"x\")");
        row.entity.kind = QStringLiteral("Click; tracked");
        row.entity.click = 1;
        table.rows = {row};
        // 1 click of 3 gives 33.3%. Unique clicks and their total are left unset and come out as 0
        // and 0%, not as a division by zero.
        table.clickTotal = 3;
        QCOMPARE(ReportContentExport::contentToSave(table),
                 QStringLiteral("Link;Kind;Name;Clicks;Click share;Unique clicks;Unique click share\n"
                                "\"'=HYPERLINK(\"\"x\"\")\";\"Click; tracked\";;1;33.3%;0;0%\n"));
    }

    void anExportToAPlaceThatCannotBeWrittenFails()
    {
        reporttab::Host host(m_account->context, seedCampaignWithLinks());
        ReportContentViewController tab(host);
        showTab(host, tab);
        // The folder does not exist, so the file cannot be created. exportToPath takes the path
        // directly, without the button.
        m_chosenPath = m_files.filePath(QStringLiteral("no such folder/links.csv"));
        tab.exportToPath(m_chosenPath);
        QTRY_VERIFY_WITH_TIMEOUT(!tab.isExporting() && tab.lastExportKind() != 0, 30'000);
        m_lastTask = tab.exportTask();
        QCOMPARE(tab.lastExportKind(), 3);
        QCOMPARE(tab.exportTask()->name(), QStringLiteral("The export failed"));
        QVERIFY(m_opened.isEmpty());
        QVERIFY(tab.exportButton()->isEnabled());
    }

    void showContactsOpensTheRecipientsWhoClicked_data()
    {
        QTest::addColumn<bool>("links");
        QTest::addColumn<int>("row");
        // Only chooses the check at the end: 1 looks for the link's ID among those of the
        // recipient, another value for the row's link kind.
        QTest::addColumn<qint64>("kind");
        QTest::newRow("the first link") << true << 0 << qint64(1);
        QTest::newRow("the kind of the second link") << false << 1 << qint64(18);
    }
    void showContactsOpensTheRecipientsWhoClicked()
    {
        QFETCH(bool, links);
        QFETCH(int, row);
        QFETCH(qint64, kind);
        const QString campaign = seedCampaignWithLinks();
        // Tabs are made by factories registered for the whole class, so both must be there before
        // the report opens: the click in the content tab needs the recipients tab to go to.
        CampaignReportViewController::registerTab(
            CampaignReportViewController::RecipientsTab, [](CampaignReportDelegate& report) {
                return std::make_shared<CampaignReportRecipientsViewController>(report);
            });
        CampaignReportViewController::registerTab(
            CampaignReportViewController::ContentTab,
            [](CampaignReportDelegate& report) { return std::make_shared<ReportContentViewController>(report); });
        FakeNavigator navigator;
        const auto report = CampaignReportViewController::open(navigator, m_account->context, campaign);
        QVERIFY(report);
        report->view()->resize(1100, 700);
        report->view()->show();
        report->viewDidAppear();
        QTRY_VERIFY_WITH_TIMEOUT(!report->reportModel().isAnyLoading(), 30'000);
        QTest::mouseClick(report->topBarButton(CampaignReportViewController::ContentTab), Qt::LeftButton);
        auto* content =
            static_cast<ReportContentViewController*>(report->tab(CampaignReportViewController::ContentTab).get());
        QTRY_VERIFY_WITH_TIMEOUT(content->urlTableView()->tableContent().size() == 3, 30'000);
        content->ActionChangeTableView(links);
        ReportContentTableView* table = links ? content->urlTableView() : content->kindUrlTableView();
        // Copied before the click, so the checks below do not depend on the content table once
        // another tab has come up.
        const ReportContentTableViewEntity clicked = table->tableContent().at(row).entity;
        table->showContactsButton(row)->click();

        auto* recipients = static_cast<CampaignReportRecipientsViewController*>(
            report->tab(CampaignReportViewController::RecipientsTab).get());
        QCOMPARE(report->currentViewController().get(), recipients);
        QVERIFY(report->topBarButton(CampaignReportViewController::RecipientsTab)->isChecked());
        QTRY_COMPARE_WITH_TIMEOUT(recipients->filterPanel()->criterions().size(), 1, 30'000);
        ReportRecipientTableView* grid = recipients->tableView();
        // Only the recipients who clicked it stay, once the panel filtered the grid.
        QTRY_VERIFY_WITH_TIMEOUT(grid->tableContent().size() < size_t(grid->countContentTableView()), 30'000);
        QVERIFY(!grid->tableContent().empty());
        for (int shown = 0; shown < int(grid->tableContent().size()); ++shown) {
            const ReportRecipientTableViewEntity& recipient = grid->shownRow(shown);
            QVERIFY(kind == 1 ? recipient.urlIDs.contains(*clicked.urlID)
                              : recipient.linkKinds.contains(clicked.kindEnum));
        }
        QVERIFY(recipients->exportButton()->isEnabled());
        // The registered factories would outlive this test; empty ones clear them for the tests
        // that follow.
        for (int tab = 0; tab < CampaignReportViewController::TabCount; ++tab)
            CampaignReportViewController::registerTab(CampaignReportViewController::Tab(tab), {});
    }

    void aCampaignWithoutLinksShowsTheNoDataTab()
    {
        // Clicks, but no tracked link of the campaign.
        const QString campaign = reporttab::seedCampaign();
        reporttab::Host host(m_account->context, campaign);
        ReportContentViewController tab(host);
        // showTab would not do here: it waits for three rows, and this campaign has no link to
        // show.
        host.show(tab);
        host.waitLoaded();
        QTRY_VERIFY_WITH_TIMEOUT(host.noData, 30'000);
    }
};

QTEST_MAIN(tst_ReportContentTab)
#include "tst_ReportContentTab.moc"
