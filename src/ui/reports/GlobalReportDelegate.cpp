/*
 * Answers the technology and content questions of the global report's tabs from its model: whether
 * there is data, whether it is still loading, and how to read it. The state is asked of
 * reportModel() at each call, so nothing is cached here.
 */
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
    // No manager or an unknown period counts as loading, not as empty. The content figures have a
    // load of their own, so one kind can be ready before the other.
    const GlobalReportModel& model = reportModel();
    return !model.manager() || !model.isPeriodKnown() || model.isLoading(GlobalReportModel::Recipients);
}

ReportTechnologyDelegate::RecordsReader GlobalReportDelegate::technologyRecords() const
{
    // The reader holds its own reference to the manager, taken now, and gives empty records when
    // there was none.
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
        return manager
                   ? ReportContentFigures::read(*manager,
                                                [](const GlobalReportManager::ContentRow& content) {
                                                    return ReportContentTableRow{content.row, content.recipientCount};
                                                })
                   : ReportContentFigures();
    };
}

QString GlobalReportDelegate::contentExportFileName() const
{
    return Strings::text(QStringLiteral("UcStatAllContent_ExportContentFileName"));
}
