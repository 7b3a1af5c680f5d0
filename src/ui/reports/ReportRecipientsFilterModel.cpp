/*
 * Runs a report's recipients filtering on a worker and its saved-filter storage on the background
 * pool, with results coming back to the GUI thread. A change restarts a timer; when it fires, the
 * snapshot and a new generation number go into a Target under its mutex, the worker filters a copy
 * of them, and apply() takes the result only if its generation is still current. Store operations
 * share one busy flag, raised before the background work and lowered as the answer arrives, so the
 * filter list and the chosen filter are changed by one answer at a time.
 */
#include "ReportRecipientsFilterModel.h"

#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/QVThreadManager.h"
#include "core/Strings.h"
#include "statistics/ActivityGlobalEntities.h"
#include "statistics/ActivityGlobalRepository.h"

#include <QPointer>

#include <algorithm>
#include <mutex>

namespace {

// Builds a repository inside each call, so none is kept between calls or shared by the pool
// threads they run on; the account identifier is the only state.
class ActivityGlobalFilterStore : public ReportFilterStore
{
public:
    explicit ActivityGlobalFilterStore(QString accountID)
        : m_accountID(std::move(accountID))
    {
    }
    std::optional<QList<Filter>> allFilters() override
    {
        ActivityGlobalRepository repository(m_accountID);
        return repository.allFilterStatUsingBlock();
    }
    std::optional<Criteria> criteriaOf(const QString& filterID) override
    {
        ActivityGlobalRepository repository(m_accountID);
        return repository.criteriaOfFilterStat(filterID);
    }
    bool save(ActivityGlobalFilterStatEntity& filter, const Criteria& criteria) override
    {
        ActivityGlobalRepository repository(m_accountID);
        return repository.saveFilterStat(filter, criteria);
    }
    bool remove(const ActivityGlobalFilterStatEntity& filter) override
    {
        ActivityGlobalRepository repository(m_accountID);
        return repository.deleteFilterStatWithCriteria(filter);
    }

private:
    QString m_accountID;
};

} // namespace

std::shared_ptr<ReportFilterStore> ReportFilterStore::forAccount(const QString& accountID)
{
    return std::make_shared<ActivityGlobalFilterStore>(accountID);
}

// What the worker holds: the snapshot taken on the GUI thread when the refresh was asked
// for, and the model while it lives, to which the result is handed back without waiting.
struct ReportRecipientsFilterModel::Target
{
    QPointer<ReportRecipientsFilterModel> model;
    std::mutex mutex;
    // The job and its generation are written and read under the mutex as a pair, so that a run
    // can't label one snapshot's result with another's number.
    Job job;
    quint64 generation = 0;

    void run()
    {
        QVThreadManager::currentThreadIsCancelled();
        Job taken;
        quint64 takenGeneration = 0;
        {
            // The lock covers only the copying. Filtering works on the copies, so startRefresh()
            // on the GUI thread doesn't wait for a long run to end.
            std::lock_guard lock(mutex);
            taken = job;
            takenGeneration = generation;
        }
        // Null rows mean that no snapshot was set or that it had nothing to filter; the run then
        // ends without a result, and refreshed() isn't sent for it.
        if (!taken.rows)
            return;
        // The callback's result is always false; it serves to repeat the cancellation check while
        // the rows are being filtered.
        std::optional<Indexes> kept = ReportRecipientsFilter::filter(*taken.rows, taken.criteria, [] {
            QVThreadManager::currentThreadIsCancelled();
            return false;
        });
        if (!kept)
            return;
        QVThreadManager::currentThreadIsCancelled();
        // The rows travel with the indexes because the indexes are positions in that very
        // snapshot, and the grid may hold other rows by now. The model pointer is tested on the
        // GUI thread, as the model may be destroyed while the call is queued.
        runOnMainThreadAsync([model = model, takenGeneration, rows = taken.rows, indexes = std::move(*kept)]() mutable {
            if (model)
                model->apply(takenGeneration, rows, std::move(indexes));
        });
    }
};

ReportRecipientsFilterModel::ReportRecipientsFilterModel(std::shared_ptr<ReportFilterStore> store, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_target(std::make_shared<Target>())
{
    // The worker gets the Target and not the model, so a run reaches the model only through this
    // guarded pointer.
    m_target->model = this;
    m_threadID = QVThreadManager::threadManager().configThreadWithTarget(m_target, &Target::run);
    connect(&m_timer, &ClockTimer::timeout, this, &ReportRecipientsFilterModel::startRefresh);
}

ReportRecipientsFilterModel::~ReportRecipientsFilterModel()
{
    // Cancels a run still under way; a result already queued finds the model pointer null and is
    // dropped.
    QVThreadManager::threadManager().cancelThread(m_threadID);
}

// Either function may be empty: without a snapshot a run ends at its null rows, and without
// `apply` its result is dropped uncounted.
void ReportRecipientsFilterModel::setRefresh(std::function<Job()> snapshot,
                                             std::function<void(const std::shared_ptr<const Rows>&, Indexes)> apply)
{
    m_snapshot = std::move(snapshot);
    m_apply = std::move(apply);
}

// The sort is stable, so filters of the same name keep their order, and one just appended by a
// save comes after its namesakes.
void ReportRecipientsFilterModel::sortFilters()
{
    // Literal, case-sensitive order of the names.
    std::stable_sort(m_filters.begin(), m_filters.end(),
                     [](const Filter& a, const Filter& b) { return a->DisplayName() < b->DisplayName(); });
}

// The flag changes before the signal, so a slot that asks isBusy() gets the new state; setting the
// same state again sends nothing.
void ReportRecipientsFilterModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

bool ReportRecipientsFilterModel::loadFilters()
{
    if (m_busy)
        return false;
    setBusy(true);
    const QPointer<ReportRecipientsFilterModel> self(this);
    runInBackground([self, store = m_store] {
        std::optional<QList<Filter>> read = store ? store->allFilters() : std::nullopt;
        runOnMainThreadAsync([self, read = std::move(read)] {
            if (!self)
                return;
            // Lowered before any signal below, so that a slot may start the next store operation
            // at once.
            self->setBusy(false);
            // A failed read counts as an empty list: the filters and the choice are cleared, and
            // filtersChanged() follows storeFailed().
            QList<Filter> filters = read.value_or(QList<Filter>());
            // The chosen filter, still stored, stays the object its rows edit.
            bool currentStored = false;
            if (self->m_currentFilter) {
                for (Filter& filter : filters) {
                    // Matched by identifier, since the store returns new objects; the panel's
                    // object replaces the one read, which keeps its unsaved edits.
                    if (filter->ID() == self->m_currentFilter->ID()) {
                        filter = self->m_currentFilter;
                        currentStored = true;
                    }
                }
            }
            if (!currentStored)
                self->m_currentFilter.reset();
            self->m_filters = std::move(filters);
            self->sortFilters();
            if (!read) {
                QV_LOG_ERROR("STAT FILTERS READ FAILED");
                emit self->storeFailed(Strings::text(QStringLiteral("UcStatAllRecipients_FilterReadFailed")));
            }
            emit self->filtersChanged();
        });
    });
    return true;
}

QStringList ReportRecipientsFilterModel::filterNames() const
{
    QStringList names;
    for (const Filter& filter : m_filters)
        names.append(filter->DisplayName());
    return names;
}

// Compares identifiers as text; null when no loaded filter has this one.
ReportRecipientsFilterModel::Filter ReportRecipientsFilterModel::filterWithID(const QString& filterID) const
{
    for (const Filter& filter : m_filters) {
        if (filter->ID().toString() == filterID)
            return filter;
    }
    return nullptr;
}

bool ReportRecipientsFilterModel::readCriteriaOfFilter(const QString& filterID,
                                                       std::function<void(std::optional<Criteria>)> read)
{
    if (m_busy)
        return false;
    setBusy(true);
    const QPointer<ReportRecipientsFilterModel> self(this);
    runInBackground([self, store = m_store, filterID, read = std::move(read)] {
        // A missing store gives the same answer as a failed read.
        std::optional<Criteria> criteria = store ? store->criteriaOf(filterID) : std::nullopt;
        runOnMainThreadAsync([self, filterID, criteria = std::move(criteria), read] {
            if (!self)
                return;
            self->setBusy(false);
            if (!criteria) {
                QV_LOG_ERROR("STAT FILTER READ FAILED : %1", filterID);
                emit self->storeFailed(Strings::text(QStringLiteral("UcStatAllRecipients_FilterReadFailed")));
            }
            // Called on success and failure alike, with the busy flag already down, but not once
            // the model is destroyed.
            if (read)
                read(criteria);
        });
    });
    return true;
}

bool ReportRecipientsFilterModel::saveFilter(const QString& name, const Criteria& criteria, bool asNew,
                                             std::function<void(bool saved, const Criteria& written)> done)
{
    if (criteria.isEmpty() || !m_store || m_busy)
        return false;
    // With a chosen filter and `asNew` false, that filter keeps its name and `name` isn't used.
    Filter filter = asNew ? nullptr : m_currentFilter;
    if (!filter) {
        filter = std::make_shared<ActivityGlobalFilterStatEntity>();
        filter->setDisplayName(name);
    }
    Criteria rows;
    for (const auto& criterion : criteria) {
        // A filter saved under a new name gets copies; the rows of the filter chosen
        // before stay as they are.
        auto row = asNew ? std::make_shared<ActivityGlobalFilterStatCriterionEntity>() : criterion;
        if (asNew) {
            // Copying the fields would bring the source row's identifier along, so the new row's
            // own is kept aside and put back; otherwise two rows would share one identifier.
            const QVariant id = row->ID();
            row->copyFromFieldsOfBaseObject(*criterion);
            row->setValue(QStringLiteral("ID"), id);
        }
        rows.append(row);
    }
    // The store writes copies: the panel keeps editing its own rows meanwhile.
    auto stored = std::make_shared<ActivityGlobalFilterStatEntity>(*filter);
    Criteria storedRows;
    for (const auto& row : std::as_const(rows))
        storedRows.append(std::make_shared<ActivityGlobalFilterStatCriterionEntity>(*row));
    setBusy(true);
    const QPointer<ReportRecipientsFilterModel> self(this);
    runInBackground([self, store = m_store, filter, stored, rows, storedRows, done = std::move(done)] {
        const bool saved = store->save(*stored, storedRows);
        runOnMainThreadAsync([self, filter, stored, rows, storedRows, saved, done] {
            if (!self)
                return;
            self->setBusy(false);
            if (!saved) {
                QV_LOG_ERROR("STAT FILTER SAVE FAILED : %1", filter->ID().toString());
                emit self->storeFailed(Strings::text(QStringLiteral("UcStatAllRecipients_FilterSaveFailed")));
                if (done)
                    done(false, {});
                return;
            }
            // The identifiers the store gave are the rows' from now on.
            filter->setValue(QStringLiteral("ID"), stored->ID());
            // Rows are paired by position: storedRows was built from rows in the same order, so
            // the identifiers of stored row 2 go to row 2.
            for (qsizetype i = 0; i < rows.size() && i < storedRows.size(); ++i) {
                rows.at(i)->setValue(QStringLiteral("ID"), storedRows.at(i)->ID());
                rows.at(i)->setFilterStat_ID(storedRows.at(i)->FilterStat_ID());
            }
            self->m_currentFilter = filter;
            // Compares pointers, so saving a listed filter again doesn't list it twice.
            if (!self->m_filters.contains(filter)) {
                self->m_filters.append(filter);
                self->sortFilters();
            }
            emit self->filtersChanged();
            if (done)
                done(true, rows);
        });
    });
    return true;
}

bool ReportRecipientsFilterModel::removeCurrentFilter(std::function<void(bool removed)> done)
{
    if (!m_currentFilter || !m_store || m_busy)
        return false;
    const Filter filter = m_currentFilter;
    setBusy(true);
    const QPointer<ReportRecipientsFilterModel> self(this);
    // The store works on a copy, while `filter` stays the very object that the list and the choice
    // are compared with afterwards.
    runInBackground([self, store = m_store, filter, stored = std::make_shared<ActivityGlobalFilterStatEntity>(*filter),
                     done = std::move(done)] {
        const bool removed = store->remove(*stored);
        runOnMainThreadAsync([self, filter, removed, done] {
            if (!self)
                return;
            self->setBusy(false);
            if (!removed) {
                QV_LOG_ERROR("STAT FILTER REMOVAL FAILED : %1", filter->ID().toString());
                emit self->storeFailed(Strings::text(QStringLiteral("UcStatAllRecipients_FilterDeleteFailed")));
            } else {
                // setCurrentFilter() isn't held back by the busy flag, so another filter may have
                // been chosen meanwhile; the choice is cleared only if it is still the removed
                // one.
                self->m_filters.removeAll(filter);
                if (self->m_currentFilter == filter)
                    self->m_currentFilter.reset();
                emit self->filtersChanged();
            }
            if (done)
                done(removed);
        });
    });
    return true;
}

void ReportRecipientsFilterModel::criteriaChanged()
{
    // Starting again restarts the wait: with changes at 0 and 400 ms, the run starts at 1400 ms.
    m_timer.start(kRefreshDelayMs);
}

void ReportRecipientsFilterModel::startRefresh()
{
    // A direct call also takes the place of a pending run, which would otherwise follow with a
    // second one.
    m_timer.stop();
    // Raised before the new job is set, which outdates results already queued: if run 4 has posted
    // its result and this makes 5, apply() drops 4.
    ++m_generation;
    emit refreshStarted();
    {
        std::lock_guard lock(m_target->mutex);
        // The snapshot function runs with the mutex held, so it must not call startRefresh()
        // itself: the mutex isn't recursive.
        m_target->job = m_snapshot ? m_snapshot() : Job{};
        m_target->generation = m_generation;
    }
    QVThreadManager::threadManager().startThread(m_threadID);
}

void ReportRecipientsFilterModel::apply(quint64 generation, const std::shared_ptr<const Rows>& rows, Indexes kept)
{
    // A run that passed its last check before a newer one started gives way to it.
    if (generation != m_generation || !m_apply)
        return;
    ++m_applied;
    m_apply(rows, std::move(kept));
    emit refreshed();
}
