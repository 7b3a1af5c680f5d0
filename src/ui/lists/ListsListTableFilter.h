#pragma once

#include <QList>
#include <QObject>

#include <atomic>
#include <memory>
#include <optional>

class ListContactEntity;
class ListContactFieldEntity;
class ListFilterCriterionEntity;
class ListsListTableModel;

// Shows in a contacts grid the contacts that the list filter's criteria select (the
// first criterion and each one joined by OR add from all the contacts, each one joined
// by AND narrows the result). The filtering runs on a worker over a copy of the row
// pointers and hands the finished rows to the grid on the main thread; a newer request
// cancels the one running, and only the latest is shown.
class ListsListTableFilter : public QObject
{
    Q_OBJECT

public:
    using Contact = std::shared_ptr<ListContactEntity>;
    using Contacts = QList<Contact>;
    using Criteria = QList<std::shared_ptr<ListFilterCriterionEntity>>;
    using Fields = QList<std::shared_ptr<ListContactFieldEntity>>;

    explicit ListsListTableFilter(ListsListTableModel* model);
    ~ListsListTableFilter() override;

    const Criteria& criterions() const { return m_criteria; }
    // Takes the criteria (none: every contact shown again) and filters.
    void updateCriterions(const Criteria& criteria);
    // Filters again with the current criteria.
    void updateCriterions();
    // Drops the running request; the grid keeps what it shows.
    void cancel();
    bool isFiltering() const { return m_running > 0; }
    // Tests one contact again and hides its row when it no longer passes; answers
    // whether it passes (true without criteria).
    bool updateCriterionsForContact(const Contact& contact);

    // The contacts of `all` that the criteria select, in their order; none when
    // cancelled on the way. Any thread.
    static std::optional<Contacts> filterRows(const Criteria& criteria, const Contacts& all, const Fields& fields,
                                              const std::atomic<bool>* cancel = nullptr);

signals:
    void filteringChanged(bool running);
    // The grid shows the rows of the latest request.
    void filtered();

private:
    ListsListTableModel* m_model;
    Criteria m_criteria;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    quint64 m_generation = 0;
    int m_running = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
