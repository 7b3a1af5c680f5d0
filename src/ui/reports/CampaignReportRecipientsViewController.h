#pragma once

#include "CampaignReportFilterRecipientsViewController.h"
#include "ReportViewController.h"

#include <QPointer>

#include <memory>

class CampaignReportDelegate;
class QLabel;
class ReportRecipientTableView;
class ReportRecipientsFooterTableView;

// The recipients tab of a campaign report: the filter panel over the grid of the
// campaign's recipients with its totals line. Its rows come from the report's
// recipients load, read off the GUI thread; the panel's criteria narrow them.
class CampaignReportRecipientsViewController : public ReportViewController,
                                               public CampaignReportFilterRecipientsViewControllerDelegate
{
    Q_OBJECT

public:
    explicit CampaignReportRecipientsViewController(CampaignReportDelegate& delegate, QObject* parent = nullptr);
    ~CampaignReportRecipientsViewController() override;

    void viewWillAppear() override;
    void refreshScreen() override;
    void viewLoading(bool loading) override;
    void useCritrerions(const Criteria& criteria) override;
    void didResize() override;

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

signals:
    // New rows are shown, or a filtering was applied.
    void drawn();

protected:
    QWidget* loadView() override;

private:
    void loadingRoad();
    void draw(Rows rows, ReportFilterChoices choices, quint64 generation);
    void updateCount();

    CampaignReportDelegate& m_delegate;
    bool m_stale = true;
    quint64 m_generation = 0;
    ReportFilterChoices m_choices;
    Criteria m_pendingCriteria;
    QLabel* m_loading = nullptr;
    QLabel* m_count = nullptr;
    CampaignReportFilterRecipientsViewController* m_panel = nullptr;
    ReportRecipientTableView* m_table = nullptr;
    ReportRecipientsFooterTableView* m_footer = nullptr;
};
