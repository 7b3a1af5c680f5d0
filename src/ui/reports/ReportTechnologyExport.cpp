#include "ReportTechnologyExport.h"

#include "core/Log.h"
#include "core/Strings.h"
#include "lists/CsvText.h"

#include <QSaveFile>

namespace ReportTechnologyExport {

namespace {

const QString Separator = QStringLiteral(";");

QString field(const QString& text)
{
    return csvtext::cell(text, Separator);
}

} // namespace

QString contentToSave(const ReportTechnologyFigures::Table& table, const Progress& progress)
{
    const QString recipients = field(Strings::text(QStringLiteral("UcStatAllTechnology_GridHeader_Recipients")));
    QString text = field(table.variable1) + Separator + field(table.variable2) + Separator + recipients + Separator +
                   recipients + QLatin1Char('\n');
    const qsizetype total = table.rows.size();
    if (progress)
        progress(0, total);
    int reported = -1;
    for (qsizetype done = 0; done < total; ++done) {
        const ReportTechnologyTableViewEntity& row = table.rows.at(done);
        const double share = ReportTechnologyFigures::cutShare(row.count, table.countTotal);
        text += field(row.variable1) + Separator + field(row.variable2) + Separator + QString::number(row.count) +
                Separator + QString::asprintf("%.02f%%", share) + QLatin1Char('\n');
        const int percent = int(double(done + 1) / double(total) * 100.0);
        if (progress && percent != reported) {
            reported = percent;
            progress(done + 1, total);
        }
    }
    return text;
}

bool exportDataToFileName(const ReportTechnologyFigures::Table& table, const QString& path, const Progress& progress)
{
    const QByteArray content = contentToSave(table, progress).toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        QV_LOG_WARN("EXPORT ALL STAT TECHNOLGY : %1", file.errorString());
        return false;
    }
    return true;
}

} // namespace ReportTechnologyExport
