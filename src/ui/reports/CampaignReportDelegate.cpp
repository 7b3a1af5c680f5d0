#include "CampaignReportDelegate.h"

#include "CampaignReportModel.h"
#include "core/Strings.h"
#include "statistics/CampaignReportManager.h"

bool CampaignReportDelegate::hasTechnologyData() const
{
    return reportModel().hasData();
}

bool CampaignReportDelegate::isTechnologyLoading() const
{
    return !reportModel().manager() || reportModel().isLoading(CampaignReportModel::Recipients);
}

ReportTechnologyDelegate::RecordsReader CampaignReportDelegate::technologyRecords() const
{
    return [manager = reportModel().manager()] {
        return manager ? manager->allTechnologies() : ReportTechnologyFigures::Records();
    };
}

QString CampaignReportDelegate::technologyExportFileName() const
{
    return Strings::text(QStringLiteral("UcStatSingleTechnology_ExportTechnologyFileName"));
}
