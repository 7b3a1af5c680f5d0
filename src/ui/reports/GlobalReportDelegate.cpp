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
