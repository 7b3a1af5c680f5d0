#pragma once

#include "core/ClockTimer.h"
#include "statistics/ReportRecipientsFilter.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class ActivityGlobalFilterStatCriterionEntity;
class ActivityGlobalFilterStatEntity;

// Where the account's saved recipients filters are kept; both reports list and edit the
// same ones. Each operation answers whether the store did it.
class ReportFilterStore
{
public:
    using Filter = std::shared_ptr<ActivityGlobalFilterStatEntity>;
    using Criteria = QList<std::shared_ptr<ActivityGlobalFilterStatCriterionEntity>>;
    virtual ~ReportFilterStore() = default;
    virtual std::optional<QList<Filter>> allFilters() = 0;
    // The filter's criteria in their list order.
    virtual std::optional<Criteria> criteriaOf(const QString& filterID) = 0;
    // The filter row and its criteria in place of the stored ones, all or nothing.
    virtual bool save(ActivityGlobalFilterStatEntity& filter, const Criteria& criteria) = 0;
    virtual bool remove(const ActivityGlobalFilterStatEntity& filter) = 0;

    // The account's global activity database.
    static std::shared_ptr<ReportFilterStore> forAccount(const QString& accountID);
};

// The work of a report's recipients filter panel without its widgets: the saved filters
// and the chosen one, and the filtering that runs on a worker one second (on the core
// clock) after the last change. A run snapshots the criteria and the rows on the GUI
// thread, filters on its thread (stopping at cancellation checks: a newer change cancels
// it) and hands the result back to the GUI thread, where only the newest run's result is
// taken. The saved filters are read and written on the background pool, one operation at
// a time: the answer comes back on the GUI thread, and a second operation asked for
// meanwhile is refused.
class ReportRecipientsFilterModel : public QObject
{
    Q_OBJECT

public:
    using Filter = ReportFilterStore::Filter;
    using Criteria = ReportFilterStore::Criteria;
    using Rows = ReportRecipientsFilter::Rows;
    using Indexes = ReportRecipientsFilter::Indexes;
    static constexpr qint64 kRefreshDelayMs = 1000;

    // What a run reads on the GUI thread.
    struct Job
    {
        std::shared_ptr<const Rows> rows;
        ReportRecipientsCriteria criteria;
    };

    explicit ReportRecipientsFilterModel(std::shared_ptr<ReportFilterStore> store, QObject* parent = nullptr);
    ~ReportRecipientsFilterModel() override;

    // The snapshot a run filters, and where its result goes (both on the GUI thread).
    void setRefresh(std::function<Job()> snapshot,
                    std::function<void(const std::shared_ptr<const Rows>&, Indexes)> apply);

    // A saved filter is being read, written or deleted: another store operation is
    // refused until it answers.
    bool isBusy() const { return m_busy; }

    // Reads the saved filters (sorted by name) off the GUI thread: filtersChanged once
    // they are there, storeFailed when the store failed. The chosen filter, still stored,
    // stays the object the panel edits. False, and nothing asked, while busy.
    bool loadFilters();
    const QList<Filter>& filters() const { return m_filters; }
    QStringList filterNames() const;
    Filter filterWithID(const QString& filterID) const;
    Filter currentFilter() const { return m_currentFilter; }
    void setCurrentFilter(Filter filter) { m_currentFilter = std::move(filter); }
    // Reads the filter's stored criteria off the GUI thread; `read` hears them there, or
    // nothing when the store failed (storeFailed is sent too). False, and nothing asked,
    // while busy.
    bool readCriteriaOfFilter(const QString& filterID, std::function<void(std::optional<Criteria>)> read);

    // Writes the criteria (list order) as the chosen filter's, or as a new filter of that
    // name when none is chosen; `asNew` always makes a new filter, with copies of the
    // criteria. Written off the GUI thread; `done` hears there whether they were stored,
    // with the rows written (the copies for a new filter). Nothing is written without
    // criteria. On a failure the filters shown stay those stored, and storeFailed is
    // sent. False, and nothing asked, without criteria or while busy.
    bool saveFilter(const QString& name, const Criteria& criteria, bool asNew,
                    std::function<void(bool saved, const Criteria& written)> done);
    // Deletes the chosen filter and its criteria off the GUI thread; once deleted none is
    // chosen, and `done` hears whether it was. A filter the store kept stays chosen.
    // False, and nothing asked, without a chosen filter or while busy.
    bool removeCurrentFilter(std::function<void(bool removed)> done);

    // The criteria changed: a run starts kRefreshDelayMs after the last change.
    void criteriaChanged();
    // Starts a run now (still after the worker's own wait of none).
    void startRefresh();
    bool isRefreshPending() const { return m_timer.isActive(); }
    // How many runs handed a result to the GUI thread.
    int refreshesApplied() const { return m_applied; }

signals:
    void filtersChanged();
    // A store operation started or answered.
    void busyChanged(bool busy);
    // A store operation failed; the text says which, for the person.
    void storeFailed(const QString& message);
    // A run starts (its snapshot is taken next), and a run's result was handed over.
    void refreshStarted();
    void refreshed();

private:
    struct Target;
    void apply(quint64 generation, const std::shared_ptr<const Rows>& rows, Indexes kept);
    void sortFilters();
    void setBusy(bool busy);

    std::shared_ptr<ReportFilterStore> m_store;
    std::function<Job()> m_snapshot;
    std::function<void(const std::shared_ptr<const Rows>&, Indexes)> m_apply;
    QList<Filter> m_filters;
    Filter m_currentFilter;
    ClockTimer m_timer;
    std::shared_ptr<Target> m_target;
    QString m_threadID;
    quint64 m_generation = 0;
    int m_applied = 0;
    bool m_busy = false;
};
