#pragma once

#include "ReportCsvFile.h"
#include "ReportTechnologyFigures.h"

#include <QString>

#include <functional>

// The technologies table as a CSV file: a header line with the two dimensions' titles
// and twice the recipients' title (count and share), then one line per row in the
// table's order; ";" between fields, "\n" after every line, UTF-8. A field holding
// ";", a quote or a line end is quoted, and one a spreadsheet would run as a formula
// is neutralised.
namespace ReportTechnologyExport {

using Progress = ReportCsvFile::Progress;

QString contentToSave(const ReportTechnologyFigures::Table& table, const Progress& progress = {});

// Writes the text to the path, whole or not at all; false (logged) when it cannot.
bool exportDataToFileName(const ReportTechnologyFigures::Table& table, const QString& path,
                          const Progress& progress = {});

} // namespace ReportTechnologyExport
