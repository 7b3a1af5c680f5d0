#pragma once

#include <QString>

#include <functional>

// What the report tabs' CSV exports share: ";" between fields, a field quoted when it
// holds ";", a quote or a line end and neutralised when a spreadsheet would run it as a
// formula, progress told each time the whole percentage of rows written changes, and a
// file written whole or not at all.
namespace ReportCsvFile {

inline const QString Separator = QStringLiteral(";");

// Called with the rows written so far and the number of rows.
using Progress = std::function<void(qsizetype done, qsizetype total)>;

QString field(const QString& text);

// Tells the progress at the start (0 rows) and after a row when the whole percentage
// of rows written changed.
class ProgressSteps
{
public:
    ProgressSteps(qsizetype total, Progress progress);
    void rowWritten(qsizetype done);

private:
    qsizetype m_total = 0;
    Progress m_progress;
    int m_reported = -1;
};

// Writes the text in UTF-8 without a byte-order mark, replacing the file only once the
// whole text is written; false, with the WARN line "<what> : <error>", when it cannot.
bool write(const QString& path, const QString& text, const char* what);

} // namespace ReportCsvFile
