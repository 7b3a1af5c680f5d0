/*
 * Answers the technology and content tabs' questions from the report model. A reader takes the
 * manager when it is asked for and the figures when it is called, so it can run later without
 * going back to the model.
 */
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
    // No manager yet counts as loading, not as missing data.
    return !reportModel().manager() || reportModel().isLoading(CampaignReportModel::Recipients);
}

ReportTechnologyDelegate::RecordsReader CampaignReportDelegate::technologyRecords() const
{
    // The manager is captured, not the delegate, and shared ownership keeps it alive until the
    // reader has run; a null one gives empty records.
    return [manager = reportModel().manager()] {
        return manager ? manager->allTechnologies() : ReportTechnologyFigures::Records();
    };
}

QString CampaignReportDelegate::technologyExportFileName() const
{
    return Strings::text(QStringLiteral("UcStatSingleTechnology_ExportTechnologyFileName"));
}

bool CampaignReportDelegate::hasContentData() const
{
    return reportModel().hasData();
}

bool CampaignReportDelegate::isContentLoading() const
{
    return !reportModel().manager() || reportModel().isLoading(CampaignReportModel::Content);
}

ReportContentDelegate::ContentReader CampaignReportDelegate::contentReader() const
{
    // Same capture as in technologyRecords; with no manager the figures are default-made.
    return [manager = reportModel().manager()] {
        return manager ? ReportContentFigures::read(*manager,
                                                    [](const ReportContentTableViewEntity& entity) {
                                                        return ReportContentTableRow{entity, 0};
                                                    })
                       : ReportContentFigures();
    };
}

QString CampaignReportDelegate::contentExportFileName() const
{
    return Strings::text(QStringLiteral("UcStatSingleContent_ExportContentFileName"));
}
