// The unsubscribers grid: deletions mark their rows and only them, positions are
// renumbered without marking anything, an invalid address is kept and marked while its
// editor stays open and red, and refused when the edit ends elsewhere, entries added by
// hand, sorting, and the search walk.
#include "BlacklistsTestSupport.h"
#include "ScreenGrab.h"

#include "ui/blacklists/BlacklistEntriesGridModel.h"
#include "ui/blacklists/BlacklistsUnsubscriberAndComplaintTableViewController.h"

#include <QLineEdit>
#include <QTest>

using namespace blacklisttest;
using Grid = BlacklistEntriesGridModel;

// Checks the entries grid model directly and, where typing, selecting or painting matters, through
// the table view placed on top of it. The tests build their rows with grid(), so they share no
// entries, only the account context whose clock the models receive. Deletions, edits and sorts are
// then judged by two things: the flags on the entries (newObj, updateObj, deleted) and the model's
// own lists of entries set aside or valid. The view tests create the model before the view, which
// holds a plain pointer to it, so the view is destroyed first.
class tst_UnsubscribersGrid : public QObject
{
    Q_OBJECT

    std::shared_ptr<AccountContext> m_context = context();

    // n stored entries "user<i>@example.com", untouched; campaigns named at the rows given.
    std::unique_ptr<Grid> grid(int n, const QMap<int, QString>& campaigns = {})
    {
        // The fixed time zone keeps the date texts independent of the zone of the machine running
        // the tests.
        auto made = std::make_unique<Grid>(Grid::Unsubscribers, m_context->clock, QTimeZone("Europe/Paris"));
        QList<Grid::Entry> rows;
        for (int i = 0; i < n; ++i) {
            // The day is a single digit that cycles through 1 to 9, so the hand-written "0" before
            // it always gives a real date. Rows 0 and 9 therefore share 2026-03-01, which matters
            // when sorting by date.
            QVariantMap values{
                {QStringLiteral("ID"), QStringLiteral("id%1").arg(i)},
                {QStringLiteral("Index"), i},
                {QStringLiteral("LocalPart"), QStringLiteral("user%1").arg(i)},
                {QStringLiteral("Domain"), QStringLiteral("example.com")},
                {QStringLiteral("CreationDate"), QStringLiteral("2026-03-0%1 08:15:00.000000Z").arg(1 + i % 9)},
                {QStringLiteral("LastCampaignName"), campaigns.value(i)},
                {QStringLiteral("Deleted"), false}};
            rows.append(std::make_shared<BlacklistUnsubscriberEntity>(values));
        }
        made->setEntries(rows, {});
        return made;
    }
    // Looks only at rows still in the grid. A deleted entry carries updateObj too, but it has left
    // the grid and is not listed here, so an empty result means that no remaining row was touched.
    static QList<int> marked(const Grid& grid)
    {
        QList<int> rows;
        for (int i = 0; i < grid.rowCount(); ++i) {
            if (grid.entryAt(i)->updateObj)
                rows << i;
        }
        return rows;
    }

private slots:
    void deletingOneEntryMarksItAndNothingElse()
    {
        auto model = grid(1000);
        // Taken before the deletion, because row 0 is another entry afterwards and the deleted one
        // could no longer be reached by its row.
        const Grid::Entry first = model->entryAt(0);
        model->deleteRows({0});
        QCOMPARE(model->rowCount(), 999);
        QCOMPARE(model->entriesToDelete(), QList<Grid::Entry>{first});
        QVERIFY(first->isDeleted());
        QVERIFY(first->updateObj);
        // The 999 others moved up one place: renumbered, not changed.
        QVERIFY(marked(*model).isEmpty());
        QCOMPARE(model->entryAt(0)->objectForKeyedSubscript(QStringLiteral("Index")).toInt(), 0);
        QCOMPARE(model->entryAt(998)->objectForKeyedSubscript(QStringLiteral("Index")).toInt(), 998);
        // The stored Index counts from 0 but the cell shows it from 1, so Index 0 reads "1".
        QCOMPARE(model->data(model->index(0, Grid::IndexRowColumn), Qt::DisplayRole).toString(), QStringLiteral("1"));
    }

    void deletingManyRowsMovesThemAllAside()
    {
        auto model = grid(300);
        QList<int> rows;
        for (int i = 0; i < 300; i += 3)
            rows << i;
        // The rows 0, 3, 6 up to 297 all refer to the grid as it stands before the call. Removing
        // them one by one without allowing for the shift would take the wrong entries; user1
        // coming first and 200 rows remaining show the right ones went.
        model->deleteRows(rows);
        QCOMPARE(model->rowCount(), 200);
        QCOMPARE(model->entriesToDelete().size(), 100);
        QVERIFY(marked(*model).isEmpty());
        QCOMPARE(model->entryAt(0)->email(), QStringLiteral("user1@example.com"));
        model->deleteAll();
        QCOMPARE(model->rowCount(), 0);
        // deleteAll adds to what was already set aside: 100 from the first deletion and the 200
        // remaining rows.
        QCOMPARE(model->entriesToDelete().size(), 300);
    }

    void anEntryAddedByHandIsNewAndMarksNoOtherRow()
    {
        auto model = grid(6);
        const int row = model->addEntry(4);
        QCOMPARE(row, 4);
        QCOMPARE(model->rowCount(), 7);
        QVERIFY(model->entryAt(4)->newObj);
        QCOMPARE(model->entryAt(4)->email(), QString(""));
        // The new row takes position 4 and pushes the former row 4 down to 5; the last of the
        // seven rows is renumbered to 6.
        QCOMPARE(model->entryAt(5)->email(), QStringLiteral("user4@example.com"));
        QCOMPARE(model->entryAt(6)->objectForKeyedSubscript(QStringLiteral("Index")).toInt(), 6);
        // The new entry is told apart by newObj alone; updateObj stays unset on it as on the
        // renumbered rows.
        QVERIFY(marked(*model).isEmpty());
    }

    void anAddressIsValidatedWhenItsEditEnds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("localPart");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("shown");
        QTest::newRow("valid, capitals kept as typed")
            << QStringLiteral("Jean@Example.FR") << true << QStringLiteral("Jean") << QStringLiteral("Example.FR")
            << QStringLiteral("jean@example.fr");
        // A text that does not split into exactly one local part and one domain goes whole into
        // LocalPart, and Domain is left empty, so nothing typed is lost.
        QTest::newRow("a bare domain is kept whole")
            << QStringLiteral("Spam.Example") << false << QStringLiteral("Spam.Example") << QString("")
            << QStringLiteral("spam.example");
        QTest::newRow("two at signs") << QStringLiteral("a@b@c.fr") << false << QStringLiteral("a@b@c.fr")
                                      << QString("") << QStringLiteral("a@b@c.fr");
    }
    void anAddressIsValidatedWhenItsEditEnds()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(QString, localPart);
        QFETCH(QString, domain);
        QFETCH(QString, shown);
        auto model = grid(3);
        // The result tells whether the address is valid, not whether it was stored: the text is
        // written to the entry in both cases.
        QCOMPARE(model->setAddress(1, typed), valid);
        const Grid::Entry entry = model->entryAt(1);
        QCOMPARE(entry->objectForKeyedSubscript(QStringLiteral("LocalPart")).toString(), localPart);
        QCOMPARE(entry->objectForKeyedSubscript(QStringLiteral("Domain")).toString(), domain);
        QVERIFY(entry->updateObj);
        QCOMPARE(model->data(model->index(1, Grid::EmailColumn), Qt::DisplayRole).toString(), shown);
        // An invalid text is kept and its row marked, never dropped.
        QCOMPARE(model->isInvalid(1), !valid);
        QCOMPARE(model->hasInvalidEntries(), !valid);
        QCOMPARE(model->rowCount(), 3);
        if (!valid) {
            // The edit role gives the text back as typed, capitals included, while the display
            // role lowers it: "Spam.Example" is edited but "spam.example" is shown.
            QCOMPARE(model->data(model->index(1, Grid::EmailColumn), Qt::EditRole).toString(), typed);
            QVERIFY(model->setAddress(1, QStringLiteral("fixed@example.com")));
            QVERIFY(!model->hasInvalidEntries());
        }
    }

    void anInvalidAddressKeepsItsEditorOpenAndRed()
    {
        auto model = grid(3);
        BlacklistsUnsubscriberAndComplaintTableViewController view(model.get());
        view.resize(820, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QModelIndex cell = model->index(0, Grid::EmailColumn);
        view.setCurrentIndex(cell);
        view.edit(cell);
        QLineEdit* editor = view.addressEditor();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("not an address"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Return on an invalid text must leave this same editor alive, as the test goes on typing
        // into the pointer it already holds.
        QVERIFY(view.addressEditor());
        QVERIFY(view.isEditing());
        // The red state is read from this dynamic property, so renaming it in the view breaks the
        // check.
        QVERIFY(editor->property("invalidAddress").toBool());
        QVERIFY(model->isInvalid(0));
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("ok@example.com"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Closing the editor may need the event loop to run, so the state is polled instead of
        // checked once.
        QTRY_VERIFY_WITH_TIMEOUT(!view.isEditing(), 20000);
        QVERIFY(!model->isInvalid(0));
        QCOMPARE(model->entryAt(0)->email(), QStringLiteral("ok@example.com"));
    }

    void anEditLeftOnAnInvalidAddressIsRefused_data()
    {
        QTest::addColumn<bool>("newRow");
        QTest::addColumn<QString>("before");
        QTest::newRow("stored entry") << false << QStringLiteral("user0@example.com");
        // A null QString compares equal to an empty one, so this row expects the address to go
        // back to empty.
        QTest::newRow("row added by hand") << true << QString();
    }

    void anEditLeftOnAnInvalidAddressIsRefused()
    {
        QFETCH(bool, newRow);
        QFETCH(QString, before);
        auto model = grid(2);
        // The added row goes in at 0 and pushes the two stored entries down, so both cases edit
        // row 0 and differ only in the address to be restored.
        const int row = newRow ? model->addEntry(0) : 0;
        BlacklistsUnsubscriberAndComplaintTableViewController view(model.get());
        view.resize(820, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QModelIndex cell = model->index(row, Grid::EmailColumn);
        view.setCurrentIndex(cell);
        view.edit(cell);
        QLineEdit* editor = view.addressEditor();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("not-an-email"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Return alone only marks the row. This is the starting point needed here: an invalid text
        // already in the model with its editor still open.
        QVERIFY(model->isInvalid(row));
        // The person clicks elsewhere: the edit ends without a valid address.
        QVERIFY(QMetaObject::invokeMethod(&view, "commitData", Q_ARG(QWidget*, editor)));
        // The call by name runs at once in this thread, so the model can be checked without
        // waiting. The refusal puts the former address back and clears the mark, but keeps the
        // row.
        QVERIFY(!model->isInvalid(row));
        QVERIFY(!model->hasInvalidEntries());
        QCOMPARE(model->entryAt(row)->email(), before);
        // Holds for the row added by hand as well: its address is empty again, and an empty
        // address does not count as invalid here.
        QCOMPARE(model->validEntries().size(), model->rowCount());
        for (const Grid::Entry& entry : model->validEntries())
            QVERIFY(entry->email() != QStringLiteral("not-an-email"));
    }

    void selectAllTogglesAndDeletionAsksThroughTheScreen()
    {
        // Records the rows it is asked about and deletes nothing. It is declared before the view
        // that keeps a pointer to it, so it outlives that view.
        struct Asked : BlacklistsUnsubscriberAndComplaintTableViewControllerDelegate
        {
            QList<QList<int>> deletions;
            void updateSwitchTableViewButton() override {}
            void updateSelection() override {}
            void confirmDeletion(BlacklistsUnsubscriberAndComplaintTableViewController*, const QList<int>& rows,
                                 bool) override
            {
                deletions.append(rows);
            }
        } asked;
        auto model = grid(5);
        BlacklistsUnsubscriberAndComplaintTableViewController view(model.get());
        view.setDelegate2(&asked);
        view.selectAll();
        QCOMPARE(view.selectedRowIndexes().size(), 5);
        // All rows but the selection, when all are selected: nothing to ask.
        view.deleteAllExceptSelection();
        QVERIFY(asked.deletions.isEmpty());
        // With every row already selected, a second selectAll clears the selection, and deleting
        // an empty selection asks nothing either.
        view.selectAll();
        QVERIFY(view.selectedRowIndexes().isEmpty());
        view.deleteSelection();
        QVERIFY(asked.deletions.isEmpty());
        view.selectRowIndexes({1, 3}, false);
        view.deleteAllExceptSelection();
        // The rows passed on are those outside the selection, in ascending order: {1, 3} out of
        // five rows leaves {0, 2, 4}.
        QCOMPARE(asked.deletions, (QList<QList<int>>{{0, 2, 4}}));
        // The selection survives the previous question, so the Delete key asks about rows 1 and 3.
        QTest::keyClick(&view, Qt::Key_Delete);
        QCOMPARE(asked.deletions.constLast(), (QList<int>{1, 3}));
        // Asking removes nothing.
        QCOMPARE(model->rowCount(), 5);
    }

    void theIndexColumnWidensWithTheRowCount()
    {
        auto model = grid(9);
        BlacklistsUnsubscriberAndComplaintTableViewController view(model.get());
        view.resize(820, 300);
        QCOMPARE(view.indexColumnWidth(), 40);
        // The same entry is repeated a million times: the width depends on the number of rows, not
        // on their content, and no million entities need building.
        QList<Grid::Entry> many;
        for (int i = 0; i < 1000000; ++i)
            many.append(model->entryAt(0));
        model->setEntries(many, {});
        // The column fits the largest position shown plus 10 pixels and never goes below 40. It is
        // measured with the view's own font, since the width of the digits varies between systems.
        const int wide = view.fontMetrics().horizontalAdvance(QStringLiteral("1000000")) + 10;
        QCOMPARE(view.indexColumnWidth(), std::max(40, wide));
    }

    void sortingOrdersByTheColumnsValue()
    {
        auto model = grid(12);
        model->orderColumn(Grid::EmailColumn, false);
        // Addresses are ordered as text, so in descending order "user9" comes before "user11" and
        // "user10".
        QCOMPARE(model->entryAt(0)->email(), QStringLiteral("user9@example.com"));
        model->orderColumn(Grid::DateColumn, true);
        // Entries 0 and 9 have the same date, so the test checks the day and not which of the two
        // comes first.
        QCOMPARE(model->entryAt(0)->objectForKeyedSubscript(QStringLiteral("CreationDate")).toString().left(10),
                 QStringLiteral("2026-03-01"));
        QVERIFY(marked(*model).isEmpty());
        // The delete column orders nothing.
        const QString first = model->entryAt(0)->email();
        model->orderColumn(Grid::DeleteColumn, true);
        QCOMPARE(model->entryAt(0)->email(), first);
    }

    void theSearchWalksTheCellsInReadingOrder()
    {
        auto model = grid(10, {{5, QStringLiteral("Spring Offer")}, {7, QStringLiteral("Offer of May")}});
        QVERIFY(model->beginResearchAtTop(QStringLiteral("offer")));
        // The cursor holds a row and a column, here row 5 and the campaign column. The search
        // ignores case, as "offer" finds "Spring Offer".
        QCOMPARE(model->cursor(), (GridSearchCursor{5, 3}));
        // Highlight 2 is the hit under the cursor, 1 another hit and 0 a cell without the text.
        QCOMPARE(model->data(model->index(5, Grid::CampaignNameColumn), Grid::HighlightRole).toInt(), 2);
        QCOMPARE(model->data(model->index(7, Grid::CampaignNameColumn), Grid::HighlightRole).toInt(), 1);
        QCOMPARE(model->data(model->index(6, Grid::CampaignNameColumn), Grid::HighlightRole).toInt(), 0);
        QVERIFY(model->researchNext(QStringLiteral("offer")));
        QCOMPARE(model->cursor(), (GridSearchCursor{7, 3}));
        // Past the last hit the model does not wrap by itself: it answers false and puts the
        // cursor back on row 0.
        QVERIFY(!model->researchNext(QStringLiteral("offer")));
        QCOMPARE(model->cursor().row, 0);
        QVERIFY(model->beginResearchAtBottom(QStringLiteral("offer")));
        QCOMPARE(model->cursor(), (GridSearchCursor{7, 3}));
        QVERIFY(model->researchPrevious(QStringLiteral("offer")));
        QCOMPARE(model->cursor(), (GridSearchCursor{5, 3}));
        // The date cell is searched as it is shown.
        QVERIFY(!model->insertionDateText(0).isEmpty());
        // Row 9 shows the same day, but a search from the top stops at the first row, in column 2.
        QVERIFY(model->beginResearchAtTop(model->insertionDateText(0).toLower()));
        QCOMPARE(model->cursor(), (GridSearchCursor{0, 2}));
        // A text found nowhere: false, no highlight, the text kept.
        QVERIFY(!model->beginResearchAtTop(QStringLiteral("nowhere")));
        QCOMPARE(model->research(), QStringLiteral("nowhere"));
        QCOMPARE(model->data(model->index(5, Grid::CampaignNameColumn), Grid::HighlightRole).toInt(), 0);
        model->cleanResearch();
        QVERIFY(model->research().isEmpty());
    }

    void theGridIsDrawnWithItsRows()
    {
        auto model = grid(40, {{1, QStringLiteral("Spring sale")}, {3, QStringLiteral("Spring sale")}});
        // Gives the picture an invalid row beside the search hits on rows 1 and 3 and the
        // selection on row 5.
        model->setAddress(2, QStringLiteral("broken address"));
        BlacklistsUnsubscriberAndComplaintTableViewController view(model.get());
        view.resize(900, 420);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        model->beginResearchAtTop(QStringLiteral("spring"));
        view.selectRowIndexes({5}, false);
        // Only the presence of a picture is checked; its colours and layout are not compared.
        QVERIFY(!grabScreen(&view, QStringLiteral("blacklist_unsubscribers_grid_alone")).isEmpty());
    }
};

// The views need a full QApplication, which this macro creates when the widgets module is in use.
QTEST_MAIN(tst_UnsubscribersGrid)
#include "tst_UnsubscribersGrid.moc"
