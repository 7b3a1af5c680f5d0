/*
 * Holds the rows and columns of a contacts grid and carries out sorting, moving, removing and
 * editing on them. m_allContent has the contacts of the list and m_content those shown, both
 * sharing the same contact objects; filtering and sorting change only m_content. A change of rows
 * raises m_rowsGeneration and then asks for the "Index" values to be written again from the first
 * row touched, in slices when there are many. An address edit runs from beginEdit, which keeps the
 * old address, through endEdit to emailIsCorrected, and ends in one of the two manual correction
 * methods when the user has to be asked.
 */
#include "ListsListTableModel.h"

#include "core/Dispatch.h"
#include "core/EmailAddress.h"
#include "core/Strings.h"
#include "lists/AddressCorrectionMemory.h"
#include "lists/ListContactEntity.h"
#include "lists/ListEntities.h"
#include "lists/ListRepository.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// A missing or null value reads as empty text, so comparing it with an empty editor finds no
// change.
QString textValue(const QVariant& value)
{
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

// The typed address split at its first "@": the local part before it (all of it without
// one), the domain up to a second "@".
std::pair<QString, QString> splitTyped(const QString& text)
{
    // "a@b@c" gives "a" and "b": the signs are at 1 and 3, so the domain is the 3 - 1 - 1 = 1
    // character from position 2. Text after the second sign is dropped.
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at < 0)
        return {text, QString()};
    const qsizetype second = text.indexOf(QLatin1Char('@'), at + 1);
    return {text.left(at), second < 0 ? text.mid(at + 1) : text.mid(at + 1, second - at - 1)};
}

} // namespace

// The fixed columns go by these names and the field columns by their field's ID as text. Code here
// finds a column by identifier, since its position changes with moves and with the kind of grid.
const QString& ListsListTableModel::indexRowColumn()
{
    static const QString id = QStringLiteral("IndexRowColumn");
    return id;
}
const QString& ListsListTableModel::emailColumn()
{
    static const QString id = QStringLiteral("EmailColumn");
    return id;
}
const QString& ListsListTableModel::kindColumn()
{
    static const QString id = QStringLiteral("KindColumn");
    return id;
}
const QString& ListsListTableModel::deleteColumn()
{
    static const QString id = QStringLiteral("DeleteColumn");
    return id;
}
const QString& ListsListTableModel::includeDeleteColumn()
{
    static const QString id = QStringLiteral("IncludeDeleteColumn");
    return id;
}

// The fixed columns exist from here on, before any field is set. reqList may be null; field
// positions are then not stored.
ListsListTableModel::ListsListTableModel(Kind kind, std::shared_ptr<ListRepository> reqList, QObject* parent)
    : ZKTableModel(parent)
    , m_kind(kind)
    , m_reqList(std::move(reqList))
{
    rebuildColumns();
}

ListsListTableModel::~ListsListTableModel() = default;

// Makes the columns in their standard order: number, address, cause (not in the include grid),
// fields, button. Two fields give 5 columns in an include grid and 6 in the other. A width kept in
// m_widths wins over the default given here.
void ListsListTableModel::rebuildColumns()
{
    const auto widthOf = [&](const QString& identifier, int fallback) { return m_widths.value(identifier, fallback); };
    QList<TarvonelTableColumn> columns;
    columns.append(
        {indexRowColumn(), QString(), widthOf(indexRowColumn(), 40), 40, QWIDGETSIZE_MAX, false, false, false});
    columns.append({emailColumn(), Strings::text(QStringLiteral("UcCampImportMapping_Email")),
                    widthOf(emailColumn(), 200), 100, QWIDGETSIZE_MAX, true, true, true});
    if (!isIncludeGrid()) {
        columns.append({kindColumn(), Strings::text(QStringLiteral("UcListContacts_CauseGroup")),
                        widthOf(kindColumn(), 110), 60, QWIDGETSIZE_MAX, true, false, true});
    }
    // applyFieldOrder keeps m_fields in the order of the columns, so a rebuild leaves moved field
    // columns in their order.
    for (const auto& field : std::as_const(m_fields)) {
        const QString id = field->ID().toString();
        columns.append({id, field->Caption(), widthOf(id, 100), 100, 999999999, true, true, true});
    }
    columns.append({isIncludeGrid() ? deleteColumn() : includeDeleteColumn(), QString(),
                    widthOf(isIncludeGrid() ? deleteColumn() : includeDeleteColumn(), isIncludeGrid() ? 40 : 60), 40,
                    QWIDGETSIZE_MAX, false, false, false});
    setColumns(columns);
    emit columnsChanged();
}

void ListsListTableModel::setContactFields(const Fields& fields)
{
    m_fields = fields;
    rebuildColumns();
}

void ListsListTableModel::updateColumnsWithNewContactField(const Fields& added, const Fields& changed,
                                                           const Fields& removed)
{
    Q_UNUSED(removed)
    m_fields = added + changed;
    rebuildColumns();
    for (const auto& contact : std::as_const(m_content)) {
        for (const auto& field : std::as_const(m_fields)) {
            const QString id = field->ID().toString();
            // Only a contact without an entry for the field gets an empty one and is marked for
            // update; an existing value, even an empty one, stays.
            if (!contact->contains(id)) {
                contact->setObject(QString(), id);
                contact->update = true;
            }
        }
    }
    updateRowsIndexesBeginAtRow(0);
}

QStringList ListsListTableModel::columnIdentifiers() const
{
    QStringList identifiers;
    for (const auto& column : columns())
        identifiers.append(column.identifier);
    return identifiers;
}

QString ListsListTableModel::columnIdentifierAt(int position) const
{
    const auto all = columns();
    return position >= 0 && position < all.size() ? all.at(position).identifier : QString();
}

// Null for the fixed columns as well as for an unknown identifier; applyFieldOrder and endEdit
// rely on this to tell field columns from the others.
ListsListTableModel::Field ListsListTableModel::contactFieldForID(const QString& identifier) const
{
    for (const auto& field : m_fields) {
        if (field->ID().toString() == identifier)
            return field;
    }
    return nullptr;
}

void ListsListTableModel::setColumnWidth(int position, int width)
{
    // Kept for the columns made again after a move or a change of fields.
    const QString identifier = columnIdentifierAt(position);
    if (!identifier.isEmpty())
        m_widths.insert(identifier, width);
}

// A width set through setColumnWidth wins over the one the column was made with, which is not
// rewritten. A position outside the columns gives 0.
int ListsListTableModel::columnWidth(int position) const
{
    const auto all = columns();
    if (position < 0 || position >= all.size())
        return 0;
    return m_widths.value(all.at(position).identifier, all.at(position).width);
}

// Moves without the limits that moveColumnByUser sets, and numbers the fields without writing to
// the repository.
void ListsListTableModel::moveColumn(int from, int to)
{
    auto all = columns();
    if (from < 0 || to < 0 || from >= all.size() || to >= all.size() || from == to)
        return;
    all.move(from, to);
    setColumns(all);
    applyFieldOrder(false);
    emit columnsChanged();
}

// Returns where the column really ended, which may differ from the place asked for. With 6
// columns, dropping column 3 on 5 puts it at 4 and dropping it on 0 puts it at 1; a refused move
// returns `from`.
int ListsListTableModel::moveColumnByUser(int from, int to)
{
    auto all = columns();
    const int last = int(all.size()) - 1;
    if (from < 0 || to < 0 || from > last || to > last || from == to)
        return from;
    // The number column goes back first wherever it was dropped; a column dropped in
    // front of it comes second; one dropped behind the delete column comes before it.
    if (from == 0)
        return 0;
    if (to == 0)
        to = 1;
    if (to == last && all.at(from).identifier != deleteColumn() && all.at(from).identifier != includeDeleteColumn())
        to = last - 1;
    if (from == last)
        return last;
    // The corrections above can bring the target back to the start: column 4 of 6 dropped on 5 is
    // sent to 4. Nothing moves then, but columnsChanged is still emitted.
    if (from != to) {
        all.move(from, to);
        setColumns(all);
    }
    applyFieldOrder(isIncludeGrid());
    emit columnsChanged();
    return to;
}

// Brings m_fields and the fields' own index in line with the columns. For number, address, A, B,
// button, storing gives A and B the positions 2 and 3; without storing they get 0 and 1, counted
// among the fields alone.
void ListsListTableModel::applyFieldOrder(bool storePositions)
{
    if (m_fields.isEmpty())
        return;
    Fields ordered;
    const auto all = columns();
    for (int position = 0; position < all.size(); ++position) {
        const Field field = contactFieldForID(all.at(position).identifier);
        if (!field)
            continue;
        // Only a field whose position differs is written, so a move costs one repository update
        // per shifted field.
        if (storePositions) {
            // The position among all columns, the fixed ones in front included.
            if (field->Index() != position) {
                field->setIndex(position);
                if (m_reqList)
                    m_reqList->updateContactField(*field);
            }
        } else {
            field->setIndex(ordered.size());
        }
        ordered.append(field);
    }
    // If a field has no column, the old list is kept; taking the shorter one would lose that
    // field.
    if (ordered.size() == m_fields.size())
        m_fields = ordered;
}

QStringList ListsListTableModel::getListColumns() const
{
    QStringList captions{Strings::text(QStringLiteral("UcListContacts_DomainGroup"))};
    if (!isIncludeGrid())
        captions.append(Strings::text(QStringLiteral("UcListContacts_CauseGroup")));
    for (const auto& field : m_fields)
        captions.append(field->Caption());
    return captions;
}

// The contacts go to the end of both lists. The last row passed to beginInsertRows is inclusive: 3
// contacts after 10 rows are rows 10 to 12, and an empty list would give a last row before the
// first, hence the early return.
void ListsListTableModel::addContacts(const Contacts& contacts)
{
    if (contacts.isEmpty())
        return;
    const int first = int(m_content.size());
    beginInsertRows({}, first, first + int(contacts.size()) - 1);
    m_content.append(contacts);
    m_allContent.append(contacts);
    ++m_rowsGeneration;
    endInsertRows();
    updateRowsIndexesBeginAtRow(first);
    emit rowsCountChanged();
}

// A new contact is reported here only, even when it was edited since: getContactsToUpdate skips
// new ones, so no contact is in both results.
ListsListTableModel::Contacts ListsListTableModel::getContactsToInsert() const
{
    Contacts result;
    for (const auto& contact : m_content) {
        if (contact->isNewContact)
            result.append(contact);
    }
    return result;
}

ListsListTableModel::Contacts ListsListTableModel::getContactsToUpdate() const
{
    Contacts result;
    for (const auto& contact : m_content) {
        if (!contact->isNewContact && contact->update)
            result.append(contact);
    }
    return result;
}

// Numbering still pending needs no stop here: its next slice finds no row at m_indexesFrom and
// ends itself.
void ListsListTableModel::clear()
{
    beginResetModel();
    m_content.clear();
    m_allContent.clear();
    m_toExclude.clear();
    m_orderKey.clear();
    ++m_rowsGeneration;
    endResetModel();
    emit rowsCountChanged();
}

// m_indexesFrom is the lowest row whose "Index" is still to be written, -1 when there is none.
// Requests merge into the lower start: with 500 pending, a change at row 20 makes it 20. A row at
// or past the end, as after removing the last rows, needs no numbering.
void ListsListTableModel::updateRowsIndexesBeginAtRow(qsizetype row)
{
    if (row < 0 || row >= m_content.size())
        return;
    // A few rows are numbered at once; many in slices on the next turns of the event
    // loop, so that a move of a million rows does not stop the window.
    m_indexesFrom = m_indexesFrom < 0 ? row : std::min(m_indexesFrom, row);
    if (m_indexesHeld == 0 && m_content.size() - m_indexesFrom <= kIndexesSlice) {
        numberRowsAndTell(m_content.size());
        return;
    }
    queueIndexesSlice();
}

// At most one slice waits at a time, however many changes ask for one. The timer is bound to this
// model and is dropped with it.
void ListsListTableModel::queueIndexesSlice()
{
    if (m_indexesSliceQueued)
        return;
    m_indexesSliceQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_indexesSliceQueued = false;
        // Released later: the release queues the next slice.
        if (m_indexesHeld > 0)
            return;
        numberRowsAndTell(kIndexesSlice, kIndexesSliceBudgetNs);
        // Each slice queues the next until m_indexesFrom is -1, which leaves the event loop a turn
        // in between.
        if (m_indexesFrom >= 0)
            queueIndexesSlice();
    });
}

void ListsListTableModel::numberRowsAndTell(qsizetype count, qint64 budgetNs)
{
    // Kept before numberRows moves m_indexesFrom on. If it starts at 0 and stops at 512, the views
    // are told of rows 0 to 511; when all is numbered, the range runs to the last row.
    const qsizetype from = m_indexesFrom;
    // Rows may have gone since the numbering was asked for; with none left from that row on, it
    // counts as done.
    if (from < 0 || from >= m_content.size()) {
        m_indexesFrom = -1;
        return;
    }
    numberRows(count, budgetNs);
    const qsizetype end = m_indexesFrom < 0 ? m_content.size() : m_indexesFrom;
    const int numbers = columnIndex(indexRowColumn());
    emit dataChanged(index(int(from), numbers), index(int(end) - 1, numbers));
}

// Holds are counted, so each hold needs its own release and numbering resumes with the last one.
// Meanwhile changes only lower m_indexesFrom, and valueAt shows unnumbered rows by their position.
void ListsListTableModel::holdRowIndexes(bool hold)
{
    m_indexesHeld = std::max(0, m_indexesHeld + (hold ? 1 : -1));
    if (m_indexesHeld == 0 && m_indexesFrom >= 0)
        queueIndexesSlice();
}

// The lists are copies but the contacts in them are shared: reordering the copies leaves the grid
// alone, while changing a contact changes it in the grid too. The values must stand in the order
// of the members of MoveRows.
ListsListTableModel::MoveRows ListsListTableModel::rowsForMove() const
{
    return {m_content, m_allContent, m_toRemove, m_orderKey, m_orderAscending};
}

// rowOf gives for each old row its new one, or a negative number when it left. With A, B, C and B
// gone it is {0, -1, 1}, so a selection on C goes from row 2 to row 1. An empty rowOf promises
// that the rows common to both lists are the same, with changes only at the end.
void ListsListTableModel::takeMovedRows(MoveRows rows, const std::vector<int>& rowOf, qsizetype firstChanged)
{
    const int before = int(m_content.size());
    const int after = int(rows.content.size());
    if (rowOf.empty()) {
        // The rows shown stay where they are; the new ones follow them.
        if (after > before)
            beginInsertRows({}, before, after - 1);
        else if (after < before)
            beginRemoveRows({}, after, before - 1);
        m_content.swap(rows.content);
        if (after > before)
            endInsertRows();
        else if (after < before)
            endRemoveRows();
    } else {
        // Every row moves at most once, and the views hear of it once: what they hold on
        // to (the selection, the current row) follows its contact.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // Read after the signal above, since views may make persistent indexes in answer to it,
        // and before the swap, while the rows are still the old ones.
        const QModelIndexList from = persistentIndexList();
        m_content.swap(rows.content);
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex& held : from) {
            const int row = held.row() < int(rowOf.size()) ? rowOf[size_t(held.row())] : -1;
            to.append(row < 0 ? QModelIndex() : index(row, held.column()));
        }
        // Both lists must have the same length and order. An invalid index in `to` drops what a
        // view held on a row that left.
        changePersistentIndexList(from, to);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    // After the swaps `rows` holds the old lists, which is why it can be handed to the worker
    // below.
    m_allContent.swap(rows.allContent);
    m_toRemove.swap(rows.toRemove);
    ++m_rowsGeneration;
    // The lists let go hold a million contacts each: they are let go on a worker.
    runInBackground([old = std::move(rows)] { Q_UNUSED(old) });
    updateRowsIndexesBeginAtRow(firstChanged);
    emit rowsCountChanged();
}

// Called before another thread reads the contacts, as ListsListTableFilter does: pending "Index"
// values are written now and not by a slice running beside that thread.
void ListsListTableModel::settleRowIndexes() const
{
    // A worker reads the contacts: the numbering waits for its release.
    if (m_indexesHeld > 0)
        return;
    // Numbering changes no shown text (a row still to be numbered shows its row): the
    // views are told all the same, as for every slice.
    const_cast<ListsListTableModel*>(this)->numberRowsAndTell(m_content.size());
}

// Writes the row, counted from 0, into each contact's "Index", for at most `count` rows from
// m_indexesFrom. A budget of 0 or less means no time limit.
void ListsListTableModel::numberRows(qsizetype count, qint64 budgetNs) const
{
    if (m_indexesFrom < 0)
        return;
    static const QString index = QStringLiteral("Index");
    QElapsedTimer clock;
    if (budgetNs > 0)
        clock.start();
    const qsizetype end = std::min(m_content.size(), m_indexesFrom + count);
    qsizetype i = m_indexesFrom;
    // The contacts of a list mostly share their names: the slot of "Index" is looked up
    // once per set of names, not once per contact (a million look-ups stall the window).
    ContactKeys::Pointer keys;
    qsizetype slot = -1;
    // From row 1000 with a count of 2000 the batches end at 1512, 2024, 2536 and 3000. The clock
    // is read after a batch, so even a tiny budget moves the numbering on and the slices come to
    // an end.
    while (i < end) {
        // The clock is read every few hundred rows.
        const qsizetype stop = std::min(end, i + 512);
        for (; i < stop; ++i) {
            ListContactEntity& contact = *m_content.at(i);
            // The same key set means the same slot. A contact with another set gets its own
            // look-up, so mixed sets cost time but are not written to a wrong slot.
            if (contact.values().sharedKeys() != keys) {
                keys = contact.values().sharedKeys();
                slot = keys->indexOf(index);
            }
            // Writing by name is the way out when the set has no "Index" or the slot does not take
            // the number.
            if (slot < 0 || !contact.setLongLongAt(slot, i))
                contact.setObject(i, index);
        }
        if (budgetNs > 0 && clock.nsecsElapsed() >= budgetNs)
            break;
    }
    m_indexesFrom = i < m_content.size() ? i : -1;
}

// Sorts the shown rows only. m_allContent keeps its order, which filterRows later uses to put its
// result in order. The number and button columns cannot be sorted by.
void ListsListTableModel::orderColumn(int position, bool ascending)
{
    QString key = columnIdentifierAt(position);
    if (key.isEmpty() || key == indexRowColumn() || key == deleteColumn() || key == includeDeleteColumn())
        return;
    if (key == emailColumn())
        key = Strings::text(QStringLiteral("UcListContacts_Mail"));
    // The sort values are read once per contact, not once per comparison.
    std::vector<std::pair<QString, Contact>> keyed;
    keyed.reserve(size_t(m_content.size()));
    for (const auto& contact : std::as_const(m_content)) {
        contact->keyForOrder = key;
        keyed.emplace_back(contact->keyOrder(), contact);
    }
    // Descending swaps the operands and does not reverse an ascending result, so equal keys keep
    // their present order both ways: b1, a1, b2 becomes b1, b2, a1, where a reversal would give
    // b2, b1, a1.
    if (ascending) {
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    } else {
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
    }
    // The sorting is finished by now, so the reset covers only putting the pointers back. Unlike a
    // layout change, a reset drops the persistent indexes of the views.
    beginResetModel();
    for (qsizetype i = 0; i < m_content.size(); ++i)
        m_content[i] = std::move(keyed[size_t(i)].second);
    m_orderKey = key;
    m_orderAscending = ascending;
    ++m_rowsGeneration;
    endResetModel();
    updateRowsIndexesBeginAtRow(0);
}

// Returns the new row. afterRow 2 among 5 rows gives row 3; a negative or too large afterRow puts
// the contact at the end.
int ListsListTableModel::addNewContact(int afterRow)
{
    const int position = afterRow < 0 || afterRow >= m_content.size() ? int(m_content.size()) : afterRow + 1;
    auto contact = std::make_shared<ListContactEntity>();
    contact->setObject(position, QStringLiteral("Index"));
    for (const auto& field : std::as_const(m_fields))
        contact->setObject(QString(), field->ID().toString());
    // At the same place in all the contacts: after the contact shown above it.
    const qsizetype allPosition = position == 0 ? 0
                                                : (position > 0 && m_content.size() >= position
                                                       ? m_allContent.indexOf(m_content.at(position - 1)) + 1
                                                       : m_allContent.size());
    // With A, B, C in all and only A and C shown, a contact added after A gets shown row 1 and
    // place 0 + 1 = 1 in all, so it stands before the hidden B.
    beginInsertRows({}, position, position);
    m_content.insert(position, contact);
    m_allContent.insert(std::clamp<qsizetype>(allPosition, 0, m_allContent.size()), contact);
    ++m_rowsGeneration;
    endInsertRows();
    updateRowsIndexesBeginAtRow(position);
    emit rowsCountChanged();
    // Sent last, when the row exists and the views know of it, so a receiver can use `position` at
    // once.
    emit contactAdded(position);
    return position;
}

// Takes the contacts out of both lists, also those a filter hides. With toRemove set, contacts
// that are not new are collected in m_toRemove. The marks make a contact given twice count once.
void ListsListTableModel::removeContacts(const Contacts& contacts, bool toRemove)
{
    if (contacts.isEmpty())
        return;
    // The leaving contacts are marked, not looked up: an analysis hands over hundreds of
    // thousands of a million, and every row is read once per pass.
    for (const auto& contact : contacts)
        contact->isLeavingGrid = true;
    ++m_rowsGeneration;
    // One pass counts the runs of leaving rows; scattered ones then leave in one more.
    int lowest = int(m_content.size());
    qsizetype runs = 0;
    bool previousLeaves = false;
    // Leaving rows 1, 2 and 5 make 2 runs with 1 as the lowest.
    for (int row = 0; row < m_content.size(); ++row) {
        const bool leaves = m_content.at(row)->isLeavingGrid;
        if (leaves && !previousLeaves) {
            ++runs;
            lowest = std::min(lowest, row);
        }
        previousLeaves = leaves;
    }
    if (runs <= kRunsRemovedOneByOne) {
        // Removed from the bottom up, in runs.
        for (int last = int(m_content.size()) - 1; last >= lowest; --last) {
            // Going up from the bottom keeps the rows still to be visited at their numbers: for 1,
            // 2 and 5, row 5 leaves first, then 1 to 2 together.
            if (!m_content.at(last)->isLeavingGrid)
                continue;
            int first = last;
            while (first > 0 && m_content.at(first - 1)->isLeavingGrid)
                --first;
            beginRemoveRows({}, first, last);
            m_content.remove(first, last - first + 1);
            endRemoveRows();
            last = first;
        }
    } else if (runs > 0) {
        // With no run at all, the contacts were not among the shown rows, and only m_allContent
        // changes.
        removeLeavingRowsAtOnce();
    }
    m_allContent.removeIf([](const Contact& contact) { return contact->isLeavingGrid; });
    // isListedForRemoval serves as a quick membership test: what is already in m_toRemove is
    // marked first, so nothing is appended twice, and the marks are taken off again below.
    if (toRemove) {
        for (const auto& contact : std::as_const(m_toRemove))
            contact->isListedForRemoval = true;
        for (const auto& contact : contacts) {
            if (!contact->isNewContact && !contact->isListedForRemoval) {
                contact->isListedForRemoval = true;
                m_toRemove.append(contact);
            }
        }
        for (const auto& contact : std::as_const(m_toRemove))
            contact->isListedForRemoval = false;
    }
    // Cleared only after both lists were read. A mark left on would make the next removal take the
    // contact too if it had come back to the grid.
    for (const auto& contact : contacts)
        contact->isLeavingGrid = false;
    // If no shown row left, `lowest` still equals the row count and the call does nothing.
    updateRowsIndexesBeginAtRow(lowest);
    emit rowsCountChanged();
}

// Closes the gaps in place. With A, B, C, D and A and C leaving, B goes to 0 and D to 1, then the
// list is cut to 2; an index held on row 3 becomes row 1, one on row 2 becomes invalid.
void ListsListTableModel::removeLeavingRowsAtOnce()
{
    // Every later row moves once, and the views hear of it once: the selected and the
    // current contacts that stay keep being so, wherever their rows went.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList from = persistentIndexList();
    // Only the rows that views hold on to need their new place.
    QHash<int, int> moved;
    for (const QModelIndex& before : from)
        moved.insert(before.row(), -1);
    int kept = 0;
    for (int row = 0; row < m_content.size(); ++row) {
        if (m_content.at(row)->isLeavingGrid)
            continue;
        if (const auto held = moved.find(row); held != moved.end())
            held.value() = kept;
        // `kept` never passes `row`, so a move cannot overwrite a contact not yet read. Before the
        // first gap both are equal and nothing needs moving.
        if (kept != row)
            m_content[kept] = std::move(m_content[row]);
        ++kept;
    }
    m_content.resize(kept);
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& before : from) {
        const int row = moved.value(before.row(), -1);
        to.append(row < 0 ? QModelIndex() : index(row, before.column()));
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Looks in m_allContent, so a contact hidden by a filter can be deleted too; null or a contact
// from elsewhere is ignored.
void ListsListTableModel::deleteContact(const Contact& contact)
{
    if (contact && m_allContent.contains(contact))
        removeContacts({contact}, true);
}

void ListsListTableModel::deleteRows(const QList<int>& rows)
{
    // The contacts are gathered before any is removed, because the row numbers hold only until the
    // first removal. Rows out of range are skipped.
    Contacts contacts;
    for (int row : rows) {
        if (row >= 0 && row < m_content.size())
            contacts.append(m_content.at(row));
    }
    removeContacts(contacts, true);
}

void ListsListTableModel::reincludeRows(const QList<int>& rows)
{
    Contacts contacts;
    for (int row : rows) {
        if (row >= 0 && row < m_content.size())
            contacts.append(m_content.at(row));
    }
    reincludeContacts(contacts);
}

void ListsListTableModel::reincludeContacts(const Contacts& contacts)
{
    if (contacts.isEmpty() || isIncludeGrid())
        return;
    // A mover, when set, takes over the whole step: neither the removal nor the signal below
    // happens here.
    if (m_reincludeMover) {
        m_reincludeMover(contacts);
        return;
    }
    removeContacts(contacts, true);
    emit includeContactsRequested(contacts);
}

void ListsListTableModel::includeContacts(const Contacts& contacts)
{
    if (contacts.isEmpty())
        return;
    // Contacts coming back must leave m_toRemove, or they would be shown and still be listed for
    // removal. They are matched by object, not by address.
    if (!m_toRemove.isEmpty()) {
        QSet<const ListContactEntity*> back;
        back.reserve(contacts.size());
        for (const auto& contact : contacts)
            back.insert(contact.get());
        m_toRemove.removeIf([&](const Contact& contact) { return back.contains(contact.get()); });
        ++m_rowsGeneration;
    }
    addContacts(contacts);
}

// Has to run before endEdit overwrites the address: m_sourceEmail is what the correction steps
// record and what a cancel restores. Other columns leave it as it is.
void ListsListTableModel::beginEdit(int row, int position)
{
    if (row < 0 || row >= m_content.size() || columnIdentifierAt(position) != emailColumn())
        return;
    m_sourceEmail = m_content.at(row)->email();
}

// The address already stored is accepted even if it is not valid, so an editor opened on a bad
// address can be closed unchanged.
bool ListsListTableModel::isAddressRefused(int row, const QString& text) const
{
    if (row < 0 || row >= m_content.size())
        return false;
    const Contact& contact = m_content.at(row);
    const auto [localPart, domain] = splitTyped(text);
    if (localPart == textValue(contact->objectForKey(ListContactEntity::kLocalPart())) &&
        domain == textValue(contact->objectForKey(ListContactEntity::kDomain())))
        return false;
    return !EmailAddress(localPart, domain).isValidEmailAddress();
}

ListsListTableModel::EditOutcome ListsListTableModel::endEdit(int row, int position, const QString& text)
{
    if (row < 0 || row >= m_content.size())
        return EditOutcome::Unchanged;
    const Contact& contact = m_content.at(row);
    const QString identifier = columnIdentifierAt(position);
    const QModelIndex cell = index(row, position);
    if (identifier == emailColumn()) {
        // The split parts are compared, not the whole text, so a typed ending after a second "@"
        // alone is no change.
        const auto [localPart, domain] = splitTyped(text);
        if (localPart == textValue(contact->objectForKey(ListContactEntity::kLocalPart())) &&
            domain == textValue(contact->objectForKey(ListContactEntity::kDomain())))
            return EditOutcome::Unchanged;
        // An address the grid cannot keep stays in its editor: nothing is stored.
        if (isAddressRefused(row, text))
            return EditOutcome::Invalid;
        contact->setObject(localPart, ListContactEntity::kLocalPart());
        contact->setObject(domain, ListContactEntity::kDomain());
        contact->update = true;
        emit dataChanged(cell, cell);
        // Without an old address this is a first entry, not a correction, so there is nothing to
        // remember or ask about.
        return m_sourceEmail.isEmpty() ? EditOutcome::Changed : EditOutcome::AddressCorrected;
    }
    // The number, cause and button columns have no field, so an edit on them stores nothing.
    if (!contactFieldForID(identifier))
        return EditOutcome::Unchanged;
    if (text == textValue(contact->objectForKey(identifier)))
        return EditOutcome::Unchanged;
    contact->setObject(text, identifier);
    contact->update = true;
    emit dataChanged(cell, cell);
    return EditOutcome::Changed;
}

void ListsListTableModel::setCorrectionStore(std::shared_ptr<AddressCorrectionMemory> memory)
{
    m_corrections = std::move(memory);
}

void ListsListTableModel::recordCorrection(const QString& to)
{
    if (m_corrections)
        m_corrections->record(m_sourceEmail, to);
}

// Acts on the remembered answer, or on a default step when there is no store. On AskUser nothing
// is recorded or moved yet: the answer comes through didOkManualEmailCorrection or
// didCancelManualEmailCorrection.
ListsListTableModel::CorrectionStep ListsListTableModel::emailIsCorrected(const QString& typed, const Contact& contact)
{
    const AddressCorrectionMemory::ChangedAddressStep remembered =
        m_corrections ? m_corrections->stepForChangedAddress(!isIncludeGrid())
                      : AddressCorrectionMemory::ChangedAddressStep();
    if (!remembered.ask) {
        CorrectionStep step = CorrectionStep::Nothing;
        if (remembered.record) {
            recordCorrection(typed);
            step = CorrectionStep::Recorded;
        }
        if (remembered.include)
            reincludeContacts({contact});
        return step;
    }
    emit correctionRequested(!isIncludeGrid(), m_sourceEmail, typed, contact);
    return CorrectionStep::AskUser;
}

// m_sourceEmail must still be that of the corrected contact; a beginEdit on another address cell
// before the answer would replace it.
void ListsListTableModel::didOkManualEmailCorrection(bool record, bool include, bool doNotAskAgain,
                                                     const QString& destination, const Contact& contact)
{
    if (m_corrections)
        m_corrections->answer(!isIncludeGrid(), m_sourceEmail, destination, record, include, doNotAskAgain);
    if (include && !isIncludeGrid() && contact)
        reincludeContacts({contact});
}

// Puts back the address that beginEdit kept, split as endEdit splits a typed one.
void ListsListTableModel::didCancelManualEmailCorrection(const Contact& contact)
{
    // The contact that was edited, wherever its row is now.
    if (!contact)
        return;
    const auto [localPart, domain] = splitTyped(m_sourceEmail);
    contact->setObject(localPart, ListContactEntity::kLocalPart());
    contact->setObject(domain, ListContactEntity::kDomain());
    // A contact no longer shown still gets its old address back; only the repaint is left out.
    const int row = int(m_content.indexOf(contact));
    if (row >= 0) {
        const QModelIndex cell = index(row, columnIndex(emailColumn()));
        emit dataChanged(cell, cell);
    }
}

void ListsListTableModel::generateGender(const QString& sourceID, const QString& destinationID, const QString& male,
                                         const QString& female, const QString& unknown,
                                         const QHash<QString, QString>& firstNames)
{
    for (const auto& contact : std::as_const(m_allContent)) {
        // The name is looked up in lower case, so the keys of firstNames must be lower case too.
        // "1" gives the male text, "2" the female one, and a name not found gives the unknown
        // text.
        const QString code = firstNames.value(textValue(contact->objectForKey(sourceID)).toLower());
        contact->setObject(code == u"1" ? male : code == u"2" ? female : unknown, destinationID);
        contact->update = true;
    }
    if (!m_content.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_content.size()) - 1, columnCount() - 1));
}

// Any cell may gain or lose its highlight, so the whole grid is told to repaint. The text is kept
// as given and must come in lower case, because data() looks for it in lowered cell text.
void ListsListTableModel::setResearch(const QString& text, int row, int column)
{
    m_research = text;
    m_indexRowSearch = row;
    m_indexColumnSearch = column;
    if (!m_content.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_content.size()) - 1, columnCount() - 1));
}

void ListsListTableModel::cleanResearch()
{
    setResearch(QString(), 0, 1);
}

// Empty for columns without text to search. valueAt also takes its text from here, which keeps
// highlight and shown text in step.
QString ListsListTableModel::cellSearchText(const ListContactEntity& contact, const QString& identifier)
{
    if (identifier == emailColumn())
        return contact.email();
    if (identifier == kindColumn() || identifier == indexRowColumn() || identifier == deleteColumn() ||
        identifier == includeDeleteColumn())
        return QString();
    return textValue(contact.objectForKey(identifier));
}

// `shown` has to be in the order of m_allContent, as filterRows delivers it, because the sort key
// is dropped here. An empty list is fine and leaves no rows.
void ListsListTableModel::showFilteredContents(Contacts shown)
{
    beginResetModel();
    m_content = std::move(shown);
    // In the order of all the contacts again.
    m_orderKey.clear();
    ++m_rowsGeneration;
    endResetModel();
    updateRowsIndexesBeginAtRow(0);
    emit rowsCountChanged();
}

void ListsListTableModel::showAllContents()
{
    // Equal counts mean that nothing is hidden, so the rows, and a sort made on them, stay as they
    // are.
    if (m_content.size() == m_allContent.size())
        return;
    showFilteredContents(m_allContent);
}

// Only the shown row goes; the contact stays in m_allContent and returns with showAllContents.
void ListsListTableModel::hideContact(const Contact& contact)
{
    const int row = int(m_content.indexOf(contact));
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_content.removeAt(row);
    ++m_rowsGeneration;
    endRemoveRows();
    // For row 0 the start is held at 0, since updateRowsIndexesBeginAtRow ignores a negative row.
    updateRowsIndexesBeginAtRow(std::max(0, row - 1));
    emit rowsCountChanged();
}

QVariant ListsListTableModel::valueAt(int row, const QString& identifier) const
{
    if (row < 0 || row >= m_content.size())
        return {};
    const ListContactEntity& contact = *m_content.at(row);
    if (identifier == indexRowColumn()) {
        // A row whose "Index" is still to be written shows the number it will get.
        if (m_indexesFrom >= 0 && row >= m_indexesFrom)
            return QString::number(row + 1);
        // "Index" counts from 0 and the grid from 1: a stored 4 shows as 5, the same number the
        // branch above gives for row 4.
        return QString::number(contact.objectForKey(QStringLiteral("Index")).toLongLong() + 1);
    }
    if (identifier == kindColumn())
        return QString();
    return cellSearchText(contact, identifier);
}

QVariant ListsListTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_content.size())
        return {};
    if (role == StateRole)
        return m_content.at(index.row())->objectForKey(ListContactEntity::kState()).toInt();
    // Answers 0 for no match, 1 for a match and 2 for the match the search currently stands on.
    // The first and last columns, normally the number and the button, are left out.
    if (role == HighlightRole) {
        if (m_research.isEmpty() || index.column() == 0 || index.column() >= columnCount() - 1)
            return 0;
        const QString text = cellSearchText(*m_content.at(index.row()), columnIdentifierAt(index.column()));
        if (text.isEmpty() || !text.toLower().contains(m_research))
            return 0;
        return index.row() == m_indexRowSearch && index.column() == m_indexColumnSearch ? 2 : 1;
    }
    if (role == Qt::ToolTipRole && columnIdentifierAt(index.column()) == kindColumn()) {
        switch (m_content.at(index.row())->objectForKey(ListContactEntity::kState()).toInt()) {
        case ListContactEntity::Duplicate:
            return Strings::text(QStringLiteral("RecipientStateKindEnum_DUPLICATE"));
        case ListContactEntity::IncorrectSyntax:
            return Strings::text(QStringLiteral("RecipientStateKindEnum_INCORRECT_SYNTAX"));
        case ListContactEntity::BadDomain:
            return Strings::text(QStringLiteral("RecipientStateKindEnum_BAD_DOMAIN"));
        // Any state not named above, an absent one included, reads as excluded.
        default:
            return Strings::text(QStringLiteral("RecipientStateKindEnum_EXCLUDE"));
        }
    }
    return ZKTableModel::data(index, role);
}

Qt::ItemFlags ListsListTableModel::flags(const QModelIndex& index) const
{
    return ZKTableModel::flags(index);
}
