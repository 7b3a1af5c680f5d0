#pragma once

#include "ui/widgets/ZKTableModel.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ListContactEntity;
class ListContactFieldEntity;
class ListRepository;
class AddressCorrectionMemory;

// The contacts of one grid of an opened list, apart from the widgets: the include grid
// (the contacts that stay in the list) or the exclude grid (those an analysis set
// aside). All contacts live in tableAllContent; the rows shown, in display order, are
// tableContent (all of them, or those the filter kept), held as pointers to the same
// contacts. The columns are the number, the address, the cause (exclude grid), one per
// contact field and the delete buttons, always in that frame: number first, delete last.
//
// Edits stay in memory until the list save reads them: new contacts carry isNewContact,
// changed ones update, and removed stored contacts go to contactsToRemove.
//
// Main thread only; the search and the filter compute on copies of the row pointers
// (ListsListTableSearch, ListsListTableFilter) and hand their result back here.
class ListsListTableModel : public ZKTableModel
{
    Q_OBJECT

public:
    enum class Kind
    {
        Include,
        Exclude
    };
    enum Role
    {
        // 0 plain, 1 a search hit, 2 the hit under the search cursor.
        HighlightRole = Qt::UserRole + 1,
        // The contact's exclusion state (cause column).
        StateRole,
    };
    // What the end of an edit did.
    enum class EditOutcome
    {
        Unchanged,
        Changed,
        // The typed address is refused: nothing was stored or marked.
        Invalid,
        // The address changed from a non-empty one: the correction step follows.
        AddressCorrected
    };
    // What the correction step chose without asking, or that it must ask.
    enum class CorrectionStep
    {
        Nothing,
        Recorded,
        AskUser
    };
    using Contact = std::shared_ptr<ListContactEntity>;
    using Contacts = QList<Contact>;
    using Field = std::shared_ptr<ListContactFieldEntity>;
    using Fields = QList<Field>;
    // Stores a remembered correction (previous address, new address).

    static const QString& indexRowColumn();
    static const QString& emailColumn();
    static const QString& kindColumn();
    static const QString& deleteColumn();
    static const QString& includeDeleteColumn();

    ListsListTableModel(Kind kind, std::shared_ptr<ListRepository> reqList, QObject* parent = nullptr);
    ~ListsListTableModel() override;

    Kind kind() const { return m_kind; }
    bool isIncludeGrid() const { return m_kind == Kind::Include; }

    // Columns.
    const Fields& contactFields() const { return m_fields; }
    // The fields as columns, in their order, between the fixed columns.
    void setContactFields(const Fields& fields);
    // Removed fields lose their column (the contacts keep their values); the fields
    // become the added then the changed ones; every shown contact gets an empty value,
    // marked changed, for a field it has none of.
    void updateColumnsWithNewContactField(const Fields& added, const Fields& changed, const Fields& removed);
    QStringList columnIdentifiers() const;
    QString columnIdentifierAt(int position) const;
    int indexContactFieldWithID(const QString& identifier) const { return columnIndex(identifier); }
    Field contactFieldForID(const QString& identifier) const;
    // A user's drag of a column from one position to another, kept in the frame (the
    // number column first, the delete column last). Field columns take their new order;
    // in the include grid each field whose position among all columns changed stores it
    // as its Index. Answers the position the column ended at.
    int moveColumnByUser(int from, int to);
    // A move made by the program: the fields take the display order, Index 0, 1, 2...
    void moveColumn(int from, int to);
    // The captions of the list's columns for an export: the address (and the cause in the
    // exclude grid) then each field's.
    QStringList getListColumns() const;
    void setColumnWidth(int position, int width);
    int columnWidth(int position) const;

    // Rows.
    void addContacts(const Contacts& contacts);
    const Contacts& tableContent() const { return m_content; }
    const Contacts& tableAllContent() const { return m_allContent; }
    const Contacts& contactsToRemove() const { return m_toRemove; }
    Contacts& contactsToExclude() { return m_toExclude; }
    Contact contactAt(int row) const { return m_content.value(row); }
    qsizetype countContacts() const { return m_allContent.size(); }
    Contacts getContactsToInsert() const;
    Contacts getContactsToUpdate() const;
    const Contacts& getContactsToDelete() const { return m_toRemove; }
    // Every contact, emptied (the screen's reset).
    void clear();

    // A grid's rows as a move between the grids reads and remakes them, away from the
    // grid (the lists are shared with it, not copied).
    struct MoveRows
    {
        Contacts content;
        Contacts allContent;
        Contacts toRemove;
        // The sort key of the column the shown rows are ordered by (ListContactEntity::
        // keyOrder); empty when they are in the order of tableAllContent.
        QString orderKey;
        bool ascending = true;
    };
    MoveRows rowsForMove() const;
    // Counts every change of the rows: rows a move worked out from older ones are stale.
    quint64 rowsGeneration() const { return m_rowsGeneration; }
    // Takes the rows a move worked out from this grid's rows of the current generation.
    // `rowOf` gives the new row of each row shown before (−1: gone); empty, the rows shown
    // before keep theirs and the new ones follow. The selected, current and top shown
    // contacts that stay keep being so. From `firstChanged` on, the rows are renumbered.
    void takeMovedRows(MoveRows rows, const std::vector<int>& rowOf, qsizetype firstChanged);
    // While held (a worker reads the contacts' values), no "Index" is written by the
    // numbering of the rows, settleRowIndexes included; it goes on once released.
    void holdRowIndexes(bool hold);
    bool areRowIndexesHeld() const { return m_indexesHeld > 0; }

    // "Index" of each shown contact from the row on equals its row: at once for a few
    // rows, in slices on the next turns of the event loop for many (settleRowIndexes
    // ends them at once, unless held; what reads "Index" calls it first).
    void updateRowsIndexesBeginAtRow(qsizetype row);
    void settleRowIndexes() const;
    // Orders the shown rows by the column's sort value (stable; plain text comparison);
    // the order of tableAllContent stays.
    void orderColumn(int position, bool ascending);

    // A new empty contact after the row (at the end for −1); answers its row.
    int addNewContact(int afterRow);
    // Removes one contact (its "Index" is its row); a stored one is to be deleted.
    void deleteContact(const Contact& contact);
    // The analysis's rejected contacts leave the grid and go at the next save.
    void excludeContacts(const Contacts& contacts) { removeContacts(contacts, true); }
    // Removes the contacts of the rows, without asking.
    void deleteRows(const QList<int>& rows);
    // Exclude grid: the contacts of the rows leave the grid and are handed on through
    // includeContactsRequested.
    void reincludeRows(const QList<int>& rows);
    void reincludeContacts(const Contacts& contacts);
    // Exclude grid: where re-included contacts are handed to be moved (the screen moves
    // them off the main thread), rather than leaving at once.
    void setReincludeMover(std::function<void(const Contacts&)> mover) { m_reincludeMover = std::move(mover); }
    // Include grid: contacts back from the exclude grid, appended, kept in the list.
    void includeContacts(const Contacts& contacts);

    // Editing of the cell at (row, position).
    void beginEdit(int row, int position);
    QString sourceEmail() const { return m_sourceEmail; }
    EditOutcome endEdit(int row, int position, const QString& text);
    // Whether the text typed in the row's address cell changes it to an address that
    // EmailAddress refuses.
    bool isAddressRefused(int row, const QString& text) const;
    // Account choices and storage for the correction step.
    void setCorrectionStore(std::shared_ptr<AddressCorrectionMemory> memory);
    // After an address change: the remembered choice, or AskUser (correctionRequested
    // is emitted with what the popin shows).
    CorrectionStep emailIsCorrected(const QString& typed, const Contact& contact);
    void didOkManualEmailCorrection(bool record, bool include, bool doNotAskAgain, const QString& destination,
                                    const Contact& contact);
    // The edited contact gets its previous address back (it stays marked changed).
    void didCancelManualEmailCorrection(const Contact& contact);

    // Fills the destination field of every contact from the first name of its source
    // field, looked up lower-cased: code "1" gives the value for men, "2" the value for
    // women, anything else (or no first name) the third value.
    void generateGender(const QString& sourceID, const QString& destinationID, const QString& male,
                        const QString& female, const QString& unknown, const QHash<QString, QString>& firstNames);

    // Search state (the walk itself is ListsListTableSearch).
    QString research() const { return m_research; }
    int indexRowSearch() const { return m_indexRowSearch; }
    int indexColumnSearch() const { return m_indexColumnSearch; }
    void setResearch(const QString& text, int row, int column);
    void cleanResearch();
    // The text of a searchable cell: the address, a field's value, empty elsewhere.
    static QString cellSearchText(const ListContactEntity& contact, const QString& identifier);

    // Filter: the criteria given (empty for none) and the rows they keep.
    bool isCriterions() const { return m_isCriterions; }
    void setIsCriterions(bool criteria) { m_isCriterions = criteria; }
    // Shows exactly these contacts (of tableAllContent), renumbered.
    void showFilteredContents(Contacts shown);
    // Without criteria: every contact again, in tableAllContent's order, unless all show.
    void showAllContents();
    // Drops the contact's row (it stays in tableAllContent).
    void hideContact(const Contact& contact);

    // ZKTableModel.
    int rowCountOfContent() const override { return int(m_content.size()); }
    QVariant valueAt(int row, const QString& identifier) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // Rows were added or removed.
    void rowsCountChanged();
    // The fixed frame or the fields of the columns changed.
    void columnsChanged();
    // Contacts re-included from this exclude grid.
    void includeContactsRequested(const ListsListTableModel::Contacts& contacts);
    // The correction popin is to be shown.
    void correctionRequested(bool includeMode, const QString& sourceEmail, const QString& destinationEmail,
                             const ListsListTableModel::Contact& contact);
    // A row was inserted for editing.
    void contactAdded(int row);

private:
    void rebuildColumns();
    void applyFieldOrder(bool storePositions);
    void removeContacts(const Contacts& contacts, bool toRemove);
    // The rows of the contacts marked isLeavingGrid out of the shown ones in one change of
    // the layout: removing scattered rows run by run moves the rows below each run
    // again, quadratic on a big list. A few runs are still removed as such.
    void removeLeavingRowsAtOnce();
    static constexpr qsizetype kRunsRemovedOneByOne = 8;
    // Numbers the next `count` rows whose "Index" is behind.
    // Stops early, at a row, once `budgetNs` of time went by (0: no limit).
    void numberRows(qsizetype count, qint64 budgetNs = 0) const;
    void queueIndexesSlice();
    void numberRowsAndTell(qsizetype count, qint64 budgetNs = 0);
    static constexpr qsizetype kIndexesSlice = 50'000;
    // A slice on the event loop's turns ends after this long, whatever the machine's load
    // and the rows (a contact's first "Index" rewrites its values, far dearer than a
    // renumbering); short, as the slices of both grids may run in one turn.
    static constexpr qint64 kIndexesSliceBudgetNs = 2'000'000;
    void recordCorrection(const QString& to);

    Kind m_kind;
    std::shared_ptr<ListRepository> m_reqList;
    Fields m_fields;
    QHash<QString, int> m_widths;
    Contacts m_content;
    Contacts m_allContent;
    Contacts m_toRemove;
    Contacts m_toExclude;
    QString m_sourceEmail;
    std::shared_ptr<AddressCorrectionMemory> m_corrections;
    QString m_research;
    int m_indexRowSearch = 0;
    int m_indexColumnSearch = 1;
    bool m_isCriterions = false;
    // The first row whose "Index" is behind (−1: none); a slice is queued.
    mutable qsizetype m_indexesFrom = -1;
    bool m_indexesSliceQueued = false;
    int m_indexesHeld = 0;
    std::function<void(const Contacts&)> m_reincludeMover;
    quint64 m_rowsGeneration = 0;
    // The order of the shown rows set by orderColumn, until a filter shows them again
    // in the order of tableAllContent.
    QString m_orderKey;
    bool m_orderAscending = true;
};
