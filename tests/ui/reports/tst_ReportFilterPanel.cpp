// The recipients filter panel: criteria applied once, a second after the last of quick
// edits, on its worker; saved filters written to and read back from the account's
// statistics store in their order; a store that fails is reported and what is shown
// stays what is stored; and the panel with three criteria as a person sees it.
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
#include <QSignalSpy>
#include <QTest>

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

// A store that answers as told.
struct FakeStore : ReportFilterStore
{
    bool fails = false;
    std::optional<QList<Filter>> allFilters() override { return QList<Filter>(); }
    std::optional<Criteria> criteriaOf(const QString&) override { return Criteria(); }
    bool save(ActivityGlobalFilterStatEntity&, const Criteria&) override { return !fails; }
    bool remove(const ActivityGlobalFilterStatEntity&) override { return !fails; }
};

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
            QVERIFY(!panel.loadFilterScrollButton()->isEnabled());
            panel.setFilterMenuOpen(true);
            for (int i = 0; i < 3; ++i)
                panel.actionAddCriterion();
            typeCriterion(panel.criterions().at(0), 0, 5, QStringLiteral("shop.fr"));
            choose(panel.criterions().at(1)->kindScrollButton(), 7);
            panel.criterions().at(1)->actionSwitchAndOr(panel.criterions().at(1)->orButton());
            typeCriterion(panel.criterions().at(2), 5, 3, QStringLiteral("1"));
            panel.saveFilterWithName(QStringLiteral("Shop readers"), false);
            QVERIFY(panel.errorLabel()->isHidden());
            QCOMPARE(panel.model()->filterNames(), QStringList{QStringLiteral("Shop readers")});
            QVERIFY(panel.deleteFilterButton()->isEnabled());
        }
        // Another panel (the global report's, or this one made again) lists it and
        // loads the same criteria, in the same order.
        Panel panel(ReportFilterStore::forAccount(account), &tab);
        QVERIFY(panel.loadFilterScrollButton()->isEnabled());
        const QString filterID = panel.model()->filters().first()->ID().toString();
        choose(panel.loadFilterScrollButton(), filterID);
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
        panel.saveFilterWithName(QStringLiteral("Shop readers 2"), true);
        QCOMPARE(panel.model()->filters().size(), 2);
        QVERIFY(panel.model()->currentFilter()->ID().toString() != filterID);
        const auto first = panel.model()->criteriaOfFilter(filterID);
        QVERIFY(first && first->size() == 3);
        const auto second = panel.model()->criteriaOfFilter(panel.model()->currentFilter()->ID().toString());
        QVERIFY(second && second->size() == 3);
        QVERIFY(first->at(0)->ID() != second->at(0)->ID());

        // Deleting the chosen filter takes it out of the store and the menu.
        panel.confirmDeleteAll();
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
        QVERIFY(panel.model()->loadFilters());
        panel.loadFilter(stored.ID().toString());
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
        panel.setFilterMenuOpen(true);
        panel.actionAddCriterion();
        QSignalSpy failed(panel.model(), &ReportRecipientsFilterModel::storeFailed);
        panel.saveFilterWithName(QStringLiteral("Never kept"), false);
        QCOMPARE(failed.count(), 1);
        QVERIFY(panel.errorLabel()->isVisibleTo(&panel));
        QCOMPARE(panel.errorLabel()->text(), QStringLiteral("The filter could not be saved."));
        // The panel shows what is stored: no filter, none chosen.
        QVERIFY(panel.model()->filters().isEmpty());
        QVERIFY(!panel.model()->currentFilter());
        QVERIFY(!panel.loadFilterScrollButton()->isEnabled());

        // A filter the store will not delete stays, with its criteria.
        store->fails = false;
        panel.saveFilterWithName(QStringLiteral("Kept"), false);
        QCOMPARE(panel.model()->filters().size(), 1);
        store->fails = true;
        panel.confirmDeleteAll();
        QCOMPARE(failed.count(), 2);
        QCOMPARE(panel.model()->filters().size(), 1);
        QVERIFY(panel.model()->currentFilter());
        QCOMPARE(panel.criterions().size(), 1);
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
