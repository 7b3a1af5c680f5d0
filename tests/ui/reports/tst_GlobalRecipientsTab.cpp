// The recipients tab of the global report over a seeded period: reached from the top
// bar, its title counting the rows kept out of the period's, its criteria applied again
// to the rows of a new period, criteria handed over by another tab (the recipients
// behind a link or a kind of link), the no-data tab for a period whose campaigns have
// no recipient on this computer, and the actions on the rows shown: the CSV export of
// the chosen columns (a place that cannot be written fails with nothing opened), a new
// list and a new campaign holding those rows.
#include "GlobalRecipientsFixture.h"
#include "ScreenGrab.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/FileSystem.h"
#include "lists/ListManager.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"
#include "ui/reports/GlobalReportHomeViewController.h"
#include "ui/reports/ReportExportDialogs.h"
#include "ui/reports/ReportNoDataViewController.h"
#include "ui/reports/ReportRecipientsExport.h"
#include "ui/screen/Notification.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace globalrecipients;

namespace {

using Row = ReportRecipientTableViewEntity;

// Three rows of the period: one whose address a spreadsheet would run, one holding a
// ";", and one never sent to (its rates 0%).
ReportRecipientsExport::Snapshot periodGrid(const QList<int>& keys)
{
    // Opens exceed sends here (6 for 4), so the open rate can only come from the distinct opens: 3
    // of 4 is 75%, where 6 of 4 would give 150%. The next row gives 1 of 3, written 33.3%.
    Row formula;
    formula.email = QStringLiteral("=cmd@shop.example");
    formula.countSendEmail = 4;
    formula.openCount = 6;
    formula.clickCount = 3;
    formula.openDistinctCount = 3;
    formula.clickDistinctCount = 2;
    formula.openDesktopCount = 5;
    formula.openMobileCount = 1;
    Row separator;
    separator.email = QStringLiteral("a;b@shop.example");
    separator.countSendEmail = 3;
    separator.openCount = 1;
    separator.openDistinctCount = 1;
    separator.unsubscribeCount = 1;
    // Its counts are left as they start and come out as 0 in the expected text. With 0 sends there
    // is nothing to divide by, and the rates must still read 0%.
    Row unsent;
    unsent.email = QStringLiteral("new@shop.example");
    ReportRecipientsExport::Snapshot snapshot;
    // The rows are const behind a shared pointer, so copies of the snapshot share one set of rows
    // that can't be changed through them.
    snapshot.rows =
        std::make_shared<const ReportRecipientsExport::Rows>(ReportRecipientsExport::Rows{formula, separator, unsent});
    // Positions in rows, in the order shown: the ";" address first, then the "=" one, then the
    // unsent one. The text written has to follow this order and not that of rows.
    snapshot.shown = {1, 0, 2};
    snapshot.columns = ReportRecipientsExport::columnsOfKeys(keys);
    return snapshot;
}

} // namespace

// Qt Test runs these slots on one object, so the members below outlive each test: init() empties
// the list of opened files, and cleanup() waits for the last export's notification to go. The save
// panel and the file opener are replaced for the whole class, so no dialog blocks a run and no
// other program is started.
class tst_GlobalRecipientsTab : public QObject
{
    Q_OBJECT

private:
    // The exports are written here, and the folder is removed with the test object.
    QTemporaryDir m_files;
    QStringList m_opened;
    // The answer the replaced save panel gives. It must be set before the export button is
    // clicked, as the panel answers within the call.
    QString m_chosenPath;
    // Weak, so that watching the notification doesn't keep it alive: it expires once its last
    // owner lets go.
    std::weak_ptr<Notification> m_lastTask;

    // The recipients tab over the sixty readers, narrowed to those of shop.fr who opened.
    static GlobalReportRecipientsViewController* openNarrowed(GlobalReportViewController& report)
    {
        // Both failures, a tab that did not open and rows that never came down to 15, give null,
        // so callers verify the pointer. QVERIFY and QCOMPARE can't be used in here: they leave
        // with a bare return, which a function with a result doesn't allow.
        GlobalReportRecipientsViewController* tab = openRecipients(report, 60);
        if (!tab)
            return nullptr;
        tab->useCritrerions({criterion(0, 0, 5, QStringLiteral("shop.fr")), criterion(6, 0, 4, QStringLiteral("1"))});
        // Criteria are not applied at once, so the rows are waited for. 15 is the number of seeded
        // shop.fr readers with at least one open.
        const bool narrowed =
            QTest::qWaitFor([tab] { return tab->tableViewController()->content().size() == 15; }, 10'000);
        return narrowed ? tab : nullptr;
    }

private slots:
    void initTestCase()
    {
        registerRecipientsTab();
        // Shortens how long a finished notification stays, which cleanup() would otherwise wait
        // for after each export.
        Notification::setEndDelayMilliseconds(50);
        ReportExportDialogs::setSavePanel(
            [this](QWidget*, const QString& proposed, std::function<void(const QString&)> chosen) {
                // On a mismatch QCOMPARE returns from this lambda only: the test is marked as
                // failed and no path is given, so the export doesn't go on.
                QCOMPARE(proposed, QStringLiteral("Recipients of the period.csv"));
                chosen(m_chosenPath);
            });
        ReportExportDialogs::setFileOpener([this](const QString& path) { m_opened << path; });
    }
    void cleanupTestCase()
    {
        // The two callbacks given to ReportExportDialogs capture this object, so they are emptied
        // here, before it is destroyed.
        GlobalReportViewController::registerTab(GlobalReportViewController::RecipientsTab, {});
        ReportExportDialogs::setSavePanel({});
        ReportExportDialogs::setFileOpener({});
    }
    void init() { m_opened.clear(); }
    // A test that exported nothing leaves the pointer empty or already expired, and this passes at
    // once.
    void cleanup() { QTRY_VERIFY_WITH_TIMEOUT(m_lastTask.expired(), 30'000); }

    void theExportWritesTheChosenKeysInKeyOrder_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QByteArray>("expected");
        // The address column is written even when no key is chosen. An address with ";" is put
        // between quotes, so it stays one field, and one that starts with "=" gets an apostrophe,
        // so a spreadsheet reads it as text. No line break follows the last row.
        QTest::newRow("no column: the addresses alone")
            << QList<int>{} << QByteArray("E-mail address\n\"a;b@shop.example\"\n'=cmd@shop.example\nnew@shop.example");
        // Keys 12, 0, 9, 7, 8 come out as 0, 7, 8, 9, 12: the columns follow their keys, not the
        // order in which they were picked.
        QTest::newRow("counts and rates, picked out of order")
            << QList<int>{12, 0, 9, 7, 8}
            << QByteArray("E-mail address;Sends;Opened on desktop;Opened on mobile;Open rate;Reactivity\n"
                          "\"a;b@shop.example\";3;0;0;33.3%;0%\n"
                          "'=cmd@shop.example;4;5;1;75%;50%\n"
                          "new@shop.example;0;0;0;0%;0%");
    }
    void theExportWritesTheChosenKeysInKeyOrder()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QByteArray, expected);
        QList<qsizetype> progress;
        const QByteArray text = ReportRecipientsExport::contentToSave(
            periodGrid(keys), ReportRecipientsExport::Count, [&](qsizetype done, qsizetype) { progress << done; });
        QCOMPARE(text, expected);
        // Progress is told once before the first row and once after each, so three rows give four
        // calls.
        QCOMPARE(progress, (QList<qsizetype>{0, 1, 2, 3}));
    }

    void theTabExportsTheRowsShown()
    {
        TestAccount account;
        FakeNavigator navigator;
        const auto report = showSixtyReaders(account, navigator);
        QVERIFY(report);
        GlobalReportRecipientsViewController* tab = openNarrowed(*report);
        QVERIFY(tab);
        // Keys 0 and 11 are the "Sends" and "Clicks per send" of the header checked below, after
        // the address that is there without being chosen.
        tab->tableViewController()->selectColumns({0, 11});
        QVERIFY(tab->exportButton()->isEnabled());
        m_chosenPath = m_files.filePath(QStringLiteral("recipients.csv"));
        // No kind to choose: the save dialog comes at once.
        QTest::mouseClick(tab->exportButton(), Qt::LeftButton);
        QVERIFY(!tab->actions()->lastPopin());
        // Not being busy is not enough: that is also true before the export has started. A kind
        // other than 0 shows that one has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!tab->actions()->isBusy() && tab->actions()->lastExportKind() != 0, 30'000);
        // Taken once the export is over, for cleanup() to wait on.
        m_lastTask = tab->actions()->exportTask();
        QCOMPARE(tab->actions()->lastExportKind(), 1);
        QCOMPARE(m_opened, QStringList{m_chosenPath});
        QFile written(m_chosenPath);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = written.readAll().split('\n');
        // The header and 15 rows. A line break at the end of the file would make split give a
        // 17th, empty piece.
        QCOMPARE(lines.size(), 16);
        QCOMPARE(lines.first(), QByteArray("E-mail address;Sends;Clicks per send"));
        QStringList addresses;
        for (const QByteArray& line : lines.mid(1))
            addresses << QString::fromUtf8(line.left(line.indexOf(';')));
        // Cutting at the first ";" is enough, as the seeded addresses hold none. Comparing lists
        // checks the order as well: the file follows the table.
        QCOMPARE(addresses, shownAddresses(*tab));

        // A place that cannot be written: kind 3, nothing opened, the button back.
        m_opened.clear();
        // Goes past the save panel with a path whose folder doesn't exist, so the file can't be
        // created.
        tab->actions()->exportToPath(ReportRecipientsExport::Count,
                                     m_files.filePath(QStringLiteral("no such folder/recipients.csv")));
        QTRY_VERIFY_WITH_TIMEOUT(!tab->actions()->isBusy(), 30'000);
        m_lastTask = tab->actions()->exportTask();
        QCOMPARE(tab->actions()->lastExportKind(), 3);
        QVERIFY(m_opened.isEmpty());
        QVERIFY(tab->exportButton()->isEnabled());
    }

    void aNewListHoldsTheRowsShown()
    {
        TestAccount account;
        FakeNavigator navigator;
        QStringList opened;
        // In place before the report is built. The tab offers a new list or campaign only where
        // the navigator has an opener for it, and this test sets the one for lists alone, which is
        // why the campaign button must be hidden below.
        navigator.setOpener(Navigator::Destination::NewList,
                            [&opened](const std::any& argument) { opened << std::any_cast<QString>(argument); });
        const auto report = showSixtyReaders(account, navigator);
        QVERIFY(report);
        GlobalReportRecipientsViewController* tab = openNarrowed(*report);
        QVERIFY(tab);
        QVERIFY(tab->createListButton()->isVisibleTo(tab->view()));
        QVERIFY(!tab->createCampaignButton()->isVisibleTo(tab->view()));

        // The spy has to be listening before the creation is asked for, or the signal could be
        // missed. Its first argument is the identifier of the new list, the same that the opener
        // must receive.
        QSignalSpy created(tab->actions(), &ReportRecipientsActions::listCreated);
        tab->actions()->createListNamed(QStringLiteral("Shop openers"));
        QTRY_COMPARE_WITH_TIMEOUT(created.size(), 1, 30'000);
        const QString listID = created.first().first().toString();
        QVERIFY(!listID.isEmpty());
        QCOMPARE(opened, QStringList{listID});
        const auto list = ListManager::getListMetadataWithID(listID, globalreport::Account);
        QVERIFY(list);
        QCOMPARE(list->Count(), 15);
        // Keyed by the stored index, so values() gives the rows in index order whatever order they
        // are read in. Two rows with the same index would leave one entry too few, and the
        // comparison with the table would fail.
        QMap<qint64, QString> rows;
        ListRepository(listID, globalreport::Account)
            .enumerateContactUsingDictionaryBlock([&rows](const QVariantMap& row) {
                // The list stores an address in two parts, which are joined again to compare with
                // the one shown.
                rows.insert(row.value("Index").toLongLong(),
                            row.value("LocalPart").toString() + u'@' + row.value("Domain").toString());
            });
        QCOMPARE(rows.values(), shownAddresses(*tab));
    }

    void aNewCampaignHoldsTheRowsShown()
    {
        TestAccount account;
        // Given to the context before the report is built. It covers the campaigns folder of the
        // same account and makes its items with the campaign class.
        account.context->campaignIndexer = std::make_shared<CampaignIndexer>(
            FileSystem::pathForKind(DataKind::Campaigns, globalreport::Account), CampaignManager::itemClass());
        FakeNavigator navigator;
        QList<std::shared_ptr<IndexObject>> opened;
        // A campaign is opened by its index entry, where a list is opened by its identifier;
        // any_cast throws if the argument has another type.
        navigator.setOpener(Navigator::Destination::OpenCampaign, [&opened](const std::any& entry) {
            opened << std::any_cast<std::shared_ptr<IndexObject>>(entry);
        });
        // Does nothing when called: its presence alone makes the new list button show, so that
        // both buttons are in the screen grabbed.
        navigator.setOpener(Navigator::Destination::NewList, [](const std::any&) {});
        const auto report = showSixtyReaders(account, navigator, QSize(1400, 820));
        QVERIFY(report);
        GlobalReportRecipientsViewController* tab = openNarrowed(*report);
        QVERIFY(tab);
        QVERIFY(tab->createCampaignButton()->isVisibleTo(tab->view()));
        QVERIFY(tab->createListButton()->isVisibleTo(tab->view()));
        QVERIFY(!grabScreen(report->view(), QStringLiteral("global_report_recipients_actions")).isEmpty());

        QSignalSpy created(tab->actions(), &ReportRecipientsActions::campaignCreated);
        tab->actions()->createCampaign();
        QTRY_COMPARE_WITH_TIMEOUT(created.size(), 1, 30'000);
        QCOMPARE(opened.size(), 1);
        // The name given to loadBy is the one given to releasedBy at the end of the test; the two
        // calls go together. The cast gives null if the entry loads something other than a
        // campaign, hence the check.
        auto campaign = std::dynamic_pointer_cast<CampaignManager>(opened.first()->loadBy(QStringLiteral("check")));
        QVERIFY(campaign);
        QCOMPARE(campaign->repository()->countRecipient(QString()), 15);
        // The count kept in the metadata is separate from the rows counted just above, and the two
        // must agree.
        QCOMPARE(campaign->metadata()->Count(), 15);
        const QString first = shownAddresses(*tab).first();
        QCOMPARE(campaign->repository()->countRecipient(
                     QStringLiteral("[Index] = 0 AND [LocalPart] = '%1' AND [Domain] = 'shop.fr'")
                         .arg(first.section(u'@', 0, 0))),
                 1);
        opened.first()->releasedBy(QStringLiteral("check"));
    }

    void titleCountsTheRowsKeptOutOfThePeriods()
    {
        TestAccount account;
        FakeNavigator navigator;
        const auto report = showSixtyReaders(account, navigator, QSize(1400, 820));
        QVERIFY(report);
        QVERIFY(report->topBarButton(GlobalReportViewController::RecipientsTab)->isVisibleTo(report->view()));
        GlobalReportRecipientsViewController* tab = openRecipients(*report, 60);
        QVERIFY(tab);
        QCOMPARE(report->currentViewController().get(), static_cast<ReportViewController*>(tab));
        GlobalReportTableRecipientsViewController* table = tab->tableViewController();
        QCOMPARE(table->titleTableView()->text(), QStringLiteral("60 recipients"));
        // In address order; the new list and campaign are offered only where the
        // application can open them.
        QCOMPARE(shownAddresses(*tab).first(), QStringLiteral("reader00@shop.fr"));
        // The export needs no opener from the navigator, so its button shows where the other two
        // are hidden.
        QVERIFY(tab->exportButton()->isVisibleTo(tab->view()));
        QVERIFY(!tab->createListButton()->isVisibleTo(tab->view()));
        QVERIFY(!tab->createCampaignButton()->isVisibleTo(tab->view()));
        QVERIFY(!tab->refreshButton()->isEnabled());

        tab->filterViewController()->setFilterMenuOpen(true);
        tab->useCritrerions({criterion(0, 0, 5, QStringLiteral("shop.fr")), criterion(6, 0, 4, QStringLiteral("1"))});
        QTRY_COMPARE_WITH_TIMEOUT(table->titleTableView()->text(), QStringLiteral("15 selected out of 60 recipients"),
                                  10'000);
        // The same two conditions written by hand over the period's rows, to check which readers
        // are kept and not only how many.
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
        // Each reader gets a single campaign, so leaving one campaign out of the period removes
        // exactly its readers: 0 to 39 belong to the first, 40 to 59 to the second.
        for (int i = 0; i < readers.size(); ++i)
            readers[i].campaigns = {i < 40 ? 0 : 1};
        TestAccount account;
        // The last argument gives the age of each campaign in days, 2 and 9. Both fall in the
        // period first shown, which therefore has 60 rows.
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
        // Five days back takes in the campaign of 2 days and leaves out the one of 9, so 60 rows
        // become 40. Of the 20 mail.org readers, 13 are among those 40.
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
        FakeNavigator navigator;
        const auto report = showSixtyReaders(account, navigator);
        QVERIFY(report);
        QCOMPARE(report->currentViewController().get(),
                 static_cast<ReportViewController*>(report->homeViewController().get()));
        // The recipients behind the shop link (link 0), named as the content tab names it.
        auto link = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
        // Only the kind and the operation are set, with the link's number in the operation. Once
        // through the panel, the same number is expected as the primary operand, "0", further
        // down.
        link->setKind(1);
        link->setPrimaryOperation(0);
        // Called while the home tab is shown and the recipients tab has not been opened. The
        // report must switch at once, but the criteria have to wait for the rows, hence the later
        // wait for the panel to open.
        report->showRecipientsWithCriterions({link});
        GlobalReportRecipientsViewController* tab = recipientsTab(*report);
        QVERIFY(tab);
        QCOMPARE(report->currentViewController().get(), static_cast<ReportViewController*>(tab));
        QVERIFY(report->topBarButton(GlobalReportViewController::RecipientsTab)->isChecked());
        // The panel opens with the criteria once the period's rows are read.
        QTRY_VERIFY_WITH_TIMEOUT(tab->filterViewController()->isOpen(), 30'000);
        const QStringList shop =
            addressesWhere(*account.manager(), [](const Row& row) { return row.urlIDs.contains(0); });
        // Fixed counts, here and for the kind of link below, so that an oracle that matches nobody
        // can't agree with an empty table.
        QCOMPARE(shop.size(), 10);
        QTRY_COMPARE_WITH_TIMEOUT(shownAddresses(*tab), shop, 30'000);
        QCOMPARE(tab->filterViewController()->allCriterions().first()->PrimaryOperand(), QStringLiteral("0"));

        // Then those behind a kind of link: the shop and the blog are both plain links.
        auto kind = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
        kind->setKind(18);
        kind->setPrimaryOperation(3);
        report->showRecipientsWithCriterions({kind});
        // One criterion and not two: the second request replaces the link criterion. Were both
        // kept, the rows would stay at the 10 of the shop.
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
        // The tab asked for and the one shown differ: the no-data controller takes the place of
        // the recipients. The cast gives both sides of the comparison the same pointer type.
        QTRY_COMPARE_WITH_TIMEOUT(report->currentViewController(),
                                  std::static_pointer_cast<ReportViewController>(report->noDataViewController()),
                                  30'000);
        // The report still counts the recipients tab as the current one, though
        // currentViewController() now returns the no-data controller.
        QVERIFY(report->isCurrentViewController(recipientsTab(*report)));
        // A reload brings no recipient either: the no-data tab stays.
        report->actionRefreshDataButton();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        // Leaves time for a late switch back to the recipients tab, which a check made at once
        // would miss.
        QTest::qWait(500);
        QCOMPARE(report->currentViewController(),
                 std::static_pointer_cast<ReportViewController>(report->noDataViewController()));
    }
};

QTEST_MAIN(tst_GlobalRecipientsTab)
#include "tst_GlobalRecipientsTab.moc"
