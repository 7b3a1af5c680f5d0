#pragma once

#include "ReportContentDelegate.h"

#include <functional>

class CampaignReportModel;
class Navigator;

// What a tab of the campaign report may ask of its container.
class CampaignReportDelegate : public ReportContentDelegate
{
public:
    // The report's figures, loads and refresh state.
    virtual CampaignReportModel& reportModel() const = 0;

    // The technologies of the campaign's recipients load.
    bool hasTechnologyData() const override;
    bool isTechnologyLoading() const override;
    RecordsReader technologyRecords() const override;
    QString technologyExportFileName() const override;
    // The campaign's links of the content load.
    bool hasContentData() const override;
    bool isContentLoading() const override;
    ContentReader contentReader() const override;
    QString contentExportFileName() const override;
    bool showsContentReach() const override { return false; }
    virtual void showTechnologies() = 0;
    // Whether the report has a recipients tab to drill down to.
    virtual bool canShowRecipients() const = 0;
    virtual bool canShowTechnologies() const = 0;
    // The include-tests choice changed: every data tab redraws.
    virtual void includeTest() = 0;
    // Reads the routing identifier of the campaign's send A, empty when it cannot be
    // read; taken on the GUI thread, run on a worker (it reads the campaign's database).
    using RoutingIDReader = std::function<QString()>;
    virtual RoutingIDReader routingIDReader() const = 0;
};
