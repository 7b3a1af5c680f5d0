#pragma once

#include "CampaignReportFilterRecipientsViewController.h"
#include "ReportRecipientsActions.h"
#include "ReportViewController.h"

#include <memory>

class GlobalReportDelegate;
class GlobalReportTableRecipientsViewController;
class QPushButton;

// The recipients tab of the global report: every address that received a campaign of
// the period with its counts and rates, narrowed by the filter panel's criteria (the
// same panel, editors and saved filters as a campaign's report, offering the period's
// campaigns, links and lists), over the grid with its counting title, column menu and
// totals, and the actions on the rows shown: a CSV export of the chosen columns, a new
// list and a new campaign. Its rows come from the report's recipients load, read off the
// GUI thread; the criteria are applied on the panel's worker a second after the last
// change, and again to the rows of each new load.
class GlobalReportRecipientsViewController : public ReportViewController,
                                             public CampaignReportFilterRecipientsViewControllerDelegate,
                                             private ReportRecipientsActionsSource
{
    Q_OBJECT

public:
    explicit GlobalReportRecipientsViewController(GlobalReportDelegate& delegate, QObject* parent = nullptr);
    ~GlobalReportRecipientsViewController() override;

    void viewWillAppear() override;
    void viewDidAppear() override;
    void refreshScreen() override;
    void viewLoading(bool loading) override;
    void setCouldRefresh(bool couldRefresh) override;
    void useCritrerions(const Criteria& criteria) override;
    void didResize() override;

    // --- The filter panel's delegate -----------------------------------------------------
    void openingFilterMenu(bool opening) override;
    void updateCriterion() override;
    ReportFilterChoices filterChoices() const override;
    std::shared_ptr<const Rows> rowsToFilter() const override;
    void refreshDataWithCriterions(const std::shared_ptr<const Rows>& rows, Indexes kept) override;

    // --- What the container, tests and the walk look at -----------------------------------
    bool isStale() const { return m_stale; }
    GlobalReportTableRecipientsViewController* tableViewController() const { return m_table; }
    CampaignReportFilterRecipientsViewController* filterViewController() const { return m_panel; }
    QPushButton* refreshButton() const { return m_refresh; }
    // The actions on the rows shown; the new list and campaign only where the
    // application can open them.
    QPushButton* createCampaignButton() const { return m_createCampaign; }
    QPushButton* createListButton() const { return m_createList; }
    QPushButton* exportButton() const { return m_export; }
    ReportRecipientsActions* actions() const { return m_actions; }

signals:
    // New rows are shown, or a filtering was applied.
    void drawn();

protected:
    QWidget* loadView() override;

private:
    void loadingRoad();
    void draw(Rows rows, ReportFilterChoices choices, quint64 generation);
    void updateActionButtons();

    // ReportRecipientsActionsSource.
    ReportRecipientsExport::Snapshot exportSnapshot() const override;
    QStringList shownAddresses() const override;
    QString exportFileName() const override;
    bool offersExportKinds() const override { return false; }

    GlobalReportDelegate& m_delegate;
    bool m_stale = true;
    bool m_couldRefresh = false;
    // The last load brought no row: the no-data tab stands in for this one.
    bool m_noRows = false;
    // The rows and the choices are being read: criteria handed over wait for them.
    bool m_reading = false;
    bool m_loadingShown = false;
    quint64 m_generation = 0;
    ReportFilterChoices m_choices;
    Criteria m_pendingCriteria;
    CampaignReportFilterRecipientsViewController* m_panel = nullptr;
    GlobalReportTableRecipientsViewController* m_table = nullptr;
    QPushButton* m_createCampaign = nullptr;
    QPushButton* m_createList = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_refresh = nullptr;
    ReportRecipientsActions* m_actions = nullptr;
};
