#pragma once

#include "ReportContentTableView.h"
#include "ReportCsvFile.h"

#include <QString>

// A links table as a CSV file: a header line, then one line per row in the table's
// order. The link table writes the address, kind, name, clicks with their rate and
// distinct clicks with theirs; the link-kind table the kind and the same four figures.
// The global report's tables add the campaigns that carried the link and their
// recipients.
// ";" between fields, "\n" after every line, UTF-8; rates cut to two decimals with a
// full stop. A field holding ";", a quote or a line end is quoted, and one a
// spreadsheet would run as a formula is neutralised.
namespace ReportContentExport {

// The table as it is shown when the export starts.
struct Table
{
    ReportContentTableView::Kind kind = ReportContentTableView::Kind::Links;
    ReportContentTableView::Rows rows;
    qint64 clickTotal = 0;
    qint64 clickDistinctTotal = 0;
    // The campaigns and recipients columns follow the figures.
    bool withReach = false;
};

QString contentToSave(const Table& table, const ReportCsvFile::Progress& progress = {});
// Writes the file whole or not at all; false (logged) when it cannot.
bool exportDataToFileName(const Table& table, const QString& path, const ReportCsvFile::Progress& progress = {});

} // namespace ReportContentExport
