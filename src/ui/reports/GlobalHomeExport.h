#pragma once

#include "ReportCsvFile.h"
#include "statistics/GlobalReportManager.h"

#include <QList>
#include <QString>
#include <QTimeZone>

// The campaigns of the global report's period as a CSV file: a header line of 18
// interface texts, then one line per row in the manager's order: the campaign
// identifier between single quotes, the name, the recipients, each count followed by
// its rate over the recipients ("28.50%", single precision, 0.00% over 0 recipients),
// the localized send date and the users who created and sent the campaign. ";" between
// fields, "\n" after each line, UTF-8 without a byte-order mark; a field holding ";", a
// quote or a line end is quoted, and one a spreadsheet would run as a formula is
// neutralised.
namespace GlobalHomeExport {

using Row = GlobalReportManager::CampaignRow;
using Progress = ReportCsvFile::Progress;

QString contentToSave(const QList<Row>& rows, const QTimeZone& zone, const Progress& progress = {});

// Writes the text to the path, whole or not at all (a file already there stays whole
// when it cannot); false, logged, when it cannot.
bool exportDataToFileName(const QList<Row>& rows, const QTimeZone& zone, const QString& path,
                          const Progress& progress = {});

} // namespace GlobalHomeExport
