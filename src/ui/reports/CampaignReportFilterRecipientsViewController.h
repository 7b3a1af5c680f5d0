#pragma once

#include "ReportFilterChoices.h"
#include "ReportFilterCriterionRecipientsViewController.h"
#include "ReportRecipientsFilterModel.h"
#include "ui/screen/popins/EditNamePopinController.h"
#include "ui/widgets/ScrollButton.h"

#include <QList>
#include <QPushButton>
#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;

// What the recipients filter panel asks of the recipients tab that hosts it.
class CampaignReportFilterRecipientsViewControllerDelegate
{
public:
    using Rows = ReportRecipientsFilterModel::Rows;
    using Indexes = ReportRecipientsFilterModel::Indexes;
    virtual ~CampaignReportFilterRecipientsViewControllerDelegate() = default;
    // True when the panel has just opened, false when it has just closed.
    virtual void openingFilterMenu(bool opening) = 0;
    // The panel's height may have changed.
    virtual void updateCriterion() = 0;
    // What the report offers the criteria (read when a criterion row is made).
    virtual ReportFilterChoices filterChoices() const = 0;
    // The rows a filtering reads (GUI thread), and the positions it kept (GUI thread).
    virtual std::shared_ptr<const Rows> rowsToFilter() const = 0;
    virtual void refreshDataWithCriterions(const std::shared_ptr<const Rows>& rows, Indexes kept) = 0;
};

// The header button of the panel: a raised tab with the title, an arrow saying whether
// the panel is open, and the number of criteria in a disc.
class ReportRecipientsFilterButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ReportRecipientsFilterButton(QWidget* parent = nullptr);
    int countCriterion() const { return m_count; }
    void setCountCriterion(int count);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_count = 0;
};

// The recipients filter panel of a report, above its recipients grid: a header that
// opens and closes it and shows how many criteria are set, a bar to choose, reload,
// save (as the chosen filter or as a new one), clear and delete the account's saved
// filters, and the list of criteria, one editor per row. One second after the last
// change the criteria narrow the grid on a worker. Both reports use it.
class CampaignReportFilterRecipientsViewController : public QWidget,
                                                     public ScrollButtonDelegate,
                                                     public ReportFilterCriterionRecipientsViewControllerDelegate,
                                                     public EditNamePopinDelegate
{
    Q_OBJECT

public:
    using Criteria = ReportRecipientsFilterModel::Criteria;
    static constexpr int kHeaderHeight = 30;
    static constexpr int kControlsHeight = 38;
    static constexpr int kAddBarHeight = 30;
    static constexpr int kRowHeight = ReportFilterCriterionRecipientsViewController::kRowHeight;
    static constexpr int kVisibleRows = 4;

    CampaignReportFilterRecipientsViewController(std::shared_ptr<ReportFilterStore> store,
                                                 CampaignReportFilterRecipientsViewControllerDelegate* delegate,
                                                 QWidget* parent = nullptr);
    ~CampaignReportFilterRecipientsViewController() override;

    // The height the panel needs, from the header down to the list.
    int panelHeight() const;
    bool isOpen() const { return m_open; }
    void setFilterMenuOpen(bool open);
    // Disables the controls while the report loads.
    void viewLoading(bool loading);
    // Criteria handed over by another tab: shown (the panel opens) and applied a
    // second later; a chosen filter stays chosen.
    void useCritrerions(const Criteria& criteria);
    // The criteria of the rows, written from their controls, in list order.
    Criteria allCriterions();

    // Actions.
    void actionOpenFilterMenu();
    void actionAddCriterion();
    void actionDeleteFilter();
    void actionCancelModification();
    void actionDeleteAll();
    void confirmDeleteAll();
    void selectedItem(ScrollButton* button) override;
    void choseYes(EditNamePopinController* popin) override;
    void choseNo(EditNamePopinController* popin) override;
    // Choosing a saved filter, and writing the criteria (a new filter of that name when
    // none is chosen, or always with asNew): the store answers off the GUI thread and the
    // rows change once it has; asked while another answer is awaited, refused and told.
    void loadFilter(const QString& filterID);
    void saveFilterWithName(const QString& name, bool asNew);

    void removeCriterion(ReportFilterCriterionRecipientsViewController* editor) override;
    void newValueInCriterion() override;

    ReportRecipientsFilterModel* model() const { return m_model; }
    const QList<ReportFilterCriterionRecipientsViewController*>& criterions() const { return m_criterions; }
    ReportRecipientsFilterButton* filterMenuButton() const { return m_header; }
    QPushButton* addCriterionButton() const { return m_addCriterionButton; }
    QPushButton* smallAddButton() const { return m_smallAddButton; }
    ScrollButton* loadFilterScrollButton() const { return m_filterMenu; }
    QPushButton* deleteFilterButton() const { return m_clearButton; }
    QPushButton* cancelButton() const { return m_reloadButton; }
    ScrollButton* saveScrollButton() const { return m_saveMenu; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QScrollArea* scrollView() const { return m_scrollView; }
    QLabel* errorLabel() const { return m_error; }
    std::shared_ptr<EditNamePopinController> namePopin() const { return m_namePopin.lock(); }

private:
    ReportFilterCriterionRecipientsViewController* appendEditor(
        const std::shared_ptr<ActivityGlobalFilterStatCriterionEntity>& criterion);
    void removeAllCriterions();
    void updateView();
    void updateFilterSelection();
    // The saved filters' controls: off while the report loads or the store works.
    void updateStoreControls();
    void showLoadedFilter(const ReportRecipientsFilterModel::Filter& filter, const Criteria& criteria);
    void clearCriteria();
    void refuseWhileBusy();
    void askForName(bool asNew);
    void showError(const QString& message);
    ReportRecipientsFilterModel::Job snapshot();

    ReportRecipientsFilterModel* m_model = nullptr;
    CampaignReportFilterRecipientsViewControllerDelegate* m_delegate = nullptr;
    QList<ReportFilterCriterionRecipientsViewController*> m_criterions;
    bool m_open = false;
    bool m_loading = false;
    bool m_nameAsNew = false;
    // Each choice of criteria (a saved filter, a clearing, criteria handed over) counts
    // here: a store answer for an earlier one leaves the rows alone.
    quint64 m_storeRequest = 0;
    ReportFilterChoices m_lastChoices;
    std::weak_ptr<EditNamePopinController> m_namePopin;

    ReportRecipientsFilterButton* m_header = nullptr;
    QWidget* m_controlsView = nullptr;
    ScrollButton* m_filterMenu = nullptr;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_reloadButton = nullptr;
    ScrollButton* m_saveMenu = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_addCriterionButton = nullptr;
    QWidget* m_addCriterionView = nullptr;
    QPushButton* m_smallAddButton = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QWidget* m_contentView = nullptr;
};
