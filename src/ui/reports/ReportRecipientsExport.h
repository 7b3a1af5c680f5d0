#pragma once

#include "ReportCsvFile.h"
#include "statistics/ReportRows.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <memory>
#include <vector>

class QIODevice;

// The recipients of a report's grid as a CSV file: the address, the figures of the
// columns the user chose, then, for a campaign report, the date of the recipient's open
// and one field per link of the report holding the recipient's clicks on it in one of
// four kinds. It works on a snapshot of the grid taken on the GUI thread and reads each
// per-address activity map once, so both reports use it. Fields are separated by ";", lines by "\n" (none after
// the last); a field holding ";", "," a quote or a line end is quoted and one that a
// spreadsheet would run as a formula is neutralised.
namespace ReportRecipientsExport {

using Row = ReportRecipientTableViewEntity;
using Rows = QList<Row>;
using Progress = ReportCsvFile::Progress;

// What each link field holds for a recipient.
enum Kind
{
    Count = 0, // the number of clicks, empty without one
    LastDate = 1, // the date of the last click
    FirstDate = 2, // the date of the first click
    AllDates = 3, // ", " before each click's date
    KindCount
};
// The caption keys of the kinds, in kind order.
QStringList kindCaptionKeys();

// The per-address activity of a report, each map read once per export. The click maps
// are keyed "<link identifier>|<address identifier>".
class ActivitySource
{
public:
    virtual ~ActivitySource() = default;
    virtual QHash<QString, qint64> clicksCount() const = 0;
    virtual QHash<QString, QDateTime> clicksFirstDate() const = 0;
    virtual QHash<QString, QDateTime> clicksLastDate() const = 0;
    virtual QHash<QString, QList<QDateTime>> clicksAllDates() const = 0;
    virtual QHash<qint64, QDateTime> opensDate() const = 0;
};

// One optional figure column of the grid: its header and the row's count it writes, or
// the row's rate text.
struct Column
{
    QString caption;
    qint64 Row::*value = nullptr;
    QString (Row::*rate)() const = nullptr;
};
// The caption keys of the column codes, in code order.
QStringList columnCaptionKeys();
// The campaign report's column codes 0 to 6 (sends, opens, clicks, unsubscriptions,
// bounces, desktop opens, mobile opens); unknown codes are left out.
QList<Column> columnsOfCodes(const QList<int>& codes);
// The global report's column keys 0 to 12, in key order whatever the order given: the
// sends, opens, clicks, campaigns opened and clicked, unsubscriptions, bounces, desktop
// and mobile opens as counts, then the open, distinct click, click and reactivity rates;
// unknown keys are left out.
QList<Column> columnsOfKeys(const QList<int>& keys);

// The grid as it is shown when the export starts.
struct Snapshot
{
    std::shared_ptr<const Rows> rows;
    // Positions in `rows`, in shown order.
    std::vector<int> shown;
    QList<Column> columns;
    // Link identifier → header text, in header order.
    ReportLookupEntries links;
    QTimeZone zone;
    // None writes the figures only: no open date and no link field (the global report).
    std::shared_ptr<const ActivitySource> activity;
};

// Streams the file's text to the device; false when a write failed or the kind is
// unknown.
bool write(QIODevice& device, const Snapshot& snapshot, int kind, const Progress& progress = {});
// The whole text (tests, small exports).
QByteArray contentToSave(const Snapshot& snapshot, int kind, const Progress& progress = {});
// Writes the file whole or not at all; false (logged) when it cannot.
bool exportDataToFileName(const Snapshot& snapshot, int kind, const QString& path, const Progress& progress = {});

} // namespace ReportRecipientsExport
