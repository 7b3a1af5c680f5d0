// The result view of a campaign's recipients on real campaign databases: the included
// and excluded grids' moves (many rows behind the lock), deletion with its question,
// context menus and the Delete key, sorting, the fields' column order, a recipient added
// by hand, the selection menu, and the title bar's counts, notice and reset.
#include "RecipientsFixture.h"
#include "RefusedWrites.h"
#include "ScreenGrab.h"
#include "core/Strings.h"
#include "ui/kit/OverflowRow.h"
#include "ui/kit/ShownTexts.h"
#include "ui/recipients/RecipientRowModel.h"
#include "ui/recipients/RecipientsResultView.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

using namespace recipientsfixture;

namespace {

// Selects rows [first, last] of the grid.
void selectRows(QTableView* grid, int first, int last)
{
    // Covers every column from the first to the last, because Qt counts a row as selected only
    // when all its cells are. Both ends are included, and any earlier selection is dropped.
    QAbstractItemModel* model = grid->model();
    grid->selectionModel()->select(QItemSelection(model->index(first, 0), model->index(last, model->columnCount() - 1)),
                                   QItemSelectionModel::ClearAndSelect);
}

// Takes any list of pointers to records, included or excluded. The result has no order and no
// duplicates, so comparing its size with a number of records also reveals one that is held twice.
QSet<QString> idsOf(const auto& records)
{
    QSet<QString> ids;
    for (const auto& record : records)
        ids.insert(idOf(*record));
    return ids;
}

// Reads what the grid displays, row by row in its present order, and not what the campaign holds.
QStringList emailsOf(RecipientRowModel* model)
{
    QStringList emails;
    for (int row = 0; row < model->rowCount(); ++row)
        emails << model->data(model->index(row, RecipientRowModel::EmailColumn), Qt::DisplayRole).toString();
    return emails;
}

} // namespace

// Each test opens its own campaign through the fixture, acts on the view as a person would, by
// selection, keys, menus and popins, and then checks the two models, the campaign's collections
// and, where it matters, what is stored after a save.
class tst_RecipientsResultView : public QObject
{
    Q_OBJECT

private:
    Fixture m_fixture;

private slots:
    void init() { QVERIFY(m_fixture.setUp()); }
    void cleanup() { m_fixture.tearDown(); }

    void manyRowsMoveBehindTheLockAndTheSaveKeepsThePartition()
    {
        // The bound recipient counts among the 1000 and stands in row 0, as the checks at the end
        // confirm.
        const auto campaign = m_fixture.openCampaign({.included = 1000, .bound = 1});
        QVERIFY(campaign);
        const auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        RecipientsResultView* result = view.get();

        // 100 rows move at once, without the lock.
        selectRows(result->includedGrid(), 900, 999);
        result->excludeSelection();
        QVERIFY(!result->isLocked());
        QCOMPARE(campaign->recipientExcludeObjects().size(), 100);

        // 102 rows asked, the bound first one among them: 101 move behind the lock.
        selectRows(result->includedGrid(), 0, 101);
        result->excludeSelection();
        QVERIFY(result->isLocked());
        grabScreen(result, QStringLiteral("recipients_result_locked"));
        // The move goes on after the call, so the event loop must run until the lock is lifted.
        // Counting rows earlier would read a state halfway through.
        QTRY_VERIFY_WITH_TIMEOUT(!result->isLocked(), kWaitMs);
        // 1000 less 100 less 101 leaves 799 included, and 100 and 101 make 201 excluded.
        QCOMPARE(result->includedModel()->rowCount(), 799);
        QCOMPARE(result->excludedModel()->rowCount(), 201);
        QVERIFY(!campaign->importRecipients());

        // Every recipient is in exactly one collection; the moved ones wait for removal
        // from the table they left.
        const QSet<QString> included = idsOf(campaign->recipientObjects());
        const QSet<QString> excluded = idsOf(campaign->recipientExcludeObjects());
        // No identifier in both sets and a total of 1000 together show that no recipient was lost
        // or doubled by the two moves.
        QVERIFY(!included.intersects(excluded));
        QCOMPARE(included.size() + excluded.size(), 1000);
        // Before the save the moved recipients are still stored as included, so this collection
        // must name exactly those now excluded.
        QCOMPARE(idsOf(campaign->recipientObjectsToRemove()), excluded);
        QVERIFY(included.contains(idOf(*result->includedModel()->recipientAt(0))));
        QVERIFY(RecipientRowModel::isBound(*result->includedModel()->recipientAt(0)));

        Error error;
        QVERIFY(campaign->saveWithProgress({}, &error));
        // Read again from the database, because the campaign's collections alone would not show
        // whether the save moved the records.
        QSet<QString> storedIncluded;
        QSet<QString> storedExcluded;
        campaign->repository()->enumerateRecipientsUsingBlock(
            [&](const std::shared_ptr<CampaignRecipientEntity>& r) { storedIncluded.insert(idOf(*r)); });
        campaign->repository()->enumerateExcludeRecipientsUsingBlock(
            [&](const std::shared_ptr<CampaignExcludeRecipientEntity>& r) { storedExcluded.insert(idOf(*r)); });
        QCOMPARE(storedIncluded, included);
        QCOMPARE(storedExcluded, excluded);
    }

    void givingBackAllButTheSelection()
    {
        // The excluded addresses are x0, x1 and x2 at example.com, in rows 0 to 2.
        const auto campaign = m_fixture.openCampaign({.included = 2, .excluded = 3});
        QVERIFY(campaign);
        const auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        RecipientsResultView* result = view.get();
        result->showExcluded(true);
        selectRows(result->excludedGrid(), 1, 1);
        // Row 1 is kept and the two others go back: 2 included and 2 returned make 4.
        result->includeExceptSelection();
        QCOMPARE(emailsOf(result->excludedModel()), QStringList{QStringLiteral("x1@example.com")});
        QCOMPARE(result->includedModel()->rowCount(), 4);
        // Every row selected: nothing left to give back.
        selectRows(result->excludedGrid(), 0, 0);
        result->includeExceptSelection();
        QCOMPARE(result->excludedModel()->rowCount(), 1);
        QVERIFY(!result->isLocked());
    }

    void deletingExcludedRowsAsksFirst()
    {
        const auto campaign = m_fixture.openCampaign({.included = 1, .excluded = 4});
        QVERIFY(campaign);
        const auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        RecipientsResultView* result = view.get();
        result->showExcluded(true);
        QTableView* grid = result->excludedGrid();

        // One row through the Delete key: the one-row question, declined.
        selectRows(grid, 0, 0);
        // The key goes to the grid itself. The question must be there as soon as the key has been
        // handled: nothing waits for it.
        QTest::keyClick(grid, Qt::Key_Delete);
        QVERIFY(result->deletePopin());
        QCOMPARE(result->deletePopin()->caption(),
                 Strings::text(QStringLiteral("UcCampRecipients_RemoveFromExcludeMessage"))
                     .arg(QStringLiteral("x0@example.com")));
        result->deletePopin()->cancel();
        // Declining leaves all four rows as they were.
        QCOMPARE(result->excludedModel()->rowCount(), 4);

        // Two rows through the context menu: the question names their number, accepted.
        selectRows(grid, 1, 2);
        // Identifiers are taken before the deletion, since afterwards the rows below move up and
        // the same indexes mean other recipients.
        const QString deletedA = idOf(*result->excludedModel()->recipientAt(1));
        const QString deletedB = idOf(*result->excludedModel()->recipientAt(2));
        // Actions are found by object name, which does not change with the language. The argument
        // true asks for the excluded grid's menu.
        result->contextMenu(true)->findChild<QAction*>(QStringLiteral("recipientsExcludedMenu.delete"))->trigger();
        QCOMPARE(result->deletePopin()->caption(),
                 Strings::text(QStringLiteral("UcCampRecipients_RemoveSelectionFromExcludeMessage")).arg(2));
        result->deletePopin()->ok();
        // Rows 1 and 2 held x1 and x2, so the first and the last address remain.
        QCOMPARE(emailsOf(result->excludedModel()),
                 (QStringList{QStringLiteral("x0@example.com"), QStringLiteral("x3@example.com")}));
        // Gone from both collections, waiting for the save to delete their rows.
        QCOMPARE(idsOf(campaign->recipientExcludeObjectsToRemove()), (QSet<QString>{deletedA, deletedB}));
        // A deleted recipient must not come back as an included one, which is what giving it back
        // would do.
        QVERIFY(!idsOf(campaign->recipientObjects()).contains(deletedA));
        Error error;
        QVERIFY(campaign->saveWithProgress({}, &error));
        QSet<QString> stored;
        campaign->repository()->enumerateExcludeRecipientsUsingBlock(
            [&](const std::shared_ptr<CampaignExcludeRecipientEntity>& r) { stored.insert(idOf(*r)); });
        // 4 stored less 2 deleted. The two identifiers are checked as well, because the number
        // alone would not tell which records went.
        QCOMPARE(stored.size(), 2);
        QVERIFY(!stored.contains(deletedA) && !stored.contains(deletedB));
    }

    void theDeleteKeyAndTheContextMenuOfTheIncludedGridExclude()
    {
        const auto campaign = m_fixture.openCampaign({.included = 5});
        QVERIFY(campaign);
        const auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        RecipientsResultView* result = view.get();
        QStringList included;
        // Names are compared in menu order, so a change of order or an action added to this menu
        // fails here.
        for (QAction* action : result->contextMenu(false)->actions())
            included << action->objectName();
        QCOMPARE(included, (QStringList{QStringLiteral("recipientsIncludedMenu.add"),
                                        QStringLiteral("recipientsIncludedMenu.exclude"),
                                        QStringLiteral("recipientsIncludedMenu.excludeExcept")}));
        selectRows(result->includedGrid(), 0, 0);
        // On this grid the Delete key moves the row to the excluded ones at once, without a
        // question: 5 and 0 become 4 and 1.
        QTest::keyClick(result->includedGrid(), Qt::Key_Delete);
        QCOMPARE(result->includedModel()->rowCount(), 4);
        QCOMPARE(result->excludedModel()->rowCount(), 1);
        // Row 0 of the 4 remaining rows is kept and the 3 others are excluded, which gives 1
        // included and 1 + 3 = 4 excluded.
        selectRows(result->includedGrid(), 0, 0);
        result->contextMenu(false)
            ->findChild<QAction*>(QStringLiteral("recipientsIncludedMenu.excludeExcept"))
            ->trigger();
        QCOMPARE(result->includedModel()->rowCount(), 1);
        QCOMPARE(result->excludedModel()->rowCount(), 4);
        // An excluded recipient shows as excluded by hand.
        QCOMPARE(
            campaign->recipientExcludeObjects().first()->objectForKeyedSubscript(QStringLiteral("State")).toLongLong(),
            0);
    }

    void headerClicksSortTheShownRowsOnly()
    {
        const auto campaign = m_fixture.openCampaign({.included = 12, .withCity = true});
        QVERIFY(campaign);
        const auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        RecipientsResultView* result = view.get();
        // The campaign's own order, noted before any sorting and compared at the end: sorting may
        // rearrange the rows shown but not the recipients, nor therefore what a save writes.
        const QStringList campaignOrder = [&] {
            QStringList ids;
            for (const auto& r : campaign->recipientObjects())
                ids << idOf(*r);
            return ids;
        }();
        QHeaderView* header = result->includedGrid()->horizontalHeader();
        // Emitting the header's signal does what a click would do, without depending on where the
        // section lies on the screen.
        emit header->sectionClicked(RecipientRowModel::FirstFieldColumn);
        QStringList cities;
        RecipientRowModel* rows = result->includedModel();
        for (int row = 0; row < rows->rowCount(); ++row)
            cities << rows->data(rows->index(row, RecipientRowModel::FirstFieldColumn), Qt::DisplayRole).toString();
        // The expected order is the shown values themselves, sorted as text without regard to
        // case. If the grid was already sorted, nothing changes.
        QStringList sorted = cities;
        sorted.sort(Qt::CaseInsensitive);
        QCOMPARE(cities, sorted);
        // Twelve recipients have city0 to city11. Sorted as text, city10 and city11 come before
        // city2, so the third value tells text order from numeric order.
        QCOMPARE(cities.first(), QStringLiteral("city0"));
        QCOMPARE(cities.at(1), QStringLiteral("city1"));
        QCOMPARE(cities.at(2), QStringLiteral("city10"));
        // A second click reverses; the row number column does not sort.
        emit header->sectionClicked(RecipientRowModel::FirstFieldColumn);
        // In reversed text order city9 comes first, ahead of city8, while city11 stays near the
        // end.
        QCOMPARE(rows->data(rows->index(0, RecipientRowModel::FirstFieldColumn), Qt::DisplayRole).toString(),
                 QStringLiteral("city9"));
        // The first row must still be city9: a click on the number column neither sorts nor resets
        // the order.
        emit header->sectionClicked(RecipientRowModel::NumberColumn);
        QCOMPARE(rows->data(rows->index(0, RecipientRowModel::FirstFieldColumn), Qt::DisplayRole).toString(),
                 QStringLiteral("city9"));
        QStringList afterwards;
        for (const auto& r : campaign->recipientObjects())
            afterwards << idOf(*r);
        QCOMPARE(afterwards, campaignOrder);
    }

    void aMovedFieldColumnIsStoredAsTheFieldsOrder()
    {
        const auto campaign = m_fixture.openCampaign({.included = 3, .withCity = true});
        QVERIFY(campaign);
        // A second field, placed after city by its index 3. It is stored before the view is made,
        // so that the view finds it when it opens.
        CampaignRecipientFieldEntity zip;
        zip.setCaption(QStringLiteral("zip"));
        zip.setIndex(3);
        zip.setType(0);
        zip.setKind(0);
        QVERIFY(campaign->repository()->insertRecipientField(zip));
        const auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        RecipientsResultView* result = view.get();
        QHeaderView* header = result->includedGrid()->horizontalHeader();
        QCOMPARE(result->includedModel()->headerData(RecipientRowModel::FirstFieldColumn + 1, Qt::Horizontal,
                                                     Qt::DisplayRole),
                 QVariant(QStringLiteral("zip")));
        // Does what dragging the header does: zip goes from the second field place to the first.
        header->moveSection(RecipientRowModel::FirstFieldColumn + 1, RecipientRowModel::FirstFieldColumn);
        // The order is stored after the move has returned, so the repository is asked again and
        // again until zip comes first or the time is up.
        QTRY_COMPARE_WITH_TIMEOUT(campaign->repository()->recipientFields().first()->Caption(), QStringLiteral("zip"),
                                  kWaitMs);
        // The new order can be readable before the view has finished with the write, so its own
        // flag is awaited before the stored indexes and the headers are checked.
        QTRY_VERIFY_WITH_TIMEOUT(!result->isWritingColumnOrder(), kWaitMs);
        const auto stored = campaign->repository()->recipientFields();
        // The indexes are given anew in the order shown, starting at 2: zip goes from 3 to 2 and
        // city takes 3.
        QCOMPARE(stored.at(0)->Index().value_or(-1), qint64(2));
        QCOMPARE(stored.at(1)->Index().value_or(-1), qint64(3));
        // Both grids show the new order, their headers back in logical order.
        for (RecipientRowModel* model : {result->includedModel(), result->excludedModel()})
            QCOMPARE(model->headerData(RecipientRowModel::FirstFieldColumn, Qt::Horizontal, Qt::DisplayRole),
                     QVariant(QStringLiteral("zip")));
        // The model has taken over the new order, so the header must undo its own move. Keeping
        // both would show the columns swapped twice, back in the old order.
        QCOMPARE(header->visualIndex(RecipientRowModel::FirstFieldColumn), int(RecipientRowModel::FirstFieldColumn));
    }

    // The database refuses the new order: the person is told, and the grids keep the
    // order they show.
    void aRefusedColumnOrderIsTold()
    {
        const auto campaign = m_fixture.openCampaign({.included = 3, .withCity = true});
        QVERIFY(campaign);
        CampaignRecipientFieldEntity zip;
        zip.setCaption(QStringLiteral("zip"));
        zip.setIndex(3);
        zip.setType(0);
        zip.setKind(0);
        QVERIFY(campaign->repository()->insertRecipientField(zip));
        const auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        RecipientsResultView* result = view.get();
        // Makes every update of the field table fail for as long as this object lives, to the end
        // of the test. It comes after zip was inserted and the view opened, so only the new order
        // meets it.
        RefusedWrites refused(campaign->repository()->databasePath(), QStringLiteral("RecipientField"), "UPDATE");
        // Without this check, a block that was not in place would show only as a popin that does
        // not come.
        QVERIFY(refused.armed());
        result->includedGrid()->horizontalHeader()->moveSection(RecipientRowModel::FirstFieldColumn + 1,
                                                                RecipientRowModel::FirstFieldColumn);
        // The failure is known only once the write has been tried, after moveSection() has
        // returned.
        QTRY_VERIFY_WITH_TIMEOUT(result->fieldsFailurePopin() != nullptr, kWaitMs);
        QCOMPARE(result->fieldsFailurePopin()->caption(),
                 Strings::text(QStringLiteral("UcCampRecipients_ColumnOrderNotStored")));
        // The grid shows zip first while the database, checked next, still has it last: the two
        // differ after a refusal.
        QCOMPARE(
            result->includedModel()->headerData(RecipientRowModel::FirstFieldColumn, Qt::Horizontal, Qt::DisplayRole),
            QVariant(QStringLiteral("zip")));
        QCOMPARE(campaign->repository()->recipientFields().last()->Caption(), QStringLiteral("zip"));
    }

    void anAddressTypedByHand_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("added");
        QTest::newRow("valid") << QStringLiteral("  New.One@Example.com ") << true;
        QTest::newRow("no at") << QStringLiteral("new.example.com") << false;
        QTest::newRow("no domain") << QStringLiteral("new@") << false;
        QTest::newRow("empty") << QString() << false;
        // Two separators leave no single split into local part and domain, so the address is
        // refused.
        QTest::newRow("two ats") << QStringLiteral("a@b@example.com") << false;
    }
    void anAddressTypedByHand()
    {
        QFETCH(QString, typed);
        QFETCH(bool, added);
        const auto campaign = m_fixture.openCampaign({.included = 2, .withCity = true});
        QVERIFY(campaign);
        const auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        RecipientsResultView* result = view.get();
        // setText() only fills the field; it is the Return key that asks for the recipient to be
        // added.
        result->addField()->setText(typed);
        QTest::keyClick(result->addField(), Qt::Key_Return);
        QCOMPARE(campaign->recipientObjects().size(), added ? 3 : 2);
        QCOMPARE(result->includedModel()->rowCount(), added ? 3 : 2);
        // A refused address stays in its field, marked.
        QCOMPARE(result->addField()->text(), added ? QString() : typed);
        // The mark is a style sheet on the field: none after a success, some after a refusal.
        QCOMPARE(result->addField()->styleSheet().isEmpty(), added);
        // The rest concerns a recipient that was added, which refused rows do not have.
        if (!added)
            return;
        const auto recipient = campaign->recipientObjects().last();
        QCOMPARE(recipient->email(), QStringLiteral("new.one@example.com"));
        QVERIFY(recipient->isNewRecipient());
        // Only an address was typed, yet the recipient has an entry for the city field too, like
        // those that came with the campaign.
        QVERIFY(recipient->contains(m_fixture.cityFieldID));
        Error error;
        QVERIFY(campaign->saveWithProgress({}, &error));
        // Two recipients were stored before, and the save adds the new one.
        QCOMPARE(campaign->repository()->countRecipient(QString()), 3);
    }

    void theSelectionMenuAndItsTitle()
    {
        // The bound recipient is one of the 4 included, in row 0, which leaves rows 1 to 3 free to
        // be excluded.
        const auto campaign = m_fixture.openCampaign({.included = 4, .bound = 1, .excluded = 1});
        QVERIFY(campaign);
        const auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        RecipientsResultView* result = view.get();
        // Lists the keys of the visible actions in menu order. The key is the part of the object
        // name after the dot, so a name ending in ".3" gives 3; a part that is not a number would
        // read as 0.
        const auto shownKeys = [&] {
            QList<int> keys;
            for (QAction* action : result->selectionMenu()->actions())
                if (action->isVisible())
                    keys << action->objectName().section(QLatin1Char('.'), 1).toInt();
            return keys;
        };
        QCOMPARE(shownKeys(), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(result->selectionButton()->text(),
                 Strings::text(QStringLiteral("UcCampRecipients_SelectedRecipients_empty")));
        selectRows(result->includedGrid(), 1, 1);
        QCOMPARE(result->selectionButton()->text(),
                 Strings::text(QStringLiteral("UcCampRecipients_SelectedRecipients")).arg(1));
        QItemSelectionModel* selection = result->includedGrid()->selectionModel();
        // Row 1 was the only one selected, so inverting drops it and takes the free rows 2 and 3.
        result->selectionMenuChosen(RecipientsResultView::InverseSelection);
        QVERIFY(!selection->isRowSelected(1, {}));
        QVERIFY(selection->isRowSelected(2, {}) && selection->isRowSelected(3, {}));
        result->selectionMenuChosen(RecipientsResultView::UnselectAll);
        QVERIFY(!selection->hasSelection());
        // Starts from an empty selection, so the rows checked next were selected by this choice
        // and not left over.
        result->selectionMenuChosen(RecipientsResultView::SelectVisible);
        QVERIFY(selection->isRowSelected(1, {}) && selection->isRowSelected(3, {}));
        // Excluded, all but the bound row.
        result->selectionMenuChosen(RecipientsResultView::ExcludeSelection);
        // Rows 1 to 3 go and the bound row stays, although the whole grid had been chosen.
        QCOMPARE(result->includedModel()->rowCount(), 1);
        QVERIFY(RecipientRowModel::isBound(*result->includedModel()->recipientAt(0)));
        // The excluded grid: its own keys and title; back again, the included one's.
        result->showExcluded(true);
        // Key 4 takes the place of key 3: the last choice depends on the grid shown, the first
        // three are common to both.
        QCOMPARE(shownKeys(), (QList<int>{0, 1, 2, 4}));
        QCOMPARE(result->selectionButton()->text(),
                 Strings::text(QStringLiteral("UcCampRecipients_ExcludeSelectedRecipients_empty")));
        // Two of the 4 rows now excluded, 1 from the start and 3 just moved. Two are needed to
        // reach the plural title.
        selectRows(result->excludedGrid(), 0, 1);
        QCOMPARE(result->selectionButton()->text(),
                 Strings::text(QStringLiteral("UcCampRecipients_ExcludeSelectedRecipients_plural")).arg(2));
        result->showExcluded(false);
        // The included grid's selected rows have left it, so its title is the empty one again,
        // untouched by the selection still made in the excluded grid.
        QCOMPARE(result->selectionButton()->text(),
                 Strings::text(QStringLiteral("UcCampRecipients_SelectedRecipients_empty")));
    }

    // At the smallest window the campaign's page gives its recipients 800 points: every
    // control's text shows whole, on the included and on the excluded recipients, and an
    // action without room waits in its row's "More" menu.
    void atTheSmallestWindowEveryControlReadsWhole_data()
    {
        // The texts differ in length from one language to the other, so each one has to fit on its
        // own.
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en");
        QTest::newRow("French") << QStringLiteral("fr");
    }
    void atTheSmallestWindowEveryControlReadsWhole()
    {
        QFETCH(QString, language);
        Strings::setLanguage(language);
        const auto campaign = m_fixture.openCampaign({.included = 12, .excluded = 0}, 0);
        QVERIFY(campaign);
        const auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        view->setResetHandler([] {});
        view->resize(800, 560);
        for (const bool excluded : {false, true}) {
            view->showExcluded(excluded);
            // Lets the layout and the "More" menus adapt to the size and the grid before anything
            // is measured.
            QCoreApplication::processEvents();
            // All faults are collected before the check, so one failed run names every control
            // concerned, with its text and the reason.
            QStringList faults;
            for (const ShownTextFault& fault : shownTextFaults(view.get()))
                faults << fault.widget + QStringLiteral(" \u201c") + fault.text + QStringLiteral("\u201d ") + fault.why;
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
            // A control can show its whole text and still stick out of its row, so the place of
            // each one is checked as well. Only direct children are taken, because their geometry
            // is given in the row's coordinates.
            for (const OverflowRow* row : view->findChildren<OverflowRow*>()) {
                for (const QWidget* control : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    // Controls waiting in the "More" menu are hidden, and their last geometry says
                    // nothing about the row.
                    if (control->isVisible())
                        QVERIFY2(row->rect().contains(control->geometry()), qPrintable(control->objectName()));
                }
            }
            // The image's name carries the language and the grid, for example
            // recipients_1024_fr_excluded.
            grabScreen(view.get(), QStringLiteral("recipients_1024_%1%2")
                                       .arg(language, excluded ? QStringLiteral("_excluded") : QString()));
        }
        Strings::setLanguage(QStringLiteral("en"));
    }

    // A few fields besides the address show at the smallest window without a sideways
    // scroll: the last one ("Date") was reached only that way.
    void aFewFieldsShowWithoutASidewaysScroll()
    {
        // With city there are four fields besides the address, and Date is the last of them.
        const auto campaign = m_fixture.openCampaign(
            {.included = 3,
             .withCity = true,
             .moreFields = {QStringLiteral("Prénom"), QStringLiteral("Nom"), QStringLiteral("Date")}},
            0);
        QVERIFY(campaign);
        const auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        view->resize(800, 560);
        QTableView* grid = view->includedGrid();
        QTRY_VERIFY(grid->isVisible());
        // A maximum of 0 means that the columns fit the width and there is nothing to scroll. It
        // is tried repeatedly because the widths settle only as events are handled.
        QTRY_COMPARE(grid->horizontalScrollBar()->maximum(), 0);
        QStringList away;
        for (const ShownTextFault& fault : shownTextFaults(view.get())) {
            // Only texts that cannot be seen without scrolling count here; faults of another kind
            // do not fail this test.
            if (fault.why.startsWith(QStringLiteral("out of sight")))
                away << fault.text;
        }
        QVERIFY2(away.isEmpty(), qPrintable(away.join(u';')));
        grabScreen(view.get(), QStringLiteral("recipients_fields_800"));
    }

    // The three rows go through the wordings for none, one and several on both sides, and through
    // the states 0, 1 and 2, of which only 0 leaves the reset enabled.
    void theTitleBar_data()
    {
        QTest::addColumn<int>("included");
        QTest::addColumn<int>("excluded");
        QTest::addColumn<qint64>("state");
        QTest::addColumn<QString>("includedTitle");
        QTest::addColumn<QString>("excludedTitle");
        QTest::addColumn<bool>("resetEnabled");
        QTest::newRow("one and none, draft")
            << 1 << 0 << qint64(0) << QStringLiteral("1 recipient") << QStringLiteral("No excluded recipient") << true;
        QTest::newRow("none and two, sent")
            << 0 << 2 << qint64(1) << QStringLiteral("No recipient") << QStringLiteral("2 excluded") << false;
        QTest::newRow("many, sending") << 3 << 1 << qint64(2) << QStringLiteral("3 recipients")
                                       << QStringLiteral("1 excluded") << false;
    }
    void theTitleBar()
    {
        QFETCH(int, included);
        QFETCH(int, excluded);
        QFETCH(qint64, state);
        QFETCH(QString, includedTitle);
        QFETCH(QString, excludedTitle);
        QFETCH(bool, resetEnabled);
        const auto campaign = m_fixture.openCampaign({.included = included, .excluded = excluded}, state);
        QVERIFY(campaign);
        const auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        RecipientsResultView* result = view.get();
        // The handler is given before the reload, so the title bar is worked out with it in place.
        // A disabled reset button then comes from the campaign's state and not from a lack of
        // handler.
        result->setResetHandler([] {});
        result->reload();
        QCOMPARE(result->findChild<QPushButton*>(QStringLiteral("recipientsIncludedButton"))->text(), includedTitle);
        QCOMPARE(result->findChild<QPushButton*>(QStringLiteral("recipientsExcludedButton"))->text(), excludedTitle);
        QCOMPARE(result->resetButton()->isEnabled(), resetEnabled);
        // The notice covers the included grid while it is empty and shown.
        QCOMPARE(result->emptyNotice()->isVisible(), included == 0);
        // Images are taken of the first two data rows only; the third, with 3 included and 1
        // excluded, matches neither condition.
        if (included == 0)
            grabScreen(result, QStringLiteral("recipients_result_empty"));
        else if (excluded == 0)
            grabScreen(result, QStringLiteral("recipients_result_included"));
        // Switching to the excluded grid must hide the notice even when there is no included
        // recipient, as in the second data row.
        result->showExcluded(true);
        QVERIFY(!result->emptyNotice()->isVisible());
    }
};

QTEST_MAIN(tst_RecipientsResultView)
#include "tst_RecipientsResultView.moc"
