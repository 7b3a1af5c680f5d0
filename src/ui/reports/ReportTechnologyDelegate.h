#pragma once

#include "ReportTechnologyFigures.h"

#include <QString>

#include <functional>

class Navigator;
class ReportViewController;

// What the technologies tab asks of the report that holds it (a campaign's or the
// global one): its records, whether their load runs, and the container's roles.
class ReportTechnologyDelegate
{
public:
    // Reads the report's technology records; called off the GUI thread.
    using RecordsReader = std::function<ReportTechnologyFigures::Records()>;

    virtual ~ReportTechnologyDelegate() = default;

    // Whether the report has statistics at all; without, the tab gives its place to the
    // no-data tab.
    virtual bool hasTechnologyData() const = 0;
    // Whether the load that fills the records runs; its end redraws the tab.
    virtual bool isTechnologyLoading() const = 0;
    virtual RecordsReader technologyRecords() const = 0;
    // The name proposed for the table's CSV file.
    virtual QString technologyExportFileName() const = 0;

    // The tabs' refresh button.
    virtual void actionRefreshDataButton() = 0;
    // A tab with nothing to show asks for the no-data tab; only the shown tab is replaced.
    virtual void setNoDataViewController(ReportViewController* tab) = 0;
    virtual bool isCurrentViewController(const ReportViewController* tab) const = 0;
    // Where the tabs show their popins and tasks; none outside a window.
    virtual Navigator* reportNavigator() const = 0;
};
