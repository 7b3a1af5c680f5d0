/*
 * Reads an account's bounce list and blacklists into rows, and gives the screen their texts, their
 * order and what may be done with each. Reading, renaming and deleting run on a worker and post
 * their results back to the main thread, where the rows are changed and rowsChanged() is emitted.
 * A request number makes the latest read win, and m_changing lets one rename or deletion run at a
 * time. The number of stored blacklists is kept apart from the rows, because a search can hide
 * some of them.
 */
#include "BlacklistsTableModel.h"

#include "api/APIClient.h"
#include "core/DateManager.h"
#include "core/Dispatch.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/NumberString.h"
#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"
#include "lists/BlacklistManager.h"
#include "lists/BlacklistMetadata.h"
#include "session/AccountContext.h"
#include "session/AccountSettings.h"

#include <QPointer>

#include <algorithm>

namespace {

// The example address of the registration links, its "@" written "%40".
const QString ExampleAddress = QStringLiteral("someone%40example.com");

} // namespace

// The bounce list is asked first, then the blacklist; a row with neither gives an empty ID. The
// three getters below choose the same way.
QString BlacklistsRow::getID() const
{
    if (bounceList)
        return bounceList->getID();
    return blacklist ? blacklist->getID() : QString();
}

QString BlacklistsRow::displayName() const
{
    if (bounceList)
        return bounceList->DisplayName();
    return blacklist ? blacklist->DisplayName() : QString();
}

qint64 BlacklistsRow::count() const
{
    if (bounceList)
        return bounceList->Count();
    return blacklist ? blacklist->Count() : 0;
}

QDateTime BlacklistsRow::modificationDate() const
{
    if (bounceList)
        return bounceList->ModificationDate();
    return blacklist ? blacklist->ModificationDate() : QDateTime();
}

BlacklistsTableModel::BlacklistsTableModel(std::shared_ptr<const AccountContext> context, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
{
}

BlacklistsTableModel::~BlacklistsTableModel() = default;

QString BlacklistsTableModel::defaultBlacklistID()
{
    return UUIDShort::defaultUUIDShortString();
}

namespace {

// Every row as stored; reads the bounce list's database (any thread but the GUI's).
QList<BlacklistsRow> storedBlacklistRows(const QString& accountID)
{
    QList<BlacklistsRow> rows;
    // The bounce list must be the first row: read() leaves it out of the sort and subtracts it
    // from the count by that position.
    rows.append({BlacklistManager::getBounceListMetadata(accountID), nullptr});
    for (const auto& blacklist : BlacklistManager::getAllBlacklistMetadataForAccountID(accountID))
        rows.append({nullptr, blacklist});
    return rows;
}

} // namespace

QString BlacklistsTableModel::blacklistsFolder() const
{
    return m_context ? FileSystem::pathForKind(DataKind::Blacklists, m_context->accountID) : QString();
}

void BlacklistsTableModel::load()
{
    read(std::nullopt);
}

void BlacklistsTableModel::loadWithSearch(const QString& text)
{
    read(text);
}

void BlacklistsTableModel::read(std::optional<QString> search)
{
    // With reads 4 and 5 under way, the result of 4 is dropped whenever it arrives, since the last
    // number is then 5.
    const quint64 request = ++m_lastRead;
    if (!m_context) {
        m_loading = false;
        m_rows.clear();
        emit rowsChanged();
        return;
    }
    m_loading = true;
    // The model may be destroyed while the worker runs. The pointer is tested only on the main
    // thread, where the result is delivered.
    const QPointer<BlacklistsTableModel> self(this);
    // The account ID is copied, so the worker needs neither the model nor its context.
    runInBackground([self, request, accountID = m_context->accountID, search = std::move(search)] {
        QList<BlacklistsRow> rows = storedBlacklistRows(accountID);
        // The folder of the blacklists, when it cannot be read or written, is named.
        const QString folder = FileSystem::pathForKind(DataKind::Blacklists, accountID);
        const StorageFailure::Cause cause = StorageFailure::folderCause(folder);
        const QString unreachable =
            cause == StorageFailure::Cause::Unknown ? QString() : StorageFailure::text(cause, folder);
        // Taken before the search removes rows: with 3 blacklists stored and 1 matching, this
        // stays 3. Otherwise a search could make a list look like the account's only one.
        const qsizetype blacklists = rows.size() - 1;
        // Every reading gives the same order, a refresh or a cleared search included: rows
        // never move under the person's pointer.
        std::stable_sort(rows.begin() + 1, rows.end(), [](const BlacklistsRow& a, const BlacklistsRow& b) {
            // Case-sensitive order compares character codes, so "Zoo" comes before "apple".
            return QString::compare(a.displayName(), b.displayName(), Qt::CaseSensitive) < 0;
        });
        // The bounce list is filtered like the others, so after a search the first row need not be
        // the bounce list. An empty text shows every row, as load() does.
        if (search && !search->isEmpty()) {
            rows.removeIf([&search](const BlacklistsRow& row) {
                return !row.displayName().contains(*search, Qt::CaseInsensitive);
            });
        }
        runOnMainThreadAsync([self, request, blacklists, unreachable, rows = std::move(rows)] {
            // A later load is on its way: its rows are the ones to show.
            if (!self || request != self->m_lastRead)
                return;
            self->m_loading = false;
            self->m_folderFailure = unreachable;
            self->m_storedBlacklists = blacklists;
            self->m_rows = rows;
            emit self->rowsChanged();
        });
    });
}

// The new row goes last, whatever its name, until the rows are sorted or read again. The count
// goes up with it, so the rule about the only blacklist stays right without a new read.
int BlacklistsTableModel::appendBlacklist(const std::shared_ptr<BlacklistMetadata>& blacklist)
{
    BlacklistsRow row;
    row.blacklist = blacklist;
    m_rows.append(row);
    ++m_storedBlacklists;
    emit rowsChanged();
    return int(m_rows.size()) - 1;
}

void BlacklistsTableModel::orderColumn(int column, bool ascending)
{
    // Another column leaves the rows as they are and emits nothing.
    if (column != NameColumn && column != EmailsColumn && column != LastModificationColumn)
        return;
    const auto less = [column](const BlacklistsRow& a, const BlacklistsRow& b) {
        switch (column) {
        case NameColumn:
            return QString::compare(a.displayName(), b.displayName()) < 0;
        case EmailsColumn:
            return a.count() < b.count();
        default:
            return a.modificationDate() < b.modificationDate();
        }
    };
    // Descending swaps the arguments instead of negating the result. With two lists of 5 entries a
    // negated test would be true both ways, which std::stable_sort does not allow; swapped, it is
    // false both ways and they keep their order. The bounce list is sorted with the rest here, and
    // the next read restores the stored order.
    if (ascending)
        std::stable_sort(m_rows.begin(), m_rows.end(), less);
    else
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [&less](const BlacklistsRow& a, const BlacklistsRow& b) { return less(b, a); });
    emit rowsChanged();
}

int BlacklistsTableModel::rowOfID(const QString& id) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].getID() == id)
            return i;
    }
    return -1;
}

bool BlacklistsTableModel::isLocked(int index) const
{
    // An index out of range counts as not locked, so callers have to check the range themselves.
    if (index < 0 || index >= m_rows.size())
        return false;
    return BlacklistManager::islockBlacklistMetadataID(m_rows[index].getID());
}

bool BlacklistsTableModel::canOpen(int index) const
{
    // The range is tested here as well, because isLocked() alone would let a wrong index through.
    return index >= 0 && index < m_rows.size() && !isLocked(index);
}

bool BlacklistsTableModel::apiActivated() const
{
    return m_context && AccountSettings::apiAccessActivated(m_context->storeManager);
}

BlacklistsRowView BlacklistsTableModel::rowView(int index)
{
    BlacklistsRowView view;
    if (index < 0 || index >= m_rows.size())
        return view;
    // A reference, not a copy, though the metadata behind it is shared either way: the names set
    // below are seen by whoever else holds these objects.
    BlacklistsRow& row = m_rows[index];
    view.bounceList = row.isBounceList();
    view.locked = isLocked(index);
    const bool api = apiActivated();
    // Counted when the rows were read: a search may show fewer.
    const bool single = m_storedBlacklists == 1;

    // The default lists always show their localised names.
    if (row.bounceList) {
        // Only the object in memory is renamed, without a saveToMetadata() here. The comparison
        // avoids setting a name that is already right.
        const QString name = Strings::text(QStringLiteral("BounceList_Default_Name"));
        if (row.bounceList->DisplayName() != name)
            row.bounceList->setDisplayName(name);
    } else if (row.blacklist && row.getID() == defaultBlacklistID()) {
        const QString name = Strings::text(QStringLiteral("Blacklist_Default_Name"));
        if (row.blacklist->DisplayName() != name)
            row.blacklist->setDisplayName(name);
    }
    view.name = row.displayName();
    // A locked row shows a dash instead of its count, and likewise for its date below.
    view.countText =
        view.locked ? QStringLiteral("-") : NumberString::stringWithThousandAndDecimalFormat(double(row.count()));
    if (view.locked) {
        view.dateText = QStringLiteral("-");
    } else {
        // Without a clock the date of a changed list stays empty, while a list without a valid
        // date is still told as never modified.
        const auto clock = m_context ? m_context->clock : nullptr;
        const QTimeZone zone = clock ? clock->userTimeZone() : QTimeZone::systemTimeZone();
        const QDateTime changed = row.modificationDate();
        if (!changed.isValid())
            view.dateText = Strings::text(QStringLiteral("UcBlacklists_NeverModified"));
        else
            view.dateText =
                clock ? DateManager::stringDateWithDate(changed, zone, clock->formatterBlacklist()) : QString();
    }

    // The order of the cases matters. A lock comes first and enables nothing, whatever the list.
    // The bounce list can only be edited. The default blacklist, or the only one stored, can be
    // edited and used through the API but is not given rename or delete; remove() refuses the same
    // two.
    if (view.locked) {
        view.apiShown = api;
    } else if (view.bounceList) {
        view.editEnabled = true;
    } else if (row.getID() == defaultBlacklistID() || single) {
        view.editEnabled = true;
        view.apiEnabled = true;
        view.apiShown = api;
    } else {
        view.editEnabled = view.renameEnabled = view.deleteEnabled = true;
        view.apiEnabled = true;
        view.apiShown = api;
    }
    return view;
}

// The row's own name is left out, so a rename that only changes its case, "news" to "News", is not
// refused. An index of -1 gives the names of all rows.
QStringList BlacklistsTableModel::forbiddenNames(int index) const
{
    QStringList names;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (i != index)
            names << m_rows[i].displayName();
    }
    return names;
}

bool BlacklistsTableModel::rename(int index, const QString& name, ChangeDone done)
{
    // Each refusal returns false before anything starts, and `done` is then not called. A bounce
    // list row is refused because it has no blacklist.
    if (m_changing || index < 0 || index >= m_rows.size() || !m_rows[index].blacklist || isLocked(index))
        return false;
    // Trimmed before the comparison: "  News " is refused when another row is called "news".
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    for (const QString& other : forbiddenNames(index)) {
        if (other.compare(trimmed, Qt::CaseInsensitive) == 0)
            return false;
    }
    const auto blacklist = m_rows[index].blacklist;
    const QString previous = blacklist->DisplayName();
    // The new name shows at once, before the save; the previous one is kept to put back if the
    // save fails.
    blacklist->setDisplayName(trimmed);
    m_changing = true;
    emit rowsChanged();
    const QPointer<BlacklistsTableModel> self(this);
    runInBackground([self, blacklist, previous, done = std::move(done)] {
        const bool saved = blacklist->saveToMetadata();
        runOnMainThreadAsync([self, blacklist, previous, saved, done] {
            // Once the model is gone `done` is not called either, though the save has already been
            // tried.
            if (!self)
                return;
            // Cleared before `done` runs, so the callback can start another change itself.
            self->m_changing = false;
            if (!saved) {
                QV_LOG_ERROR("The blacklist %1 could not be renamed", blacklist->getID());
                blacklist->setDisplayName(previous);
                emit self->rowsChanged();
            }
            if (done)
                done(saved);
        });
    });
    return true;
}

bool BlacklistsTableModel::remove(int index, ChangeDone done)
{
    if (m_changing || index < 0 || index >= m_rows.size() || !m_rows[index].blacklist || isLocked(index) || !m_context)
        return false;
    // The account's only blacklist stays; its file is counted again on the way.
    if (m_rows[index].getID() == defaultBlacklistID() || m_storedBlacklists <= 1)
        return false;
    const auto blacklist = m_rows[index].blacklist;
    m_changing = true;
    const QPointer<BlacklistsTableModel> self(this);
    runInBackground([self, blacklist, accountID = m_context->accountID, done = std::move(done)] {
        // The row goes only with the blacklist: a refused deletion leaves it where it was.
        bool removed = false;
        // When a single blacklist is left in the store, nothing is deleted and `done` gets false,
        // as for a failed deletion.
        if (!BlacklistManager::isOneBlacklistForAccountID(accountID)) {
            removed = BlacklistManager::deleteBlacklist(*blacklist, accountID);
            if (!removed)
                QV_LOG_ERROR("The blacklist %1 could not be deleted", blacklist->getID());
        }
        runOnMainThreadAsync([self, blacklist, removed, done] {
            if (!self)
                return;
            self->m_changing = false;
            if (removed) {
                // Looked up again by ID, because the rows may have been sorted or read again while
                // the worker ran. It is -1 when a search hides the list or a new read has already
                // dropped it.
                const int row = self->rowOfID(blacklist->getID());
                if (row >= 0)
                    self->m_rows.removeAt(row);
                self->m_storedBlacklists = std::max<qsizetype>(0, self->m_storedBlacklists - 1);
                emit self->rowsChanged();
            }
            if (done)
                done(removed);
        });
    });
    return true;
}

QStringList BlacklistsTableModel::registrationLinks(int index) const
{
    // The bounce list has no registration links, so its row gives an empty list.
    if (index < 0 || index >= m_rows.size() || !m_rows[index].blacklist || !m_context)
        return {};
    QString base =
        m_context->apiClient ? m_context->apiClient->apiHttpClient().baseURL().toString() : APIClient::serviceBaseURL();
    // Ensures a slash before the path, or "blacklists/" would run into the last part of the base
    // address.
    if (!base.endsWith(u'/'))
        base += u'/';
    const QString prefix =
        base + QStringLiteral("blacklists/") + m_context->accountID + u'/' + m_rows[index].blacklist->API_ID();
    // The insert link comes first, then the delete link. They are joined with + and not with
    // arg(), which would take the "%40" of the example address for a placeholder.
    return {prefix + QStringLiteral("?action=INSERT&Email=") + ExampleAddress,
            prefix + QStringLiteral("?action=DELETE&Email=") + ExampleAddress};
}
