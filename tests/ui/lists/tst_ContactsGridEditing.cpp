// Editing in the contacts grids: a contact added after the selection, an address typed
// (split at its first "@", marked changed, the correction step by the account's
// remembered choices), a refused address kept in its red editor, deletions with and
// without confirmation, re-inclusion from the exclude grid, and the cancelled correction
// giving the edited contact its address back.
#include "ContactsGridFixture.h"
#include "FakeNavigator.h"

#include "lists/AddressCorrectionMemory.h"
#include "storage/MainMetadata.h"
#include "ui/lists/ListsListTableView.h"
#include "ui/lists/ListsListViewController.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>

using namespace gridtest;
using Model = ListsListTableModel;

namespace {

// Stored contacts "c<i>@shop.example", not new, unchanged.
Contacts stored(int n)
{
    Contacts rows;
    for (int i = 0; i < n; ++i)
        rows.append(contact(QStringLiteral("c%1").arg(i), QStringLiteral("shop.example")));
    return rows;
}

// Reads the stored part itself, not the joined email(), so a test can tell where a typed address
// was cut.
QString localPart(const Model::Contact& c)
{
    return c->objectForKey(ListContactEntity::kLocalPart()).toString();
}
QString domain(const Model::Contact& c)
{
    return c->objectForKey(ListContactEntity::kDomain()).toString();
}

// Stands in for the screen that is asked before a deletion. It only notes the contact and deletes
// nothing, so a test can check that the row is still there and then delete it itself.
class RecordingDelegate : public ListsListTableViewDelegate
{
public:
    QList<Model::Contact> asked;
    void confirmDeleteContact(ListsListTableView*, const Model::Contact& contact) override { asked.append(contact); }
};

} // namespace

// Some cases drive the model alone, calling beginEdit and endEdit as a grid would; others go
// through a shown grid with real key presses, or through the whole screen. A case that needs both
// declares the model before the grid pointing to it, so that the grid is destroyed first.
class tst_ContactsGridEditing : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;

private slots:
    // Qt Test runs init and cleanup around each test function, and around each row of a
    // data-driven one, so every run gets a TemporaryHome of its own.
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    // The new contact goes just below the selected row: with row 3 selected it lands at row 4, and
    // the rows under it move down by one.
    void aContactAddedAfterTheSelectionTakesItsAddress()
    {
        Model model(Model::Kind::Include, nullptr);
        model.setContactFields(twoFields());
        model.addContacts(stored(6));
        ListsListTableView grid(&model);
        grid.resize(700, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.selectRowIndexes({3}, false);
        grid.addNewContact();
        const auto added = model.contactAt(4);
        QVERIFY(added->isNewContact);
        // The full content must hold it at the same place as the shown rows, not at its end.
        QCOMPARE(model.tableAllContent().indexOf(added), 4);
        QVERIFY(numbered(model));
        // The selection moves from row 3 to the new contact.
        QCOMPARE(grid.selectedRowIndexes(), QList<int>{4});
        // Its address cell opens for editing shortly after.
        QTRY_VERIFY_WITH_TIMEOUT(grid.cellEditor() != nullptr, 5000);
        QCOMPARE(grid.currentIndex().column(), model.indexContactFieldWithID(Model::emailColumn()));

        // Typed into the new contact's empty address: stored, marked, no correction step.
        const int email = model.indexContactFieldWithID(Model::emailColumn());
        // Created before the edit, since a spy counts only the signals emitted after it is made.
        QSignalSpy asked(&model, &Model::correctionRequested);
        model.beginEdit(4, email);
        // A first address replaces nothing, so the outcome is Changed and not AddressCorrected,
        // which is kept for an address that had another value before.
        QCOMPARE(model.endEdit(4, email, QStringLiteral("New.One@Shop.example")), Model::EditOutcome::Changed);
        QCOMPARE(localPart(added), QStringLiteral("New.One"));
        // The capital letter typed in the domain is kept as it is.
        QCOMPARE(domain(added), QStringLiteral("Shop.example"));
        QVERIFY(added->update);
        QCOMPARE(asked.size(), 0);

        // With no selection a contact goes to the end.
        grid.unselectAll();
        grid.addNewContact();
        // Six stored contacts and two new ones make 8 rows, so the second new one is at row 7.
        QCOMPARE(model.rowCount(), 8);
        QVERIFY(model.contactAt(7)->isNewContact);
        // The first new contact has its update mark set, yet it counts as one to insert and not as
        // one to update: a contact not stored yet must not appear in both lists.
        QCOMPARE(model.getContactsToInsert().size(), 2);
        QVERIFY(model.getContactsToUpdate().isEmpty());
    }

    // The expected parts are those left on the contact after the edit, so the refused rows expect
    // the old "c0" and "shop.example".
    void anAddressEditIsSplitAndComparedExactly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("domainPart");
        QTest::newRow("the same parts") << "c0@shop.example" << int(Model::EditOutcome::Unchanged) << "c0"
                                        << "shop.example";
        // Parts are compared with regard to case: "C0" against "c0" is a correction, not the same
        // address.
        QTest::newRow("a change of case") << "C0@shop.example" << int(Model::EditOutcome::AddressCorrected) << "C0"
                                          << "shop.example";
        QTest::newRow("another address") << "anna@other.example" << int(Model::EditOutcome::AddressCorrected) << "anna"
                                         << "other.example";
        QTest::newRow("no @ is refused") << "just text" << int(Model::EditOutcome::Invalid) << "c0"
                                         << "shop.example";
        QTest::newRow("emptied is refused") << "" << int(Model::EditOutcome::Invalid) << "c0"
                                            << "shop.example";
        // Cut at the first "@", the local part is "a"; the domain then stops at the second "@",
        // giving "b.example", and the final "c" is dropped.
        QTest::newRow("two @ keep the text between")
            << "a@b.example@c" << int(Model::EditOutcome::AddressCorrected) << "a"
            << "b.example";
    }
    void anAddressEditIsSplitAndComparedExactly()
    {
        QFETCH(QString, typed);
        QFETCH(int, outcome);
        QFETCH(QString, local);
        QFETCH(QString, domainPart);
        Model model(Model::Kind::Include, nullptr);
        model.addContacts(stored(2));
        const int email = model.indexContactFieldWithID(Model::emailColumn());
        model.beginEdit(0, email);
        // beginEdit keeps the address as it was before the edit.
        QCOMPARE(model.sourceEmail(), QStringLiteral("c0@shop.example"));
        QCOMPARE(int(model.endEdit(0, email, typed)), outcome);
        const auto edited = model.contactAt(0);
        QCOMPARE(localPart(edited), local);
        QCOMPARE(domain(edited), domainPart);
        // Only an accepted, different address marks the contact; an unchanged or refused one must
        // leave it out of the next update.
        QCOMPARE(edited->update, outcome == int(Model::EditOutcome::AddressCorrected));
    }

    void aRefusedAddressKeepsItsEditorOpenInRed()
    {
        Model model(Model::Kind::Include, nullptr);
        model.addContacts(stored(3));
        ListsListTableView grid(&model);
        grid.resize(700, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QModelIndex cell = model.index(1, model.indexContactFieldWithID(Model::emailColumn()));
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        // This pointer is used again after the refusal, so the case also needs the same editor to
        // stay alive rather than be replaced by a new one.
        QLineEdit* editor = grid.cellEditor();
        QVERIFY(editor);
        editor->setText(QStringLiteral("not an address"));
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(grid.cellEditor());
        QVERIFY(editor->property("refusedAddress").toBool());
        // The refused text stays in the editor only: the contact keeps its address and is not
        // marked.
        QCOMPARE(model.contactAt(1)->email(), QStringLiteral("c1@shop.example"));
        QVERIFY(!model.contactAt(1)->update);
        // Mended, it is taken.
        editor->setText(QStringLiteral("fixed@shop.example"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Waits, because the view may let go of its editor only once the event loop has run.
        QTRY_VERIFY(!grid.cellEditor());
        QCOMPARE(model.contactAt(1)->email(), QStringLiteral("fixed@shop.example"));
        QVERIFY(model.contactAt(1)->update);
    }

    // In the include grid the first choice alone settles the step. The exclude grid also has to
    // know whether to include the contact again, so it asks as long as either answer is missing.
    void theCorrectionStepFollowsTheRememberedChoices_data()
    {
        QTest::addColumn<bool>("include");
        QTest::addColumn<int>("addCorrection"); // −1 absent, 0 false, 1 true
        QTest::addColumn<int>("includeEmail");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("recorded");
        QTest::addColumn<bool>("reincluded");
        QTest::newRow("include: nothing remembered")
            << true << -1 << -1 << int(Model::CorrectionStep::AskUser) << 0 << false;
        QTest::newRow("include: record without asking")
            << true << 1 << -1 << int(Model::CorrectionStep::Recorded) << 1 << false;
        QTest::newRow("include: never record") << true << 0 << -1 << int(Model::CorrectionStep::Nothing) << 0 << false;
        // Recording is remembered but inclusion is not, so the user is asked and nothing is
        // recorded yet, although the first choice says yes.
        QTest::newRow("exclude: one choice is not enough")
            << false << 1 << -1 << int(Model::CorrectionStep::AskUser) << 0 << false;
        QTest::newRow("exclude: record and include")
            << false << 1 << 1 << int(Model::CorrectionStep::Recorded) << 1 << true;
        // The step tells only about the correction record: it is Nothing here, even though the
        // contact leaves for the include grid.
        QTest::newRow("exclude: include only") << false << 0 << 1 << int(Model::CorrectionStep::Nothing) << 0 << true;
    }
    void theCorrectionStepFollowsTheRememberedChoices()
    {
        QFETCH(bool, include);
        QFETCH(int, addCorrection);
        QFETCH(int, includeEmail);
        QFETCH(int, step);
        QFETCH(int, recorded);
        QFETCH(bool, reincluded);
        auto metadata = MainMetadata::initCurrentMainWithAccountID(liststest::kAccount);
        QVERIFY(metadata);
        // Turns the column's number into the stored choice: −1 gives no value, 0 gives false and 1
        // gives true. "Absent" must stay distinct from "false", since the first asks and the
        // second does not.
        const auto optional = [](int v) { return v < 0 ? std::optional<bool>() : std::optional<bool>(v == 1); };
        metadata->setAddEmailCorrectionOnChanged(optional(addCorrection));
        metadata->setIncludeEmailOnChanged(optional(includeEmail));
        // The store's callback writes here by reference, so the list is declared before the model
        // and outlives it.
        QList<QPair<QString, QString>> records;
        Model model(include ? Model::Kind::Include : Model::Kind::Exclude, nullptr);
        model.setCorrectionStore(
            std::make_shared<AddressCorrectionMemory>(metadata, [&](const QString& from, const QString& to) {
                records.append({from, to});
            }));
        model.addContacts(stored(2));
        QSignalSpy reinclude(&model, &Model::includeContactsRequested);
        QSignalSpy asked(&model, &Model::correctionRequested);
        const int email = model.indexContactFieldWithID(Model::emailColumn());
        // Held by pointer, since the contact may have left the grid when it is checked below.
        const auto edited = model.contactAt(1);
        model.beginEdit(1, email);
        QCOMPARE(model.endEdit(1, email, QStringLiteral("c1@shop.example.org")), Model::EditOutcome::AddressCorrected);
        // endEdit only reports the correction; this second call takes the step, and may record,
        // ask for inclusion or ask the user.
        QCOMPARE(int(model.emailIsCorrected(QStringLiteral("c1@shop.example.org"), edited)), step);
        QCOMPARE(records.size(), recorded);
        // The pair runs from the old address to the new one, though the contact already holds the
        // new one by then.
        if (recorded)
            QCOMPARE(records.first(),
                     qMakePair(QStringLiteral("c1@shop.example"), QStringLiteral("c1@shop.example.org")));
        QCOMPARE(reinclude.size(), reincluded ? 1 : 0);
        QCOMPARE(model.tableAllContent().contains(edited), !reincluded);
        QCOMPARE(asked.size(), step == int(Model::CorrectionStep::AskUser) ? 1 : 0);
        // The signal's first argument tells which grid asks: true for the exclude grid, where
        // inclusion is also in question.
        if (!asked.isEmpty())
            QCOMPARE(asked.first().at(0).toBool(), !include);
    }

    void thePopinsAnswerIsAppliedAndRemembered()
    {
        auto metadata = MainMetadata::initCurrentMainWithAccountID(liststest::kAccount);
        // Both choices are cleared first, so the values read at the end can only come from the
        // answer.
        metadata->setAddEmailCorrectionOnChanged(std::nullopt);
        metadata->setIncludeEmailOnChanged(std::nullopt);
        int records = 0;
        Model model(Model::Kind::Exclude, nullptr);
        model.setCorrectionStore(
            std::make_shared<AddressCorrectionMemory>(metadata, [&](const QString&, const QString&) { ++records; }));
        model.addContacts(stored(3));
        QSignalSpy reinclude(&model, &Model::includeContactsRequested);
        const auto edited = model.contactAt(2);
        model.beginEdit(2, 1);
        model.endEdit(2, 1, QStringLiteral("x@y.example"));
        // With all three flags true, one call records the correction, asks for the contact's
        // inclusion and stores both choices for later edits.
        model.didOkManualEmailCorrection(true, true, true, QStringLiteral("x@y.example"), edited);
        QCOMPARE(records, 1);
        QCOMPARE(reinclude.size(), 1);
        QCOMPARE(metadata->AddEmailCorrectionOnChanged(), std::optional<bool>(true));
        QCOMPARE(metadata->IncludeEmailOnChanged(), std::optional<bool>(true));
        // Stored contacts leaving the exclude grid are kept aside there, not in the list.
        QCOMPARE(model.contactsToRemove(), Contacts{edited});
    }

    // The correction is cancelled some time after the edit, so the contact to restore is found by
    // its pointer and not by its row or by the selection.
    void aCancelledCorrectionRestoresTheEditedContact()
    {
        Model model(Model::Kind::Include, nullptr);
        model.setContactFields(twoFields());
        model.addContacts(stored(5));
        ListsListTableView grid(&model);
        grid.resize(700, 300);
        grid.show();
        const auto edited = model.contactAt(1);
        model.beginEdit(1, 1);
        QCOMPARE(model.endEdit(1, 1, QStringLiteral("new@shop.example")), Model::EditOutcome::AddressCorrected);
        // Meanwhile the selection and the order moved on.
        model.orderColumn(1, true);
        grid.selectRowIndexes({0}, false);
        QVERIFY(model.contactAt(0) != edited);
        model.didCancelManualEmailCorrection(edited);
        QCOMPARE(edited->email(), QStringLiteral("c1@shop.example"));
        // Giving the address back does not take the update mark off.
        QVERIFY(edited->update);
        // The selected contact must not have received the restored address.
        QCOMPARE(model.contactAt(0)->email(), QStringLiteral("c0@shop.example"));
    }

    void deletionsAskOnlyForOneRow()
    {
        Model model(Model::Kind::Include, nullptr);
        model.addContacts(stored(6));
        // Added after row 5, the new contact is at row 6, the last of seven.
        model.addNewContact(5);
        ListsListTableView grid(&model);
        RecordingDelegate delegate;
        grid.setDelegateListTableView(&delegate);
        grid.resize(700, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const auto first = model.contactAt(0);
        const auto added = model.contactAt(6);
        // Two rows: removed at once, without asking; only the stored one is to be deleted.
        grid.selectRowIndexes({0, 6}, false);
        QTest::keyClick(&grid, Qt::Key_Delete);
        QVERIFY(delegate.asked.isEmpty());
        QCOMPARE(model.rowCount(), 5);
        // The new contact was never stored, so there is nothing to delete for it at the next save.
        QCOMPARE(model.contactsToRemove(), Contacts{first});
        QVERIFY(!model.tableAllContent().contains(added));
        QVERIFY(numbered(model));

        // One row: the screen is asked first.
        grid.selectRowIndexes({2}, false);
        QTest::keyClick(&grid, Qt::Key_Delete);
        QCOMPARE(delegate.asked.size(), 1);
        // Still 5 rows: the key press only asked, and the deletion comes with the call below.
        QCOMPARE(model.rowCount(), 5);
        model.deleteContact(delegate.asked.first());
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.contactsToRemove().size(), 2);
        // Deleted again, it is not listed twice.
        model.deleteContact(delegate.asked.first());
        QCOMPARE(model.contactsToRemove().size(), 2);

        // Everything selected, "all but the selection" removes nothing.
        grid.selectAll();
        grid.deleteAllExceptSelection();
        QCOMPARE(model.rowCount(), 4);
        // The menu opens on a row, never below the rows.
        QVERIFY(!grid.buildMenu(QPoint(10, grid.viewport()->height() - 2)));
        // A menu opened on a selected row keeps the whole selection, so its actions apply to both
        // rows; opened on row 3, outside it, the menu first selects that row alone.
        grid.selectRowIndexes({0, 1}, false);
        QMenu* menu = grid.buildMenu(grid.visualRect(model.index(1, 1)).center());
        QVERIFY(menu);
        QCOMPARE(grid.selectedRowIndexes(), (QList<int>{0, 1}));
        delete menu;
        menu = grid.buildMenu(grid.visualRect(model.index(3, 1)).center());
        QCOMPARE(grid.selectedRowIndexes(), QList<int>{3});
        delete menu;
    }

    // Calls the confirmation directly, as the grid would through its delegate. The popin names the
    // contact by its address, and the row stays until an answer comes.
    void theScreenConfirmsOneDeletionWithAPopin()
    {
        FakeNavigator navigator;
        ListsListViewController screen(
            nullptr, [&](const std::shared_ptr<PopinContentController>& popin) { navigator.showPopin(popin); });
        screen.setContacts(twoFields(), stored(3));
        const auto target = screen.includeModel()->contactAt(1);
        screen.confirmDeleteContact(screen.includeTableView(), target);
        QCOMPARE(navigator.popins.size(), 1);
        // The cast gives null for another kind of popin, which the next check catches.
        auto popin = std::dynamic_pointer_cast<ChoicePopinController>(navigator.popins.first());
        QVERIFY(popin);
        QVERIFY(popin->caption().contains(QStringLiteral("c1@shop.example")));
        QCOMPARE(screen.includeModel()->rowCount(), 3);
    }

    void excludedContactsComeBackIntoTheList()
    {
        ListsListViewController screen(nullptr, {});
        screen.setContacts(twoFields(), {});
        Model* include = screen.includeModel();
        Model* exclude = screen.excludeModel();
        // What an analysis leaves: the contacts out of the include grid, to be deleted
        // from the list, and shown in the exclude grid.
        const Contacts excluded = stored(3);
        // Both grids share the same contact objects. Adding then deleting them here puts them on
        // the include grid's list of contacts to remove, which inclusion must undo.
        include->addContacts(excluded);
        include->deleteRows({0, 1, 2});
        QCOMPARE(include->contactsToRemove().size(), 3);
        exclude->addContacts(excluded);

        screen.openExcludeTableView();
        screen.excludeTableView()->selectRowIndexes({1}, false);
        screen.excludeTableView()->includeSelection();
        QCOMPARE(include->tableContent(), Contacts{excluded.at(1)});
        // The first column shows the row number counted from 1: c1 was second in the exclude grid
        // and is numbered again as the only row here.
        QCOMPARE(include->data(include->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("1"));
        // Only c1 comes off the removal list; c0 and c2 are still out of the contact list and keep
        // their order.
        QCOMPARE(include->contactsToRemove(), (Contacts{excluded.at(0), excluded.at(2)}));
        QCOMPARE(exclude->rowCount(), 2);
        QVERIFY(numbered(*exclude));
        // Coming back is not an edit, so the contact is not marked for update.
        QVERIFY(!excluded.at(1)->update);

        // The row's include button, then all but the (empty) selection.
        exclude->reincludeContacts({excluded.at(2)});
        QCOMPARE(include->rowCount(), 2);
        screen.excludeTableView()->unselectAll();
        // With nothing selected, "all except the selection" means every row left, here c0 alone,
        // which brings the include grid to 3 rows.
        screen.excludeTableView()->includeExceptSelection();
        QCOMPARE(include->rowCount(), 3);
        QCOMPARE(exclude->rowCount(), 0);
        QVERIFY(include->contactsToRemove().isEmpty());
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_ContactsGridEditing)
#include "tst_ContactsGridEditing.moc"
