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
    Job job;
    quint64 generation = 0;

    void run()
    {
        QVThreadManager::currentThreadIsCancelled();
        Job taken;
        quint64 takenGeneration = 0;
        {
            std::lock_guard lock(mutex);
            taken = job;
            takenGeneration = generation;
        }
        if (!taken.rows)
            return;
        std::optional<Indexes> kept = ReportRecipientsFilter::filter(*taken.rows, taken.criteria, [] {
            QVThreadManager::currentThreadIsCancelled();
            return false;
        });
        if (!kept)
            return;
        QVThreadManager::currentThreadIsCancelled();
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
    m_target->model = this;
    m_threadID = QVThreadManager::threadManager().configThreadWithTarget(m_target, &Target::run);
    connect(&m_timer, &ClockTimer::timeout, this, &ReportRecipientsFilterModel::startRefresh);
}

ReportRecipientsFilterModel::~ReportRecipientsFilterModel()
{
    QVThreadManager::threadManager().cancelThread(m_threadID);
}

void ReportRecipientsFilterModel::setRefresh(std::function<Job()> snapshot,
                                             std::function<void(const std::shared_ptr<const Rows>&, Indexes)> apply)
{
    m_snapshot = std::move(snapshot);
    m_apply = std::move(apply);
}

void ReportRecipientsFilterModel::sortFilters()
{
    // Literal, case-sensitive order of the names.
    std::stable_sort(m_filters.begin(), m_filters.end(),
                     [](const Filter& a, const Filter& b) { return a->DisplayName() < b->DisplayName(); });
}

bool ReportRecipientsFilterModel::loadFilters()
{
    const std::optional<QList<Filter>> filters = m_store ? m_store->allFilters() : std::nullopt;
    m_filters = filters.value_or(QList<Filter>());
    sortFilters();
    if (m_currentFilter && !m_filters.contains(m_currentFilter))
        m_currentFilter.reset();
    return filters.has_value();
}

QStringList ReportRecipientsFilterModel::filterNames() const
{
    QStringList names;
    for (const Filter& filter : m_filters)
        names.append(filter->DisplayName());
    return names;
}

ReportRecipientsFilterModel::Filter ReportRecipientsFilterModel::filterWithID(const QString& filterID) const
{
    for (const Filter& filter : m_filters) {
        if (filter->ID().toString() == filterID)
            return filter;
    }
    return nullptr;
}

std::optional<ReportRecipientsFilterModel::Criteria> ReportRecipientsFilterModel::criteriaOfFilter(
    const QString& filterID)
{
    std::optional<Criteria> criteria = m_store ? m_store->criteriaOf(filterID) : std::nullopt;
    if (!criteria) {
        QV_LOG_ERROR("STAT FILTER READ FAILED : %1", filterID);
        emit storeFailed(Strings::text(QStringLiteral("UcStatAllRecipients_FilterReadFailed")));
    }
    return criteria;
}

bool ReportRecipientsFilterModel::saveFilter(const QString& name, const Criteria& criteria, bool asNew)
{
    if (criteria.isEmpty() || !m_store)
        return false;
    Filter filter = asNew ? nullptr : m_currentFilter;
    const bool added = !filter;
    if (added) {
        filter = std::make_shared<ActivityGlobalFilterStatEntity>();
        filter->setDisplayName(name);
    }
    Criteria rows;
    for (const auto& criterion : criteria) {
        // A filter saved under a new name gets copies; the rows of the filter chosen
        // before stay as they are.
        auto row = asNew ? std::make_shared<ActivityGlobalFilterStatCriterionEntity>() : criterion;
        if (asNew) {
            const QVariant id = row->ID();
            row->copyFromFieldsOfBaseObject(*criterion);
            row->setValue(QStringLiteral("ID"), id);
        }
        rows.append(row);
    }
    if (!m_store->save(*filter, rows)) {
        QV_LOG_ERROR("STAT FILTER SAVE FAILED : %1", filter->ID().toString());
        emit storeFailed(Strings::text(QStringLiteral("UcStatAllRecipients_FilterSaveFailed")));
        return false;
    }
    m_currentFilter = filter;
    if (added) {
        m_filters.append(filter);
        sortFilters();
    }
    emit filtersChanged();
    return true;
}

bool ReportRecipientsFilterModel::removeCurrentFilter()
{
    if (!m_currentFilter || !m_store)
        return false;
    if (!m_store->remove(*m_currentFilter)) {
        QV_LOG_ERROR("STAT FILTER REMOVAL FAILED : %1", m_currentFilter->ID().toString());
        emit storeFailed(Strings::text(QStringLiteral("UcStatAllRecipients_FilterDeleteFailed")));
        return false;
    }
    m_filters.removeAll(m_currentFilter);
    m_currentFilter.reset();
    emit filtersChanged();
    return true;
}

void ReportRecipientsFilterModel::criteriaChanged()
{
    m_timer.start(kRefreshDelayMs);
}

void ReportRecipientsFilterModel::startRefresh()
{
    m_timer.stop();
    ++m_generation;
    emit refreshStarted();
    {
        std::lock_guard lock(m_target->mutex);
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
