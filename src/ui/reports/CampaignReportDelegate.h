#pragma once

#include "ReportTechnologyDelegate.h"
#include "ReportViewController.h"

class CampaignReportModel;
class Navigator;

// What a tab of the campaign report may ask of its container.
class CampaignReportDelegate : public ReportTechnologyDelegate
{
public:
    // The report's figures, loads and refresh state.
    virtual CampaignReportModel& reportModel() const = 0;

    // The technologies of the campaign's recipients load.
    bool hasTechnologyData() const override;
    bool isTechnologyLoading() const override;
    RecordsReader technologyRecords() const override;
    QString technologyExportFileName() const override;
    // Shows the recipients tab with these criteria.
    virtual void showRecipientsWithCriterions(const ReportViewController::Criteria& criteria) = 0;
    virtual void showTechnologies() = 0;
    // Whether the report has a recipients tab to drill down to.
    virtual bool canShowRecipients() const = 0;
    virtual bool canShowTechnologies() const = 0;
    // The include-tests choice changed: every data tab redraws.
    virtual void includeTest() = 0;
    // The routing identifier of the campaign's send A; empty when it cannot be read.
    virtual QString routingID() const = 0;
};
