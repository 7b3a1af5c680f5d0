// The recipients filter panel: criteria applied once, a second after the last of quick
// edits, on its worker; saved filters written to and read back from the account's
// statistics store in their order, off the GUI thread; a store that fails is reported
// and what is shown stays what is stored; a second store request while one is on its way
// is refused and told, and a later choice of criteria wins over a read still on its way;
// and the panel with three criteria as a person sees it.
#include "InAnEvent.h"
#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include "core/Clock.h"
#include "core/Strings.h"
#include "statistics/ActivityGlobalEntities.h"
#include "statistics/ActivityGlobalRepository.h"
#include "ui/reports/CampaignReportFilterRecipientsViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

namespace {

using Panel = CampaignReportFilterRecipientsViewController;
using Editor = ReportFilterCriterionRecipientsViewController;

const QDateTime kMorning(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);

// Plays the recipients tab: twenty addresses, the last filtering kept.
struct Tab : CampaignReportFilterRecipientsViewControllerDelegate
{
    std::shared_ptr<const Rows> rows;
    int applied = 0;
    Indexes kept;

    Tab()
    {
        Rows list;
        for (int i = 0; i < 20; ++i) {
            ReportRecipientTableViewEntity row;
            row.email = QStringLiteral("reader%1@%2").arg(i).arg(i % 2 ? "shop.fr" : "mail.org");
            row.clickCount = i % 4;
            row.openCount = i % 3;
            list.append(row);
        }
        rows = std::make_shared<const Rows>(list);
    }
    void openingFilterMenu(bool) override {}
    void updateCriterion() override {}
    ReportFilterChoices filterChoices() const override
    {
        ReportFilterChoices choices;
        choices.campaignNames.insert(QStringLiteral("C1"), QStringLiteral("Winter sale"));
        choices.lists.insert(QStringLiteral("L1"), QStringLiteral("Clients"));
        choices.links = {{4, QStringLiteral("https://atelier.example/shop")}};
        return choices;
    }
    std::shared_ptr<const Rows> rowsToFilter() const override { return rows; }
    void refreshDataWithCriterions(const std::shared_ptr<const Rows>&, Indexes positions) override
    {
        ++applied;
        kept = std::move(positions);
    }
};

// A store that answers as told, on the thread that asks; held, each operation waits
// until the test lets it through.
struct FakeStore : ReportFilterStore
{
    std::atomic<bool> fails = false;
    std::atomic<bool> readFails = false;
    std::atomic<bool> held = false;
    QSemaphore gate;

    // A store held on the GUI thread would hold it for good: the wait has an end.
    void pass()
    {
        if (held)
            gate.tryAcquire(1, 20'000);
    }
    std::optional<QList<Filter>> allFilters() override
    {
        pass();
        return QList<Filter>();
    }
    // Every filter holds one criterion, its text "stored".
    std::optional<Criteria> criteriaOf(const QString& filterID) override
    {
        pass();
        if (readFails)
            return std::nullopt;
        auto row = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
        row->setKind(0);
        row->setPrimaryOperation(4);
        row->setPrimaryOperand(QStringLiteral("stored"));
        row->setFilterStat_ID(filterID);
        return Criteria{row};
    }
    bool save(ActivityGlobalFilterStatEntity&, const Criteria&) override
    {
        pass();
        return !fails;
    }
    bool remove(const ActivityGlobalFilterStatEntity&) override
    {
        pass();
        return !fails;
    }
    // Lets a held operation through, and holds none from now on.
    void open()
    {
        held = false;
        gate.release(8);
    }
};

// The panel's store operation has answered.
bool storeAnswered(const Panel& panel)
{
    return QTest::qWaitFor([&panel] { return !panel.model()->isBusy(); }, 20'000);
}

// A request made from an event, as a click makes it, then its answer awaited.
bool askAndWait(const Panel& panel, const std::function<void()>& request)
{
    return runInAnEvent(request) && storeAnswered(panel);
}

void choose(ScrollButton* menu, const QVariant& key)
{
    menu->selectItemWithKey(key);
    menu->selectedItem();
}

// A criterion typed as a person does: its kind, its action and its text.
void typeCriterion(Editor* editor, qint64 kind, qint64 action, const QString& text)
{
    choose(editor->kindScrollButton(), kind);
    choose(editor->primaryOperationScrollButton(), action);
    editor->primaryOperandTextField()->clear();
    QTest::keyClicks(editor->primaryOperandTextField(), text);
}

} // namespace

class tst_ReportFilterPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }

    void onlyTheLastOfQuickEditsFilters()
    {
        const Clock::ScopedClock clock(kMorning);
        Tab tab;
        Panel panel(std::make_shared<FakeStore>(), &tab);
        // The saved filters' controls wait for the store's list.
        QVERIFY(storeAnswered(panel));
        panel.setFilterMenuOpen(true);
        QVERIFY(panel.addCriterionButton()->isVisibleTo(&panel));
        QVERIFY(!panel.saveScrollButton()->isEnabled());
        panel.actionAddCriterion();
        QCOMPARE(panel.filterMenuButton()->countCriterion(), 1);
        QVERIFY(!panel.addCriterionButton()->isVisibleTo(&panel));
        QVERIFY(panel.saveScrollButton()->isEnabled());
        // Adding alone filters nothing.
        QVERIFY(!panel.model()->isRefreshPending());

        Editor* editor = panel.criterions().first();
        choose(editor->primaryOperationScrollButton(), 4); // contains
        for (const char* typed : {"m", "ma", "sh"}) {
            editor->primaryOperandTextField()->clear();
            QTest::keyClicks(editor->primaryOperandTextField(), QString::fromLatin1(typed));
            Clock::advance(300);
        }
        Clock::advance(999 - 300);
        QCoreApplication::processEvents();
        QCOMPARE(tab.applied, 0);
        Clock::advance(1);
        QTRY_COMPARE_WITH_TIMEOUT(tab.applied, 1, 5000);
        QTest::qWait(100);
        QCOMPARE(tab.applied, 1);
        Tab::Indexes odd;
        for (int i = 1; i < 20; i += 2)
            odd.push_back(i);
        QCOMPARE(tab.kept, odd);

        // Removing the criterion brings everybody back a second later.
        panel.removeCriterion(editor);
        QCOMPARE(panel.filterMenuButton()->countCriterion(), 0);
        Clock::advance(1000);
        QTRY_COMPARE_WITH_TIMEOUT(tab.applied, 2, 5000);
        QCOMPARE(tab.kept.size(), size_t(20));
    }

    void savedFiltersComeBackInTheirOrder()
    {
        TemporaryHome home;
        const QString account = QStringLiteral("acc1");
        Tab tab;
        {
            Panel panel(ReportFilterStore::forAccount(account), &tab);
            QVERIFY(storeAnswered(panel));
            QVERIFY(!panel.loadFilterScrollButton()->isEnabled());
            panel.setFilterMenuOpen(true);
            for (int i = 0; i < 3; ++i)
                panel.actionAddCriterion();
            typeCriterion(panel.criterions().at(0), 0, 5, QStringLiteral("shop.fr"));
            choose(panel.criterions().at(1)->kindScrollButton(), 7);
            panel.criterions().at(1)->actionSwitchAndOr(panel.criterions().at(1)->orButton());
            typeCriterion(panel.criterions().at(2), 5, 3, QStringLiteral("1"));
            QVERIFY(askAndWait(panel, [&] { panel.saveFilterWithName(QStringLiteral("Shop readers"), false); }));
            QVERIFY(panel.errorLabel()->isHidden());
            QCOMPARE(panel.model()->filterNames(), QStringList{QStringLiteral("Shop readers")});
            QVERIFY(panel.deleteFilterButton()->isEnabled());
        }
        // Another panel (the global report's, or this one made again) lists it and
        // loads the same criteria, in the same order.
        Panel panel(ReportFilterStore::forAccount(account), &tab);
        QTRY_VERIFY_WITH_TIMEOUT(panel.loadFilterScrollButton()->isEnabled(), 20'000);
        const QString filterID = panel.model()->filters().first()->ID().toString();
        QVERIFY(askAndWait(panel, [&] { choose(panel.loadFilterScrollButton(), filterID); }));
        QCOMPARE(panel.criterions().size(), 3);
        const Panel::Criteria criteria = panel.allCriterions();
        QCOMPARE(criteria.at(0)->Kind(), 0);
        QCOMPARE(criteria.at(0)->PrimaryOperation(), 5);
        QCOMPARE(criteria.at(0)->PrimaryOperand(), QStringLiteral("shop.fr"));
        QCOMPARE(criteria.at(1)->Kind(), 7);
        QCOMPARE(criteria.at(1)->PrimaryOperand(), QStringLiteral("L1"));
        QCOMPARE(criteria.at(1)->Operator(), 1);
        QCOMPARE(criteria.at(2)->Kind(), 5);
        QCOMPARE(criteria.at(2)->PrimaryOperand(), QStringLiteral("1"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(criteria.at(i)->NumOrder(), i);
        QVERIFY(panel.criterions().at(1)->orButton()->isChecked());

        // Save as: a new filter with copies; the first keeps its rows.
        QVERIFY(askAndWait(panel, [&] { panel.saveFilterWithName(QStringLiteral("Shop readers 2"), true); }));
        QCOMPARE(panel.model()->filters().size(), 2);
        const QString copyID = panel.model()->currentFilter()->ID().toString();
        QVERIFY(copyID != filterID);
        {
            ActivityGlobalRepository repository(account);
            const auto first = repository.criteriaOfFilterStat(filterID);
            QCOMPARE(first.size(), 3);
            const auto second = repository.criteriaOfFilterStat(copyID);
            QCOMPARE(second.size(), 3);
            QVERIFY(first.at(0)->ID() != second.at(0)->ID());
            // The rows shown edit the copies.
            QCOMPARE(panel.allCriterions().at(0)->ID(), second.at(0)->ID());
        }

        // Deleting the chosen filter takes it out of the store and the menu.
        QVERIFY(askAndWait(panel, [&] { panel.confirmDeleteAll(); }));
        QCOMPARE(panel.criterions().size(), 0);
        QCOMPARE(panel.model()->filterNames(), QStringList{QStringLiteral("Shop readers")});
        QVERIFY(!panel.model()->currentFilter());

        // Criteria written out of their order come back in their list order.
        ActivityGlobalFilterStatEntity stored;
        stored.setDisplayName(QStringLiteral("Written backwards"));
        Panel::Criteria backwards;
        for (const qint64 order : {2, 0, 1}) {
            auto row = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
            row->setNumOrder(order);
            row->setKind(0);
            row->setPrimaryOperation(1);
            row->setPrimaryOperand(QStringLiteral("reader%1@mail.org").arg(order));
            row->setFilterStat_ID(stored.ID().toString());
            backwards.append(row);
        }
        ActivityGlobalRepository repository(account);
        QVERIFY(repository.insertOrReplaceFilterStat(stored));
        QVERIFY(repository.insertOrReplaceBulkFilterStatCriterion(backwards));
        QVERIFY(askAndWait(panel, [&] { QVERIFY(panel.model()->loadFilters()); }));
        QCOMPARE(panel.model()->filters().size(), 2);
        QVERIFY(askAndWait(panel, [&] { panel.loadFilter(stored.ID().toString()); }));
        const Panel::Criteria ordered = panel.allCriterions();
        QCOMPARE(ordered.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(ordered.at(i)->PrimaryOperand(), QStringLiteral("reader%1@mail.org").arg(i));
    }

    void aStoreThatFailsIsReported()
    {
        Tab tab;
        auto store = std::make_shared<FakeStore>();
        store->fails = true;
        Panel panel(store, &tab);
        QVERIFY(storeAnswered(panel));
        panel.setFilterMenuOpen(true);
        panel.actionAddCriterion();
        QSignalSpy failed(panel.model(), &ReportRecipientsFilterModel::storeFailed);
        QVERIFY(askAndWait(panel, [&] { panel.saveFilterWithName(QStringLiteral("Never kept"), false); }));
        QCOMPARE(failed.count(), 1);
        QVERIFY(panel.errorLabel()->isVisibleTo(&panel));
        QCOMPARE(panel.errorLabel()->text(), QStringLiteral("The filter could not be saved."));
        // The panel shows what is stored: no filter, none chosen.
        QVERIFY(panel.model()->filters().isEmpty());
        QVERIFY(!panel.model()->currentFilter());
        QVERIFY(!panel.loadFilterScrollButton()->isEnabled());

        // A filter the store will not delete stays, with its criteria.
        store->fails = false;
        QVERIFY(askAndWait(panel, [&] { panel.saveFilterWithName(QStringLiteral("Kept"), false); }));
        QCOMPARE(panel.model()->filters().size(), 1);
        store->fails = true;
        QVERIFY(askAndWait(panel, [&] { panel.confirmDeleteAll(); }));
        QCOMPARE(failed.count(), 2);
        QCOMPARE(panel.errorLabel()->text(), QStringLiteral("The filter could not be deleted."));
        QCOMPARE(panel.model()->filters().size(), 1);
        QVERIFY(panel.model()->currentFilter());
        QCOMPARE(panel.criterions().size(), 1);

        // A filter whose criteria cannot be read: told, and the rows and the choice stay.
        const QString kept = panel.model()->currentFilter()->ID().toString();
        typeCriterion(panel.criterions().first(), 0, 4, QStringLiteral("typed"));
        store->readFails = true;
        QVERIFY(askAndWait(panel, [&] { panel.loadFilter(kept); }));
        QCOMPARE(failed.count(), 3);
        QCOMPARE(panel.errorLabel()->text(), QStringLiteral("The saved filters could not be read."));
        QVERIFY(panel.errorLabel()->isVisibleTo(&panel));
        QCOMPARE(panel.criterions().size(), 1);
        QCOMPARE(panel.allCriterions().first()->PrimaryOperand(), QStringLiteral("typed"));
        QCOMPARE(panel.model()->currentFilter()->ID().toString(), kept);
    }

    void aSecondRequestWaitsForTheStoresAnswer_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("en") << QStringLiteral("en")
                            << QStringLiteral("A filter is still being read or written: try again in a moment.");
        QTest::newRow("fr") << QStringLiteral("fr")
                            << QStringLiteral("Un filtre est encore en cours de lecture ou d’enregistrement : "
                                              "réessayez dans un instant.");
    }
    void aSecondRequestWaitsForTheStoresAnswer()
    {
        QFETCH(QString, language);
        QFETCH(QString, refusal);
        Strings::setLanguage(language);
        Tab tab;
        auto store = std::make_shared<FakeStore>();
        // As wide as the recipients tab of a 1024-pixel window.
        QWidget host;
        host.resize(984, 200);
        Panel panel(store, &tab, &host);
        // The store opens whatever the outcome: nothing it holds outlives the test.
        const auto release = qScopeGuard([&] { store->open(); });
        QVERIFY(storeAnswered(panel));
        panel.setFilterMenuOpen(true);
        panel.actionAddCriterion();
        typeCriterion(panel.criterions().first(), 0, 4, QStringLiteral("shop.fr"));
        panel.resize(984, panel.panelHeight());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        // A save on its way: the saved filters' controls wait for its answer, and a
        // second save is refused with a word for the person.
        store->held = true;
        QVERIFY(runInAnEvent([&] { panel.saveFilterWithName(QStringLiteral("First"), false); }));
        QVERIFY(panel.model()->isBusy());
        for (QWidget* control : std::initializer_list<QWidget*>{panel.saveScrollButton(), panel.deleteButton()})
            QVERIFY(!control->isEnabled());
        QVERIFY(runInAnEvent([&] { panel.saveFilterWithName(QStringLiteral("Second"), false); }));
        QCOMPARE(panel.errorLabel()->text(), refusal);
        QVERIFY(panel.errorLabel()->isVisibleTo(&panel));
        QVERIFY(!grabScreen(&host, QStringLiteral("report_filter_panel_busy_") + language).isEmpty());
        store->gate.release();
        QVERIFY(storeAnswered(panel));
        QCOMPARE(panel.model()->filterNames(), QStringList{QStringLiteral("First")});
        QVERIFY(panel.errorLabel()->isHidden());
        QVERIFY(panel.saveScrollButton()->isEnabled() && panel.loadFilterScrollButton()->isEnabled());
        const QString first = panel.model()->currentFilter()->ID().toString();

        // Choosing the filter, then criteria handed over while its criteria are on their
        // way: the criteria handed over stay.
        QVERIFY(runInAnEvent([&] { panel.loadFilter(first); }));
        QVERIFY(panel.model()->isBusy() && !panel.loadFilterScrollButton()->isEnabled());
        auto handed = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
        handed->setKind(0);
        handed->setPrimaryOperation(4);
        handed->setPrimaryOperand(QStringLiteral("handed"));
        QVERIFY(runInAnEvent([&] { panel.useCritrerions({handed}); }));
        store->gate.release();
        QVERIFY(storeAnswered(panel));
        QCOMPARE(panel.criterions().size(), 1);
        QCOMPARE(panel.allCriterions().first()->PrimaryOperand(), QStringLiteral("handed"));

        // Chosen again with nothing after it, the stored criteria come.
        store->open();
        QVERIFY(askAndWait(panel, [&] { panel.loadFilter(first); }));
        QCOMPARE(panel.criterions().size(), 1);
        QCOMPARE(panel.allCriterions().first()->PrimaryOperand(), QStringLiteral("stored"));
        Strings::setLanguage(QStringLiteral("en"));
    }

    void threeCriteriaAsAPersonSeesThem()
    {
        Tab tab;
        QWidget host;
        host.resize(1100, 260);
        Panel panel(std::make_shared<FakeStore>(), &tab, &host);
        panel.setFilterMenuOpen(true);
        for (int i = 0; i < 3; ++i)
            panel.actionAddCriterion();
        typeCriterion(panel.criterions().at(0), 0, 4, QStringLiteral("shop.fr"));
        choose(panel.criterions().at(1)->kindScrollButton(), 7);
        panel.criterions().at(1)->actionSwitchAndOr(panel.criterions().at(1)->orButton());
        choose(panel.criterions().at(2)->kindScrollButton(), 5);
        choose(panel.criterions().at(2)->primaryOperationScrollButton(), 7);
        QTest::keyClicks(panel.criterions().at(2)->primaryOperandTextField(), QStringLiteral("1"));
        QTest::keyClicks(panel.criterions().at(2)->secondaryOperandTextField(), QStringLiteral("3"));
        panel.resize(1100, panel.panelHeight());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(panel.panelHeight(), Panel::kHeaderHeight + Panel::kControlsHeight + Panel::kAddBarHeight + 3 * 40);
        QCOMPARE(panel.filterMenuButton()->countCriterion(), 3);
        // The first row has no And/Or; the others do.
        QVERIFY(!panel.criterions().at(0)->andButton()->isVisibleTo(&panel));
        QVERIFY(panel.criterions().at(1)->orButton()->isVisibleTo(&panel));
        QVERIFY(!grabScreen(&host, QStringLiteral("report_filter_panel_three")).isEmpty());

        // Five rows: four show, the list scrolls.
        panel.actionAddCriterion();
        panel.actionAddCriterion();
        QCOMPARE(panel.scrollView()->height(), 160);
        QTRY_COMPARE(panel.scrollView()->widget()->height(), 200);
    }
};

QTEST_MAIN(tst_ReportFilterPanel)
#include "tst_ReportFilterPanel.moc"
