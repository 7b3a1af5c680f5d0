#pragma once

#include "ReportViewController.h"

class CampaignReportModel;
class Navigator;

// What a tab of the campaign report may ask of its container.
class CampaignReportDelegate
{
public:
    virtual ~CampaignReportDelegate() = default;

    // The report's figures, loads and refresh state.
    virtual CampaignReportModel& reportModel() const = 0;
    // The tabs' refresh button.
    virtual void actionRefreshDataButton() = 0;
    // A tab with nothing to show asks for the no-data tab; only the shown tab is replaced.
    virtual void setNoDataViewController(ReportViewController* tab) = 0;
    virtual bool isCurrentViewController(const ReportViewController* tab) const = 0;
    // Shows the recipients tab with these criteria.
    virtual void showRecipientsWithCriterions(const ReportViewController::Criteria& criteria) = 0;
    virtual void showTechnologies() = 0;
    // Whether the report has a recipients tab to drill down to.
    virtual bool canShowRecipients() const = 0;
    virtual bool canShowTechnologies() const = 0;
    // Where the tabs show their popins and tasks; none outside a window.
    virtual Navigator* reportNavigator() const = 0;
    // The include-tests choice changed: every data tab redraws.
    virtual void includeTest() = 0;
    // The routing identifier of the campaign's send A; empty when it cannot be read.
    virtual QString routingID() const = 0;
};
