#pragma once

#include "ReportTechnologyDelegate.h"

#include <QList>
#include <QString>

#include <memory>

class ActivityGlobalFilterStatCriterionEntity;
class GlobalReportModel;

// What a tab of the global report may ask of its container.
class GlobalReportDelegate : public ReportTechnologyDelegate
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
    // Shows the recipients tab narrowed by these criteria (the addresses behind a figure
    // of another tab).
    virtual void showRecipientsWithCriterions(
        const QList<std::shared_ptr<ActivityGlobalFilterStatCriterionEntity>>& criteria) = 0;

    // The technologies of the recipients load.
    bool hasTechnologyData() const override;
    bool isTechnologyLoading() const override;
    RecordsReader technologyRecords() const override;
    QString technologyExportFileName() const override;
};
