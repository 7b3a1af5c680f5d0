#pragma once

#include "statistics/ReportRows.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The columns the recipients grids of the reports know: identifier, header, what a cell
// shows, how a column sorts and what its footer total is. Each report picks the columns
// it shows by identifier.
namespace ReportRecipientsColumns {

using Row = ReportRecipientTableViewEntity;

// Every known column identifier, in the order of the table.
const QStringList& allIdentifiers();
// The campaign report's columns, in order.
const QStringList& campaignReportIdentifiers();

bool isKnown(const QString& identifier);
// The localized header; the address column's after three spaces; empty when unknown.
QString headerTitle(const QString& identifier);
// Check-mark columns show a mark of a colour instead of a text.
bool isCheckColumn(const QString& identifier);
QColor checkColor(const QString& identifier);
// The text of a cell (thousands-separated counts, rates as stored); a check column's
// cell is "1" when set and empty otherwise.
QString cellText(const Row& row, const QString& identifier);
bool checkState(const Row& row, const QString& identifier);

// Sorts positions of `rows` in place by a column; rates sort by their value (9.50 %
// before 10.00 % ascending), texts case-sensitively. False for a column without sort.
bool sort(std::vector<int>& order, const QList<Row>& rows, const QString& identifier, bool ascending);

// The totals of the shown rows under their column identifiers: opens, clicks and distinct figures with their share of
// the sends, desktop and mobile openers with their share of the rows, and the rate columns' rates over those totals.
QHash<QString, QString> footerTotals(const QList<Row>& rows, const std::vector<int>& shown);

} // namespace ReportRecipientsColumns
