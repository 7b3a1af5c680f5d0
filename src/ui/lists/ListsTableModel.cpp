/*
 * Holds the rows of the lists table and keeps slow reading off the main thread. A load runs on a
 * worker, comes back to the main thread, replaces the rows, and then starts a second pass that
 * settles their counts. Each pass carries a generation number, and an answer whose number is no
 * longer the latest is dropped. Local changes such as adding, renaming or deleting restart a load
 * still under way. Workers get copies of IDs and texts, never the rows shown.
 */
#include "ListsTableModel.h"

#include "core/DateManager.h"
#include "core/Dispatch.h"
#include "core/InterfaceNumbers.h"
#include "core/Strings.h"
#include "lists/ListManager.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "ui/screen/popins/ApiAccessPopinController.h"

#include <QHash>
#include <QPointer>
#include <QUrl>

#include <algorithm>

ListsTableModel::ListsTableModel(QString accountID, QTimeZone zone, QObject* parent)
    : QAbstractTableModel(parent)
    , m_accountID(std::move(accountID))
    , m_zone(std::move(zone))
{
}

void ListsTableModel::replaceRows(QList<std::shared_ptr<ListMetadata>> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    // Sent after the reset has ended, so that listeners read the new rows.
    emit contentChanged();
    settleCounts();
}

void ListsTableModel::settleCounts()
{
    // IDs are copied here because the worker must not touch m_rows, which the main thread may
    // change meanwhile.
    QStringList listIDs;
    for (const auto& list : std::as_const(m_rows))
        listIDs.append(list->getID());
    // If pass 3 is still running when new rows arrive, the number becomes 4 and the answer of pass
    // 3 is dropped, without its countsSettled.
    const quint64 generation = ++m_settleGeneration;
    // The worker only carries this pointer along; it is tested and used on the main thread, where
    // the model may be gone by then.
    const QPointer<ListsTableModel> self(this);
    runInBackground([self, generation, listIDs, accountID = m_accountID] {
        QHash<QString, qint64> counts;
        for (const QString& listID : listIDs) {
            // The application is ending: the counts are settled at the next showing.
            if (isStoppingBackgroundWork())
                return;
            // A list waiting to be saved gets its count from its save.
            if (ListManager::islockListMetadataID(listID))
                continue;
            if (const auto stored = ListManager::getListMetadataWithID(listID, accountID)) {
                // A list without a settled count is left out of the hash, and its row keeps the
                // count it shows.
                if (const std::optional<qint64> count = ListManager::settleCount(*stored))
                    counts.insert(listID, *count);
            }
        }
        runOnMainThreadAsync([self, generation, counts] {
            if (!self || generation != self->m_settleGeneration)
                return;
            // Rows are matched by ID, not by position: a sort, an addition or a deletion during
            // the pass doesn't change the generation but moves rows.
            for (int row = 0; row < self->m_rows.size(); ++row) {
                ListMetadata& list = *self->m_rows.at(row);
                const auto count = counts.constFind(list.getID());
                if (count == counts.constEnd() || list.Count() == *count)
                    continue;
                list.setCount(*count);
                const QModelIndex cell = self->index(row, ContactsColumn);
                emit self->dataChanged(cell, cell);
            }
            emit self->countsSettled();
        });
    });
}

void ListsTableModel::load()
{
    read(QString(), true);
}

void ListsTableModel::loadWithSearch(const QString& text)
{
    read(text, false);
}

void ListsTableModel::read(const QString& search, bool sorted)
{
    // Typing "a" then "ab" starts reads 1 and 2: answer 1 is dropped even if it arrives last, and
    // m_reading stays true until answer 2.
    const quint64 generation = ++m_readGeneration;
    m_reading = true;
    // Kept so that readAgainIfReading can repeat the same request.
    m_search = search;
    m_sorted = sorted;
    const QPointer<ListsTableModel> self(this);
    runInBackground([self, generation, search, sorted, accountID = m_accountID] {
        QList<std::shared_ptr<ListMetadata>> rows = ListManager::getAllListMetadataForAccountID(accountID);
        // Plain comparison goes by character code, so "Zoe" comes before "adam"; lists of the same
        // name keep the order they were read in.
        if (sorted)
            std::stable_sort(rows.begin(), rows.end(),
                             [](const auto& a, const auto& b) { return a->DisplayName() < b->DisplayName(); });
        if (!search.isEmpty())
            rows.removeIf(
                [&search](const auto& list) { return !list->DisplayName().contains(search, Qt::CaseInsensitive); });
        runOnMainThreadAsync([self, generation, rows] {
            if (!self || generation != self->m_readGeneration)
                return;
            // Both flags are set before replaceRows, because its contentChanged may lead a
            // listener to ask isReading or hasRead.
            self->m_reading = false;
            self->m_hasRead = true;
            self->replaceRows(rows);
            emit self->rowsRead();
        });
    });
}

void ListsTableModel::readAgainIfReading()
{
    // The new read raises the generation, which discards the one on its way. With no read pending,
    // the rows held are already up to date with the change.
    if (m_reading)
        read(m_search, m_sorted);
}

// Sorts the rows held, without reading again. The order isn't remembered: the next load brings its
// own, and addList appends at the end.
void ListsTableModel::orderColumn(int column, bool ascending)
{
    const auto key = [column](const ListMetadata& list) -> QVariant {
        switch (column) {
        case NameColumn:
            return list.DisplayName();
        case CreationDateColumn:
            return list.CreationDate();
        case ContactsColumn:
            return list.Count();
        case LastModificationColumn:
            return list.ModificationDate();
        default:
            return {};
        }
    };
    if (column < NameColumn || column >= ActionsColumn)
        return;
    beginResetModel();
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const auto& a, const auto& b) {
        const QVariant left = key(*a);
        const QVariant right = key(*b);
        // Descending swaps the operands instead of reversing the result, so equal rows keep their
        // order both ways. Counts A 5, B 3, C 5 give B, A, C ascending and A, C, B descending.
        const auto order = QVariant::compare(ascending ? left : right, ascending ? right : left);
        return order == QPartialOrdering::Less;
    });
    endResetModel();
}

void ListsTableModel::addList(const std::shared_ptr<ListMetadata>& list)
{
    if (!list)
        return;
    // First and last are the same position, one past the current end: with 3 rows, the new one is
    // row 3.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
    m_rows.append(list);
    endInsertRows();
    emit contentChanged();
    readAgainIfReading();
}

bool ListsTableModel::renameList(int row, const QString& name)
{
    const auto list = listAt(row);
    if (!list)
        return false;
    // The object is changed before saving, so the old name is kept to put back if the save fails;
    // the view is told only of a success.
    const QString previous = list->DisplayName();
    list->setDisplayName(name);
    if (!list->saveToMetadata()) {
        list->setDisplayName(previous);
        return false;
    }
    emit dataChanged(index(row, NameColumn), index(row, NameColumn));
    // A read begun before the save may carry the old name.
    readAgainIfReading();
    return true;
}

bool ListsTableModel::deleteList(int row)
{
    const auto list = listAt(row);
    if (!list)
        return false;
    // The row goes only with the list: a refused deletion leaves it where it was.
    if (!ListManager::deleteList(*list, m_accountID))
        return false;
    // The position is looked up again by ID once the list is deleted; at -1 the row is no longer
    // shown and there is nothing to remove.
    const int shown = rowOfList(list->getID());
    if (shown >= 0) {
        beginRemoveRows({}, shown, shown);
        m_rows.removeAt(shown);
        endRemoveRows();
    }
    emit contentChanged();
    readAgainIfReading();
    return true;
}

void ListsTableModel::updateRowWithListID(const QString& listID)
{
    const int row = rowOfList(listID);
    if (row < 0)
        return;
    // The whole row is announced, since a lock changes the count, the modification date and
    // LockedRole at once.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

std::shared_ptr<ListMetadata> ListsTableModel::listAt(int row) const
{
    // Rows out of range give null, which the callers test instead of checking bounds themselves.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

int ListsTableModel::rowOfList(const QString& listID) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row)->getID() == listID)
            return row;
    }
    return -1;
}

bool ListsTableModel::isLocked(int row) const
{
    const auto list = listAt(row);
    // Asked anew at each call and not stored in the row, so a change of lock shows only once the
    // row is drawn again.
    return list && ListManager::islockListMetadataID(list->getID());
}

QStringList ListsTableModel::namesExcept(int row) const
{
    QStringList names;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (i != row)
            names.append(m_rows.at(i)->DisplayName());
    }
    return names;
}

namespace {

QList<ApiAccess> listRegistrationAddresses(const QString& base, const QStringList& captions)
{
    // Captions are the user's own texts: each is encoded as a query component, so that
    // an "&", "=" or "#" in one cannot change the address.
    const auto encode = [](const QString& text) {
        // Spaces are spared by the encoding and then become "+", while a "+" typed by the user is
        // already "%2B" by then: "R&D team" gives "R%26D+team".
        return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral(" "))).replace(u' ', u'+');
    };
    const QString value = encode(Strings::text(QStringLiteral("UcListContactsUrlRegistration_FieldValue")));
    QString fields;
    // Both values go in with one arg() call: a second, chained call would also replace the "%2"
    // inside an encoded "%2B".
    for (const QString& caption : captions)
        fields += QStringLiteral("&%1=%2").arg(encode(caption), value);
    // Already encoded, so it doesn't go through encode(), which would turn its "%40" into "%2540".
    const QString example = ListsTableModel::exampleAddress();
    const auto text = [](const char* key) { return Strings::text(QString::fromLatin1(key)); };
    return {
        {text("UcListContactsUrlRegistration_InsertMessage"),
         base + QStringLiteral("?action=INSERT&Email=") + example + fields,
         text("UcListContactsUrlRegistration_InsertMessageDetails")},
        {text("UcListContactsUrlRegistration_UpdateMessage"),
         base + QStringLiteral("?action=UPDATE&Email=") + example + fields,
         text("UcListContactsUrlRegistration_UpdateMessageDetails")},
        {text("UcListContactsUrlRegistration_DeleteMessage"), base + QStringLiteral("?action=DELETE&Email=") + example,
         text("UcListContactsUrlRegistration_DeleteMessageDetails")},
    };
}

} // namespace

void ListsTableModel::readRegistrationAddresses(int row,
                                                std::function<void(std::optional<QList<ApiAccess>>)> done) const
{
    const auto list = listAt(row);
    if (!list) {
        // Here the callback runs before the method returns; otherwise it runs later, so callers
        // must cope with both.
        done(std::nullopt);
        return;
    }
    const QString base = registrationBase() + m_accountID + u'/' + list->API_ID();
    // The captions are in the list's database: read away from the interface.
    runInBackground([listID = list->getID(), accountID = m_accountID, base, done = std::move(done)]() mutable {
        QStringList captions;
        ListRepository repository(listID, accountID);
        const bool read = repository.enumerateContactFieldCaptionUsingBlock(
            [&](const QString& caption) { captions.append(caption); });
        runOnMainThreadAsync([read, base, captions = std::move(captions), done = std::move(done)] {
            // A failed read gives nothing rather than addresses with part of the fields; a list
            // read without captions still gets its three addresses.
            done(read ? std::optional(listRegistrationAddresses(base, captions)) : std::nullopt);
        });
    });
}

int ListsTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ListsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString ListsTableModel::dateText(const QDateTime& date) const
{
    // A missing date shows as an empty cell rather than a formatted invalid one.
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1 %2").arg(
        DateManager::dateWithFormatWithTimeZone(Strings::text(QStringLiteral("DateFormatMac_dd_MM_yyyy")), m_zone,
                                                date),
        DateManager::dateWithFormatWithTimeZone(Strings::text(QStringLiteral("DateFormatMac_HH_mm")), m_zone, date));
}

QVariant ListsTableModel::data(const QModelIndex& index, int role) const
{
    const auto list = index.isValid() ? listAt(index.row()) : nullptr;
    if (!list || index.column() >= ColumnCount)
        return {};
    const bool locked = isLocked(index.row());
    // Answered before the column is looked at, so every cell of a row, the actions one included,
    // can tell that it is locked.
    if (role == LockedRole)
        return locked;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case NameColumn:
        return list->DisplayName();
    case CreationDateColumn:
        return dateText(list->CreationDate());
    case ContactsColumn:
        return locked ? QString() : InterfaceNumbers::count(list->Count());
    case LastModificationColumn:
        return locked ? QStringLiteral("-") : dateText(list->ModificationDate());
    default:
        return {};
    }
}

QVariant ListsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // In the order of the Column enum: a column added there needs its key at the same place, as
    // the check below trusts ColumnCount to bound this array.
    static const char* const keys[] = {"UcListContactsManageFields_HeaderName", "UcCampManage_CreationDate",
                                       "UcListMain_Contact", "UcCampManage_LatestModificationDate",
                                       "UcListMain_Action"};
    return section >= 0 && section < ColumnCount ? Strings::text(QString::fromLatin1(keys[section])) : QVariant();
}
