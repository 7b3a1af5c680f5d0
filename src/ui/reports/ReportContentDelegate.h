#pragma once

#include "ReportContentTableView.h"
#include "ReportTechnologyDelegate.h"
#include "ReportViewController.h"

#include <QHash>

#include <algorithm>
#include <functional>

// The links and link kinds of a report as its content tab draws them: the rows, in the
// order of their identifiers, and the click totals their shares are taken over.
struct ReportContentFigures
{
    ReportContentTableView::Rows links, kinds;
    qint64 clickTotal = 0, clickDistinctTotal = 0;

    // A report manager's content once its running load ended (it waits for it): each
    // dictionary value made a row, in the order of the keys.
    template <typename Manager, typename ToRow> static ReportContentFigures read(Manager& manager, ToRow toRow)
    {
        manager.couldLoadContentScreenData();
        ReportContentFigures figures;
        figures.links = rowsByKey(manager.urlDataDictionary(), toRow);
        figures.kinds = rowsByKey(manager.kindUrlDataDictionary(), toRow);
        figures.clickTotal = manager.contentClickUrl();
        figures.clickDistinctTotal = manager.contentClickDistinctUrl();
        return figures;
    }

private:
    template <typename Value, typename ToRow>
    static ReportContentTableView::Rows rowsByKey(const QHash<qint64, Value>& dictionary, ToRow toRow)
    {
        QList<qint64> keys = dictionary.keys();
        std::sort(keys.begin(), keys.end());
        ReportContentTableView::Rows rows;
        rows.reserve(keys.size());
        for (const qint64 key : keys)
            rows.append(toRow(dictionary.value(key)));
        return rows;
    }
};

// What the content tab asks of the report that holds it (a campaign's or the global
// one), beside the container's roles the technologies tab uses too.
class ReportContentDelegate : public ReportTechnologyDelegate
{
public:
    // Reads the report's links once their load ended; called off the GUI thread.
    using ContentReader = std::function<ReportContentFigures()>;

    // Whether the report has statistics at all; without, the tab gives its place to the
    // no-data tab.
    virtual bool hasContentData() const = 0;
    // Whether the load that fills the links runs; its end redraws the tab.
    virtual bool isContentLoading() const = 0;
    virtual ContentReader contentReader() const = 0;
    // The name proposed for the table's CSV file.
    virtual QString contentExportFileName() const = 0;
    // Whether the tables show, and the export writes, the campaigns that carried each link
    // and their recipients (the global report's figures).
    virtual bool showsContentReach() const = 0;
    // Shows the recipients tab narrowed by these criteria.
    virtual void showRecipientsWithCriterions(const ReportViewController::Criteria& criteria) = 0;
};
