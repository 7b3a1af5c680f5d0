#pragma once

#include "ListsFilterCriterionContactsViewController.h"
#include "ui/screen/popins/EditNamePopinController.h"
#include "ui/widgets/ScrollButton.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

struct AccountContext;
class ChoicePopinController;
class ListContactFieldEntity;
class ListFilterCriterionEntity;
class ListFilterEntity;
class ListsFilterModel;
class QPushButton;
class QScrollArea;

// What the targeting panel asks of the contacts screen that hosts it.
class ListsFilterViewControllerDelegate
{
public:
    virtual ~ListsFilterViewControllerDelegate() = default;
    // True when the panel unfolds, false when it folds.
    virtual void openingFilterMenu(bool opening) = 0;
    // The panel's height may have changed.
    virtual void updateCriterion() = 0;
    // Called on the panel's recount thread: applies the criteria (screen order) to the
    // grid, stopping at QVThreadManager::currentThreadIsCancelled checks. Empty: whole list.
    virtual void refreshDataWithCriterions(const QList<std::shared_ptr<ListFilterCriterionEntity>>& criteria) = 0;
    virtual QString listID() = 0;
    virtual QList<std::shared_ptr<ListContactFieldEntity>> contactFields() = 0;
    virtual void closeCalendar() = 0;
    virtual void openCalendarAtButton(QPushButton* button, ListsFilterCriterionContactsViewController* row) = 0;
    virtual QStringList boolValuesForContactFieldID(const QString& fieldID) = 0;
};

// The folding targeting panel above a list's contacts grid: rows of criteria, the list's
// saved filters (load, save, save under a new name, remove) kept in the list's database,
// and, one second after the last change, the current criteria handed to the delegate.
// The saved filters and the recount are its model's (ListsFilterModel); the panel holds
// the widgets.
class ListsFilterViewController : public QWidget,
                                  public ScrollButtonDelegate,
                                  public ListsFilterCriterionContactsViewControllerDelegate,
                                  public EditNamePopinDelegate
{
    Q_OBJECT

public:
    static constexpr int kHeaderHeight = 32;
    static constexpr int kControlsHeight = 38;
    static constexpr int kCriteriaBarHeight = 30;

    // The account whose list the delegate names.
    ListsFilterViewController(std::shared_ptr<const AccountContext> context,
                              ListsFilterViewControllerDelegate* delegate, QWidget* parent = nullptr);
    ~ListsFilterViewController() override;

    // Reads the list's saved filters and builds the controls.
    void setUpAfterLoad();
    double panelHeight() const;
    // The criteria of the rows in screen order, as the recount hands them on.
    QList<std::shared_ptr<ListFilterCriterionEntity>> allCriterions();
    // The list's fields changed: rows on a field that is gone are removed.
    void updateContactFields();

    // Unfolds or folds the panel as its menu button would, telling the delegate.
    void setFilterMenuOpen(bool open);

    // Actions.
    void actionOpenFilterMenu();
    void actionAddCriterion();
    void actionDeleteFilter();
    void actionCancelModification();
    void actionDeleteAll();
    void selectedItem(ScrollButton* button) override;
    void choseYes(EditNamePopinController* popin) override;
    void choseNo(EditNamePopinController* popin) override;
    // The answer of the removal confirmation.
    void confirmRemoval();

    // As the rows' delegate.
    void removeCriterion(ListsFilterCriterionContactsViewController* row) override;
    void newValueInCriterion() override;
    QStringList boolValuesForContactFieldID(const QString& fieldID) override;
    void openCalendarAtButton(QPushButton* button, ListsFilterCriterionContactsViewController* row) override;
    void closeCalendar() override;

    // State and controls, for the host and the tests.
    const QList<ListsFilterCriterionContactsViewController*>& criterions() const { return m_criterions; }
    std::shared_ptr<ListFilterEntity> currentFilter() const;
    const QList<std::shared_ptr<ListFilterEntity>>& filters() const;
    ListsFilterModel* model() const { return m_model; }
    QPushButton* filterMenuButton() const { return m_filterMenuButton; }
    QPushButton* addCriterionButton() const { return m_addCriterionButton; }
    ScrollButton* filterScrollButton() const { return m_filterScrollButton; }
    ScrollButton* saveScrollButton() const { return m_saveScrollButton; }
    QPushButton* deleteFilterButton() const { return m_deleteFilterButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QScrollArea* scrollView() const { return m_scrollView; }
    QWidget* contentScrollView() const { return m_contentScrollView; }
    // The name popin shown by the last save that asked for a name.
    std::shared_ptr<EditNamePopinController> namePopin() const { return m_namePopin.lock(); }
    // Shown when the file refused the filter.
    ChoicePopinController* saveFailedPopin() const { return m_saveFailedPopin.get(); }
    // Shown when a filter could not be removed, or was asked for while another was on its way.
    ChoicePopinController* filterNoticePopin() const { return m_filterNoticePopin.get(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void initControls();
    void updateControls();
    void updateView();
    void updateFilterSelection();
    void showCriteriaArea();
    void setCountCriterion(int count);
    void removeAllCriterions();
    ListsFilterCriterionContactsViewController* appendRow(std::shared_ptr<ListFilterCriterionEntity> criterion);
    ListsFilterCriterionContactsViewController::FieldMap fieldMap() const;
    void loadFilter(const QString& filterID);
    void showLoadedFilter(const QList<std::shared_ptr<ListFilterCriterionEntity>>& saved);
    void tellFilterNotice(const QString& caption);
    void createNewFilterWithName(const QString& name);
    void saveFilterWithName(const QString& name);
    void askForName();

    std::shared_ptr<const AccountContext> m_context;
    ListsFilterModel* m_model = nullptr;
    QPushButton* m_filterMenuButton = nullptr;
    QWidget* m_controlsView = nullptr;
    QPushButton* m_addCriterionButton = nullptr;
    ScrollButton* m_filterScrollButton = nullptr;
    QPushButton* m_deleteFilterButton = nullptr;
    QWidget* m_separators[3] = {};
    QPushButton* m_cancelButton = nullptr;
    ScrollButton* m_saveScrollButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QWidget* m_addCriterionView = nullptr;
    QPushButton* m_smallAddButton = nullptr;
    QList<ListsFilterCriterionContactsViewController*> m_criterions;
    QScrollArea* m_scrollView = nullptr;
    QWidget* m_contentScrollView = nullptr;
    ListsFilterViewControllerDelegate* m_delegate = nullptr;
    std::weak_ptr<EditNamePopinController> m_namePopin;
    std::shared_ptr<ChoicePopinController> m_saveFailedPopin;
    std::shared_ptr<ChoicePopinController> m_filterNoticePopin;
    int m_countCriterion = 0;
};
