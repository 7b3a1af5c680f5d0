/*
 * Builds the CSV text of a links or link-kinds table in memory, then hands it whole to the shared
 * CSV writer. The headings and the cells of each row are chosen by the same two conditions, the
 * table's kind and its reach flag, so a column added to one side must be added to the other at the
 * same place.
 */
#include "ReportContentExport.h"

#include "core/Strings.h"

namespace ReportContentExport {

using ReportCsvFile::field;
using ReportCsvFile::Separator;

namespace {

QString header(const char* key)
{
    // Translated headings are escaped like any cell, since a translation may hold a separator or a
    // quote.
    return field(Strings::text(QString::fromLatin1(key)));
}

// Count, then its rate over the total ("0.00%" over a total of 0).
QString countAndRate(const std::optional<qint64>& count, qint64 total)
{
    // Fills two fields, which is why each count has a percentage heading after it: 1 click of 3
    // gives "1;33.33%". An absent count is written as 0.
    return QString::number(count.value_or(0)) + Separator + ReportRates::percentText(count.value_or(0), total);
}

} // namespace

QString contentToSave(const Table& table, const ReportCsvFile::Progress& progress)
{
    const bool links = table.kind == ReportContentTableView::Kind::Links;
    QStringList titles;
    if (links) {
        titles << header("UcStatAllContent_GridHeader_Url") << header("UcStatAllContent_GridHeader_LinkType")
               << header("UcStatAllContent_GridHeader_LinkCategory");
    } else {
        titles << header("UcStatAllContent_GridHeader_LinkType");
    }
    titles << header("UcStatAllContent_GridHeader_Click") << header("UcStatAllRecipients_GridHeader_ClickPercentage")
           << header("UcStatAllRecipients_GridHeader_ClickDistinct")
           << header("UcStatAllRecipients_GridHeader_ClickDistinctPercentage");
    if (table.withReach)
        titles << header("UcStatAllContent_GridHeader_ReferCampaign")
               << header("UcStatAllContent_GridHeader_ReferEmail");
    QString text = titles.join(Separator) + QLatin1Char('\n');
    const qsizetype total = table.rows.size();
    ReportCsvFile::ProgressSteps steps(total, progress);
    for (qsizetype done = 0; done < total; ++done) {
        const ReportContentTableRow& row = table.rows.at(done);
        const ReportContentTableViewEntity& entity = row.entity;
        if (links)
            text += field(entity.url) + Separator + field(entity.kind) + Separator + field(entity.category) + Separator;
        else
            text += field(entity.kind) + Separator;
        // The rates are taken over the table's totals, not over a sum of the rows written.
        text += countAndRate(entity.click, table.clickTotal) + Separator +
                countAndRate(entity.clickDistinct, table.clickDistinctTotal);
        if (table.withReach)
            text +=
                Separator + QString::number(entity.campaigns.size()) + Separator + QString::number(row.recipientCount);
        text += QLatin1Char('\n');
        // Reported once the line is complete, as a number of rows done: 1 after the first row.
        steps.rowWritten(done + 1);
    }
    return text;
}

bool exportDataToFileName(const Table& table, const QString& path, const ReportCsvFile::Progress& progress)
{
    return ReportCsvFile::write(path, contentToSave(table, progress), "EXPORT ALL STAT TECHNOLGY");
}

} // namespace ReportContentExport
