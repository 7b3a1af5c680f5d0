#pragma once

#include "CampaignReportFilterRecipientsViewController.h"
#include "ReportRecipientsActions.h"
#include "ReportViewController.h"
#include "ui/widgets/ScrollButton.h"

#include <QPointer>

#include <memory>

class CampaignReportDelegate;
class QLabel;
class QPushButton;
class ReportRecipientTableView;
class ReportRecipientsFooterTableView;

// The recipients tab of a campaign report: the filter panel over the grid of the
// campaign's recipients with its totals line and its column chooser, and the actions on
// the recipients shown: a CSV export in four kinds, a new list and a new campaign. Its
// rows come from the report's recipients load, read off the GUI thread; the panel's
// criteria, or those another tab hands over, narrow them.
class CampaignReportRecipientsViewController : public ReportViewController,
                                               public CampaignReportFilterRecipientsViewControllerDelegate,
                                               public ScrollButtonDelegate,
                                               private ReportRecipientsActionsSource
{
    Q_OBJECT

public:
    explicit CampaignReportRecipientsViewController(CampaignReportDelegate& delegate, QObject* parent = nullptr);
    ~CampaignReportRecipientsViewController() override;

    void viewWillAppear() override;
    void refreshScreen() override;
    void viewLoading(bool loading) override;
    void useCritrerions(const Criteria& criteria) override;
    void setCouldRefresh(bool couldRefresh) override;
    void didResize() override;

    // The column chooser: the codes chosen (ascending). Choices are applied one at a
    // time on the GUI thread, the last one winning.
    QList<int> selectedHeaders() const;
    void selectedItem(ScrollButton* button) override;
    void selectHeaders(const QList<int>& codes);

    // --- The filter panel's delegate -----------------------------------------------------
    void openingFilterMenu(bool opening) override;
    void updateCriterion() override;
    ReportFilterChoices filterChoices() const override;
    std::shared_ptr<const Rows> rowsToFilter() const override;
    void refreshDataWithCriterions(const std::shared_ptr<const Rows>& rows, Indexes kept) override;

    bool isStale() const { return m_stale; }
    ReportRecipientTableView* tableView() const { return m_table; }
    ReportRecipientsFooterTableView* footerView() const { return m_footer; }
    CampaignReportFilterRecipientsViewController* filterPanel() const { return m_panel; }
    QLabel* countLabel() const { return m_count; }
    ScrollButton* columnChooser() const { return m_columnChooser; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* createListButton() const { return m_createList; }
    QPushButton* createCampaignButton() const { return m_createCampaign; }
    QPushButton* refreshButton() const { return m_refresh; }
    ReportRecipientsActions* actions() const { return m_actions; }

signals:
    // New rows are shown, or a filtering was applied.
    void drawn();

protected:
    QWidget* loadView() override;

private:
    void loadingRoad();
    void draw(Rows rows, ReportFilterChoices choices, quint64 generation);
    void updateCount();
    void updateActionButtons();
    void applyColumns();

    // ReportRecipientsActionsSource.
    ReportRecipientsExport::Snapshot exportSnapshot() const override;
    QStringList shownAddresses() const override;
    QString exportFileName() const override;

    CampaignReportDelegate& m_delegate;
    bool m_stale = true;
    bool m_loadingShown = false;
    bool m_couldRefresh = false;
    bool m_columnsScheduled = false;
    QList<int> m_pendingColumns;
    quint64 m_generation = 0;
    ReportFilterChoices m_choices;
    Criteria m_pendingCriteria;
    QLabel* m_loading = nullptr;
    QLabel* m_count = nullptr;
    CampaignReportFilterRecipientsViewController* m_panel = nullptr;
    ReportRecipientTableView* m_table = nullptr;
    ReportRecipientsFooterTableView* m_footer = nullptr;
    ScrollButton* m_columnChooser = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_createList = nullptr;
    QPushButton* m_createCampaign = nullptr;
    QWidget* m_createListSeparator = nullptr;
    QWidget* m_createCampaignSeparator = nullptr;
    QPushButton* m_refresh = nullptr;
    ReportRecipientsActions* m_actions = nullptr;
};
