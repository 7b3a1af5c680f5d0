#pragma once

#include "core/ClockTimer.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ListFilterCriterionEntity;
class ListFilterEntity;
class ListRepository;

// The work of a list's targeting panel, without its widgets: the list's saved filters
// (read, saved, removed in the list's database), the filter being edited, and the recount
// that runs one second (on the core clock) after the last change of the criteria, so that
// only the last of a burst of changes counts the contacts.
class ListsFilterModel : public QObject
{
    Q_OBJECT

public:
    using Criteria = QList<std::shared_ptr<ListFilterCriterionEntity>>;
    using Filter = std::shared_ptr<ListFilterEntity>;
    static constexpr qint64 kRecountDelayMs = 1000;

    // The filters are those of the list `listID` names when they are read or written.
    // `author`: the name new filters are made by (the account's display name).
    ListsFilterModel(const QString& accountID, const QString& author, std::function<QString()> listID,
                     QObject* parent = nullptr);
    ~ListsFilterModel() override;

    // What a recount reads (the criteria in screen order) and what it hands them to, both on
    // the main thread: the grid filters off it and keeps only the latest request's rows.
    void setRecount(std::function<Criteria()> criteria, std::function<void(const Criteria&)> recount);

    // Reads the list's saved filters off the GUI thread; none is current. They are in,
    // and filtersChanged is emitted, once read; a filter saved or removed meanwhile has
    // them read again after it.
    void loadFilters();
    bool isLoadingFilters() const { return m_loadingFilters; }
    const QList<Filter>& filters() const { return m_filters; }
    QStringList filterNames() const;
    Filter currentFilter() const { return m_currentFilter; }

    // A filter read, saved or removed is on its way: a second one is refused meanwhile.
    bool isBusy() const { return m_busy; }

    // Makes the saved filter of that ID current (none when there is none) and reads its
    // saved criteria off the GUI thread; `read` hears them there. False, and nothing
    // asked, while another filter is on its way.
    bool selectFilter(const QString& filterID, std::function<void(const Criteria&)> read);
    void clearCurrentFilter() { m_currentFilter.reset(); }
    // A new current filter of that name, not saved yet.
    void startNewFilter(const QString& name);
    // Writes the criteria as the current filter's (a new filter of that name when none is
    // current), in order, in place of its saved ones, in one transaction, off the GUI
    // thread; `done` hears there whether they were stored, and the list's database file
    // (for the cause of a refusal). No criteria: nothing is
    // written. Refused by the file: the stored filter stays as it was, and a new one is
    // neither listed nor current. False, and nothing asked, while another filter is on
    // its way.
    bool saveFilter(const QString& name, const Criteria& criteria,
                    std::function<void(bool saved, const QString& file)> done);
    // Removes the current filter and its criteria from the list's database off the GUI
    // thread; none is current from now on. `done` hears whether the file removed them,
    // and that file.
    // False, and nothing asked, while another filter is on its way.
    bool removeCurrentFilter(std::function<void(bool removed, const QString& file)> done);

    // The criteria changed: the recount runs kRecountDelayMs after the last change.
    void criteriaChanged();
    bool isRecountPending() const { return m_recountTimer.isActive(); }

signals:
    // A filter was added to the saved filters, or removed from them.
    void filtersChanged();

private:
    std::unique_ptr<ListRepository> openRepository() const;
    void startRecount();

    QString m_accountID;
    QString m_author;
    std::function<QString()> m_listID;
    std::function<Criteria()> m_criteria;
    std::function<void(const Criteria&)> m_recount;
    QList<Filter> m_filters;
    Filter m_currentFilter;
    // Counts the loads asked for and the saved filters' changes: a load's answer is
    // taken only when neither moved since it was asked.
    quint64 m_filtersLoad = 0;
    quint64 m_filtersChanges = 0;
    bool m_loadingFilters = false;
    bool m_busy = false;
    ClockTimer m_recountTimer;
};
