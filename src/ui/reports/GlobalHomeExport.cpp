/*
 * Builds the CSV text of the global report's campaigns and hands it to ReportCsvFile to be
 * written. contentToSave puts the header line first, then adds the rows one by one and reports
 * progress after each; exportDataToFileName has that whole text in memory before the write begins.
 * The rows, the zone and the path all come from the caller, and no state is kept between calls.
 */
#include "GlobalHomeExport.h"

#include "GlobalCampaignsTableView.h"
#include "core/Functions.h"
#include "core/InterfaceNumbers.h"
#include "core/Strings.h"

#include <algorithm>

namespace GlobalHomeExport {

namespace {

using ReportCsvFile::field;
using ReportCsvFile::Separator;

// The order must follow the fields contentToSave writes: three leading columns, six pairs of count
// and rate, then the date and the two users, 3 + 12 + 3 = 18. A key added or moved here without
// the same change there shifts the titles against the values.
const char* const HeaderKeys[] = {"UcStatAllMonitoring_ExportHeader_CampaignID",
                                  "UcStatAllMonitoring_GridHeader_CampaignName",
                                  "UcStatAllMonitoring_GridHeader_Recipient",
                                  "UcStatAllMonitoring_GridHeader_Open",
                                  "UcStatAllMonitoring_ExportHeader_OpenPercent",
                                  "UcStatAllMonitoring_GridHeader_OpenDistinct",
                                  "UcStatAllMonitoring_ExportHeader_OpenDistinctPercent",
                                  "UcStatAllContent_GridHeader_Click",
                                  "UcStatAllMonitoring_ExportHeader_ClickPercent",
                                  "UcStatAllContent_GridHeader_ClickDistinct",
                                  "UcStatAllMonitoring_ExportHeader_ClickDistinctPercent",
                                  "UcStatAllMonitoring_GridHeader_Unsubscribe",
                                  "UcStatAllMonitoring_ExportHeader_UnsubscribePercent",
                                  "FilterActivityEnum_BOUNCE",
                                  "UcStatAllMonitoring_ExportHeader_BouncePercent",
                                  "UcStatAllMonitoring_GridHeader_SentDate",
                                  "UcStatAllMonitoring_ExportHeader_CreateUser",
                                  "UcStatAllMonitoring_ExportHeader_SentUser"};

// "<count>;<rate>", the rate as the table shows it.
QString countAndRate(qint64 count, qint64 recipients)
{
    // One returned string fills two columns, because it already holds the separator: 57 over 200
    // recipients gives "57;28.50%". Only the rate goes through field; passing the joined text
    // would quote it for its ";" and merge the two columns.
    return QString::number(count) + Separator + field(InterfaceNumbers::percent(count, recipients));
}

// The identifier between single quotes, which keep spreadsheets from reading it as a
// number; one outside the identifiers' alphabet is written as any other text.
QString identifierField(const QString& campaignID)
{
    // An empty identifier passes this test, as all_of is true over nothing, and comes out as two
    // single quotes.
    const bool plain = std::all_of(campaignID.cbegin(), campaignID.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
               c == u'_';
    });
    return plain ? QLatin1Char('\'') + campaignID + QLatin1Char('\'') : field(campaignID);
}

} // namespace

QString contentToSave(const QList<Row>& rows, const QTimeZone& zone, const Progress& progress)
{
    QStringList header;
    for (const char* key : HeaderKeys)
        header << field(Strings::text(QString::fromLatin1(key)));
    QString text = header.join(Separator) + QLatin1Char('\n');
    const qsizetype total = rows.size();
    ReportCsvFile::ProgressSteps steps(total, progress);
    for (qsizetype done = 0; done < total; ++done) {
        const Row& row = rows.at(done);
        const QStringList fields{identifierField(row.campaignID),
                                 field(row.campaignName),
                                 QString::number(row.recipient),
                                 countAndRate(row.open, row.recipient),
                                 countAndRate(row.openDistinct, row.recipient),
                                 countAndRate(row.click, row.recipient),
                                 countAndRate(row.clickDistinct, row.recipient),
                                 countAndRate(row.unsubscribe, row.recipient),
                                 countAndRate(row.bounce, row.recipient),
                                 field(Functions::fancyDateWithDateWithTimeZone(row.sentDate, zone)),
                                 field(row.createUser),
                                 field(row.sentUser)};
        text += fields.join(Separator) + QLatin1Char('\n');
        // The argument is the number of rows done, not the index: 1 after the first row, total
        // after the last.
        steps.rowWritten(done + 1);
    }
    return text;
}

bool exportDataToFileName(const QList<Row>& rows, const QTimeZone& zone, const QString& path, const Progress& progress)
{
    return ReportCsvFile::write(path, contentToSave(rows, zone, progress), "EXPORT ALL STAT HOME");
}

} // namespace GlobalHomeExport
