#include "GlobalReportDelegate.h"

#include "GlobalReportModel.h"
#include "core/Strings.h"
#include "statistics/GlobalReportManager.h"

bool GlobalReportDelegate::hasTechnologyData() const
{
    return !reportModel().isPeriodEmpty();
}

bool GlobalReportDelegate::isTechnologyLoading() const
{
    const GlobalReportModel& model = reportModel();
    return !model.manager() || !model.isPeriodKnown() || model.isLoading(GlobalReportModel::Recipients);
}

ReportTechnologyDelegate::RecordsReader GlobalReportDelegate::technologyRecords() const
{
    return [manager = reportModel().manager()] {
        return manager ? manager->allTechnologies() : ReportTechnologyFigures::Records();
    };
}

QString GlobalReportDelegate::technologyExportFileName() const
{
    return Strings::text(QStringLiteral("UcStatAllTechnology_ExportTechnologyFileName"));
}

bool GlobalReportDelegate::hasContentData() const
{
    return !reportModel().isPeriodEmpty();
}

bool GlobalReportDelegate::isContentLoading() const
{
    const GlobalReportModel& model = reportModel();
    return !model.manager() || !model.isPeriodKnown() || model.isLoading(GlobalReportModel::Content);
}

ReportContentDelegate::ContentReader GlobalReportDelegate::contentReader() const
{
    return [manager = reportModel().manager()] {
        ReportContentFigures figures;
        if (!manager)
            return figures;
        manager->couldLoadContentScreenData();
        const auto row = [](const GlobalReportManager::ContentRow& content) {
            return ReportContentTableRow{content.row, content.recipientCount};
        };
        figures.links = ReportContentFigures::rowsByKey(manager->urlDataDictionary(), row);
        figures.kinds = ReportContentFigures::rowsByKey(manager->kindUrlDataDictionary(), row);
        figures.clickTotal = manager->contentClickUrl();
        figures.clickDistinctTotal = manager->contentClickDistinctUrl();
        return figures;
    };
}

QString GlobalReportDelegate::contentExportFileName() const
{
    return Strings::text(QStringLiteral("UcStatAllContent_ExportContentFileName"));
}
