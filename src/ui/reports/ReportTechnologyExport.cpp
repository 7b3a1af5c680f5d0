/*
 * Turns a crossed technology table into CSV text and hands that text to the shared CSV writer. The
 * whole text is built in memory first, and progress is reported during that step only.
 */
#include "ReportTechnologyExport.h"

#include "ReportCsvFile.h"
#include "core/InterfaceNumbers.h"
#include "core/Strings.h"

namespace ReportTechnologyExport {

using ReportCsvFile::field;
using ReportCsvFile::Separator;

// Rows are written in the order they have in the table, so a sort made on screen shows in the
// file.
QString contentToSave(const ReportTechnologyFigures::Table& table, const Progress& progress)
{
    const QString recipients = field(Strings::text(QStringLiteral("UcStatAllTechnology_GridHeader_Recipients")));
    QString text = field(table.variable1) + Separator + field(table.variable2) + Separator + recipients + Separator +
                   recipients + QLatin1Char('\n');
    const qsizetype total = table.rows.size();
    ReportCsvFile::ProgressSteps steps(total, progress);
    for (qsizetype done = 0; done < total; ++done) {
        const ReportTechnologyTableViewEntity& row = table.rows.at(done);
        // The share is taken of countTotal, the same total the table on screen uses.
        text += field(row.variable1) + Separator + field(row.variable2) + Separator + QString::number(row.count) +
                Separator + field(InterfaceNumbers::percent(row.count, table.countTotal)) + QLatin1Char('\n');
        steps.rowWritten(done + 1);
    }
    return text;
}

bool exportDataToFileName(const ReportTechnologyFigures::Table& table, const QString& path, const Progress& progress)
{
    return ReportCsvFile::write(path, contentToSave(table, progress), "EXPORT ALL STAT TECHNOLGY");
}

} // namespace ReportTechnologyExport
