#include "ListsFilterModel.h"

#include "core/Dispatch.h"
#include "core/Log.h"
#include "lists/ListEntities.h"
#include "lists/ListRepository.h"

#include <QPointer>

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

void ListsFilterModel::setRecount(std::function<Criteria()> criteria, std::function<void(const Criteria&)> recount)
{
    m_criteria = std::move(criteria);
    m_recount = std::move(recount);
}

std::unique_ptr<ListRepository> ListsFilterModel::openRepository() const
{
    return std::make_unique<ListRepository>(m_listID ? m_listID() : QString(), m_accountID);
}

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
                const Filter current = self->m_currentFilter;
                self->loadFilters();
                self->m_currentFilter = current;
                return;
            }
            self->m_loadingFilters = false;
            // The current filter, saved meanwhile, stays the object the panel edits.
            QList<Filter> read = filters;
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

ListsFilterModel::Criteria ListsFilterModel::selectFilter(const QString& filterID)
{
    m_currentFilter.reset();
    for (const Filter& filter : std::as_const(m_filters)) {
        if (filter->ID().toString() == filterID)
            m_currentFilter = filter;
    }
    return openRepository()->filterCriteriaWithFilterID(filterID);
}

void ListsFilterModel::startNewFilter(const QString& name)
{
    m_currentFilter = std::make_shared<ListFilterEntity>(m_author);
    m_currentFilter->setDisplayName(name);
}

bool ListsFilterModel::saveFilter(const QString& name, const Criteria& criteria)
{
    if (criteria.isEmpty())
        return true;
    if (!m_currentFilter)
        startNewFilter(name);
    const QString filterID = m_currentFilter->ID().toString();
    for (const auto& criterion : criteria)
        criterion->setFilter_ID(filterID);
    const bool added = !m_filters.contains(m_currentFilter);
    if (!openRepository()->saveFilter(*m_currentFilter, criteria)) {
        QV_LOG_ERROR("FILTER SAVE FAILED : %1", filterID);
        // A filter never stored is offered nowhere; a stored one keeps its saved criteria.
        if (added)
            m_currentFilter.reset();
        return false;
    }
    ++m_filtersChanges;
    if (added) {
        m_filters.append(m_currentFilter);
        emit filtersChanged();
    }
    return true;
}

void ListsFilterModel::removeCurrentFilter()
{
    if (!m_currentFilter)
        return;
    const QString filterID = m_currentFilter->ID().toString();
    auto repository = openRepository();
    if (!repository->deleteFilter(*m_currentFilter) || !repository->deleteAllFilterCriterionWithFilterID(filterID))
        QV_LOG_ERROR("FILTER REMOVAL FAILED : %1", filterID);
    ++m_filtersChanges;
    m_filters.removeAll(m_currentFilter);
    m_currentFilter.reset();
    emit filtersChanged();
}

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
