/*
 * Keeps a list's saved filters, the one being edited and the delayed recount, with the database
 * work done on a background thread. Loads, selections, saves and removals follow one path: what
 * they need is captured by value on the main thread, a repository opened in the background does
 * the work, and the result is posted back to the main thread, where the members change. m_busy
 * lets one selection, save or removal run at a time; loading the filter list goes on beside it,
 * guarded by two counters. Posted results check a QPointer and drop out when the model is gone.
 */
#include "ListsFilterModel.h"

#include "core/Dispatch.h"
#include "core/Log.h"
#include "lists/ListEntities.h"
#include "lists/ListRepository.h"

#include <QPointer>

// listID is kept as a function and called anew when an operation starts, so a change of list is
// picked up by the next read or write. A missing function counts as an empty ID.
ListsFilterModel::ListsFilterModel(const QString& accountID, const QString& author, std::function<QString()> listID,
                                   QObject* parent)
    : QObject(parent)
    , m_accountID(accountID)
    , m_author(author)
    , m_listID(std::move(listID))
{
    connect(&m_recountTimer, &ClockTimer::timeout, this, &ListsFilterModel::startRecount);
}

ListsFilterModel::~ListsFilterModel() = default;

// startRecount does nothing unless both functions are set.
void ListsFilterModel::setRecount(std::function<Criteria()> criteria, std::function<void(const Criteria&)> recount)
{
    m_criteria = std::move(criteria);
    m_recount = std::move(recount);
}

std::unique_ptr<ListRepository> ListsFilterModel::openRepository() const
{
    return std::make_unique<ListRepository>(m_listID ? m_listID() : QString(), m_accountID);
}

// An answer counts only if it belongs to the latest load. With loads 1 and 2 asked in a row,
// answer 1 finds m_filtersLoad at 2 and is dropped, whichever arrives first; answer 2 fills the
// list and ends the loading state.
void ListsFilterModel::loadFilters()
{
    m_currentFilter.reset();
    m_loadingFilters = true;
    const quint64 load = ++m_filtersLoad;
    const quint64 changes = m_filtersChanges;
    const QPointer<ListsFilterModel> self(this);
    runInBackground([self, load, changes, listID = m_listID ? m_listID() : QString(), accountID = m_accountID] {
        QList<Filter> filters = ListRepository(listID, accountID).allFilterUsingBlock();
        runOnMainThreadAsync([self, load, changes, filters = std::move(filters)] {
            if (!self || load != self->m_filtersLoad)
                return;
            // A filter saved or removed since may be missing from what was read.
            if (changes != self->m_filtersChanges) {
                // loadFilters resets the current filter, so it is put aside and restored around
                // the repeat. m_loadingFilters stays true until the repeated read is in.
                const Filter current = self->m_currentFilter;
                self->loadFilters();
                self->m_currentFilter = current;
                return;
            }
            self->m_loadingFilters = false;
            // The current filter, saved meanwhile, stays the object the panel edits.
            QList<Filter> read = filters;
            // The entities read are new objects, so they are matched by ID. Keeping the old object
            // in the list matters later: saveFilter and removeCurrentFilter look the filter up in
            // m_filters by pointer.
            if (self->m_currentFilter) {
                for (Filter& filter : read) {
                    if (filter->ID() == self->m_currentFilter->ID())
                        filter = self->m_currentFilter;
                }
            }
            self->m_filters = std::move(read);
            emit self->filtersChanged();
        });
    });
}

QStringList ListsFilterModel::filterNames() const
{
    QStringList names;
    for (const Filter& filter : m_filters)
        names.append(filter->DisplayName());
    return names;
}

// The current filter changes at once, before its criteria are in. An ID matching no listed filter
// leaves none current, yet the criteria stored under that ID are still read and handed over.
bool ListsFilterModel::selectFilter(const QString& filterID, std::function<void(const Criteria&)> read)
{
    if (m_busy)
        return false;
    m_currentFilter.reset();
    for (const Filter& filter : std::as_const(m_filters)) {
        if (filter->ID().toString() == filterID)
            m_currentFilter = filter;
    }
    m_busy = true;
    const QPointer<ListsFilterModel> self(this);
    runInBackground(
        [self, filterID, listID = m_listID ? m_listID() : QString(), accountID = m_accountID, read = std::move(read)] {
            Criteria saved = ListRepository(listID, accountID).filterCriteriaWithFilterID(filterID);
            runOnMainThreadAsync([self, saved = std::move(saved), read] {
                if (!self)
                    return;
                // Cleared before the callback runs, so the callback itself may start the next
                // operation.
                self->m_busy = false;
                if (read)
                    read(saved);
            });
        });
    return true;
}

void ListsFilterModel::startNewFilter(const QString& name)
{
    m_currentFilter = std::make_shared<ListFilterEntity>(m_author);
    m_currentFilter->setDisplayName(name);
}

// The criteria passed in are updated as well as written: they take the filter's ID before the
// write and, once it has succeeded, the IDs their copies were stored under.
bool ListsFilterModel::saveFilter(const QString& name, const Criteria& criteria,
                                  std::function<void(bool saved, const QString& file)> done)
{
    if (m_busy)
        return false;
    if (criteria.isEmpty()) {
        if (done)
            runOnMainThreadAsync([done] { done(true, QString()); });
        return true;
    }
    if (!m_currentFilter)
        startNewFilter(name);
    const Filter filter = m_currentFilter;
    const QString filterID = filter->ID().toString();
    // The writing thread gets copies: the panel keeps editing its own rows meanwhile.
    Criteria copies;
    for (const auto& criterion : criteria) {
        criterion->setFilter_ID(filterID);
        copies.append(std::make_shared<ListFilterCriterionEntity>(*criterion));
    }
    m_busy = true;
    // The counter moves before the write and again after it. If it stood at 4, a load asked before
    // the save holds 4 and one asked during it holds 5; both find 6 after the save and read again.
    ++m_filtersChanges;
    const QPointer<ListsFilterModel> self(this);
    runInBackground([self, filter, stored = std::make_shared<ListFilterEntity>(*filter), criteria, copies,
                     listID = m_listID ? m_listID() : QString(), accountID = m_accountID, done = std::move(done)] {
        ListRepository repository(listID, accountID);
        const bool saved = repository.saveFilter(*stored, copies);
        runOnMainThreadAsync([self, filter, stored, criteria, copies, saved, file = repository.databasePath(), done] {
            if (!self)
                return;
            self->m_busy = false;
            ++self->m_filtersChanges;
            // Compared by pointer: a filter not found here is new to the list. One already listed
            // needs no signal from here, as its entry is the object that was edited.
            const bool added = !self->m_filters.contains(filter);
            if (!saved) {
                QV_LOG_ERROR("FILTER SAVE FAILED : %1", filter->ID().toString());
                // A filter never stored is offered nowhere; a stored one keeps its saved criteria.
                if (added && self->m_currentFilter == filter)
                    self->m_currentFilter.reset();
            } else {
                // The identifiers given on writing are the rows' from now on.
                filter->setID(stored->ID());
                // The copies were appended in the order of the criteria, so equal positions belong
                // together.
                for (qsizetype i = 0; i < criteria.size() && i < copies.size(); ++i)
                    criteria.at(i)->setID(copies.at(i)->ID());
                if (added) {
                    self->m_filters.append(filter);
                    emit self->filtersChanged();
                }
            }
            if (done)
                done(saved, file);
        });
    });
    return true;
}

// The filter stops being current before the file has answered. The pointer captured here is what
// finds its entry in m_filters once the answer is in.
bool ListsFilterModel::removeCurrentFilter(std::function<void(bool removed, const QString& file)> done)
{
    if (m_busy)
        return false;
    if (!m_currentFilter) {
        if (done)
            runOnMainThreadAsync([done] { done(true, QString()); });
        return true;
    }
    const Filter filter = m_currentFilter;
    m_currentFilter.reset();
    m_busy = true;
    ++m_filtersChanges;
    const QPointer<ListsFilterModel> self(this);
    runInBackground([self, filter, stored = std::make_shared<ListFilterEntity>(*filter),
                     listID = m_listID ? m_listID() : QString(), accountID = m_accountID, done = std::move(done)] {
        ListRepository repository(listID, accountID);
        // The criteria are deleted only after deleteFilter has succeeded; if either step reports
        // failure, the removal counts as failed and the list is read again.
        const bool removed = repository.deleteFilter(*stored) &&
                             repository.deleteAllFilterCriterionWithFilterID(stored->ID().toString());
        runOnMainThreadAsync([self, filter, removed, file = repository.databasePath(), done] {
            if (!self)
                return;
            self->m_busy = false;
            ++self->m_filtersChanges;
            if (removed) {
                self->m_filters.removeAll(filter);
                emit self->filtersChanged();
            } else {
                QV_LOG_ERROR("FILTER REMOVAL FAILED : %1", filter->ID().toString());
                // What the file still holds is offered again.
                self->loadFilters();
            }
            if (done)
                done(removed, file);
        });
    });
    return true;
}

// Each call starts the delay over: changes at 0, 400 and 900 ms give a single recount at 1900 ms.
// The criteria are read when the timer fires, not when the change was reported.
void ListsFilterModel::criteriaChanged()
{
    m_recountTimer.start(kRecountDelayMs);
}

void ListsFilterModel::startRecount()
{
    // Handed over here, on the main thread, the requests reach the grid in the order they
    // were typed: the grid filters off this thread and keeps only the latest one's rows.
    if (m_criteria && m_recount)
        m_recount(m_criteria());
}
