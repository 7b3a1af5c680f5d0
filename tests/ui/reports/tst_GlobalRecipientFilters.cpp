// The filter panel of the global report's recipients tab over a seeded period: quick
// edits applied once a second after the last, criteria read strictly in order against
// an oracle written over the period's rows, the campaign choices offered only with two
// campaigns or more, and saved filters written to, read from and deleted from the
// account's global activity database off the GUI thread, whatever their identifier holds.
#include "GlobalRecipientsFixture.h"
#include "InAnEvent.h"
#include "ScreenGrab.h"

#include "core/Clock.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"
#include "storage/QVResultSet.h"
#include "ui/reports/ReportFilterCriterionRecipientsViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace globalrecipients;

namespace {

using Row = ReportRecipientTableViewEntity;
using Editor = ReportFilterCriterionRecipientsViewController;

// The key is put in place first and selectedItem() is called after it for its effect alone, since
// nothing reads a result. The tests use this pair wherever they pick an entry of a criterion's
// menu.
void choose(ScrollButton* menu, const QVariant& key)
{
    menu->selectItemWithKey(key);
    menu->selectedItem();
}

// Reads the first column of the first row through a repository of its own, so the count comes from
// the stored rows and not from what the panel holds. The count starts at -1: a query that gives no
// row can't pass for an expected 0. It is returned straight after inDatabase, so the block must
// have run by then.
qint64 filterRows(const QString& sql, const QVariantList& arguments = {})
{
    ActivityGlobalRepository repository(globalreport::Account);
    qint64 count = -1;
    repository.databaseQueue()->inDatabase([&](QVDatabase& db) {
        QVResultSet rows = db.executeQueryWithArguments(sql, arguments);
        if (rows.next())
            count = rows.objectForColumnIndex(0).toLongLong();
    });
    return count;
}

// A store request made from an event, as a click makes it, then its answer awaited.
bool askAndWait(CampaignReportFilterRecipientsViewController* panel, const std::function<void()>& request)
{
    // The && skips the wait when the event could not be run. The wait ends as soon as the model is
    // not busy, so the request has to make it busy before returning. True says that the answer
    // came within 20 seconds, not that the store did what was asked; callers check the rows for
    // that.
    return runInAnEvent(request) && QTest::qWaitFor([panel] { return !panel->model()->isBusy(); }, 20'000);
}

// The criterion rows stored for a filter.
qint64 criteriaRowsOf(const QString& filterID)
{
    // The identifier is bound to the placeholder, so one that holds quotes is compared as plain
    // text.
    return filterRows(QStringLiteral("SELECT COUNT(*) FROM FilterStatCriterion WHERE FilterStat_ID = ?"), {filterID});
}

} // namespace

// Each test builds its own account, navigator and report, so rows and saved filters don't pass
// from one to the next. What they share is the recipients tab's registration, made once before the
// first test and emptied after the last.
class tst_GlobalRecipientFilters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerRecipientsTab(); }
    void cleanupTestCase() { GlobalReportViewController::registerTab(GlobalReportViewController::RecipientsTab, {}); }

    void threeKeystrokesWithinASecondGiveOneFiltering()
    {
        TestAccount account;
        QVERIFY(!seedReaders(account, {QStringLiteral("Winter sale"), QStringLiteral("Spring news")}, sixtyReaders())
                     .isEmpty());
        FakeNavigator navigator;
        const auto report = showReport(navigator, account.context);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        GlobalReportRecipientsViewController* tab = openRecipients(*report, 60);
        QVERIFY(tab);
        QCOMPARE(tab->tableViewController()->titleTableView()->text(), QStringLiteral("60 recipients"));

        // Put in place once the report has loaded. From here the test moves the time itself with
        // Clock::advance, so the one-second delay is checked to the millisecond whatever the speed
        // of the machine.
        const Clock::ScopedClock clock(QDateTime::currentDateTimeUtc());
        CampaignReportFilterRecipientsViewController* panel = tab->filterViewController();
        QTest::mouseClick(panel->filterMenuButton(), Qt::LeftButton);
        QVERIFY(panel->isOpen());
        panel->actionAddCriterion();
        // A blank criterion changes nothing.
        QVERIFY(!panel->model()->isRefreshPending());
        Editor* editor = panel->criterions().first();
        choose(editor->primaryOperationScrollButton(), 4); // contains
        // Read after the operator is chosen, so that the checks below count only the filterings
        // that come from typing.
        const int before = panel->model()->refreshesApplied();
        // Each round clears the field and types the whole text again, so it ends on "sho". The
        // rounds fall at 0, 300 and 600 ms, and the clock stands at 900 after the last one.
        for (const char* typed : {"s", "sh", "sho"}) {
            editor->primaryOperandTextField()->clear();
            QTest::keyClicks(editor->primaryOperandTextField(), QString::fromLatin1(typed));
            Clock::advance(300);
        }
        // 900 + 699 = 1599, which is 999 ms after the last round at 600. The single millisecond
        // added further down makes the full second.
        Clock::advance(999 - 300);
        // Lets a filtering that is already due run now; without it the count could be unchanged
        // only because no event had been handled.
        QCoreApplication::processEvents();
        QCOMPARE(panel->model()->refreshesApplied(), before);
        Clock::advance(1);
        QTRY_COMPARE_WITH_TIMEOUT(panel->model()->refreshesApplied(), before + 1, 10'000);
        // Real time, to let a second filtering show itself: the three rounds must end in one, not
        // in one each.
        QTest::qWait(200);
        QCOMPARE(panel->model()->refreshesApplied(), before + 1);
        const QStringList expected = addressesWhere(
            *account.manager(), [](const Row& row) { return row.email.contains(QStringLiteral("sho")); });
        // A fixed number beside the oracle: were both sides empty, the comparison of addresses
        // below would pass and prove nothing.
        QCOMPARE(expected.size(), 20);
        QCOMPARE(shownAddresses(*tab), expected);
        QCOMPARE(tab->tableViewController()->titleTableView()->text(),
                 QStringLiteral("20 selected out of 60 recipients"));
        QVERIFY(!tab->tableViewController()->isTitleSpinning());
    }

    // Each list of criteria through the panel, against the rows read by hand.
    void criteriaReadInOrderAgainstAnOracle()
    {
        TestAccount account;
        const QStringList campaigns = seedReaders(
            account, {QStringLiteral("Winter sale"), QStringLiteral("Spring news"), QStringLiteral("Summer")},
            sixtyReaders());
        QCOMPARE(campaigns.size(), 3);
        FakeNavigator navigator;
        const auto report = showReport(navigator, account.context);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        GlobalReportRecipientsViewController* tab = openRecipients(*report, 60);
        QVERIFY(tab);
        const GlobalReportManager& manager = *account.manager();

        // Pairs the criteria given to the panel with a predicate written by hand over the same
        // rows, so the expected addresses don't come from the filtering under test. The name is
        // the message shown when a case fails.
        struct Case
        {
            const char* name;
            ReportViewController::Criteria criteria;
            std::function<bool(const Row&)> passes;
        };
        const QString spring = campaigns.at(1);
        // The arguments of criterion are the kind, 0 for "and" or 1 for "or", the operation, then
        // one or two operands. In the first case a shop.fr reader without the spring campaign is
        // left out; were "and" to bind before "or", that reader would stay. "SHOP.FR" against
        // lower-case addresses also requires the case to be ignored. Both bounds of "between"
        // count: 2 and 5 clicks pass, 6 pass only with link 1.
        const QList<Case> cases{
            // A or B and C is (A ∪ B) ∩ C; the first criterion's "or" plays no part.
            {"(A or B) and C",
             {criterion(0, 1, 5, QStringLiteral("SHOP.FR")), criterion(5, 1, 4, QStringLiteral("4")),
              criterion(4, 0, {}, spring)},
             [&](const Row& row) {
                 return (row.email.endsWith(QStringLiteral("shop.fr")) || row.clickCount >= 4) &&
                        row.campaignIDs.contains(spring);
             }},
            // A list criterion keeps those who did not come from the list.
            {"not from the list",
             {criterion(7, 0, {}, QStringLiteral("L0"))},
             [](const Row& row) { return !row.listIDs.contains(QStringLiteral("L0")); }},
            {"opened none",
             {criterion(10, 0, {}, ReportAllCampaignsKey)},
             [](const Row& row) { return row.campaignIDsOpen.isEmpty(); }},
            {"clicks between 2 and 5, or the blog",
             {criterion(5, 0, 7, QStringLiteral("2"), QStringLiteral("5")), criterion(1, 1, {}, QStringLiteral("1"))},
             [](const Row& row) { return (row.clickCount >= 2 && row.clickCount <= 5) || row.urlIDs.contains(1); }},
            // Between without its upper bound keeps everybody.
            {"between without a bound",
             {criterion(6, 0, 7, QStringLiteral("2"), QString())},
             [](const Row&) { return true; }},
        };
        // One tab serves all the cases, so each list of criteria has to take the place of the one
        // before it; a criterion left over would change the rows and fail the next case.
        for (const Case& test : cases) {
            // The wait is on this counter and not on the rows, which still show the previous case
            // until the new criteria are applied.
            const int before = tab->filterViewController()->model()->refreshesApplied();
            tab->useCritrerions(test.criteria);
            QTRY_VERIFY2_WITH_TIMEOUT(tab->filterViewController()->model()->refreshesApplied() > before, test.name,
                                      10'000);
            const QStringList expected = addressesWhere(manager, test.passes);
            // Each list narrows the rows, but the one that keeps everybody.
            QVERIFY2((!expected.isEmpty() && expected.size() < 60) || QByteArray(test.name).startsWith("between"),
                     test.name);
            QCOMPARE(shownAddresses(*tab), expected);
            // The wording holds even when nobody is left out: the last case must read "60 selected
            // out of 60 recipients", not the plain "60 recipients" of a tab without criteria.
            QCOMPARE(tab->tableViewController()->titleTableView()->text(),
                     QStringLiteral("%1 selected out of 60 recipients").arg(expected.size()));
            // The loop variable is a reference into the list, so comparing addresses picks out the
            // first case and the screen is grabbed once.
            if (&test == &cases.first())
                QVERIFY(!grabScreen(report->view(), QStringLiteral("global_report_filters")).isEmpty());
        }
    }

    void campaignChoicesOnlyWithTwoCampaignsOrMore()
    {
        // The account is declared inside the loop, so the round with three campaigns doesn't find
        // the campaign of the first round.
        for (const int count : {1, 3}) {
            TestAccount account;
            QStringList names;
            for (int c = 0; c < count; ++c)
                names << QStringLiteral("Campaign %1").arg(c + 1);
            const QStringList campaigns = seedReaders(account, names, sixtyReaders());
            QCOMPARE(campaigns.size(), count);
            FakeNavigator navigator;
            const auto report = showReport(navigator, account.context);
            QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
            GlobalReportRecipientsViewController* tab = openRecipients(*report, 60);
            QVERIFY(tab);
            CampaignReportFilterRecipientsViewController* panel = tab->filterViewController();
            panel->setFilterMenuOpen(true);
            panel->actionAddCriterion();
            Editor* editor = panel->criterions().first();
            const QList<qint64> kinds = editor->offeredKinds();
            // Kinds 4 and 6 are offered with three campaigns and absent with one, where they could
            // not tell readers apart.
            QCOMPARE(kinds.contains(4), count > 1);
            QCOMPARE(kinds.contains(6), count > 1);
            // The campaign kinds offer the period's campaigns, with "all" only beside others.
            choose(editor->kindScrollButton(), 3);
            const QVariantList keys = editor->primaryOperationScrollButton()->keys();
            // With a single campaign the menu is hidden, and the saved criterion must still name
            // that campaign as its operand though nobody chose it. isVisibleTo asks about the menu
            // within its editor, whether or not the editor itself is on screen.
            QCOMPARE(editor->primaryOperationScrollButton()->isVisibleTo(editor), count > 1);
            QCOMPARE(keys.contains(ReportAllCampaignsKey), count > 1);
            if (count == 1)
                QCOMPARE(editor->saveCriterion()->PrimaryOperand(), campaigns.first());
            else
                for (const QString& campaign : campaigns)
                    QVERIFY(keys.contains(campaign));
            // The lists and links of the period.
            choose(editor->kindScrollButton(), 7);
            QCOMPARE(editor->primaryOperationScrollButton()->keys().size(), 2);
            choose(editor->kindScrollButton(), 18);
            QVariantList linkKinds = editor->primaryOperationScrollButton()->keys();
            // The order of the menu is not what is checked here. The keys are variants, so they
            // are sorted as numbers before the comparison.
            std::sort(linkKinds.begin(), linkKinds.end(),
                      [](const QVariant& a, const QVariant& b) { return a.toLongLong() < b.toLongLong(); });
            QCOMPARE(linkKinds, (QVariantList{3, 20}));
        }
    }

    void savedFiltersLiveInTheGlobalActivityDatabase()
    {
        TestAccount account;
        QVERIFY(!seedReaders(account, {QStringLiteral("Winter sale"), QStringLiteral("Spring news")}, sixtyReaders())
                     .isEmpty());
        // A filter stored with an identifier that holds quotes: its criteria are its own.
        ActivityGlobalFilterStatEntity odd;
        // Pasted between quotes into a query, this text would close the string and make the
        // condition true for every row: loading the filter would bring in the criteria of the
        // others, and deleting it would take theirs away. The counts below would show either.
        odd.setValue(QStringLiteral("ID"), QStringLiteral("x' OR '1'='1"));
        odd.setDisplayName(QStringLiteral("Odd"));
        auto oddCriterion = criterion(0, 0, 4, QStringLiteral("mail.org"));
        {
            // Stored before the report exists and through a repository that ends with this block,
            // so the panel can know this filter only from the database.
            ActivityGlobalRepository repository(globalreport::Account);
            QVERIFY(repository.saveFilterStat(odd, {oddCriterion}));
        }
        FakeNavigator navigator;
        const auto report = showReport(navigator, account.context);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        GlobalReportRecipientsViewController* tab = openRecipients(*report, 60);
        QVERIFY(tab);
        CampaignReportFilterRecipientsViewController* panel = tab->filterViewController();
        panel->setFilterMenuOpen(true);
        // The saved filters are read off the GUI thread, so the button is waited for rather than
        // checked at once. The odd filter stored above gives it something to load.
        QTRY_VERIFY_WITH_TIMEOUT(panel->loadFilterScrollButton()->isEnabled(), 20'000);

        // Two criteria saved under a name.
        tab->useCritrerions({criterion(0, 0, 5, QStringLiteral("shop.fr")), criterion(5, 1, 3, QStringLiteral("3"))});
        QVERIFY(askAndWait(panel, [&] { panel->saveFilterWithName(QStringLiteral("Shop readers"), false); }));
        // Kept as a string, because the current filter changes with the next save and load and is
        // null after a deletion.
        const QString first = panel->model()->currentFilter()->ID().toString();
        // The odd filter and this one. Through the test the filters go 1, 2, 3, 2, 1 and their
        // criteria 1, 3, 5, 3, 2.
        QCOMPARE(filterRows(QStringLiteral("SELECT COUNT(*) FROM FilterStat")), 2);
        QCOMPARE(criteriaRowsOf(first), 2);

        // Save as: a second filter with copies of the criteria under new identifiers.
        QVERIFY(askAndWait(panel, [&] { panel->saveFilterWithName(QStringLiteral("Shop readers 2"), true); }));
        const QString second = panel->model()->currentFilter()->ID().toString();
        QVERIFY(second != first);
        QCOMPARE(filterRows(QStringLiteral("SELECT COUNT(*) FROM FilterStat")), 3);
        QCOMPARE(criteriaRowsOf(second), 2);
        // Joined on the identifier: 0 means that the two filters share no criterion row, so
        // removing the criteria of one cannot touch the other's.
        QCOMPARE(filterRows(QStringLiteral("SELECT COUNT(*) FROM FilterStatCriterion a JOIN FilterStatCriterion b "
                                           "ON a.ID = b.ID WHERE a.FilterStat_ID = ? AND b.FilterStat_ID = ?"),
                            {first, second}),
                 0);
        // Joined on the content: the order number keeps the first criterion from pairing with the
        // second, so 2 means that each one found its own copy.
        QCOMPARE(filterRows(QStringLiteral("SELECT COUNT(*) FROM FilterStatCriterion a JOIN FilterStatCriterion b "
                                           "ON a.NumOrder = b.NumOrder AND a.Kind = b.Kind AND a.Operator = b.Operator "
                                           "AND a.PrimaryOperand = b.PrimaryOperand "
                                           "WHERE a.FilterStat_ID = ? AND b.FilterStat_ID = ?"),
                            {first, second}),
                 2);
        QCOMPARE(panel->model()->filterNames(), (QStringList{QStringLiteral("Odd"), QStringLiteral("Shop readers"),
                                                             QStringLiteral("Shop readers 2")}));

        // The odd filter loads its own criterion only.
        QVERIFY(askAndWait(panel, [&] { panel->loadFilter(odd.ID().toString()); }));
        QCOMPARE(panel->criterions().size(), 1);
        QCOMPARE(panel->allCriterions().first()->PrimaryOperand(), QStringLiteral("mail.org"));

        // Deleting the copy removes its row and its criteria, and nothing else.
        QVERIFY(askAndWait(panel, [&] { panel->loadFilter(second); }));
        // confirmDeleteAll works on the filter now loaded, hence the load of the copy just before;
        // the odd filter was the current one until then.
        QCOMPARE(panel->criterions().size(), 2);
        QVERIFY(askAndWait(panel, [&] { panel->confirmDeleteAll(); }));
        QVERIFY(!panel->model()->currentFilter());
        QCOMPARE(panel->criterions().size(), 0);
        QCOMPARE(filterRows(QStringLiteral("SELECT COUNT(*) FROM FilterStat WHERE ID = ?"), {second}), 0);
        QCOMPARE(criteriaRowsOf(second), 0);
        // Two criteria of the first filter and one of the odd filter. Counting the whole table
        // also shows rows left behind or removed by mistake under another identifier.
        QCOMPARE(filterRows(QStringLiteral("SELECT COUNT(*) FROM FilterStatCriterion")), 3);

        // Deleting the odd one leaves the first whole.
        QVERIFY(askAndWait(panel, [&] { panel->loadFilter(odd.ID().toString()); }));
        QVERIFY(askAndWait(panel, [&] { panel->confirmDeleteAll(); }));
        QCOMPARE(filterRows(QStringLiteral("SELECT COUNT(*) FROM FilterStat")), 1);
        QCOMPARE(criteriaRowsOf(first), 2);
        QCOMPARE(filterRows(QStringLiteral("SELECT COUNT(*) FROM FilterStatCriterion")), 2);
    }
};

// Supplies main with the application object that widgets need. The .moc included after it holds
// the meta-object code of the class above, which is declared in a .cpp and not in a header.
QTEST_MAIN(tst_GlobalRecipientFilters)
#include "tst_GlobalRecipientFilters.moc"
