#pragma once

#include "ReportContentDelegate.h"

#include <QList>
#include <QString>

#include <memory>

class ActivityGlobalFilterStatCriterionEntity;
class GlobalReportModel;

// What a tab of the global report may ask of its container.
class GlobalReportDelegate : public ReportContentDelegate
{
public:
    // The period, its loads and the refresh state.
    virtual GlobalReportModel& reportModel() const = 0;
    // The include-tests choice changed: every tab redraws, nothing is loaded.
    virtual void includeTest() = 0;
    // Opens a campaign's own report.
    virtual void openCampaign(const QString& campaignID) = 0;
    // Puts the tab back in place of the no-data tab when needed and tells it that it
    // appeared.
    virtual void showCurrentViewController(ReportViewController* tab) = 0;

    // The technologies of the recipients load.
    bool hasTechnologyData() const override;
    bool isTechnologyLoading() const override;
    RecordsReader technologyRecords() const override;
    QString technologyExportFileName() const override;
    // The period's links of the content load, with their campaigns and recipients.
    bool hasContentData() const override;
    bool isContentLoading() const override;
    ContentReader contentReader() const override;
    QString contentExportFileName() const override;
    bool showsContentReach() const override { return true; }
};
