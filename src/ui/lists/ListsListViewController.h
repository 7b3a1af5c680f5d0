#pragma once

#include "ListsListTableView.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class ListFilterCriterionEntity;
class ListRepository;
class PopinContentController;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The contacts of an opened list in two grids, one shown at a time: the include grid
// and the exclude grid, chosen by a pair of switch buttons that carry their counts; a
// search field with previous and next buttons walks the shown grid's cells. Searches run
// on a worker over a copy of the rows; the latest one wins.
class ListsListViewController : public QWidget, public ListsListTableViewDelegate
{
    Q_OBJECT

public:
    using Contacts = ListsListTableModel::Contacts;
    using Criteria = QList<std::shared_ptr<ListFilterCriterionEntity>>;
    using ShowPopin = std::function<void(const std::shared_ptr<PopinContentController>&)>;

    ListsListViewController(std::shared_ptr<ListRepository> repository, ShowPopin showPopin, QWidget* parent = nullptr);
    ~ListsListViewController() override;

    ListsListTableView* includeTableView() const { return m_include; }
    ListsListTableView* excludeTableView() const { return m_exclude; }
    ListsListTableView* currentTableView() const;
    ListsListTableModel* includeModel() const { return m_include->gridModel(); }
    ListsListTableModel* excludeModel() const { return m_exclude->gridModel(); }
    QLineEdit* searchField() const { return m_search; }

    // The list's fields and contacts, once read.
    void setContacts(const ListsListTableModel::Fields& fields, const Contacts& contacts);
    // Both grids show what the criteria select.
    void updateCriterions(const Criteria& criteria);

    void openIncludeTableView();
    void openExcludeTableView();
    // The search of the shown grid: from the top, next and previous hit.
    void research(const QString& text);
    void researchNext();
    void researchPrevious();
    bool isSearching() const { return m_searching > 0; }

    // ListsListTableViewDelegate.
    void confirmDeleteContact(ListsListTableView* grid, const ListsListTableModel::Contact& contact) override;

signals:
    // A search request was answered and shown.
    void researchFinished(bool found);

private:
    enum class SearchStep
    {
        Top,
        Next,
        Previous
    };
    void runResearch(SearchStep step);
    void updateSwitchTableViewButton();

    ShowPopin m_showPopin;
    QPointer<QPushButton> m_includeButton;
    QPointer<QPushButton> m_excludeButton;
    QPointer<QLineEdit> m_search;
    QPointer<QPushButton> m_previous;
    QPointer<QPushButton> m_next;
    QPointer<QStackedWidget> m_stack;
    ListsListTableView* m_include = nullptr;
    ListsListTableView* m_exclude = nullptr;
    quint64 m_searchGeneration = 0;
    int m_searching = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
